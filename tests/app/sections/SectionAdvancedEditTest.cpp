// The advanced edit panel on the real Tracker: the split count its "+"
// and "-" step (also held) within the song's channels, also after a
// narrower song came in; the tools' messages and what they changed; the
// conversion and removal that a held button does not repeat; the volume
// scales' and the remapper's dialogs.
#include "app/support/TrackerFixture.h"

#include "editing/PatternGrid.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"

#include "app/keys/ToolInvokeHelper.h"
#include "app/sections/SectionAdvancedEdit.h"
#include "app/sections/SectionSwitcher.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "ui/UxCheckBox.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxStaticText.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	typedef SectionAdvancedEdit A;

	// Writes a one-pattern XM with the given channel count into the directory; the count is part
	// of the file name, so an 8-channel song and a 4-channel one written in the same test land in
	// two files, song8.xm and song4.xm.
	std::string songWithChannels(TempDirectory& directory, qb_uword channels)
	{
		XMBuilder::Song song;
		song.channels = channels;
		song.orders = {0};
		song.patterns.push_back(XMBuilder::Pattern(16));
		const std::string path = directory.file("song" + std::to_string(channels) + ".xm");
		TempDirectory::writeFile(path, XMBuilder::bytes(song));
		return path;
	}

	class SectionAdvancedEditTest : public ::testing::Test
	{
	protected:
		// Each test starts with the song loaded and the advanced edit panel opened by its key
		// binding; the default width is eight channels.
		explicit SectionAdvancedEditTest(qb_uword channels = 8) :
			app(320, 240, songWithChannels(directory, channels))
		{
			tracker().eventKeyDownBinding_InvokeSectionAdvancedEdit();
		}

		Tracker& tracker() { return app.tracker(); }
		SectionAdvancedEdit& panel() { return *tracker().getSectionAdvancedEdit(); }
		PatternEditor& editor() { return *tracker().getPatternEditor(); }
		TXMPattern& pattern() { return *editor().getPattern(); }
		// Looks the id up among the panel container's children; a missing id is reported with its
		// number.
		UxControl& child(ux_int32 id)
		{
			UxControl* found = static_cast<UxContainer*>(panel().getSectionContainer())->getControlByID(id);
			EXPECT_NE(nullptr, found) << id;
			return *found;
		}
		// With repeat set, the press stands for the repeated event of a held button rather than a
		// click.
		void press(ux_int32 id, bool repeat = false) { app.press(&child(id), repeat); }
		std::string countText()
		{
			return static_cast<UxStaticText&>(child(A::STATICTEXT_SPLIT_COUNT)).getText().getStrBuffer();
		}
		// Arguments run channel then row, and the selection spans from the first cell's note to
		// the last cell's final inner column, so whole cells are covered.
		void select(ux_int32 channel1, ux_int32 row1, ux_int32 channel2, ux_int32 row2)
		{
			editor().selection.start = {channel1, row1, PatternEditorTools::INNER_NOTE};
			editor().selection.end = {channel2, row2, PatternEditorTools::INNER_LAST};
		}
		// Unlike select, this takes the row first and the channel second.
		void setCell(ux_int32 row, ux_int32 channel, const std::string& text) { parseCell(text, pattern().cell(row, channel)); }
		std::string cell(ux_int32 row, ux_int32 channel) { return formatCell(pattern().cell(row, channel)); }
		// Declared before app: members are built in declaration order, so the directory exists
		// when app's initializer writes the song into it, and it outlives app.
		TempDirectory directory;
		TrackerFixture app;
	};

	class OneChannelAdvancedEditTest : public SectionAdvancedEditTest
	{
	protected:
		OneChannelAdvancedEditTest() : SectionAdvancedEditTest(1) {}
	};
}

