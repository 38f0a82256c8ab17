// Seeded random editing of three patterns against a model: per pattern the
// list of states its undo stack can reach and the position in it. After
// every operation the pattern and the undo and redo availability must
// match the model; at the end, undoing everything must give a song whose
// XM file is byte for byte the one saved at the start, and redoing
// everything the one saved at the end. A variant makes random allocations
// fail: each operation then completes as one step or changes nothing.
#include "RecordingListener.h"

#include "support/formats/PatternTesting.h"
#include "support/formats/SongBuilder.h"
#include "support/files/TempDirectory.h"

#include "editing/PatternEditor.h"

#include "quibbplay/core/AllocationFaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
	const int PATTERNS = 3;
	const int CHANNELS = 32;
	// Counts the current state as one of the reachable states, so record() drops the oldest once a
	// push takes states above this number.
	const size_t STACK_STATES = PatternEditor::UNDO_CAPACITY;

	// Equal only when rows, channels and every cell byte match.
	struct PatternState
	{
		qb_uword rows;
		qb_ubyte channels;
		std::vector<qb_ubyte> cells;

		bool operator==(const PatternState& other) const
		{
			return rows == other.rows && channels == other.channels && cells == other.cells;
		}
	};

	PatternState stateOf(const TXMPattern& pattern)
	{
		return {pattern.rows, pattern.channels, std::vector<qb_ubyte>(pattern.data, pattern.data + pattern.dataSize())};
	}

	// The states one pattern's undo stack reaches, oldest first.
	struct PatternModel
	{
		std::vector<PatternState> states;
		// Position of the current state in states: undo is possible when it is above 0, redo when
		// states reaches past it.
		size_t index = 0;

		void restart(const PatternState& state)
		{
			states.assign(1, state);
			index = 0;
		}

		// False when the stack would drop its oldest state.
		bool record(const PatternState& state, bool merge)
		{
			// Dropping everything after index models a new edit ending the redo branch.
			states.resize(index + 1);
			if (merge)
			{
				// A merged edit overwrites the current state, so one undo goes back past both
				// edits.
				states[index] = state;
				return true;
			}
			states.push_back(state);
			index++;
			if (states.size() <= STACK_STATES)
				return true;
			// With capacity N the push leaves N + 1 states at index N; erasing the first gives N
			// states at index N - 1.
			states.erase(states.begin());
			index--;
			return false;
		}
	};

	class Run
	{
	public:
		Run(unsigned seed, bool injectFailures) : random(seed), injectFailures(injectFailures), song(CHANNELS, 2)
		{
			for (int i = 0; i < PATTERNS; i++)
				song.addPattern(16);
			song.setOrders({0, 1, 2});
			// makeFiles draws from random, so its place here fixes the operations each seed
			// produces.
			makeFiles();
			for (int i = 0; i < PATTERNS; i++)
			{
				listeners[i].reset(new RecordingListener(&module().patterns[i]));
				editor.addNotificationListener(listeners[i].get());
			}
			attach(0);
			// Also saves start.xm, the bytes finish() expects back after undoing everything.
			restartModels();
		}

		~Run()
		{
			for (int i = 0; i < PATTERNS; i++)
				editor.removeNotificationListener(listeners[i].get());
		}

		void step()
		{
			randomizeView();
			// Out of 100 draws: 6 undo, 4 redo, 4 attach, 1 reset and 85 edits.
			const int choice = pick(100);
			if (choice < 6)
				undoOrRedo(true);
			else if (choice < 10)
				undoOrRedo(false);
			else if (choice < 14)
				attach(pick(PATTERNS));
			else if (choice < 15)
			{
				editor.reset();
				// The model treats a reset as wiping every pattern's history while keeping the
				// contents.
				restartModels();
			}
			else
				edit();
			for (auto& listener : listeners)
				listener->checkClosed();
			checkModel();
		}

		void finish()
		{
			// Redoing first makes end.xm hold the newest state of every stack.
			redoAll();
			const std::vector<qb_ubyte> end = saveSong("end.xm");
			for (int i = 0; i < PATTERNS; i++)
			{
				attach(i);
				while (editor.undo())
					;
				EXPECT_TRUE(stateOf(*pattern) == models[i].states[0]) << "pattern " << i;
			}
			// With all three stacks undone the song must save to the same bytes as start.xm.
			EXPECT_EQ(saveSong("undone.xm"), start) << "undoing everything";
			redoAll();
			EXPECT_EQ(saveSong("redone.xm"), end) << "redoing everything";
		}

	private:
		void redoAll()
		{
			for (int i = 0; i < PATTERNS; i++)
			{
				attach(i);
				while (editor.redo())
					;
				EXPECT_TRUE(stateOf(*pattern) == models[i].states.back()) << "pattern " << i;
			}
		}

		std::mt19937 random;
		bool injectFailures;
		SongBuilder song;
		TempDirectory directory;
		std::string patternFile, trackFile;
		std::unique_ptr<RecordingListener> listeners[PATTERNS];
		PatternEditor editor;
		// Shared by every cut, copy and paste across attaches, so a paste may bring in another
		// pattern's data.
		PatternEditor::ClipBoard clipBoard;
		PatternModel models[PATTERNS];
		int current = 0;
		// Always the pattern last passed to attachPattern, pointing into module().patterns.
		TXMPattern* pattern = nullptr;
		std::vector<qb_ubyte> start;

		XModule& module() { return song.module(); }

		int pick(int count) { return (int)(random() % (unsigned)count); }
		// Mostly inside 0..count - 1, now and then just outside.
		int around(int count) { return pick(20) ? pick(count) : (pick(2) ? -1 : count); }

		void makeFiles()
		{
			OwnedPattern source;
			source.allocate(12, CHANNELS, 2);
			// Steps over 6-byte cells of a 12-row, 32-channel block and fills about one in three,
			// writing bytes 0, 1, 4 and 5 and leaving 2 and 3 zero.
			for (qb_uint32 i = 0; i < source.dataSize(); i += 6)
			{
				if (pick(3))
					continue;
				source.data[i] = (qb_ubyte)(1 + pick(96));
				source.data[i + 1] = (qb_ubyte)pick(4);
				source.data[i + 4] = (qb_ubyte)(1 + pick(15));
				source.data[i + 5] = (qb_ubyte)pick(256);
			}
			patternFile = directory.file("random.xp");
			trackFile = directory.file("random.xt");
			ASSERT_TRUE(source.saveExtendedPattern(patternFile.c_str()));
			ASSERT_TRUE(source.saveExtendedTrack(trackFile.c_str(), 3));
		}

		std::vector<qb_ubyte> saveSong(const std::string& name)
		{
			const std::string path = directory.file(name);
			EXPECT_EQ(module().saveExtendedModule(path.c_str()), 0);
			return readFileBytes(path);
		}

		void attach(int index)
		{
			current = index;
			pattern = &module().patterns[index];
			editor.attachPattern(pattern, &module());
		}

		void restartModels()
		{
			for (int i = 0; i < PATTERNS; i++)
				models[i].restart(stateOf(module().patterns[i]));
			start = saveSong("start.xm");
		}

		void randomizeView()
		{
			// The view is redrawn before every operation, sometimes just outside the pattern, with
			// the third coordinate in 0..7.
			editor.cursor = {around(CHANNELS), around(pattern->rows), pick(8)};
			editor.selection.start = {around(CHANNELS), around(pattern->rows), pick(8)};
			editor.selection.end = {around(CHANNELS), around(pattern->rows), pick(8)};
			editor.autoResize = pick(2);
			editor.instrumentBackTrace = pick(2);
			editor.currentInstrument = pick(4);
		}

		void undoOrRedo(bool undo)
		{
			PatternModel& model = models[current];
			const bool done = undo ? editor.undo() : editor.redo();
			// Undo must succeed exactly when the model has an older state, redo exactly when it
			// has a newer one.
			EXPECT_EQ(done, undo ? model.index > 0 : model.index + 1 < model.states.size());
			if (done)
				model.index += undo ? -1 : 1;
		}

		PatternEditor::NibbleTypes nibble() { return (PatternEditor::NibbleTypes)pick(4); }
		// 0 to 16 nine times in ten, otherwise 255.
		int digit() { return pick(10) ? pick(17) : 255; }

		// One random edit; whether it may merge into the step before.
		bool runEdit()
		{
			switch (pick(24))
			{
				case 0: case 1: editor.writeNote(pick(10) ? pick(123) : 255); return false;
				case 2: editor.writeInstrument(nibble(), pick(2) ? digit() : pick(257)); return false;
				case 3: case 4: editor.writeFT2Volume(nibble(), digit()); return false;
				case 5: editor.writeEffectNumber(pick(10) ? pick(37) : 255); return false;
				case 6: editor.writeEffectOperand(nibble(), digit()); return false;
				case 7: editor.writeEffect(pick(3), pick(90), pick(256)); return false;
				case 8: editor.insertNote(around(CHANNELS), around(pattern->rows)); return false;
				case 9: editor.deleteNote(around(CHANNELS), around(pattern->rows)); return false;
				case 10: editor.insertLine(around(pattern->rows)); return false;
				case 11: editor.deleteLine(around(pattern->rows)); return false;
				case 12:
					editor.setMacroOperands(pick(20), pick(90), pick(256));
					editor.storeMacroFromCursor(pick(11));
					editor.writeMacroToCursor(pick(11));
					return false;
				// 1 to 40 rows, or one time in 20 either 0 or 257; only resizes may merge.
				case 13: case 14: editor.resizePattern(pick(20) ? 1 + pick(40) : 257 * pick(2)); return true;
				case 15: editor.expandPattern(); return false;
				case 16: editor.shrinkPattern(); return false;
				case 17: editor.cut(clipBoard); return false;
				case 18: editor.copy(clipBoard); return false;
				case 19: case 20: editor.paste(clipBoard, pick(2), pick(4) ? -1 : around(CHANNELS)); return false;
				case 21: editor.clearSelection(); return false;
				case 22: editor.loadExtendedPattern(patternFile.c_str()); return false;
				default: editor.loadExtendedTrack(trackFile.c_str()); return false;
			}
		}

		void edit()
		{
			PatternModel& model = models[current];
			// Read before the edit, since runEdit changes getLastChange; with index 0 there is no
			// step to merge into.
			const bool mayMerge = editor.getLastChange() == PatternEditor::LastChangeResizePattern && model.index > 0;
			if (injectFailures && pick(3) == 0)
				AllocationFaults::failNth(1 + (qb_uint64)pick(4));
			const bool merging = runEdit();
			AllocationFaults::failNth(0);
			const PatternState after = stateOf(*pattern);
			// An edit that left the pattern as it was must not have recorded a step; checkModel
			// then compares hasUndoStep and hasRedoStep against the unchanged model.
			if (after == model.states[model.index])
				return;
			// A merge needs this edit to be a resize that took effect, so that getLastChange still
			// reports a resize, following a resize before it.
			const bool merged = merging && mayMerge && editor.getLastChange() == PatternEditor::LastChangeResizePattern;
			if (!model.record(after, merged))
			{
				// The oldest state is gone: start over from here.
				editor.reset();
				restartModels();
			}
		}

		void checkModel()
		{
			const PatternModel& model = models[current];
			// ASSERT here ends the step loop in runSeeds through HasFatalFailure, so the first
			// divergence is the one reported.
			ASSERT_TRUE(stateOf(*pattern) == model.states[model.index]) << "pattern " << current;
			ASSERT_EQ(editor.hasUndoStep(), model.index > 0);
			ASSERT_EQ(editor.hasRedoStep(), model.index + 1 < model.states.size());
		}
	};

	void runSeeds(bool injectFailures)
	{
		// Twelve seeds of 400 steps each; each seed builds a fresh Run.
		for (unsigned seed = 1; seed <= 12; seed++)
		{
			Run run(seed, injectFailures);
			for (int i = 0; i < 400 && !::testing::Test::HasFatalFailure(); i++)
				run.step();
			ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
			run.finish();
			ASSERT_FALSE(::testing::Test::HasFailure()) << "seed " << seed;
		}
	}
}

TEST(PatternEditorProperty, RandomEditsUndoAndRedoToTheSameBytes)
{
	runSeeds(false);
}

TEST(PatternEditorProperty, FailedAllocationsLeaveNoHalfDoneStep)
{
	runSeeds(true);
}
