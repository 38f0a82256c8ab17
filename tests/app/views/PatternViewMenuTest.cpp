/*
 * Checks the view's channel context menu: which entries are greyed for a given cursor, selection,
 * clipboard and undo state, and what the mute, solo, unmute-all, mark, swap and paste entries do.
 * invokeMenu opens the menu for a channel at a point. runEntry then hands the view an EventAction
 * from that menu, carrying the entry id.
 */
#include "PatternViewFixture.h"
#include "editing/PatternGrid.h"

#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Looks the entry up by id, not by index. A missing id fails the test and is reported as not
// greyed.
bool greyed(PatternViewFixture& f, ux_int32 id)
{
	const UxMenu* menu = f.view->getChannelMenu()->getMenu();
	for (ux_int32 i = 0; i < menu->getEntries().size(); i++)
	{
		if (menu->getEntry(i)->id == id)
			return (menu->getEntry(i)->state & UxMenu::STATE_GREYED) != 0;
	}
	ADD_FAILURE() << "no entry " << id;
	return false;
}

std::string cellText(PatternViewFixture& f, ux_int32 channel, ux_int32 row)
{
	return formatCell(f.song.module().patterns[0].cell(row, channel));
}

void runEntry(PatternViewFixture& f, ux_int32 id)
{
	UxEvent event = UxEvent::withInt(EventAction, id);
	f.view->handleEvent(f.view->getChannelMenu(), &event);
}
}

TEST(PatternViewMenu, EntriesGreyedWhereTheyWouldDoNothing)
{
	PatternViewFixture f;
	f.editor.cursor.channel = 2;
	f.view->invokeMenu(2, UxPoint(40, 30));
	EXPECT_EQ(f.view->getChannelMenu(), f.stage.screen.getTopContextMenu());
	EXPECT_EQ(2, f.view->menuChannel);
	EXPECT_EQ(UxPoint(40, 30), f.view->getChannelMenu()->getLocation());
	// The selection clipboard is obtained through getInstance, not from this fixture, so the test
	// reads its state rather than assuming it empty.
	const bool emptyClipboard =
		PatternEditor::ClipBoard::getInstance(PatternEditor::ClipBoardTypeSelection)->isEmpty();
	for (ux_int32 id : {1, 2, 7, 8, 105})
		EXPECT_TRUE(greyed(f, id)) << id;
	EXPECT_EQ(emptyClipboard, greyed(f, 3));
	EXPECT_EQ(emptyClipboard, greyed(f, 104));
	for (ux_int32 id : {4, 100, 101, 102, 103})
		EXPECT_FALSE(greyed(f, id)) << id;

	f.song.note(0, 0, 0, 49);
	f.editor.selection.start = {0, 0, 0};
	f.editor.selection.end = {0, 0, 7};
	f.editor.copy(PatternEditor::ClipBoardTypeSelection);
	// Writing a note leaves an undo step, so the entries greyed before for lack of one must open.
	f.editor.writeNote(50);
	f.view->invokeMenu(5, UxPoint(40, 30));
	for (ux_int32 id : {1, 2, 3, 7, 104, 105})
		EXPECT_FALSE(greyed(f, id)) << id;
	EXPECT_TRUE(greyed(f, 8));
	// Channel 20 lies outside the 8 working channels, so the swap entry stays greyed.
	f.view->invokeMenu(20, UxPoint(40, 30));
	EXPECT_TRUE(greyed(f, 105)) << "swap with a channel that is not a working one";
}