// Eight channels cap the count at seven: one click and ten held presses would give twelve
// uncapped, and ten held minus presses from seven stop at one.
TEST_F(SectionAdvancedEditTest, HeldPlusStopsAtTheChannelsButOneAndHeldMinusAtOne)
{
	ASSERT_EQ(&panel(), tracker().getSectionSwitcher()->getCurrentUpperSection());
	EXPECT_EQ("Use subsequent 01 channels", countText());
	press(A::BUTTON_SPLIT_PLUS);
	for (int i = 0; i < 10; i++)
		press(A::BUTTON_SPLIT_PLUS, true);
	EXPECT_EQ(7, panel().getSplitChannelCount());
	EXPECT_EQ("Use subsequent 07 channels", countText());
	for (int i = 0; i < 10; i++)
		press(A::BUTTON_SPLIT_MINUS, true);
	EXPECT_EQ(1, panel().getSplitChannelCount());
	EXPECT_EQ("Use subsequent 01 channels", countText());
}

// Here channels minus one would be zero, yet the count stays at one.
TEST_F(OneChannelAdvancedEditTest, AOneChannelSongKeepsTheCountAtOne)
{
	press(A::BUTTON_SPLIT_PLUS);
	EXPECT_EQ(1, panel().getSplitChannelCount());
	EXPECT_EQ("Use subsequent 01 channels", countText());
}

// A count kept from a wider song would spread notes beyond the channels
// the narrower song has.
TEST_F(SectionAdvancedEditTest, ACountFromAWiderSongIsLimitedByTheNarrowerOne)
{
	// Six clicks raise the count from one to seven.
	for (int i = 0; i < 6; i++)
		press(A::BUTTON_SPLIT_PLUS);
	ASSERT_EQ(7, panel().getSplitChannelCount());
	tracker().eventKeyDownBinding_InvokeMainScreen();
	ASSERT_TRUE(tracker().loadTypeFromFile(FileTypeSongAllModules, songWithChannels(directory, 4).c_str(), true, false, false));
	ASSERT_EQ(4, tracker().getModuleEditor()->getModule()->header.channelCount);
	tracker().eventKeyDownBinding_InvokeSectionAdvancedEdit();
	// The kept seven is cut to three, the four channels of the new song minus one.
	EXPECT_EQ("Use subsequent 03 channels", countText());

	// Rows 0 to 4 hold a note in channel 0; split from the cursor, they land in channels 0, 1, 2,
	// 3 and 0 again.
	for (int row = 0; row < 5; row++)
		setCell(row, 0, "C-4 01 .. ...");
	editor().cursor = {0, 0, PatternEditorTools::INNER_NOTE};
	press(A::BUTTON_SPLIT);
	// An empty answer box means the tool raised no message.
	EXPECT_EQ("", app.answerBox());
	// The notes go round the first channel and the three after it.
	for (int row = 0; row < 5; row++)
		EXPECT_EQ("C-4 01 .. ...", cell(row, row % 4)) << row;
}

TEST_F(SectionAdvancedEditTest, TheToolsReportWhatTheyDidOrThatThereWasNothing)
{
	// Interpolation needs two values.
	select(0, 0, 0, 3);
	// Rows 0 to 3 of channel 0 are still empty here, so there are no values to interpolate
	// between.
	press(A::BUTTON_INTERPOLATE);
	EXPECT_EQ("Please select at least 2 values.", app.answerBox());

	// A block split within two tracks changes nothing.
	setCell(0, 0, "C-4 01 .. ...");
	setCell(1, 0, "D-4 01 .. ...");
	select(0, 0, 1, 3);
	// With Block only, the split works on the selection, which here spans channels 0 and 1 and is
	// refused.
	static_cast<UxCheckBox&>(child(A::CHECKBOX_BLOCK_ONLY)).checkIt(true);
	const std::vector<std::string> before = formatGrid(pattern());
	press(A::BUTTON_SPLIT);
	EXPECT_EQ("Please select only within one track.", app.answerBox());
	EXPECT_EQ(before, formatGrid(pattern()));

	// Nothing to convert or remove.
	press(A::BUTTON_CONVERT);
	// The pattern holds only notes so far, with no E8x or 8xx command to act on.
	EXPECT_EQ("Nothing to do", app.answerBox());
	press(A::BUTTON_REMOVE);
	EXPECT_EQ("Nothing to do", app.answerBox());

	// Three E8x become 8xx, position x at x * 16; then the 8xx go.
	setCell(2, 1, "... .. .. E83");
	setCell(3, 2, "... .. .. E80");
	setCell(4, 3, "... .. .. E8F");
	press(A::BUTTON_CONVERT);
	EXPECT_EQ("3 commands have been converted", app.answerBox());
	EXPECT_EQ("... .. .. 830", cell(2, 1));
	EXPECT_EQ("... .. .. 800", cell(3, 2));
	EXPECT_EQ("... .. .. 8FF", cell(4, 3));
	// Removal choice 1 is the one that erases the three 8xx commands written by the conversion.
	static_cast<UxRadioGroup&>(child(A::RADIOGROUP_REMOVAL)).setChoice(1);
	press(A::BUTTON_REMOVE);
	EXPECT_EQ("3 commands have been erased", app.answerBox());
	EXPECT_EQ("... .. .. ...", cell(2, 1));

	// With two values the interpolation fills the rows between.
	setCell(0, 3, "... .. 10 ...");
	setCell(3, 3, "... .. 40 ...");
	// Channel 3 goes from 10 at row 0 to 40 at row 3, rising by 10 a row, so row 1 gets 20.
	select(3, 0, 3, 3);
	press(A::BUTTON_INTERPOLATE);
	EXPECT_EQ("", app.answerBox());
	EXPECT_EQ("... .. 20 ...", cell(1, 3));
}

