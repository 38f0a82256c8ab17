/*
 * Tests the pattern-editor view through PatternViewFixture: layout widths, the scroll bars and
 * channel menu built at construction, scrolling in each scroll mode, cursor moves that ask the
 * owner at the pattern's edges, notices and events sent to the owner, painted pixels and texts,
 * prospective neighbour rows, and the note-transpose warning dialog. Each test builds a fresh
 * fixture, changes fields or sends events, then reads the view's getters, the editor's cursor, the
 * owner's recorded notices or the device's pixels. Pixel positions assume the default 320 x 121
 * view in font 0, where the grid starts at x 24 and y 20 and each row is 6 px high.
 */
#include "PatternViewFixture.h"

#include "app/settings/TrackerConfig.h"

#include "ui/UxContextMenu.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxMenu.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScrollbar.h"
#include "ui/support/EventBuilders.h"
#include "ui/support/TextProbe.h"
#include "base/KeyModifiers.h"
#include "base/UxUIConfig.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
typedef PatternEditorControl View;

// THEME_HALF is each channel of THEME halved and rounded down; the separator and heading probes
// expect these three shades side by side.
const UxColor THEME(64, 120, 67);
const UxColor THEME_BRIGHT(85, 159, 89);
const UxColor THEME_HALF(32, 60, 33);
// A one-character string of the empty-cell glyph; the painted cell texts below spell their empty
// digits with it.
const std::string EMPTY(1, PatternTools::GLYPH_EMPTY);

// --- Layout -----------------------------------------------------------------

struct LayoutCase
{
	// One layout setting: pattern rows, font index, prospective and hex flags, then the expected
	// row-number width and channel slot width in pixels.
	qb_uword rows;
	ux_uint32 font;
	bool prospective;
	bool hex;
	ux_int32 rowNumberWidth;
	ux_int32 slotWidth;
};

TEST(PatternViewLayout, RowNumberWidthAndSlotFollowFontRowsAndMode)
{
	// Row numbers take 5 px per digit in font 0 and 8 px in font 1, so two digits give 10 or 16
	// and three give 15; the digit count follows the last row number in the chosen base.
	const LayoutCase cases[] = {
		{64, 0, true, true, 10, 57},    // the default view
		{64, 0, false, true, 10, 57},
		{256, 0, false, true, 10, 57},  // "FF" is still two digits
		{100, 0, false, false, 10, 57}, // 99
		{101, 0, false, false, 15, 57}, // 100
		{101, 0, true, false, 15, 57},  // prospective: always 3 decimal
		{64, 1, false, true, 16, 87},   // the 8-px font
	};
	for (const LayoutCase& c : cases)
	{
		PatternViewFixture f({c.rows});
		f.view->prospective = c.prospective;
		f.view->hexRowNumbers = c.hex;
		f.view->setFont(UxFont::getFont(c.font));
		EXPECT_EQ(c.rowNumberWidth, f.view->getRowCountWidth()) << c.rows << " rows, font " << c.font;
		EXPECT_EQ(c.slotWidth, f.view->getSlotWidth()) << c.rows << " rows, font " << c.font;
		// Grid width is the view width less the row numbers and 24 px, e.g. 320 - 10 - 24 = 286.
		EXPECT_EQ(320 - c.rowNumberWidth - 24, f.view->getGridWidth());
		// Grid height is 121 less one text line and 24 px, e.g. 121 - 6 - 24 = 91 in font 0.
		EXPECT_EQ(121u - UxFont::getFont(c.font)->getCharHeight() - 24, f.view->getGridHeight());
	}
}

TEST(PatternViewLayout, DefaultViewGridAndColumnOffsets)
{
	PatternViewFixture f;
	EXPECT_EQ(286, f.view->getGridWidth());
	EXPECT_EQ(91u, f.view->getGridHeight());
	// Nine offsets bound the eight inner columns of a slot; the last equals the slot width of 57.
	const ux_int32 expected[] = {0, 16, 21, 27, 32, 38, 44, 49, 57};
	for (int i = 0; i < 9; i++)
		EXPECT_EQ(expected[i], f.view->getColumnOffsets()[i]) << i;
	// A spacing of 2 widens the slot by 6 and moves offset 1 by 2 and offset 5 by 6, so three gaps
	// lie between offsets 0 and 5; the font is set again before the widths are read.
	f.view->spacing = 2;
	f.view->setFont(UxFont::getFont(0));
	EXPECT_EQ(63, f.view->getSlotWidth());
	EXPECT_EQ(18, f.view->getColumnOffsets()[1]);
	EXPECT_EQ(44, f.view->getColumnOffsets()[5]);
}

