/*
 * Drives the pattern view with pointer events in two ways. send and click hand them straight to
 * the view with forced modifiers. The routed helpers build SDL events and pass them through
 * SDLEventRouter and the stage, so the screen's routing picks the receiver. The tests check
 * heading gestures (mute, solo, unmute all, the channel menu), clicks that move the cursor or
 * extend a selection, drags that select and autoscroll, long presses, scrollbar capture and focus.
 * Points come from PatternViewGeometry, which turns a channel heading or a (channel, row, inner)
 * cell into a position.
 */
#include "PatternViewFixture.h"
#include "PatternViewGeometry.h"

#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/UxScrollbar.h"
#include "base/KeyModifiers.h"
#include "ui/support/SDLEventRouter.h"

#include <gtest/gtest.h>

namespace
{
typedef PatternEditor::Position Position;

// Bypasses the screen: the event goes to the view's dispatchEvent directly, and the modifiers are
// forced for this one event only.
void send(PatternViewFixture& f, EEventDescriptor id, const UxPoint& point, ux_uint32 modifiers = 0)
{
	setForceKeyModifier(modifiers);
	UxEvent event(id, point);
	f.view->dispatchEvent(&event);
	clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
}

// Press and release at the same point under the same modifiers.
void click(PatternViewFixture& f, const UxPoint& point, ux_uint32 modifiers = 0)
{
	send(f, EventLeftButtonDown, point, modifiers);
	send(f, EventLeftButtonUp, point, modifiers);
}

::testing::AssertionResult isAt(const Position& actual, const Position& expected)
{
	if (actual == expected)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << actual.channel << ", " << actual.row << ", " << actual.inner
	                                     << "), expected (" << expected.channel << ", " << expected.row << ", "
	                                     << expected.inner << ")";
}

// Only the 8 working channels are read. Higher indices are checked one by one where they matter.
std::vector<ux_int32> mutedOf(PatternViewFixture& f)
{
	std::vector<ux_int32> muted;
	for (ux_int32 c = 0; c < 8; c++)
		muted.push_back(f.view->muteChannels[c]);
	return muted;
}

ux_int32 flagEvents(PatternViewFixture& f)
{
	ux_int32 count = 0;
	for (EEventDescriptor id : f.owner.ids())
		count += id == EventValueEdited ? 1 : 0;
	return count;
}

// SDL's own pointer events, through the platform translation and the
// screen's routing (the pressed control keeps the pointer, open menus come
// first), as the application delivers them.
void route(PatternViewFixture& f, const SDL_Event& event)
{
	f.stage.raise(SDLEventRouter::translate(event, nullptr));
}

void routedPress(PatternViewFixture& f, Uint8 button, const UxPoint& at)
{
	route(f, SDLEventRouter::buttonEvent(SDL_MOUSEBUTTONDOWN, button, at));
}

void routedRelease(PatternViewFixture& f, Uint8 button, const UxPoint& at)
{
	route(f, SDLEventRouter::buttonEvent(SDL_MOUSEBUTTONUP, button, at));
}

void routedClick(PatternViewFixture& f, Uint8 button, const UxPoint& at)
{
	routedPress(f, button, at);
	routedRelease(f, button, at);
}

// A move with the left button held.
void routedDrag(PatternViewFixture& f, const UxPoint& to)
{
	route(f, SDLEventRouter::motionEvent(to, SDL_BUTTON(SDL_BUTTON_LEFT)));
}

// Expected mute states for channel 2: muted alone, or soloed.
const std::vector<ux_int32> ONLY_2_MUTED = {0, 0, 1, 0, 0, 0, 0, 0};
const std::vector<ux_int32> ALL_BUT_2 = {1, 1, 0, 1, 1, 1, 1, 1};
const std::vector<ux_int32> NONE_MUTED(8, 0);
}

TEST(PatternViewPointer, NothingWithoutPatternOrListener)
{
	PatternViewFixture f;
	UxEvent event(EventLeftButtonDown, UxPoint(50, 50));
	f.view->setListener(nullptr);
	// A press returns -1 without a listener. The listener is restored before the editor is
	// detached, so the second -1 comes from the missing editor alone.
	EXPECT_EQ(-1, f.view->dispatchEvent(&event));
	f.view->setListener(&f.owner);
	f.view->attachPatternEditor(nullptr);
	EXPECT_EQ(-1, f.view->dispatchEvent(&event));
}

