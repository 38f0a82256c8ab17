// The optimize panel on the real Tracker: its boxes as the two settings
// words, the enabling rule, the result log (its order, zeros included),
// "Nothing to do." with the song playing on, Analyze changing nothing,
// the undo histories after an Optimize, and the twelve operand buttons by
// their scope; and "Optimize" keeping the sound: the recorder's WAV of a
// song before and after it is the same frame for frame (an XM with unused
// patterns, instruments and samples, looped samples with tails, a 16-bit
// sample of 8-bit values and an instrument reached only behind a jump; a
// MOD with an unused instrument, a sample swap and a sample played whole
// once before it loops).
#include "app/support/TrackerFixture.h"

#include "editing/PatternGrid.h"

#include "support/files/TempDirectory.h"
#include "support/formats/ModBuilder.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"

#include "app/play/PlayerLogic.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionOptimize.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/SampleEditor.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef SectionOptimize O;
	constexpr qb_ubyte C4 = 49;

	// Four patterns, 1 in no order; instrument 2 plays only there. Patterns
	// 0 and 3 carry a few notes of instruments 1 and 3.
	XMBuilder::Song songWithUnusedParts()
	{
		XMBuilder::Song song;
		song.orders = {0, 3, 2};
		for (int p = 0; p < 4; p++)
			song.patterns.push_back(XMBuilder::Pattern(16));
		song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
		song.patterns[1].set(0, 0, {C4, 2, 0, 0, 0});
		song.patterns[3].set(4, 1, {C4, 3, 0, 0, 0});
		for (int i = 0; i < 3; i++)
			song.instruments.push_back(XMBuilder::Instrument(XMFixtures::loopedSquare(40)));
		return song;
	}

	// The lines of the result log the screen shows, answered with Okay;
	// none when the log is not shown.
	std::vector<std::string> optimizeLog(TrackerFixture& app)
	{
		UxDialogBase* dialog = app.tracker().getSectionOptimize()->getMessageBox();
		if (!dialog || app.screen().getModalControl() != dialog->getMessageBoxContainer())
			return {};
		EXPECT_EQ(O::RESULT_LOG_ID, dialog->getID());
		const UxListBox& list = *static_cast<UxListBox*>(dialog->getMessageBoxContainer()->getControlByID(400));
		EXPECT_FALSE(list.getShowIndex());
		const std::vector<std::string> lines = listItems(list);
		app.press(dialog->getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
		return lines;
	}

	class SectionOptimizeTest : public ::testing::Test
	{
	protected:
		explicit SectionOptimizeTest(const XMBuilder::Song& song = songWithUnusedParts()) :
			app(320, 240, writeSong(directory, song))
		{
			app.press(MainScreenIDs::BUTTON_OPTIMIZE);
		}

		static std::string writeSong(TempDirectory& directory, const XMBuilder::Song& song)
		{
			const std::string path = directory.file("song.xm");
			TempDirectory::writeFile(path, XMBuilder::bytes(song));
			return path;
		}

		Tracker& tracker() { return app.tracker(); }
		SectionOptimize& panel() { return *tracker().getSectionOptimize(); }
		ModuleEditor& document() { return *tracker().getModuleEditor(); }
		UxControl& child(ux_int32 id)
		{
			UxControl* found = static_cast<UxContainer*>(panel().getSectionContainer())->getControlByID(id);
			EXPECT_NE(nullptr, found) << id;
			return *found;
		}
		UxCheckBox& box(ux_int32 id) { return static_cast<UxCheckBox&>(child(id)); }
		// A click that turns the box over, as the box itself does.
		void click(ux_int32 id)
		{
			box(id).checkIt(!box(id).isChecked());
			app.press(&child(id));
		}
		void press(ux_int32 id) { app.press(&child(id)); }
		std::vector<qb_ubyte> saved()
		{
			const std::string path = directory.file("saved.xm");
			EXPECT_EQ(0, document().getModule()->saveExtendedModule(path.c_str()));
			return readFileBytes(path);
		}
		std::vector<std::string> log() { return optimizeLog(app); }

		TempDirectory directory;
		TrackerFixture app;
	};

	constexpr qb_ubyte E4 = 53;
	constexpr qb_ubyte JUMP = 0x0B;
	constexpr qb_ubyte BREAK = 0x0D;

	// A square of the period over length values, looped over the first loop
	// values (none when 0); 16-bit values keep their low byte 0.
	XMBuilder::Sample square(int length, int loop, int period, bool is16Bit = false)
	{
		XMBuilder::Sample sample;
		for (int i = 0; i < length; i++)
			sample.values.push_back(((i % period) < period / 2 ? 90 : -90) * (is16Bit ? 256 : 1));
		sample.is16Bit = is16Bit;
		sample.loopKind = loop ? 1 : 0;
		sample.loopLength = (qb_uint32)loop;
		return sample;
	}

	// Orders 0 and 3; patterns 1 and 2 in no order. Instrument 1 with a
	// second sample no note reaches, 2 only in pattern 1, 3 a 16-bit
	// sample, 4 only behind the jump of pattern 0.
	std::vector<qb_ubyte> xmSong()
	{
		XMBuilder::Song song;
		song.speed = 2;
		song.orders = {0, 3};
		for (int p = 0; p < 4; p++)
			song.patterns.push_back(XMBuilder::Pattern(32));
		song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
		song.patterns[0].set(4, 1, {E4, 3, 0, 0, 0});
		song.patterns[0].set(8, 0, {0, 0, 0, JUMP, 1});
		song.patterns[0].set(10, 2, {C4, 1, 0, 0, 0});
		song.patterns[1].set(0, 0, {C4, 2, 0, 0, 0});
		song.patterns[3].set(0, 2, {C4, 4, 0, 0, 0});
		song.patterns[3].set(4, 2, {E4, 0, 0, 0, 0});
		song.patterns[3].set(12, 0, {0, 0, 0, BREAK, 0});
		XMBuilder::Instrument first(square(96, 64, 16));
		first.samples.push_back(square(64, 0, 8));
		song.instruments = {first, XMBuilder::Instrument(square(64, 0, 32)),
		                    XMBuilder::Instrument(square(400, 0, 20, true)),
		                    XMBuilder::Instrument(square(300, 150, 12))};
		return XMBuilder::bytes(song);
	}

	std::vector<uint8_t> squareBytes(int length, int period)
	{
		std::vector<uint8_t> bytes;
		for (int i = 0; i < length; i++)
			bytes.push_back((uint8_t)((i % period) < period / 2 ? 90 : -90));
		return bytes;
	}

	// Sample 1 loops over its first 32 bytes after playing whole once;
	// sample 2 is in no cell; sample 3 comes in by a swap (its number alone)
	// and by a note. Pattern 1 is in no order.
	std::vector<qb_ubyte> modSong()
	{
		ModBuilder mod;
		mod.samples[0] = modSample("once", 64, 0, 64, 0, 16, squareBytes(128, 16));
		mod.samples[1] = modSample("unused", 32, 0, 64, 0, 0, squareBytes(64, 8));
		mod.samples[2] = modSample("swapped", 128, 0, 48, 0, 0, squareBytes(256, 24));
		mod.songLength = 1;
		mod.orders[1] = 1;
		mod.addPattern();
		mod.cell(0, 0, 428, 1, 0, 0).cell(6, 0, 0, 3, 0, 0).cell(16, 1, 339, 3, 0, 0).cell(32, 0, 0, 0, 0xD, 0);
		mod.addPattern();
		mod.cell(0, 0, 428, 2, 0, 0);
		const std::vector<uint8_t> bytes = mod.build();
		return std::vector<qb_ubyte>(bytes.begin(), bytes.end());
	}

	class OptimizeSoundTest : public ::testing::TestWithParam<const char*>
	{
	protected:
		// Loaded as a user loads it: the recorder's range and the play mode
		// follow the song.
		OptimizeSoundTest()
		{
			EXPECT_TRUE(app.tracker().loadTypeFromFile(FileTypeSongAllModules, writeSong(directory, GetParam()).c_str(),
			                                           true, false, false));
		}

		static std::string writeSong(TempDirectory& directory, const std::string& name)
		{
			const std::string path = directory.file(name);
			TempDirectory::writeFile(path, name == "song.mod" ? modSong() : xmSong());
			return path;
		}

		UxControl& child(SectionAbstract& section, ux_int32 id)
		{
			UxControl* found =
				static_cast<UxContainer*>(static_cast<SectionUpperLeft&>(section).getSectionContainer())->getControlByID(id);
			EXPECT_NE(nullptr, found) << id;
			return *found;
		}
		std::vector<qb_ubyte> record(const std::string& name)
		{
			SectionHDRecorder& recorder = *app.tracker().getSectionHDRecorder();
			app.tracker().eventKeyDownBinding_InvokeSectionHDRecorder();
			recorder.setCurrentFileName(directory.file(name).c_str());
			app.press(&child(recorder, SectionHDRecorder::BUTTON_RECORD));
			EXPECT_NE(std::string::npos, app.answerBox().find("successfully recorded"));
			return readFileBytes(directory.file(name));
		}

		TempDirectory directory;
		TrackerFixture app;
	};
}