TEST(PatternViewConstruction, BarsMenuFontAndEditMode)
{
	// A 300 x 100 view makes the bar bounds below easy to read: side bars 10 px wide over the full
	// height, top and bottom bars 10 px high between them.
	PatternViewFixture f({64}, 32, UxSize(300, 100));
	struct Bar
	{
		View::ScrollbarIDs id;
		UxRect bounds;
	};
	const Bar bars[] = {{View::ScrollbarLeft, UxRect(0, 0, 10, 100)},
	                    {View::ScrollbarRight, UxRect(290, 0, 300, 100)},
	                    {View::ScrollbarTop, UxRect(10, 0, 290, 10)},
	                    {View::ScrollbarBottom, UxRect(10, 90, 290, 100)}};
	// Moving the view rebuilds the bars at the new place.
	for (const UxPoint offset : {UxPoint(0, 0), UxPoint(5, 7)})
	{
		f.view->setLocation(offset);
		for (const Bar& bar : bars)
		{
			UxScrollbar* scrollbar = f.view->getScrollbar(bar.id);
			EXPECT_EQ(bar.id, scrollbar->getID());
			const UxRect found = scrollbar->getBounds();
			EXPECT_EQ(bar.bounds.x1 + offset.x, found.x1) << bar.id;
			EXPECT_EQ(bar.bounds.y1 + offset.y, found.y1) << bar.id;
			EXPECT_EQ(bar.bounds.x2 + offset.x, found.x2) << bar.id;
			EXPECT_EQ(bar.bounds.y2 + offset.y, found.y2) << bar.id;
		}
	}

	UxContextMenu* menu = f.view->getChannelMenu();
	EXPECT_EQ(4, menu->getID());
	EXPECT_TRUE(menu->wantsDismissNotice());
	// Menu IDs in order; each -1 is a separator whose text must be 13 characters of code 196.
	const ux_int32 ids[] = {100, 101, 102, -1, 103, 4, -1, 7, 8, -1, 1, 2, 3, 104, -1, 105};
	const UxSimpleVector<UxMenu::Entry>& entries = menu->getMenu()->getEntries();
	ASSERT_EQ(16, (int)entries.size());
	for (int i = 0; i < 16; i++)
	{
		EXPECT_EQ(ids[i], entries.get(i)->id) << i;
		if (ids[i] == -1)
		{
			EXPECT_EQ(std::string(13, (char)196), std::string(entries.get(i)->text.getStrBuffer())) << i;
		}
	}
	EXPECT_EQ(std::string("Porous Paste"), std::string(entries.get(13)->text.getStrBuffer()));
	// The menu draws in font 1 while the grid keeps font 0; Shift is the default selection
	// modifier.
	EXPECT_EQ(UxFont::getFont(1), menu->getMenu()->getFont());
	EXPECT_EQ(UxFont::getFont(0), f.view->getFont());
	EXPECT_EQ(EditModeDefault, f.view->getEditMode());
	EXPECT_EQ((ux_uint32)KeyModifierShift, f.view->getSelectionModifier());

	// An unknown font (null) keeps the grid's.
	f.view->setFont(nullptr);
	EXPECT_EQ(UxFont::getFont(0), f.view->getFont());
}

// --- Scrolling --------------------------------------------------------------

TEST(PatternViewScrolling, CursorVisibilityPerMode)
{
	struct Case
	{
		ux_int32 mode;
		ux_int32 firstBefore;
		ux_int32 cursor;
		ux_int32 firstAfter;
	};
	// 15 visible rows (91 / 6), f = 14; (G / 2) / H = 7.
	const Case cases[] = {
		{0, 0, 14, 0},    // last visible row
		{0, 0, 15, 1},    // one below: scrolls to the end
		{0, 20, 5, 5},    // above: to the top
		{0, 60, 55, 41},  // above, near the end: the cursor at the bottom
		{1, 0, 30, 23},   // centred
		{1, 0, 3, 0},     // not below 0
		{2, 0, 3, -4},    // always centred, negative kept
		{2, 0, 40, 33},
	};
	// Each case first sets the first visible row in mode 0, then switches mode and moves the
	// cursor.
	for (const Case& c : cases)
	{
		PatternViewFixture f;
		// Scroll mode 0 puts a cursor 14 rows down at the bottom.
		f.view->scrollMode = 0;
		// With 15 visible rows, a cursor 14 rows below firstBefore scrolls mode 0 so that
		// firstBefore becomes the first row.
		f.editor.cursor.row = c.firstBefore + 14;
		f.view->assureCursorVisible(true, false);
		f.view->scrollMode = c.mode;
		ASSERT_EQ(c.firstBefore, f.view->getFirstVisibleRow()) << "mode " << c.mode;
		// Traces: mode 0 with cursor 15 gives 15 - 14 = 1 and cursor 55 gives 41; modes 1 and 2
		// give cursor - 7, e.g. 30 - 7 = 23; mode 1 clamps 3 - 7 to 0, mode 2 keeps -4.
		f.view->setRow(c.cursor, true);
		EXPECT_EQ(c.firstAfter, f.view->getFirstVisibleRow()) << "mode " << c.mode << ", cursor " << c.cursor;
	}
}

// Changing the mode rescrolls at once, without waiting for the next move.
TEST(PatternViewScrolling, ScrollModeSetterRescrollsAtOnce)
{
	for (ux_int32 mode : {PatternEditorControl::ScrollModeToCenter, PatternEditorControl::ScrollModeStayInCenter})
	{
		PatternViewFixture f;
		f.view->scrollMode = 0;
		// In mode 0, row 30 from first row 0 sits at the bottom: 30 - 14 = 16.
		f.view->setRow(30, true);
		ASSERT_EQ(16, f.view->getFirstVisibleRow());
		f.view->setScrollMode((PatternEditorControl::ScrollModes)mode);
		EXPECT_EQ(mode, f.view->scrollMode);
		// Both centring modes put the first row at 30 - 7 = 23 as soon as the mode is set.
		EXPECT_EQ(23, f.view->getFirstVisibleRow()) << "mode " << mode;
	}
}

TEST(PatternViewScrolling, HorizontalRuleLooksAtTheColumnAfterTheCursor)
{
	PatternViewFixture f;
	// 5 channels of 57 px fit in 286.
	f.view->setChannel(4, 7);
	EXPECT_EQ(0, f.view->getFirstVisibleChannel());
	f.view->setChannel(5, 0);
	EXPECT_EQ(1, f.view->getFirstVisibleChannel());
	f.view->setChannel(0, 0);
	EXPECT_EQ(0, f.view->getFirstVisibleChannel());
	// Out of range keeps the channel but always sets the inner column.
	f.view->setChannel(99, 3);
	EXPECT_EQ(0, f.editor.cursor.channel);
	EXPECT_EQ(3, f.editor.cursor.inner);
}