TEST(PatternViewPointer, HeadingGestures)
{
	{
		PatternViewFixture f;
		const PatternViewGeometry g(*f.view);
		// A right press then release on the same heading mutes that heading's channel and sends
		// one flag event.
		send(f, EventRightButtonDown, g.heading(2));
		send(f, EventRightButtonUp, g.heading(2));
		EXPECT_EQ(ONLY_2_MUTED, mutedOf(f)) << "a right click mutes";
		EXPECT_EQ(1, flagEvents(f));
	}
	{
		PatternViewFixture f;
		const PatternViewGeometry g(*f.view);
		send(f, EventRightButtonDown, g.heading(2));
		// While the right button is held, a left click solos the channel and a second left click
		// unmutes all. The later right release then mutes nothing, and no menu is opened.
		click(f, g.heading(2));
		EXPECT_EQ(ALL_BUT_2, mutedOf(f)) << "right held, left click: solo";
		click(f, g.heading(2));
		EXPECT_EQ(NONE_MUTED, mutedOf(f)) << "a second left click unmutes all";
		send(f, EventRightButtonUp, g.heading(2));
		EXPECT_EQ(NONE_MUTED, mutedOf(f)) << "the release no longer mutes";
		EXPECT_EQ(nullptr, f.stage.screen.getNumContextMenus() ? f.stage.screen.getTopContextMenu() : nullptr);
	}
	{
		PatternViewFixture f;
		const PatternViewGeometry g(*f.view);
		click(f, g.heading(2), KeyModifierAlt);
		EXPECT_EQ(ALL_BUT_2, mutedOf(f)) << "Alt and a left click solo";
		click(f, g.heading(2), KeyModifierAlt);
		EXPECT_EQ(NONE_MUTED, mutedOf(f)) << "again on the only unmuted channel: unmute all";
	}
	{
		PatternViewFixture f;
		const PatternViewGeometry g(*f.view);
		send(f, EventRightButtonDown, g.heading(2));
		// The mute happens only when the release lands on the heading that was pressed.
		send(f, EventRightButtonUp, g.heading(3));
		EXPECT_EQ(NONE_MUTED, mutedOf(f)) << "released on another heading";
	}
}

TEST(PatternViewPointer, LeftClickOnHeadingOpensTheMenuUnderIt)
{
	PatternViewFixture f;
	const PatternViewGeometry g(*f.view);
	send(f, EventLeftButtonDown, g.heading(2));
	ASSERT_GT(f.stage.screen.getNumContextMenus(), 0);
	EXPECT_EQ(f.view->getChannelMenu(), f.stage.screen.getTopContextMenu());
	EXPECT_EQ(2, f.view->menuChannel);
	// The menu opens at the left edge of channel 2's slot (left + 2 × slot width), just below the
	// headings (font height + 11), not at the press point.
	EXPECT_EQ(UxPoint(g.left() + 2 * f.view->getSlotWidth(), g.fh() + 11), f.view->getChannelMenu()->getLocation());
}

TEST(PatternViewPointer, ClickToCursorAndSelectionModifier)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	const PatternViewGeometry g(*f.view);
	f.editor.selection.start = {1, 1, 0};
	f.editor.selection.end = {1, 2, 7};
	// A plain click moves the cursor to the cell and inner column hit, sends code 6, and drops the
	// selection.
	click(f, g.cell(3, 5, 6));
	EXPECT_TRUE(isAt(f.editor.cursor, {3, 5, 6}));
	EXPECT_EQ(std::vector<ux_int32>({6}), f.owner.notices());
	EXPECT_TRUE(isAt(f.editor.selection.start, {-1, -1, 0})) << "a plain click clears the selection";
	EXPECT_TRUE(isAt(f.editor.selection.end, {-1, -1, 7}));

	// With Shift the cursor stays, and the selection runs from the cursor to the clicked cell.
	click(f, g.cell(4, 9, 1), KeyModifierShift);
	EXPECT_TRUE(isAt(f.editor.cursor, {3, 5, 6})) << "with the modifier the cursor stays";
	EXPECT_TRUE(isAt(f.editor.selection.start, {3, 5, 6}));
	EXPECT_TRUE(isAt(f.editor.selection.end, {4, 9, 1}));

	// With clickToCursor off, a click neither moves the cursor nor selects.
	f.view->clickToCursor = false;
	click(f, g.cell(0, 2, 0));
	EXPECT_TRUE(isAt(f.editor.cursor, {3, 5, 6}));
	EXPECT_EQ(-1, f.editor.selection.start.channel);
}