TEST_F(SectionOptimizeTest, TheBoxesShowAndWriteTheTwoWords)
{
	// The defaults read back without the "Crunch headers" bit.
	EXPECT_EQ(127u, panel().getOptimizeCheckBoxFlags(0));
	EXPECT_EQ(0x7FFFFFu, panel().getOptimizeCheckBoxFlags(1));
	EXPECT_FALSE(box(O::CHECKBOX_CRUNCH).isChecked());
	EXPECT_FALSE(box(O::CHECKBOX_CRUNCH).isEnabled());

	panel().setOptimizeCheckBoxFlags(0, 0);
	for (ux_int32 id : {8002, 8003, 8004, 8005, 8009, 8011, 8012})
		EXPECT_FALSE(box(id).isChecked()) << id;
	EXPECT_EQ(0u, panel().getOptimizeCheckBoxFlags(0));
	panel().setOptimizeCheckBoxFlags(0, 255);
	EXPECT_EQ(127u, panel().getOptimizeCheckBoxFlags(0));
	EXPECT_FALSE(box(O::CHECKBOX_CRUNCH).isChecked());

	// "Hxx" alone: bit 5 of its word, position 10 of the operand record.
	panel().setOptimizeCheckBoxFlags(1, 0);
	click(O::CHECKBOX_OPERAND_HXX);
	EXPECT_EQ(1u << 5, panel().getOptimizeCheckBoxFlags(1));
	const PatternEditorTools::OperandOptimizeParameters operands = panel().getOperandParameters();
	for (int i = 0; i < PatternEditorTools::OperandOptimizeParameters::KIND_COUNT; i++)
		EXPECT_EQ(i == 10, operands.command[i]) << i;
	// The relocation boxes from bit 15: "Cxx" is the fourth.
	click(8048);
	EXPECT_EQ((1u << 5) | (1u << 18), panel().getOptimizeCheckBoxFlags(1));
	EXPECT_TRUE(panel().getRelocateParameters().setVolume);
	EXPECT_FALSE(panel().getRelocateParameters().volumeSlide);
}