// Bar position on the 0..65536 scale that the bar tests compare against.
ux_int32 position(const PatternViewFixture& f, View::ScrollbarIDs id)
{
	return f.view->getScrollbar(id)->getBarPosition();
}

// Optionally places the bar at a fraction of 65536 first (-1 leaves it), then hands the view the
// event as if the bar had sent it.
void sendFromBar(PatternViewFixture& f, View::ScrollbarIDs id, EEventDescriptor event, ux_int32 fraction = -1)
{
	UxScrollbar* bar = f.view->getScrollbar(id);
	if (fraction >= 0)
		bar->setBarPosition(fraction, false);
	UxEvent e(event);
	f.view->handleEvent(bar, &e);
}

TEST(PatternViewScrolling, BarEventsPerMode)
{
	{
		PatternViewFixture f;
		f.view->scrollMode = 0;
		// Step back at first row 0 stays at 0; step forward scrolls one row.
		sendFromBar(f, View::ScrollbarLeft, EventScrollbarStepBack);
		EXPECT_EQ(0, f.view->getFirstVisibleRow());
		sendFromBar(f, View::ScrollbarRight, EventScrollbarStepForward);
		EXPECT_EQ(1, f.view->getFirstVisibleRow());
		// Both bars show 1 / (64 - 15).
		EXPECT_EQ(65536 / 49, position(f, View::ScrollbarLeft));
		EXPECT_EQ(65536 / 49, position(f, View::ScrollbarRight));
		// Half of the 49 scrollable first rows is 24.5, taken as 24; the right bar follows the
		// left.
		sendFromBar(f, View::ScrollbarLeft, EventScrollbarMoved, 32768);
		EXPECT_EQ(24, f.view->getFirstVisibleRow());
		EXPECT_EQ(32768, position(f, View::ScrollbarRight));
		sendFromBar(f, View::ScrollbarBottom, EventScrollbarStepForward);
		EXPECT_EQ(1, f.view->getFirstVisibleChannel());
		// Three steps stop at 8 - 5 = 3, the last first channel that still shows five channels.
		sendFromBar(f, View::ScrollbarBottom, EventScrollbarStepForward);
		sendFromBar(f, View::ScrollbarBottom, EventScrollbarStepForward);
		EXPECT_EQ(3, f.view->getFirstVisibleChannel()) << "8 channels, 5 visible";
		// Moving the top bar scrolls the channels and the bottom bar mirrors it.
		sendFromBar(f, View::ScrollbarTop, EventScrollbarMoved, 0);
		EXPECT_EQ(0, f.view->getFirstVisibleChannel());
		EXPECT_EQ(0, position(f, View::ScrollbarBottom));
	}
	{
		// Mode 2 moves the cursor, as Up and Down do.
		PatternViewFixture f;
		f.editor.cursor.row = 10;
		sendFromBar(f, View::ScrollbarLeft, EventScrollbarStepBack);
		EXPECT_EQ(9, f.editor.cursor.row);
		// Mode 2 keeps the cursor centred: 9 - 7 = 2, and later 63 - 7 = 56.
		EXPECT_EQ(2, f.view->getFirstVisibleRow());
		sendFromBar(f, View::ScrollbarLeft, EventScrollbarStepForward);
		EXPECT_EQ(10, f.editor.cursor.row);
		sendFromBar(f, View::ScrollbarLeft, EventScrollbarMoved, 65536);
		EXPECT_EQ(63, f.editor.cursor.row);
		EXPECT_EQ(56, f.view->getFirstVisibleRow());
		EXPECT_EQ(65536, position(f, View::ScrollbarRight));
		// Two code-6 notices are recorded over the three bar events.
		EXPECT_EQ(std::vector<ux_int32>({6, 6}), f.owner.notices());
	}
	{
		// Mode 1 takes one extra row with a bar at its end; painting gives
		// it back when the grid's last line would stay empty.
		PatternViewFixture f;
		f.view->scrollMode = 1;
		f.view->show(false);
		sendFromBar(f, View::ScrollbarLeft, EventScrollbarMoved, 65536);
		EXPECT_EQ(50, f.view->getFirstVisibleRow());
		f.view->show(true);
		f.paint();
		// Painting returns the extra row: 50 becomes 64 - 15 = 49.
		EXPECT_EQ(49, f.view->getFirstVisibleRow());
	}
}

TEST(PatternViewScrolling, ExactlyFillingOrOneRowDividesByNothing)
{
	// 5 channels of 57 px fill 286 exactly; 1 row in mode 2.
	PatternViewFixture f({1}, 32, UxSize(320, 121), 5);
	// Zero scrollable channels and a single row must not divide by zero: each bar sits at 0 and
	// fills the full 65536.
	f.view->adjustScrollBarPositionsAndSizes();
	EXPECT_EQ(0, position(f, View::ScrollbarTop));
	EXPECT_EQ(65536, f.view->getScrollbar(View::ScrollbarTop)->getBarSize());
	EXPECT_EQ(0, position(f, View::ScrollbarLeft));
	EXPECT_EQ(65536, f.view->getScrollbar(View::ScrollbarLeft)->getBarSize());
	sendFromBar(f, View::ScrollbarTop, EventScrollbarStepForward);
	EXPECT_EQ(0, f.view->getFirstVisibleChannel());
	// 15 rows fill the grid exactly in mode 0.
	PatternViewFixture g({15});
	g.view->scrollMode = 0;
	g.view->adjustScrollBarPositionsAndSizes();
	// 64 - 15 style range is 15 - 15 = 0 here, and the left bar still sits at 0.
	EXPECT_EQ(0, position(g, View::ScrollbarLeft));
}

