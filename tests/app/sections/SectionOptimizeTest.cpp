// The optimize panel on the real Tracker: its boxes as the two settings
// words, the enabling rule, the result log (its order, zeros included),
// "Nothing to do." with the song playing on, Analyze changing nothing,
// the undo histories after an Optimize, and the twelve operand buttons by
// their scope.
#include "app/support/TrackerFixture.h"

#include "editing/PatternGrid.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"

#include "app/play/PlayerLogic.h"
#include "app/screen/MainScreenIDs.h"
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
#include "ui/UxStaticText.h"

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
		// The lines of the shown log, answered with Okay.
		std::vector<std::string> log()
		{
			UxDialogBase* dialog = panel().getMessageBox();
			if (!dialog || app.screen().getModalControl() != dialog->getMessageBoxContainer())
				return {};
			EXPECT_EQ(O::RESULT_LOG_ID, dialog->getID());
			const UxListBox& list = *static_cast<UxListBox*>(dialog->getMessageBoxContainer()->getControlByID(400));
			EXPECT_FALSE(list.getShowIndex());
			const std::vector<std::string> lines = listItems(list);
			app.press(dialog->getMessageBoxContainer()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
			return lines;
		}
		std::string notice()
		{
			UxControl* modal = app.screen().getModalControl();
			if (!modal || modal->getID() != Tracker::MESSAGEBOX_NOTICE)
				return "";
			UxMessageBoxContainer& shown = *static_cast<UxMessageBoxContainer*>(modal);
			const std::string text = static_cast<UxStaticText*>(shown.getControlByID(1))->getText().getStrBuffer();
			app.press(shown.getControlByID(Tracker::MESSAGEBOX_BUTTON_YES));
			return text;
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
	EXPECT_EQ("Nothing to do.", notice());
	EXPECT_TRUE(controller.isPlaying());
	EXPECT_FALSE(controller.isSuspended());
	press(O::BUTTON_ANALYZE);
	EXPECT_EQ("Nothing to do.", notice());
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