TEST(PatternViewPointer, ClickOnRowNumberMovesTheRowOnly)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	const PatternViewGeometry g(*f.view);
	f.editor.cursor = {2, 0, 3};
	// 10 pixels left of the grid is the row-number column, so only the row changes. 2 pixels left
	// falls in the gap and changes nothing.
	click(f, UxPoint(g.left() - 10, g.cell(0, 4, 0).y));
	EXPECT_TRUE(isAt(f.editor.cursor, {2, 4, 3}));
	click(f, UxPoint(g.left() - 2, g.cell(0, 6, 0).y));
	EXPECT_EQ(4, f.editor.cursor.row) << "the gap between numbers and grid";
}

TEST(PatternViewPointer, ClickBelowTheLastRowLandsOnIt)
{
	PatternViewFixture f;
	const PatternViewGeometry g(*f.view);
	f.editor.cursor = {0, 63, 0};
	f.view->assureCursorVisible(true, true);
	// Row 66 is drawn below the last row while the view shows the pattern's end.
	const UxPoint below = g.cell(1, 66, 0);
	ASSERT_LT(below.y, 121 - 10);
	ux_int32 seen = -1;
	f.owner.onNotice([&](ux_int32) { seen = f.editor.cursor.row; });
	click(f, below);
	// The cursor is clamped before the owner is told, so its callback reads 63, never 66.
	EXPECT_EQ(63, seen) << "the owner never sees a row past the pattern";
	EXPECT_TRUE(isAt(f.editor.cursor, {1, 63, 0}));
}

TEST(PatternViewPointer, DragSelectsAndScrollsBelowTheGrid)
{
	// Mode 2 moves the cursor a row per drag step below the grid, 10 to 12 after two steps. Mode 0
	// scrolls the view instead and leaves the cursor on row 10.
	for (ux_int32 mode : {0, 2})
	{
		PatternViewFixture f;
		f.view->scrollMode = mode;
		f.editor.cursor = {0, 10, 0};
		f.view->assureCursorVisible(true, true);
		const PatternViewGeometry g(*f.view);
		const ux_int32 firstRow = f.view->getFirstVisibleRow();
		send(f, EventLeftButtonDown, g.cell(1, 10, 0));
		send(f, EventLeftButtonDrag, g.cell(2, 12, 5));
		EXPECT_TRUE(isAt(f.editor.selection.start, {1, 10, 0}));
		EXPECT_TRUE(isAt(f.editor.selection.end, {2, 12, 5}));
		const UxPoint below(100, 121 - 5);
		send(f, EventLeftButtonDrag, below);
		send(f, EventLeftButtonDrag, below);
		if (mode == 2)
			EXPECT_EQ(12, f.editor.cursor.row) << "the cursor moves a row per step";
		else
		{
			EXPECT_EQ(firstRow + 2, f.view->getFirstVisibleRow()) << "the view scrolls a row per step";
			EXPECT_EQ(10, f.editor.cursor.row);
		}
		// At the right edge the view scrolls to the last channels; past
		// the last one the end takes its last column.
		for (int step = 0; step < 4; step++)
			send(f, EventLeftButtonDrag, UxPoint(319 - 5, g.cell(0, 12, 0).y));
		EXPECT_EQ(3, f.view->getFirstVisibleChannel());
		EXPECT_EQ(7, f.editor.selection.end.channel) << "right of the last channel";
		EXPECT_EQ(7, f.editor.selection.end.inner);
		send(f, EventLeftButtonUp, below);
		EXPECT_EQ(1, f.editor.selection.start.channel) << "a drag keeps its selection";
	}
}