TEST(PatternViewScrolling, ValidatePullsCursorAndFirstRowIntoShrunkPattern)
{
	PatternViewFixture f({64});
	f.view->scrollMode = 0;
	f.view->setRow(63, true);
	f.view->setChannel(7, 0);
	// Row 63 at the bottom gives 63 - 14 = 49; channel 7 as last visible gives 7 - 4 = 3.
	EXPECT_EQ(49, f.view->getFirstVisibleRow());
	EXPECT_EQ(3, f.view->getFirstVisibleChannel());
	f.editor.resizePattern(20);
	f.editor.visibleChannels = 3;
	// After the pattern shrinks to 20 rows and 3 channels, validate clamps the cursor to row 19
	// and channel 2, the first row to 19 - 14 = 5 and the first channel to 0.
	f.view->validate();
	EXPECT_EQ(19, f.editor.cursor.row);
	EXPECT_EQ(2, f.editor.cursor.channel);
	EXPECT_EQ(5, f.view->getFirstVisibleRow());
	EXPECT_EQ(0, f.view->getFirstVisibleChannel());
}

// --- Up, Down and advancing ----------------------------------------------------

TEST(PatternViewMoves, UpAndDownAtTheEdgesAskTheOwner)
{
	struct Case
	{
		bool down;
		int answer;
		ux_int32 row;
		std::vector<ux_int32> notices;
	};
	// Each case: direction, the owner's answer to notice 1 (up) or 2 (down), the cursor row
	// afterwards, and every notice recorded.
	const Case cases[] = {
		{false, 0, 63, {1, 6}},
		{false, 1, -1, {1}}, // the owner sets the row (another order)
		{true, 0, 0, {2, 6}},
		{true, 1, 64, {2}},
	};
	for (const Case& c : cases)
	{
		PatternViewFixture f;
		f.editor.cursor.row = c.down ? 63 : 0;
		// Answer 0 lets the view wrap (0 to 63, 63 to 0) and send code 6; answer 1 leaves the row
		// past the edge and sends nothing more.
		f.owner.answer(c.down ? 2 : 1, c.answer);
		ux_int32 seen = -99;
		// Records the cursor row when the edge notice arrives, to show the row is already -1 or 64
		// by then.
		f.owner.onNotice([&](ux_int32 code) {
			if (code != 6)
				seen = f.editor.cursor.row;
		});
		c.down ? f.view->moveDown() : f.view->moveUp();
		EXPECT_EQ(c.row, f.editor.cursor.row);
		EXPECT_EQ(c.down ? 64 : -1, seen) << "the owner reads the row from the cursor";
		EXPECT_EQ(c.notices, f.owner.notices());
	}
}

TEST(PatternViewMoves, SelectionModifierOrMouseSelectionClamps)
{
	PatternViewFixture f;
	// Holding the selection modifier (Shift) clamps at row 0 instead of asking the owner.
	setForceKeyModifier(KeyModifierShift);
	f.view->moveUp();
	clearForceKeyModifier(KeyModifierShift);
	EXPECT_EQ(0, f.editor.cursor.row);
	f.editor.cursor.row = 63;
	// Mouse selection likewise clamps at row 63.
	f.view->mouseSelecting = true;
	f.view->moveDown();
	EXPECT_EQ(63, f.editor.cursor.row);
	EXPECT_TRUE(f.owner.notices().empty()) << "a clamped move sends nothing";
}

TEST(PatternViewMoves, AdvanceRowPastTheEnd)
{
	for (int answer : {0, 1})
	{
		PatternViewFixture f;
		f.view->rowAdd = 4;
		f.editor.cursor.row = 62;
		f.owner.answer(5, answer);
		f.view->advanceRow(true, false);
		// 62 + 4 = 66 passes the end of 64 rows; answer 0 wraps to 66 - 64 = 2, answer 1 keeps 66,
		// and notice 5 is sent either way.
		EXPECT_EQ(answer == 0 ? 2 : 66, f.editor.cursor.row) << answer;
		EXPECT_EQ(std::vector<ux_int32>({5}), f.owner.notices());
	}
}

TEST(PatternViewMoves, MultichannelAdvanceGoesToTheNextRecordingChannel)
{
	PatternViewFixture f;
	f.view->multiChannelEdit = true;
	// Only channels 2 and 6 record; inputs -1 and 256 are out of range and give -1, and the search
	// from 6 wraps round to 2.
	f.view->recordChannels[2] = f.view->recordChannels[6] = 1;
	EXPECT_EQ(-1, f.view->getNextRecordingChannel(-1));
	EXPECT_EQ(-1, f.view->getNextRecordingChannel(256));
	EXPECT_EQ(2, f.view->getNextRecordingChannel(6));
	// Cursor fields are channel, row, inner: channel 2, row 5, note column.
	f.editor.cursor = {2, 5, 0};
	// Writing a note advances the row to 6 and jumps to the next recording channel, 6.
	f.editor.writeNote(49, true, f.view);
	EXPECT_EQ(6, f.editor.cursor.channel);
	EXPECT_EQ(6, f.editor.cursor.row);
	f.editor.cursor.inner = 1;
	f.editor.writeInstrument(PatternEditor::NibbleTypeBoth, 3, true, f.view);
	EXPECT_EQ(6, f.editor.cursor.channel) << "only the note column moves between channels";
	// Nothing recording: the channel stays.
	f.view->recordChannels[2] = f.view->recordChannels[6] = 0;
	// With no recording channel the search returns its own input.
	EXPECT_EQ(4, f.view->getNextRecordingChannel(4));
}

// --- Owner protocol -------------------------------------------------------------

