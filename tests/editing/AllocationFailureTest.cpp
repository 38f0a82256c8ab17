// Out of memory in the middle of an operation: every allocation an
// operation makes is failed in turn; the operation then either completes
// as one undo step or changes nothing (pattern, cursor, undo steps).
#include "EditorFixture.h"

#include "support/formats/PatternTesting.h"
#include "support/files/TempDirectory.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/SampleBlock.h"

#include <functional>

namespace
{
	// Disarms the seam whatever the test does.
	struct FaultScope
	{
		// failNth(n) makes the nth allocation fail and 0 disarms it. The destructor disarms it
		// even when an ASSERT leaves the scope early.
		explicit FaultScope(qb_uint64 n) { AllocationFaults::failNth(n); }
		~FaultScope() { AllocationFaults::failNth(0); }
	};
}

class AllocationFailure : public EditorFixture
{
protected:
	struct State
	{
		Grid grid;
		PatternEditorTools::Position cursor;
		int undoSteps;
		int redoSteps;
	};

	// The pattern after two recorded steps, one of them undone.
	void prepare()
	{
		// The listener is detached while prepare edits, and a new one is attached at the end, so
		// it records only the operation under test.
		editor.removeNotificationListener(listener.get());
		editor.reset();
		editor.selection = PatternEditor::Selection();
		ASSERT_TRUE(pattern->allocate(4, 3, 2));
		setGrid({"C-4 01 40 A0F | D-4 02 -3 E15", EMPTY_ROW, "... .. .. ... | ... .. .. ... | F-4 03 20 C10"});
		// Two written notes with one undone leave both an undo and a redo step, giving undo, redo
		// and stack-clearing operations something to act on.
		moveCursor(0, 3);
		ASSERT_TRUE(editor.writeNote(50));
		moveCursor(1, 3);
		ASSERT_TRUE(editor.writeNote(51));
		ASSERT_TRUE(editor.undo());
		moveCursor(2, 1, 5);
		listener.reset(new RecordingListener(pattern));
		editor.addNotificationListener(listener.get());
	}

	// Counts the steps by walking the stack and back again.
	State capture()
	{
		// Undo and redo move the cursor, so it is restored afterwards, and the grid check shows
		// the counting walk itself changed nothing.
		State state{grid(), editor.cursor, 0, 0};
		for (; editor.hasUndoStep(); state.undoSteps++)
			EXPECT_TRUE(editor.undo());
		for (int i = 0; i < state.undoSteps; i++)
			EXPECT_TRUE(editor.redo());
		for (; editor.hasRedoStep(); state.redoSteps++)
			EXPECT_TRUE(editor.redo());
		for (int i = 0; i < state.redoSteps; i++)
			EXPECT_TRUE(editor.undo());
		editor.cursor = state.cursor;
		EXPECT_EQ(grid(), state.grid);
		return state;
	}

	// Runs the operation with the nth allocation failing, for n = 1, 2, ...
	// until it makes fewer allocations than n.
	void failEveryAllocation(const char* name, const std::function<bool()>& operation,
		const std::function<void()>& setUp = [] {})
	{
		// An operation making 3 allocations runs with n = 1, 2, 3 failing, then n = 4, which fires
		// no fault and ends the loop.
		for (qb_uint64 n = 1;; n++)
		{
			// prepare runs afresh for each n, so an earlier n's partial change cannot carry into
			// this run.
			prepare();
			setUp();
			const State before = capture();
			// Only the operation's own allocations are counted, not those made by prepare, setUp
			// or capture.
			const qb_uint64 start = AllocationFaults::count();
			bool done;
			{
				FaultScope fault(n);
				done = operation();
			}
			const qb_uint64 made = AllocationFaults::count() - start;
			listener->checkClosed();
			const State after = capture();
			// A reported failure must leave grid, cursor and both stacks exactly as before. A
			// success may add at most one undo step.
			if (!done)
			{
				EXPECT_EQ(after.grid, before.grid) << name << ", allocation " << n;
				EXPECT_EQ(after.cursor, before.cursor) << name << ", allocation " << n;
				EXPECT_EQ(after.undoSteps, before.undoSteps) << name << ", allocation " << n;
				EXPECT_EQ(after.redoSteps, before.redoSteps) << name << ", allocation " << n;
			}
			else
				EXPECT_LE(after.undoSteps, before.undoSteps + 1) << name << ", allocation " << n;
			// Fewer allocations than n means the fault never fired, so the operation must have
			// succeeded; this is the last run.
			if (made < n)
			{
				EXPECT_TRUE(done) << name << " fails without a failing allocation";
				break;
			}
		}
	}