TEST_F(SectionAdvancedEditTest, AHeldConvertOrRemoveRunsOnlyOnItsClick)
{
	setCell(0, 0, "... .. .. E84");
	// Both held presses are repeats only: no message appears and E84 stays, while the click that
	// follows converts it.
	press(A::BUTTON_CONVERT, true);
	press(A::BUTTON_REMOVE, true);
	EXPECT_EQ("", app.answerBox());
	EXPECT_EQ("... .. .. E84", cell(0, 0));
	press(A::BUTTON_CONVERT);
	EXPECT_EQ("1 commands have been converted", app.answerBox());
}

TEST_F(SectionAdvancedEditTest, TheScalesAndTheRemapperOpenTheirDialogs)
{
	// Pairs each volume button with the tool type it should leave in the tool helper.
	const struct
	{
		ux_int32 button;
		ToolInvokeHelper::ToolTypes tool;
	} scales[] = {
		{A::BUTTON_VOLUME_TRACK, ToolInvokeHelper::ToolTypeTrackVolumeScale},
		{A::BUTTON_VOLUME_PATTERN, ToolInvokeHelper::ToolTypePatternVolumeScale},
		{A::BUTTON_VOLUME_BLOCK, ToolInvokeHelper::ToolTypeSelectionVolumeScale},
	};
	ToolInvokeHelper& tools = *tracker().getToolInvokeHelper();
	for (const auto& scale : scales)
	{
		press(scale.button);
		EXPECT_EQ(scale.tool, tools.getTool()) << scale.button;
		ASSERT_NE(nullptr, tools.getDialog());
		EXPECT_EQ(tools.getDialog()->getMessageBoxContainer(), app.screen().getModalControl());
		// Clears the modal place so the next dialog is checked on its own.
		app.screen().setModalControl(nullptr, false);
	}
	press(A::BUTTON_REMAP);
	ASSERT_NE(nullptr, app.screen().getModalControl());
	// The remapper opens a chooser whose id is CHOOSER_REMAP.
	EXPECT_EQ(Tracker::CHOOSER_REMAP, app.screen().getModalControl()->getID());
}

// The count and the boxes are no settings: they stay while the panel is
// hidden and shown again.
TEST_F(SectionAdvancedEditTest, TheCountAndTheBoxesLastWhileHidden)
{
	// Raises the count to two before the panel is left with its exit button.
	press(A::BUTTON_SPLIT_PLUS);
	static_cast<UxCheckBox&>(child(A::CHECKBOX_NOTE_OFF)).checkIt(true);
	press(A::BUTTON_EXIT);
	EXPECT_FALSE(panel().getSectionContainer()->isVisible());
	tracker().eventKeyDownBinding_InvokeSectionAdvancedEdit();
	EXPECT_EQ("Use subsequent 02 channels", countText());
	EXPECT_TRUE(static_cast<UxCheckBox&>(child(A::CHECKBOX_NOTE_OFF)).isChecked());
}