TEST(PatternViewOwner, UndoRestoresTheFirstRowThenSendsZero)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	f.view->setRow(40, true);
	f.view->setChannel(6, 0);
	const ux_int32 firstRow = f.view->getFirstVisibleRow(), firstChannel = f.view->getFirstVisibleChannel();
	// Mode 0: row 40 at the bottom gives 40 - 14 = 26; channel 6 as last visible gives 6 - 4 = 2.
	ASSERT_EQ(26, firstRow);
	ASSERT_EQ(2, firstChannel);
	f.editor.writeNote(49);
	f.view->setRow(0, true);
	f.view->setChannel(0, 0);
	f.owner.clear();
	// The undo step carries the scroll position: undoing restores 26 and 2 though the view was
	// moved to row 0 and channel 0 meanwhile, and the last notice is 0.
	ASSERT_TRUE(f.editor.undo());
	EXPECT_EQ(firstRow, f.view->getFirstVisibleRow());
	EXPECT_EQ(firstChannel, f.view->getFirstVisibleChannel());
	const std::vector<ux_int32> notices = f.owner.notices();
	ASSERT_FALSE(notices.empty());
	EXPECT_EQ(0, notices.back());
}

TEST(PatternViewOwner, ChangesSendContentChangedEvenWhileLazy)
{
	PatternViewFixture f;
	f.stage.device.clearPushed();
	f.editor.lazyUpdateNotifications = true;
	// While updates are lazy the owner still gets EventContentChanged, but nothing is pushed to
	// the device until lazy is cleared.
	f.editor.notifyListener(EditorBase::NotificationChanges);
	EXPECT_EQ(std::vector<EEventDescriptor>({EventContentChanged}), f.owner.ids());
	EXPECT_TRUE(f.stage.device.pushed().empty());
	f.editor.lazyUpdateNotifications = false;
	f.editor.notifyListener(EditorBase::NotificationChanges);
	EXPECT_FALSE(f.stage.device.pushed().empty());
}

TEST(PatternViewOwner, UnmuteAllSendsTheFlags)
{
	PatternViewFixture f;
	f.view->muteChannels[3] = 1;
	f.view->unmuteAll();
	ASSERT_EQ(std::vector<EEventDescriptor>({EventValueEdited}), f.owner.ids());
	const UxEvent& event = f.owner.events()[0].event;
	// The event carries all 256 mute flags, and channel 3's flag is cleared.
	ASSERT_EQ(256u, event.getDataSize());
	EXPECT_EQ(0, static_cast<const ux_uint8*>(event.getDataPtr())[3]);
}

TEST(PatternViewOwner, DestroyedEditorLeavesOnlyTheBackground)
{
	PatternViewFixture f;
	{
		// The editor dies at the end of this block; the view must drop its editor and pattern
		// pointers as a result.
		PatternEditor doomed;
		doomed.attachPattern(&f.song.module().patterns[1], &f.song.module());
		f.view->attachPatternEditor(&doomed);
	}
	EXPECT_EQ(nullptr, f.view->getPatternEditor());
	EXPECT_EQ(nullptr, f.view->getPattern());
	f.view->backgroundColor = UxColor(1, 2, 3);
	// With no editor, moves and painting still run, and painting fills only the background colour.
	f.view->setRow(3, true);
	f.view->moveDown();
	f.paint();
	EXPECT_TRUE(f.hasColor(100, 60, UxColor(1, 2, 3)));
	EXPECT_TRUE(f.hasColor(78, 60, UxColor(1, 2, 3))) << "no separators";
	EXPECT_TRUE(f.hasColor(5, 60, UxColor(0, 0, 0))) << "no bars";
}

TEST(PatternViewOwner, ZeroHighlightIntervalMatchesNoRow)
{
	PatternViewFixture f;
	f.view->highlightInterval1 = 0;
	f.view->highlightInterval2 = 0;
	f.view->highlightRow1 = f.view->highlightRow2 = true;
	// Mode 2 with the cursor on row 10 makes the first row 3, so row 8 starts at 20 + 6 * 5 = 50.
	f.view->setRow(10, true);
	// First row 3: row 8 at 50.
	f.paint();
	// An interval of 0 highlights no row, so the pixel stays black.
	EXPECT_TRUE(f.hasColor(134, 52, UxColor(0, 0, 0)));
	f.view->highlightInterval1 = 4;
	f.paint();
	// An interval of 4 highlights row 8, as 8 is a multiple of 4.
	EXPECT_TRUE(f.hasColor(134, 52, TrackerConfig::colorRowHighLight_1));
}

// --- Painting ------------------------------------------------------------------

class PatternViewPaint : public ::testing::TestWithParam<ux_int32>
{
};