TEST_F(SectionOptimizeTest, TheRemovalBoxesAreEnabledOnlyUnderRemoveUnused)
{
	struct Case
	{
		ux_uint32 word;
		bool removals, remap;
	} const cases[] = {
		{127, true, true},
		{127 & ~1u, false, false},
		{127 & ~4u, true, false},
	};
	for (const Case& c : cases)
	{
		panel().setOptimizeCheckBoxFlags(0, c.word);
		for (ux_int32 id : {8003, 8004, 8005, 8006, 8007, 8008})
			EXPECT_EQ(c.removals, child(id).isEnabled()) << c.word << " " << id;
		for (ux_int32 id : {8009, 8010})
			EXPECT_EQ(c.remap, child(id).isEnabled()) << c.word << " " << id;
	}
	// A click on "Remove unused" or "Ins" applies the rule at once.
	panel().setOptimizeCheckBoxFlags(0, 127);
	click(O::CHECKBOX_INSTRUMENTS);
	EXPECT_FALSE(child(O::CHECKBOX_REMAP).isEnabled());
	click(O::CHECKBOX_REMOVE_UNUSED);
	EXPECT_FALSE(child(O::CHECKBOX_PATTERNS).isEnabled());
}

// The removals are skipped under an unchecked "Remove unused", whatever
// their boxes show; "Converted" follows "Minimized".
TEST_F(SectionOptimizeTest, AnalyzeListsItsCountsInOrderAndChangesNothing)
{
	// Each count is taken on the song as it is: the unused pattern still
	// names instrument 2.
	const std::vector<qb_ubyte> before = saved();
	press(O::BUTTON_ANALYZE);
	EXPECT_EQ((std::vector<std::string>{"Unused patterns: 1", "Unused instruments: 0", "Unused samples: 1",
	                                    "Minimized samples: 0", "Converted samples: 0"}),
	          log());
	EXPECT_EQ(before, saved());
	EXPECT_FALSE(document().hasChanged());

	click(O::CHECKBOX_REMOVE_UNUSED);
	press(O::BUTTON_ANALYZE);
	EXPECT_EQ((std::vector<std::string>{"Minimized samples: 0", "Converted samples: 0"}), log());
	click(O::CHECKBOX_MINIMIZE);
	press(O::BUTTON_ANALYZE);
	EXPECT_EQ((std::vector<std::string>{"Converted samples: 0"}), log());
}