	TempDirectory directory;
};

TEST_F(AllocationFailure, EveryOperationCompletesOrChangesNothing)
{
	PatternEditor::ClipBoard clipBoard;
	const std::string file = directory.file("pattern.xp");
	{
		prepare();
		// The saved file has 6 rows while each run's prepared pattern has 4, so loading it is a
		// real change.
		ASSERT_TRUE(editor.resizePattern(6));
		ASSERT_TRUE(editor.saveExtendedPattern(file.c_str()));
	}
	const auto selectBlock = [&]
	{
		editor.selection.start = {0, 0, 3};
		editor.selection.end = {2, 2, 6};
	};
	failEveryAllocation("write", [&] { return editor.writeNote(60); });
	failEveryAllocation("insert line", [&] { return editor.insertLine(0); });
	failEveryAllocation("grow", [&] { return editor.resizePattern(9); });
	failEveryAllocation("cut", [&] { return editor.resizePattern(2); });
	failEveryAllocation("expand", [&] { return editor.expandPattern(); });
	failEveryAllocation("shrink", [&] { return editor.shrinkPattern(); });
	failEveryAllocation("load pattern", [&] { return editor.loadExtendedPattern(file.c_str()); });
	failEveryAllocation("undo", [&] { return editor.undo(); });
	failEveryAllocation("redo", [&] { return editor.redo(); });
	failEveryAllocation("block cut", [&] { selectBlock(); return editor.cut(clipBoard); });
	failEveryAllocation("clear block", [&] { selectBlock(); return editor.clearSelection(); });
	// setUp fills the clipboard before the state is captured, then turns on autoResize so the
	// paste at the moved cursor has to grow the pattern.
	failEveryAllocation("paste growing the pattern", [&] { return editor.paste(clipBoard); }, [&]
	{
		selectBlock();
		EXPECT_TRUE(editor.copy(clipBoard));
		editor.autoResize = true;
		moveCursor(1, 3);
	});
}

TEST_F(AllocationFailure, UndoOfAResizeThatCannotAllocateKeepsItsPlace)
{
	ASSERT_TRUE(editor.resizePattern(8));
	const Grid grown = grid();
	{
		// Failing the first allocation makes undo fail; the grown grid and its undo step both
		// stay, and the next undo works.
		FaultScope fault(1);
		EXPECT_FALSE(editor.undo());
	}
	EXPECT_EQ(grid(), grown);
	EXPECT_TRUE(editor.undo());
	EXPECT_EQ(editor.getNumRows(), 4);
	// No step is left once the resize is undone, so a third undo fails.
	EXPECT_FALSE(editor.undo());
}

TEST_F(AllocationFailure, AFailedCopyLeavesTheClipboardEmpty)
{
	PatternEditor::ClipBoard clipBoard;
	editor.selectAll();
	{
		FaultScope fault(1);
		EXPECT_FALSE(editor.copy(clipBoard));
	}
	EXPECT_TRUE(clipBoard.isEmpty());
	moveCursor(0, 0);
	// An empty clipboard makes the paste fail, so a failed copy cannot later paste stale data.
	EXPECT_FALSE(editor.paste(clipBoard));
}

TEST(AllocationFaults, SampleBlocksAndCellBuffersFail)
{
	XModule module;
	{
		FaultScope fault(1);
		// Only the first allocation fails; the next call succeeds, because a single failNth arms
		// one failure.
		EXPECT_EQ(SampleBlock::allocate(16), nullptr);
		qb_ubyte* block = SampleBlock::allocate(16);
		EXPECT_NE(block, nullptr);
		SampleBlock::release(block);
	}
	{
		// With n = 2 the first sample allocation succeeds and the second fails.
		FaultScope fault(2);
		qb_ubyte* first = module.allocSampleMem(16);
		EXPECT_NE(first, nullptr);
		EXPECT_EQ(module.allocSampleMem(16), nullptr);
		module.freeSampleMem(first);
	}
	FaultScope fault(1);
	OwnedPattern pattern;
	// A failed pattern allocation reports false and leaves data null.
	EXPECT_FALSE(pattern.allocate(4, 4, 2));
	EXPECT_EQ(pattern.data, nullptr);
}