TEST_P(PatternViewPaint, DefaultViewProbes)
{
	// Run at 32 and 16 bits per pixel; hasColor compares the packed value, so each depth checks
	// its own rounding.
	PatternViewFixture f({64, 64, 64}, GetParam());
	f.song.note(0, 2, 1, 49, 5);
	f.song.note(0, 3, 2, 50, 0);
	// Channel 2 is muted, so its row-3 note is painted faded.
	f.view->muteChannels[2] = 1;
	f.editor.cursor = {0, 2, 0};
	// Row 2 centred in mode 2: first row -5, so row 2 spans y 62..67.
	f.view->setRow(2, true);
	// Selection runs on channel 3 from row 2, inner 2, to row 4, inner 3.
	f.editor.selection.start = {3, 2, 2};
	f.editor.selection.end = {3, 4, 3};
	f.view->playMarkerOrder = -1;
	// Row 4 is marked as playing; it spans y 74..79.
	f.view->playMarkerRow = 4;
	f.paint();
	// Separators of channel 0 and left of the grid.
	for (ux_int32 y : {15, 60, 100})
	{
		EXPECT_TRUE(f.hasColor(78, y, THEME_BRIGHT));
		EXPECT_TRUE(f.hasColor(79, y, THEME));
		EXPECT_TRUE(f.hasColor(80, y, THEME_HALF));
		EXPECT_TRUE(f.hasColor(21, y, THEME_BRIGHT));
	}
	// Under the headings.
	EXPECT_TRUE(f.hasColor(40, 17, THEME_BRIGHT));
	EXPECT_TRUE(f.hasColor(40, 18, THEME));
	EXPECT_TRUE(f.hasColor(40, 19, THEME_HALF));
	// The cursor row in the middle: band 62..67, lines at 61 and 68.
	for (ux_int32 y = 62; y < 68; y++)
		EXPECT_TRUE(f.hasColor(134, y, TrackerConfig::colorPatternEditorCursorLine)) << y;
	EXPECT_TRUE(f.hasColor(134, 61, UxColor(127, 34, 43)));
	EXPECT_TRUE(f.hasColor(134, 68, UxColor(48, 13, 16)));
	// Heading gradient top.
	EXPECT_TRUE(f.hasColor(25, 10, UxColor(39, 73, 40)));
	// Selection on channel 3, instrument low to volume high: slot + 16..36.
	const ux_int32 slot3 = 24 + 3 * 57;
	EXPECT_TRUE(f.hasColor(slot3 + 16, 62, UxColor(112, 74, 129)));
	EXPECT_TRUE(f.hasColor(slot3 + 36, 61, UxColor(112, 74, 129))) << "one pixel above on the cursor row";
	EXPECT_FALSE(f.hasColor(slot3 + 15, 62, UxColor(112, 74, 129)));
	EXPECT_FALSE(f.hasColor(slot3 + 37, 62, UxColor(112, 74, 129)));
	EXPECT_TRUE(f.hasColor(slot3 + 36, 70, TrackerConfig::colorPatternEditorSelection));
	EXPECT_TRUE(f.hasColor(slot3 + 36, 76, UxColor(40, 84, 81))) << "the play row";
	EXPECT_TRUE(f.hasColor(134, 76, THEME_HALF)) << "the play marker";
	// The cursor cell on channel 0's note: lines above and below.
	EXPECT_TRUE(f.hasColor(24, 61, UxColor(70, 89, 123)));
	EXPECT_TRUE(f.hasColor(38, 68, UxColor(26, 33, 46)));
	// The cursor cell's lower line stops at x 38 within the 16 px note column.
	EXPECT_FALSE(f.hasColor(39, 68, UxColor(26, 33, 46)));
	// Cell texts: instrument 5 with a leading 244, muted note faded.
	UxFont* font = UxFont::getFont(0);
	EXPECT_TRUE(textAt(f.stage.device, 24 + 57, 62, font, "C-4", TrackerConfig::colorPatternEditorNote));
	EXPECT_TRUE(textAt(f.stage.device, 24 + 57 + 16, 62, font, EMPTY + "5",
	                   TrackerConfig::colorPatternEditorInstrument));
	EXPECT_TRUE(textAt(f.stage.device, 24 + 114, 68, font, "C#4", UxColor(127, 127, 127)));
	// The empty instrument digits on the muted channel are the instrument colour scaled by 0x8000
	// / 65536, i.e. halved.
	EXPECT_TRUE(textAt(f.stage.device, 24 + 114 + 16, 68, font, EMPTY + EMPTY,
	                   UxColor(128 * 0x8000 >> 16, 224 * 0x8000 >> 16, 255 * 0x8000 >> 16)));
	// Row numbers: "02" on the cursor row, headings "1" and "3 <Mute>".
	EXPECT_TRUE(textAt(f.stage.device, 10, 62, font, "02", UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText)));
	EXPECT_TRUE(textAt(f.stage.device, 10, 50, font, "00", TrackerConfig::colorHighLight_1));
	// Headings are centred in the slot: "1" is 5 px wide, so 24 + 28 - 2 = 50; "3 <Mute>" is 8 * 5
	// = 40 px wide.
	EXPECT_TRUE(textAt(f.stage.device, 24 + 57 / 2 - 5 / 2, 11, font, "1", TrackerConfig::colorHighLight_1));
	EXPECT_TRUE(textAt(f.stage.device, 24 + 114 + 57 / 2 - 40 / 2, 11, font, "3 <Mute>", UxColor(128, 128, 128)));
	// Order 0: nothing above row 0.
	EXPECT_TRUE(f.hasColor(134, 40, UxColor(0, 0, 0)));
	// Neither bit depth drew outside the device buffer's guarded area.
	EXPECT_TRUE(f.stage.device.guardsIntact());
}

INSTANTIATE_TEST_SUITE_P(Depths, PatternViewPaint, ::testing::Values(32, 16));

TEST(PatternViewPaint, UnfocusedCursorUsesGreyAndUiColourOne)
{
	PatternViewFixture f;
	f.focus(false);
	// Row 0 centred: first row -7, so row 0 spans y 62..67.
	f.view->setRow(0, true);
	f.paint();
	EXPECT_TRUE(f.hasColor(134, 64, UxColor(64, 64, 64)));
	EXPECT_TRUE(f.hasColor(134, 61, UxColor(85, 85, 85)));
	EXPECT_TRUE(f.hasColor(134, 68, UxColor(32, 32, 32)));
	// The cursor cell line uses the UI's grayed-out colour scaled by 87163.
	EXPECT_TRUE(f.hasColor(24, 61, UxUIConfig::getInstance()->getColor(UxUIConfig::ColorGrayedOut).scaled(87163)));
}

// --- Prospective mode -------------------------------------------------------------