TEST(PatternViewPointer, LongPressOpensTheMenuWithTheSelectionPutBack)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	const PatternViewGeometry g(*f.view);
	f.editor.selection.start = {5, 1, 0};
	f.editor.selection.end = {6, 3, 7};
	const UxPoint point = g.cell(2, 4, 0);
	send(f, EventLeftButtonDown, point);
	send(f, EventLeftButtonRepeat, point);
	EXPECT_EQ(0, f.stage.screen.getNumContextMenus()) << "every second repeat acts";
	// The first repeat is ignored and the second opens the menu at the press point for the channel
	// hit. The selection set before is kept, not replaced by the press.
	send(f, EventLeftButtonRepeat, point);
	ASSERT_EQ(1, f.stage.screen.getNumContextMenus());
	EXPECT_EQ(2, f.view->menuChannel);
	EXPECT_EQ(point, f.view->getChannelMenu()->getLocation());
	EXPECT_TRUE(isAt(f.editor.selection.start, {5, 1, 0}));
	EXPECT_TRUE(isAt(f.editor.selection.end, {6, 3, 7}));
}

TEST(PatternViewPointer, MenuDismissedOnAnotherHeadingOpensThatOne)
{
	PatternViewFixture f;
	const PatternViewGeometry g(*f.view);
	f.view->invokeMenu(1, g.heading(1));
	// When the menu is dismissed by a press on another heading, it reopens for that channel. A
	// dismissing press on a cell only closes it.
	UxEvent dismissed = UxEvent::menuDismissed(EventLeftButtonDown, g.heading(3));
	f.view->handleEvent(f.view->getChannelMenu(), &dismissed);
	EXPECT_EQ(3, f.view->menuChannel);
	UxEvent again = UxEvent::menuDismissed(EventLeftButtonDown, g.cell(0, 5, 0));
	f.view->handleEvent(f.view->getChannelMenu(), &again);
	EXPECT_EQ(-1, f.view->menuChannel) << "closed by a press outside the headings";
}

TEST(PatternViewPointer, RightButtonCaptureRefusesTheLeft)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	// A right press on the arrow captures that scrollbar. A left press elsewhere cannot take the
	// capture, and focus by mouse is recorded only on the right release.
	const UxPoint arrow(305, 116); // the bottom bar's right arrow
	send(f, EventRightButtonDown, arrow);
	UxScrollbar* held = f.view->getCapturedScrollbar();
	ASSERT_NE(nullptr, held);
	EXPECT_FALSE(f.view->gainedFocusByMouse());
	send(f, EventLeftButtonDown, UxPoint(5, 50)); // the left bar
	EXPECT_EQ(held, f.view->getCapturedScrollbar());
	send(f, EventRightButtonUp, arrow);
	EXPECT_EQ(nullptr, f.view->getCapturedScrollbar());
	EXPECT_TRUE(f.view->gainedFocusByMouse());
}

TEST(PatternViewPointer, FocusHoldsWithoutPatternAndClosesTheMenuChannel)
{
	PatternViewFixture f;
	f.focus(false);
	f.view->attachPatternEditor(nullptr);
	f.focus(true);
	EXPECT_TRUE(f.view->gotFocus()) << "focus given before a pattern is attached";
	f.view->attachPatternEditor(&f.editor);
	f.view->invokeMenu(2, UxPoint(30, 30));
	// A press on the heading closes the menu, and focus comes back.
	f.stage.screen.removeContextMenuControl(f.view->getChannelMenu(), false);
	f.focus(true);
	EXPECT_EQ(-1, f.view->menuChannel);
	const PatternViewGeometry g(*f.view);
	send(f, EventLeftButtonDown, g.heading(2));
	EXPECT_EQ(0, f.stage.screen.getNumContextMenus()) << "the press only closed the menu";
	send(f, EventLeftButtonDown, g.heading(2));
	EXPECT_EQ(1, f.stage.screen.getNumContextMenus()) << "the next press opens it again";
}

TEST(PatternViewPointer, RoutedClickMovesTheCursorAndTakesTheFocus)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	f.focus(false);
	ASSERT_NE(f.view, f.stage.screen.getFocusedControl());
	const PatternViewGeometry g(*f.view);
	routedClick(f, SDL_BUTTON_LEFT, g.cell(3, 5, 6));
	EXPECT_TRUE(isAt(f.editor.cursor, {3, 5, 6}));
	EXPECT_EQ(std::vector<ux_int32>({6}), f.owner.notices());
	EXPECT_EQ(f.view, f.stage.screen.getFocusedControl());
	EXPECT_TRUE(f.view->gotFocus());
	// The second click lands only if the first one's release let the view's pointer capture go.
	routedClick(f, SDL_BUTTON_LEFT, g.cell(1, 2, 0));
	EXPECT_TRUE(isAt(f.editor.cursor, {1, 2, 0})) << "the first click let the pointer go";
}