TEST(PatternViewMenu, MuteSoloAndUnmuteAll)
{
	PatternViewFixture f;
	f.view->invokeMenu(2, UxPoint(40, 30));
	runEntry(f, 100);
	EXPECT_EQ(1, f.view->muteChannels[2]);
	// Running an entry sets menuChannel back to -1.
	EXPECT_EQ(-1, f.view->menuChannel) << "reset while the menu is open";
	EXPECT_FALSE(f.view->isSoloChannel(3));

	f.view->invokeMenu(3, UxPoint(40, 30));
	runEntry(f, 101);
	// Solo mutes every other index, including 8 and 255 outside the working channels, whereas the
	// Shift+Ctrl+M inversion stops at channel 7.
	for (ux_int32 c : {0, 2, 7, 8, 255})
		EXPECT_EQ(1, f.view->muteChannels[c]) << c;
	EXPECT_EQ(0, f.view->muteChannels[3]);
	EXPECT_TRUE(f.view->isSoloChannel(3));
	EXPECT_FALSE(f.view->isSoloChannel(2));

	runEntry(f, 102);
	for (ux_int32 c : {0, 3, 255})
		EXPECT_EQ(0, f.view->muteChannels[c]) << c;
	// One flag event each for the mute, solo and unmute-all entries.
	std::vector<EEventDescriptor> expected(3, EventValueEdited);
	std::vector<EEventDescriptor> flags;
	for (EEventDescriptor id : f.owner.ids())
		if (id == EventValueEdited)
			flags.push_back(id);
	EXPECT_EQ(expected, flags);
}

TEST(PatternViewMenu, MarkChannelTogglesAndSwapStaysInTheWorkingChannels)
{
	PatternViewFixture f;
	f.view->invokeMenu(4, UxPoint(40, 30));
	runEntry(f, 103);
	EXPECT_EQ(4, f.editor.selection.start.channel);
	// Marking selects the whole channel, down to row 63. Marking the same channel again clears the
	// selection.
	EXPECT_EQ(63, f.editor.selection.end.row);
	f.view->invokeMenu(4, UxPoint(40, 30));
	runEntry(f, 103);
	EXPECT_EQ(-1, f.editor.selection.start.channel) << "a second mark clears";

	f.song.note(0, 1, 0, 49);
	f.editor.cursor = {0, 1, 0};
	f.view->invokeMenu(20, UxPoint(40, 30));
	// A swap with channel 20 is refused, leaves no undo step and keeps C-4 on channel 0. A swap
	// with channel 6 moves it there.
	runEntry(f, 105);
	EXPECT_EQ("C-4 .. .. ...", cellText(f, 0, 1)) << "no swap with channel 20";
	EXPECT_FALSE(f.editor.hasUndoStep());
	f.view->invokeMenu(6, UxPoint(40, 30));
	runEntry(f, 105);
	EXPECT_EQ("C-4 .. .. ...", cellText(f, 6, 1));
	EXPECT_TRUE(f.editor.hasUndoStep());
}

TEST(PatternViewMenu, PasteGoesToTheMenuChannelOnlyFromTheCopyPosition)
{
	PatternViewFixture f;
	f.song.note(0, 2, 1, 49);
	f.editor.selection.start = {1, 2, 0};
	f.editor.selection.end = {1, 2, 7};
	f.editor.cursor = {1, 2, 0};
	f.view->invokeMenu(1, UxPoint(40, 30));
	// The copy is made from the menu on channel 1, with the cursor on the copied cell.
	runEntry(f, 2);
	f.view->invokeMenu(5, UxPoint(40, 30));
	runEntry(f, 3);
	// While the cursor still sits where the copy was made, the paste goes to the menu's channel on
	// the same row. Once the cursor has moved, the paste goes to the cursor and the menu's channel
	// stays empty.
	EXPECT_EQ("C-4 .. .. ...", cellText(f, 5, 2)) << "cursor unmoved: into the menu channel";
	f.editor.cursor = {3, 9, 0};
	f.view->invokeMenu(6, UxPoint(40, 30));
	runEntry(f, 3);
	EXPECT_EQ("C-4 .. .. ...", cellText(f, 3, 9)) << "cursor moved: at the cursor";
	EXPECT_EQ("... .. .. ...", cellText(f, 6, 9));
}