// Step by step: the pattern goes, then the instrument it named, and with
// it its sample.
TEST_F(SectionOptimizeTest, OptimizeRemovesWhatTheSongDoesNotUse)
{
	press(O::BUTTON_OPTIMIZE);
	EXPECT_EQ((std::vector<std::string>{"Unused patterns: 1", "Unused instruments: 1", "Unused samples: 0",
	                                    "Minimized samples: 0", "Converted samples: 0"}),
	          log());
	const XModule& song = *document().getModule();
	EXPECT_EQ(3, song.header.patternCount);
	EXPECT_EQ(2, song.header.instrumentCount);
	EXPECT_EQ(2, song.getNumUsedInstruments());
	EXPECT_TRUE(document().hasChanged());
	// The instrument that followed the removed one took its number.
	const TXMPattern& moved = song.patterns[song.header.orders[1]];
	EXPECT_EQ("C-4 02 .. ...", formatCell(moved.cell(4, 1)));
	press(O::BUTTON_ANALYZE);
	EXPECT_EQ((std::vector<std::string>{"Unused patterns: 0", "Unused instruments: 0", "Unused samples: 0",
	                                    "Minimized samples: 0", "Converted samples: 0"}),
	          log());
}

// Nothing asked for: the notice, and a song that played plays on.
TEST_F(SectionOptimizeTest, NothingToDoLetsTheSongPlayOn)
{
	panel().setOptimizeCheckBoxFlags(0, 0);
	tracker().getPlayerLogic().playSong(0);
	PlayerController& controller = *tracker().getPlayerController();
	ASSERT_TRUE(controller.isPlaying());
	press(O::BUTTON_OPTIMIZE);
	EXPECT_EQ("Nothing to do.", app.answerBox());
	EXPECT_TRUE(controller.isPlaying());
	EXPECT_FALSE(controller.isSuspended());
	press(O::BUTTON_ANALYZE);
	EXPECT_EQ("Nothing to do.", app.answerBox());
	EXPECT_TRUE(controller.isPlaying());
}

// The undo steps are kept by slots, which the removals renumber: an undo
// after Optimize would put old contents into another pattern or sample.
TEST_F(SectionOptimizeTest, OptimizeLeavesNoUndoStepBehind)
{
	PatternEditor& patterns = *tracker().getPatternEditor();
	document().setCurrentPatternIndex(3);
	patterns.selection.start = {1, 4, PatternEditorTools::INNER_NOTE};
	patterns.selection.end = {1, 4, PatternEditorTools::INNER_LAST};
	ASSERT_TRUE(patterns.clearSelection());
	// The sample of the instrument Optimize removes: its slot takes the
	// sample of the instrument after it.
	SampleEditor& samples = *tracker().getSampleEditor();
	document().reloadSample(1, 0);
	samples.tool_reverseSample(nullptr);
	ASSERT_TRUE(samples.canUndo());

	press(O::BUTTON_OPTIMIZE);
	log();
	const std::vector<qb_ubyte> optimized = saved();
	for (int pattern = 0; pattern < document().getModule()->header.patternCount; pattern++)
	{
		document().setCurrentPatternIndex(pattern);
		patterns.undo();
	}
	for (int instrument = 0; instrument < 3; instrument++)
	{
		document().reloadSample(instrument, 0);
		samples.undo();
	}
	EXPECT_EQ(optimized, saved());
}