TEST(PatternViewPointer, RoutedRightClickOnAHeadingMutesIt)
{
	// Right and middle clicks both mute on release and open no menu.
	for (Uint8 button : {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
	{
		PatternViewFixture f;
		const PatternViewGeometry g(*f.view);
		routedClick(f, button, g.heading(2));
		EXPECT_EQ(ONLY_2_MUTED, mutedOf(f)) << (int)button;
		EXPECT_EQ(1, flagEvents(f));
		EXPECT_EQ(0, f.stage.screen.getNumContextMenus());
	}
}

// The view keeps the pointer while the button is held: the drag goes on
// below the view, and the release out there ends it.
TEST(PatternViewPointer, RoutedDragSelectsAndKeepsThePointerOutsideTheView)
{
	PatternViewFixture f;
	f.view->scrollMode = 0;
	const PatternViewGeometry g(*f.view);
	routedPress(f, SDL_BUTTON_LEFT, g.cell(1, 3, 0));
	routedDrag(f, g.cell(2, 6, 5));
	EXPECT_TRUE(isAt(f.editor.selection.start, {1, 3, 0}));
	EXPECT_TRUE(isAt(f.editor.selection.end, {2, 6, 5}));
	const UxPoint outside(g.cell(2, 0, 5).x, 200);
	routedDrag(f, outside);
	// A drag below the view, at y 200, keeps the selection going and scrolls down one row.
	EXPECT_EQ(1, f.view->getFirstVisibleRow()) << "autoscroll below the view";
	routedRelease(f, SDL_BUTTON_LEFT, outside);
	EXPECT_TRUE(isAt(f.editor.selection.start, {1, 3, 0})) << "the release outside keeps the selection";
	EXPECT_EQ(2, f.editor.selection.end.channel);
	// The drag never moved the cursor from its start at (0, 0, 0).
	EXPECT_TRUE(isAt(f.editor.cursor, {0, 0, 0})) << "a drag leaves the cursor";
	routedClick(f, SDL_BUTTON_LEFT, g.cell(0, 4, 0));
	EXPECT_EQ(-1, f.editor.selection.start.channel) << "the next click is the view's again";
}

// A left press on a heading opens the channel menu; the next press, on
// another heading, goes to the open menu first, whose dismissal opens the
// menu of that heading; an entry chosen there acts on its channel.
TEST(PatternViewPointer, RoutedHeadingMenuMovesToAnotherHeadingAndActs)
{
	PatternViewFixture f;
	const PatternViewGeometry g(*f.view);
	routedClick(f, SDL_BUTTON_LEFT, g.heading(1));
	ASSERT_EQ(f.view->getChannelMenu(), f.stage.screen.getTopContextMenu());
	EXPECT_EQ(1, f.view->menuChannel);
	routedClick(f, SDL_BUTTON_LEFT, g.heading(3));
	ASSERT_EQ(f.view->getChannelMenu(), f.stage.screen.getTopContextMenu());
	EXPECT_EQ(3, f.view->menuChannel);
	const UxContextMenu* menu = f.view->getChannelMenu();
	ASSERT_EQ(100, menu->getMenu()->getEntry(0)->id) << "Mute channel comes first";
	const ux_int32 entryHeight = menu->getMenu()->getEntryHeight();
	const UxPoint at = menu->getLocation();
	// Clicks the middle of the first entry, 4 pixels of top offset plus half an entry. It mutes
	// channel 3, the channel the menu now belongs to, and closes the menu.
	routedClick(f, SDL_BUTTON_LEFT, UxPoint(at.x + 5, at.y + 4 + entryHeight / 2));
	EXPECT_EQ(0, f.stage.screen.getNumContextMenus());
	EXPECT_EQ(std::vector<ux_int32>({0, 0, 0, 1, 0, 0, 0, 0}), mutedOf(f));
	EXPECT_EQ(-1, f.view->menuChannel);
}