TEST(PatternViewProspective, NeighbourRowsAcrossOrders)
{
	struct Case
	{
		// Row counts per pattern (also the order list), the attached pattern and order, the cursor
		// row, and the row numbers expected around the pattern.
		std::vector<qb_uword> rows;
		qb_sint32 pattern;
		ux_int32 order;
		ux_int32 cursor;
		// The row number expected on the line just above row 0 ("" none)
		// and two lines above it.
		std::string above1;
		std::string above3;
		std::string below1; // just below the last row
	};
	const Case cases[] = {
		{{64, 64, 64}, 0, 0, 0, "", "", "00"},
		{{64, 32, 64}, 1, 1, 0, "3F", "3D", "00"},
		{{64, 64, 16}, 2, 2, 15, "", "", ""},          // last order: nothing below
		{{64, 1, 1, 8}, 3, 3, 0, "00", "3F", ""},      // 1-row neighbours
		{{64, 0, 8}, 2, 2, 0, "3F", "3D", ""},         // an empty pattern is skipped
	};
	for (const Case& c : cases)
	{
		PatternViewFixture f(c.rows);
		for (size_t i = 0; i < c.rows.size(); i++)
		{
			// Each non-empty pattern gets a note in its last row, so the line just above row 0
			// shows the previous pattern's note.
			if (c.rows[i] > 0)
				f.song.note((qb_sint32)i, c.rows[i] - 1, 0, 49, 1);
		}
		f.attach(c.pattern, c.order);
		f.editor.cursor.row = c.cursor;
		f.view->assureCursorVisible(true, true);
		f.paint();
		UxFont* font = UxFont::getFont(0);
		// Mode 2 puts the cursor row at y 62, so row 0 sits 6 px higher for each cursor row.
		const ux_int32 cursorTop = 62, row0 = cursorTop - 6 * c.cursor;
		const UxColor& text = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
		const auto numberAt = [&](ux_int32 top, const std::string& expected) {
			// Lines above y 20 or reaching past 111 (20 + 91) are outside the grid and are not
			// checked.
			if (top < 20 || top + 6 > 111)
				return;
			if (expected.empty())
			{
				EXPECT_TRUE(f.hasColor(12, top + 2, UxColor(0, 0, 0))) << "order " << c.order << " top " << top;
				return;
			}
			{
				// The number's colour depends on its row's highlight, so any of the three colours
				// passes.
				const bool any = textAt(f.stage.device, 10, top, font, expected, text) ||
				                 textAt(f.stage.device, 10, top, font, expected, TrackerConfig::colorHighLight_1) ||
				                 textAt(f.stage.device, 10, top, font, expected, TrackerConfig::colorHighLight_2);
				EXPECT_TRUE(any) << "order " << c.order << " top " << top << " " << expected;
			}
		};
		numberAt(row0 - 6, c.above1);
		numberAt(row0 - 18, c.above3);
		// The line just after the pattern's last row shows the next order's first row, if any.
		numberAt(row0 + 6 * c.rows[c.pattern], c.below1);
		if (!c.above1.empty() && row0 - 6 >= 20)
		{
			EXPECT_TRUE(textAt(f.stage.device, 24, row0 - 6, font, "C-4", THEME)) << "neighbours in the theme colour";
		}
	}
}

// --- Transpose warning ----------------------------------------------------------------

PatternEditorTools::TransposeParameters upAnOctave()
{
	// Transpose parameters shared by the transpose tests: 40 becomes 52, 20 becomes 32, while 85
	// and 90 are erased to 0.
	return {96, 0, 255, 1, 96, 12};
}

void click(PatternViewFixture& f, ux_int32 button)
{
	// Finds the button by ID in the warning's message box and clicks its centre through the
	// screen.
	UxDialogBase* dialog = f.view->getNoteTransposeWarning();
	ASSERT_NE(nullptr, dialog);
	UxControl* control = dialog->getMessageBoxContainer()->getControlByID(button);
	ASSERT_NE(nullptr, control);
	const UxPoint centre(control->getLocation().x + control->getSize().width / 2,
	                     control->getLocation().y + control->getSize().height / 2);
	f.stage.raise(leftClick(centre));
}

class PatternViewTranspose : public ::testing::Test
{
protected:
	PatternViewTranspose()
	{
		// Three notes in channel 0, two of which the transpose erases; the selection covers rows
		// 0..3 and inner columns 0..7 of channel 0.
		f.song.note(0, 0, 0, 85);
		f.song.note(0, 1, 0, 90);
		f.song.note(0, 2, 0, 40);
		f.editor.selection.start = {0, 0, 0};
		f.editor.selection.end = {0, 3, 7};
	}

	int note(int row) { return f.song.module().patterns[0].cellAt(row, 0).note(); }

	PatternViewFixture f;
};