TEST_F(SectionOptimizeTest, TheOperandButtonsWorkOnTheirScope)
{
	// Each button on the same song: the cells changed in the cursor's
	// track (a), the other track of its pattern (b, the block) and the
	// other pattern (c).
	struct Case
	{
		ux_int32 button;
		const char* first;
		const char* second;
		bool a, b, c;
	} const cases[] = {
		{8061, "... .. .. 110", "... .. .. 110", true, false, false},
		{8062, "... .. .. 110", "... .. .. 110", true, true, false},
		{8063, "... .. .. 110", "... .. .. 110", true, true, true},
		{8064, "... .. .. 110", "... .. .. 110", false, true, false},
		{8065, "... .. .. 110", "... .. .. 100", true, false, false},
		{8066, "... .. .. 110", "... .. .. 100", true, true, false},
		{8067, "... .. .. 110", "... .. .. 100", true, true, true},
		{8068, "... .. .. 110", "... .. .. 100", false, true, false},
		{8069, "... .. .. ...", "... .. .. C20", true, false, false},
		{8070, "... .. .. ...", "... .. .. C20", true, true, false},
		{8071, "... .. .. ...", "... .. .. C20", true, true, true},
		{8072, "... .. .. ...", "... .. .. C20", false, true, false},
	};
	PatternEditor& editor = *tracker().getPatternEditor();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.button);
		TXMPattern& current = *document().getPattern(0, false);
		TXMPattern& other = *document().getPattern(3, false);
		const struct
		{
			TXMPattern* pattern;
			ux_int32 channel;
			bool changed;
		} places[] = {{&current, 0, c.a}, {&current, 1, c.b}, {&other, 0, c.c}};
		for (const auto& place : places)
		{
			parseCell(c.first, place.pattern->cell(0, (qb_uint32)place.channel));
			parseCell(c.second, place.pattern->cell(1, (qb_uint32)place.channel));
		}
		document().setCurrentPatternIndex(0);
		editor.cursor = {0, 0, PatternEditorTools::INNER_NOTE};
		editor.selection.start = {1, 0, PatternEditorTools::INNER_NOTE};
		editor.selection.end = {1, 1, PatternEditorTools::INNER_LAST};
		press(c.button);
		for (const auto& place : places)
			EXPECT_EQ(place.changed, formatCell(place.pattern->cell(1, (qb_uint32)place.channel)) != c.second)
				<< place.channel;
	}
}


TEST_P(OptimizeSoundTest, TheRecordingBeforeAndAfterIsTheSame)
{
	const std::vector<qb_ubyte> before = record("before.wav");
	const XModule& song = *app.tracker().getModuleEditor()->getModule();
	const int patterns = song.header.patternCount, instruments = song.header.instrumentCount;

	app.tracker().eventKeyDownBinding_InvokeSectionOptimize();
	app.press(&child(*app.tracker().getSectionOptimize(), SectionOptimize::BUTTON_OPTIMIZE));
	const std::vector<std::string> log = optimizeLog(app);
	ASSERT_EQ(5u, log.size());
	// Every step had something to do, but what would change the sound.
	const std::vector<std::string> expected =
		std::string(GetParam()) == "song.xm"
			? std::vector<std::string>{"Unused patterns: 2", "Unused instruments: 1", "Unused samples: 1",
		                               "Minimized samples: 2", "Converted samples: 1"}
			: std::vector<std::string>{"Unused patterns: 1", "Unused instruments: 1", "Unused samples: 0",
		                               "Minimized samples: 0", "Converted samples: 0"};
	EXPECT_EQ(expected, log);
	EXPECT_LT(song.header.patternCount, patterns);
	EXPECT_LT(song.header.instrumentCount, instruments);

	const std::vector<qb_ubyte> after = record("after.wav");
	ASSERT_GT(before.size(), 44u + 4 * 4410);
	ASSERT_EQ(before.size(), after.size());
	size_t differing = 0, first = before.size();
	for (size_t i = 0; i < before.size(); i++)
	{
		if (before[i] != after[i])
		{
			differing++;
			first = std::min(first, i);
		}
	}
	EXPECT_EQ(0u, differing) << "from byte " << first;
}

INSTANTIATE_TEST_SUITE_P(Songs, OptimizeSoundTest, ::testing::Values("song.xm", "song.mod"));