TEST_F(PatternViewTranspose, NoAsksAndKeepsTheNotes)
{
	// Returns 0 while the question is pending; the warning is modal and uses the system dialog ID.
	EXPECT_EQ(0, f.view->noteTransposeSelection(upAnOctave()));
	ASSERT_NE(nullptr, f.view->getNoteTransposeWarning());
	EXPECT_EQ(f.view->getNoteTransposeWarning()->getMessageBoxContainer(), f.stage.screen.getModalControl());
	EXPECT_EQ(UxDialogBase::SYSTEM_DIALOG_ID, f.view->getNoteTransposeWarning()->getID());
	click(f, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
	EXPECT_EQ(nullptr, f.stage.screen.getModalControl());
	EXPECT_EQ(85, note(0));
	EXPECT_EQ(40, note(2));
	// Cancel leaves the notes and records no undo step.
	EXPECT_FALSE(f.editor.hasUndoStep());
}

TEST_F(PatternViewTranspose, YesTransposesInOneUndoStep)
{
	f.view->noteTransposeSelection(upAnOctave());
	click(f, UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(0, note(0));
	EXPECT_EQ(0, note(1));
	EXPECT_EQ(52, note(2));
	// One undo restores every note, and no second step remains.
	ASSERT_TRUE(f.editor.undo());
	EXPECT_EQ(85, note(0));
	EXPECT_EQ(40, note(2));
	EXPECT_FALSE(f.editor.hasUndoStep());
}

TEST_F(PatternViewTranspose, NothingErasedRunsAtOnce)
{
	f.song.note(0, 0, 0, 20);
	f.song.note(0, 1, 0, 30);
	// With nothing to erase no warning opens and the count of transposed notes, 3, comes back at
	// once.
	EXPECT_EQ(3, f.view->noteTransposeTrack(upAnOctave()));
	EXPECT_EQ(nullptr, f.view->getNoteTransposeWarning());
	EXPECT_EQ(32, note(0));
}

TEST_F(PatternViewTranspose, SecondWarningReplacesTheFirst)
{
	f.view->noteTransposeSelection(upAnOctave());
	f.view->noteTransposePattern(upAnOctave());
	// The second request replaces the pending one; Yes runs the pattern transpose with the same
	// result.
	EXPECT_NE(nullptr, f.view->getNoteTransposeWarning());
	click(f, UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(0, note(0));
	EXPECT_EQ(52, note(2));
}

TEST_F(PatternViewTranspose, YesAfterAnotherPatternWasAttachedOnlyCloses)
{
	f.view->noteTransposeSelection(upAnOctave());
	f.editor.attachPattern(&f.song.module().patterns[1], &f.song.module());
	// The pending transpose belongs to pattern 0; with pattern 1 attached, Yes only closes the
	// dialog and pattern 0 keeps its notes.
	click(f, UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(nullptr, f.stage.screen.getModalControl());
	EXPECT_EQ(85, note(0));
}

TEST(PatternViewTransposeResponder, OkayWithoutPendingOperation)
{
	PatternViewFixture f;
	PatternEditorControl::TransposeHandlerResponder responder(*f.view);
	// With nothing pending, Okay gives -1 and Cancel 0.
	EXPECT_EQ(-1, responder.ActionOkay(nullptr));
	EXPECT_EQ(0, responder.ActionCancel(nullptr));
}
}

namespace
{
TEST(PatternViewPointer, BarArrowsAndWheelThroughTheScreen)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	// The bottom bar's right arrow: (300..310, 111..121).
	f.stage.raise(leftClick(UxPoint(305, 116)));
	// One step on the bottom bar scrolls one channel, and the click releases the bar capture.
	EXPECT_EQ(1, f.view->getFirstVisibleChannel());
	EXPECT_EQ(nullptr, f.view->getCapturedScrollbar());
	// The wheel is the left bar's arrows: it scrolls in mode 0 and moves
	// the cursor in mode 2.
	f.stage.raise(UxEvent::wheel(UxPoint(150, 60), -1));
	EXPECT_EQ(1, f.view->getFirstVisibleRow());
	EXPECT_EQ(0, f.editor.cursor.row);
	f.view->scrollMode = 2;
	f.stage.raise(UxEvent::wheel(UxPoint(150, 60), -1));
	EXPECT_EQ(1, f.editor.cursor.row);
	f.stage.raise(UxEvent::wheel(UxPoint(150, 60), 1));
	f.stage.raise(UxEvent::wheel(UxPoint(150, 60), 1));
	// Wheel +1 twice: 1 to 0, then Up at row 0 sends notice 1; the owner answers 0, so the row
	// wraps to 63.
	EXPECT_EQ(63, f.editor.cursor.row) << "Up from row 0 wraps on the owner's 0";
	EXPECT_EQ(std::vector<ux_int32>({6, 6, 1, 6}), f.owner.notices());
}

TEST(PatternViewTransposeMessage, CountInTheQuestion)
{
	PatternViewFixture f;
	f.song.note(0, 0, 0, 90);
	f.editor.selectAll();
	// Only note 90 passes the limit, so the question counts one note.
	f.view->noteTransposePattern({96, 0, 255, 1, 96, 12});
	f.stage.screen.paint();
	UxDialogBase* dialog = f.view->getNoteTransposeWarning();
	ASSERT_NE(nullptr, dialog);
	bool found = false;
	const UxRect box = dialog->getMessageBoxContainer()->getBounds();
	const std::string text = "1 notes will be erased, continue?";
	// Scans every point of the dialog box for the message in font 1, black or white.
	for (ux_int32 y = box.y1; y < box.y2 && !found; y++)
	{
		for (ux_int32 x = box.x1; x < box.x2 && !found; x++)
			found = textAt(f.stage.device, x, y, UxFont::getFont(1), text, UxColor(0, 0, 0)) ||
			        textAt(f.stage.device, x, y, UxFont::getFont(1), text, UxColor(255, 255, 255));
	}
	EXPECT_TRUE(found);
}
}

namespace
{
TEST(PatternViewPaintMore, MenuHeadingFullMuteFadeAndWildInnerColumns)
{
	PatternViewFixture f;
	f.song.note(0, 0, 1, 49, 0);
	f.view->menuChannel = 1;
	f.view->muteChannels[1] = 1;
	// A fade of 0x10000 is 100 %, so the muted channel's text keeps full colours.
	f.view->muteFade = 0x10000;
	f.view->setRow(0, true);
	// Inner columns outside 0..7 for cursor and selection must paint without harm.
	f.editor.cursor.inner = -3;
	f.editor.selection.start = {0, 0, -5};
	f.editor.selection.end = {0, 0, 12};
	f.paint();
	// 255 - half theme, x 60000 / 65536 at the heading's top.
	EXPECT_TRUE(f.hasColor(82, 10, UxColor(204, 178, 203)));
	EXPECT_TRUE(textAt(f.stage.device, 81, 62, UxFont::getFont(0), "C-4", TrackerConfig::colorPatternEditorNote))
		<< "a fade of 100 % keeps the colours";
	// Painting pulls the negative inner column back to 0.
	EXPECT_EQ(0, f.editor.cursor.inner);
}
}
