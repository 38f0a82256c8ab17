// The sample view's pointer through the screen, modifiers held as the
// on-screen keyboard forces them: hover shapes, new ranges, range edges and
// moves, loop drags with the setters they end in, drawing, the long press,
// automatic scrolling, the right button and the scrollbar.
#include "app/views/SampleViewFixture.h"

#include "base/KeyModifiers.h"
#include "ui/UxContextMenu.h"
#include "ui/UxScrollbar.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr ux_uint32 ALT = KeyModifierAlt, SHIFT = KeyModifierShift, CTRL = KeyModifierCtrl;
constexpr EEventDescriptor PRESS = EventLeftButtonDown, DRAG = EventLeftButtonDrag, REPEAT = EventLeftButtonRepeat,
                           RELEASE = EventLeftButtonUp, MOVE = EventPointerMove;
constexpr EEventDescriptor N34 = EventViewNotice, N35 = EventContentChanged;
constexpr MouseCursorTypes STANDARD = MouseCursorTypeStandard, LEFT = MouseCursorTypeResizeLeft,
                           RIGHT = MouseCursorTypeResizeRight, HAND = MouseCursorTypeHand;

struct Gesture
{
	EEventDescriptor id;
	ux_int32 x;
	ux_int32 y;
	ux_uint32 modifiers;
};

typedef std::pair<qb_sint32, qb_sint32> Pair;

// 1248 16-bit values at the fit: screen x = 3 + sample / 4 names that
// sample (3 + 50 = 53 names 200). The loop [208, 416) has its start marker
// picked around x 54 from the top (rows 58..71), its end marker around
// x 106 at the bottom (rows 123..133).
void showScene(SampleViewFixture& f, bool loop, Pair selection)
{
	std::vector<qb_sint32> values(1248);
	for (size_t i = 0; i < values.size(); i++)
		values[i] = (qb_sint32)(i % 208 < 104 ? 20000 : -20000);
	f.show(values, true, loop ? TXMSample::TYPE_LOOP_FORWARD : 0, loop ? 208 : 0, loop ? 208 : 0);
	f.editor().selectionStart = selection.first;
	f.editor().selectionEnd = selection.second;
}

void play(SampleViewFixture& f, const std::vector<Gesture>& gestures)
{
	for (const Gesture& gesture : gestures)
		f.send(gesture.id, UxPoint(gesture.x, gesture.y), gesture.modifiers);
}

Pair selectionOf(SampleViewFixture& f)
{
	return {f.editor().selectionStart, f.editor().selectionEnd};
}

Pair loopOf(SampleViewFixture& f)
{
	return {(qb_sint32)f.editor().getRepeatStart(), (qb_sint32)f.editor().getRepeatLength()};
}
}

// Hovering shows what a press would do.
TEST(SampleViewPointer, HoverShapes)
{
	const struct
	{
		const char* name;
		ux_int32 x, y;
		ux_uint32 modifiers;
		MouseCursorTypes shape;
	} cases[] = {
		{"inside the range, no modifier", 80, 80, 0, STANDARD},
		{"on the range start with Ctrl", 53, 80, CTRL, LEFT},
		{"one pixel left of it", 52, 80, CTRL, LEFT},
		{"one pixel right of it", 54, 80, CTRL, LEFT},
		{"two pixels off", 51, 80, CTRL, STANDARD},
		{"on the range end with Ctrl", 103, 80, CTRL, RIGHT},
		{"on the edge with Ctrl and Shift", 53, 80, CTRL | SHIFT, STANDARD},
		{"on the edge with Alt", 53, 80, ALT, HAND},
		{"inside with Alt", 80, 80, ALT, HAND},
		{"outside with Alt", 120, 80, ALT, STANDARD},
		{"inside with Alt and Ctrl", 80, 80, ALT | CTRL, STANDARD},
		{"the loop start marker with Alt", 61, 60, ALT, HAND},
		{"the loop end marker with Alt", 99, 130, ALT, HAND},
		{"the loop start marker without Alt", 54, 60, 0, STANDARD},
		{"the loop start marker with Shift", 54, 60, SHIFT, STANDARD},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SampleViewFixture f;
		showScene(f, true, {200, 400});
		f.move(UxPoint(c.x, c.y), c.modifiers);
		EXPECT_EQ(c.shape, f.cursor());
	}

	SampleViewFixture f;
	showScene(f, false, {200, 200});
	f.move(UxPoint(53, 80), CTRL);
	EXPECT_EQ(STANDARD, f.cursor()) << "an insert position has no edges";
	f.editor().selectionEnd = 400;
	f.move(UxPoint(53, 80), CTRL);
	EXPECT_EQ(LEFT, f.cursor());
	UxEvent leave(EventPointerLeave);
	f.view->dispatchEvent(&leave);
	EXPECT_EQ(STANDARD, f.cursor()) << "leaving the view";
}

// The marker boxes: 7 pixels each way around the columns 2 left of the
// drawn lines, the start's from the control's top row to 13 below it, the
// end's from 9 above the waveform's bottom to 1 below it.
TEST(SampleViewPointer, MarkerHitBoxes)
{
	SampleViewFixture f;
	showScene(f, true, {-1, -1});
	const struct
	{
		ux_int32 x, y;
		bool start, end;
	} cases[] = {
		{54, 58, true, false},  {47, 60, true, false},  {61, 71, true, false},  {46, 60, false, false},
		{62, 60, false, false}, {54, 72, false, false}, {54, 57, false, false}, {106, 123, false, true},
		{99, 133, false, true}, {113, 128, false, true}, {114, 128, false, false}, {106, 122, false, false},
		{106, 134, false, false},
	};
	for (const auto& c : cases)
	{
		const UxPoint point(c.x, c.y);
		EXPECT_EQ(c.start, f.view->hitsLoopstart(&point)) << c.x << ", " << c.y;
		EXPECT_EQ(c.end, f.view->hitsLoopend(&point)) << c.x << ", " << c.y;
	}
	showScene(f, false, {-1, -1});
	const UxPoint start(54, 60);
	EXPECT_FALSE(f.view->hitsLoopstart(&start)) << "no loop";
}

// Press, drags, repeats and release: the shape, the selection, the loop,
// the notices, the undo steps, the menu.
TEST(SampleViewPointer, PressDragRepeatAndRelease)
{
	const std::vector<EEventDescriptor> RELEASED = {N34};
	const struct
	{
		const char* name;
		bool loop;
		Pair selection;
		std::vector<Gesture> gestures;
		MouseCursorTypes shape;
		Pair selectionAfter;
		Pair loopAfter;
		std::vector<EEventDescriptor> notices;
		bool menu;
	} cases[] = {
		{"a new range",
		 false,
		 {200, 400},
		 {{PRESS, 53, 80, 0}, {DRAG, 80, 80, 0}, {DRAG, 123, 80, 0}, {RELEASE, 123, 80, 0}},
		 STANDARD,
		 {200, 480},
		 {0, 0},
		 {N34, N34, N34},
		 false},
		{"dragged to the left the range is put in order",
		 false,
		 {-1, -1},
		 {{PRESS, 103, 80, 0}, {DRAG, 53, 80, 0}, {RELEASE, 53, 80, 0}},
		 STANDARD,
		 {200, 400},
		 {0, 0},
		 {N34, N34},
		 false},
		{"a click leaves an insert position",
		 false,
		 {200, 400},
		 {{PRESS, 78, 80, 0}, {RELEASE, 78, 80, 0}},
		 STANDARD,
		 {300, 300},
		 {0, 0},
		 RELEASED,
		 false},
		{"Ctrl moves the range start",
		 false,
		 {200, 400},
		 {{MOVE, 53, 80, CTRL}, {PRESS, 53, 80, CTRL}, {DRAG, 30, 80, CTRL}, {RELEASE, 30, 80, CTRL}},
		 STANDARD,
		 {108, 400},
		 {0, 0},
		 {N34, N34},
		 false},
		{"Ctrl moves the range end, past the start",
		 false,
		 {200, 400},
		 {{MOVE, 103, 80, CTRL}, {PRESS, 103, 80, CTRL}, {DRAG, 43, 80, CTRL}, {RELEASE, 43, 80, CTRL}},
		 STANDARD,
		 {160, 200},
		 {0, 0},
		 {N34, N34},
		 false},
		{"Ctrl away from the edges starts nothing",
		 false,
		 {200, 400},
		 {{MOVE, 80, 80, CTRL}, {PRESS, 80, 80, CTRL}, {DRAG, 120, 80, CTRL}, {RELEASE, 120, 80, CTRL}},
		 STANDARD,
		 {200, 400},
		 {0, 0},
		 RELEASED,
		 false},
		{"Alt moves the range",
		 false,
		 {200, 400},
		 {{MOVE, 80, 80, ALT}, {PRESS, 80, 80, ALT}, {DRAG, 90, 80, ALT}, {DRAG, 100, 80, ALT}, {RELEASE, 100, 80, ALT}},
		 STANDARD,
		 {280, 480},
		 {0, 0},
		 {N34, N34, N34},
		 false},
		{"the loop start keeps the end",
		 true,
		 {-1, -1},
		 {{PRESS, 54, 62, 0}, {DRAG, 40, 62, 0}, {RELEASE, 40, 62, 0}},
		 STANDARD,
		 {-1, -1},
		 {148, 268},
		 {N34, N35, N34, N35, N34, N35, N34},
		 false},
		{"the loop start stops before the end",
		 true,
		 {-1, -1},
		 {{PRESS, 54, 62, 0}, {DRAG, 80, 62, 0}, {DRAG, 120, 62, 0}, {RELEASE, 120, 62, 0}},
		 STANDARD,
		 {-1, -1},
		 {308, 108},
		 {N34, N34, N35, N34, N35, N34, N35, N34},
		 false},
		{"with Alt the loop start keeps the length",
		 true,
		 {-1, -1},
		 {{MOVE, 54, 62, ALT}, {PRESS, 54, 62, ALT}, {DRAG, 40, 62, ALT}, {RELEASE, 40, 62, ALT}},
		 HAND,
		 {-1, -1},
		 {148, 208},
		 {N34, N35, N34, N35, N34, N35, N34},
		 false},
		{"with Ctrl the loop start holds",
		 true,
		 {-1, -1},
		 {{PRESS, 54, 62, 0}, {DRAG, 40, 62, CTRL}, {RELEASE, 40, 62, CTRL}},
		 STANDARD,
		 {-1, -1},
		 {208, 208},
		 {N34, N34},
		 false},
		{"the loop end keeps the start",
		 true,
		 {-1, -1},
		 {{PRESS, 106, 128, 0}, {DRAG, 150, 128, 0}, {RELEASE, 150, 128, 0}},
		 STANDARD,
		 {-1, -1},
		 {208, 380},
		 {N34, N35, N34, N35, N34, N35, N34},
		 false},
		{"the loop end does not pass the start",
		 true,
		 {-1, -1},
		 {{PRESS, 106, 128, 0}, {DRAG, 40, 128, 0}, {RELEASE, 40, 128, 0}},
		 STANDARD,
		 {-1, -1},
		 {208, 208},
		 {N34, N34},
		 false},
		{"with Alt the loop end moves the loop",
		 true,
		 {-1, -1},
		 {{PRESS, 106, 128, ALT}, {DRAG, 150, 128, ALT}, {RELEASE, 150, 128, ALT}},
		 STANDARD,
		 {-1, -1},
		 {380, 208},
		 {N34, N35, N34, N35, N34, N35, N34},
		 false},
		{"with Alt past the left edge the loop is the part shown",
		 true,
		 {-1, -1},
		 {{PRESS, 106, 128, ALT}, {DRAG, 10, 128, ALT}, {RELEASE, 10, 128, ALT}},
		 STANDARD,
		 {-1, -1},
		 {0, 28},
		 {N34, N35, N34, N35, N34, N35, N34},
		 false},
		{"a loop dragged back where it was calls no setter",
		 true,
		 {-1, -1},
		 {{PRESS, 54, 62, 0}, {DRAG, 40, 62, 0}, {DRAG, 55, 62, 0}, {RELEASE, 55, 62, 0}},
		 STANDARD,
		 {-1, -1},
		 {208, 208},
		 {N34, N34, N34},
		 false},
		{"a press on a marker and release calls no setter",
		 true,
		 {100, 120},
		 {{PRESS, 54, 62, 0}, {RELEASE, 54, 62, 0}},
		 STANDARD,
		 {100, 120},
		 {208, 208},
		 RELEASED,
		 false},
		{"a long press opens the menu at an insert position",
		 false,
		 {200, 400},
		 {{PRESS, 78, 80, 0}, {REPEAT, 78, 80, 0}},
		 STANDARD,
		 {300, 300},
		 {0, 0},
		 {},
		 true},
		{"not after a drag",
		 false,
		 {200, 400},
		 {{PRESS, 78, 80, 0}, {DRAG, 79, 80, 0}, {REPEAT, 79, 80, 0}},
		 STANDARD,
		 {300, 304},
		 {0, 0},
		 {N34},
		 false},
		{"not with Alt",
		 false,
		 {-1, -1},
		 {{PRESS, 78, 80, ALT}, {REPEAT, 78, 80, ALT}},
		 STANDARD,
		 {-1, -1},
		 {0, 0},
		 {},
		 false},
		{"not with Ctrl",
		 false,
		 {-1, -1},
		 {{PRESS, 78, 80, CTRL}, {REPEAT, 78, 80, CTRL}},
		 STANDARD,
		 {-1, -1},
		 {0, 0},
		 {},
		 false},
		{"not with Shift",
		 false,
		 {-1, -1},
		 {{PRESS, 78, 80, SHIFT}, {REPEAT, 78, 80, SHIFT}},
		 STANDARD,
		 {-1, -1},
		 {0, 0},
		 {N34},
		 false},
		{"a right press on the waveform",
		 false,
		 {200, 400},
		 {{EventRightButtonDown, 200, 100, 0}},
		 STANDARD,
		 {200, 400},
		 {0, 0},
		 {},
		 true},
		{"a right press right of the waveform",
		 false,
		 {200, 400},
		 {{EventRightButtonDown, 316, 100, 0}},
		 STANDARD,
		 {200, 400},
		 {0, 0},
		 {},
		 false},
		{"a right press below the waveform",
		 false,
		 {200, 400},
		 {{EventRightButtonDown, 200, 134, 0}},
		 STANDARD,
		 {200, 400},
		 {0, 0},
		 {},
		 false},
		{"a right press on the scrollbar",
		 false,
		 {200, 400},
		 {{EventRightButtonDown, 200, 140, 0}, {EventRightButtonUp, 200, 140, 0}},
		 STANDARD,
		 {200, 400},
		 {0, 0},
		 {},
		 false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SampleViewFixture f;
		showScene(f, c.loop, c.selection);
		play(f, c.gestures);
		EXPECT_EQ(c.shape, f.cursor());
		EXPECT_EQ(c.selectionAfter, selectionOf(f));
		if (c.loop)
		{
			EXPECT_EQ(c.loopAfter, loopOf(f));
		}
		EXPECT_EQ(c.notices, f.notices());
		EXPECT_EQ(c.menu, f.menuOpen());
		EXPECT_EQ(0, f.undoSteps()) << "ranges and loops are no undo steps";
	}
}

// A stroke, in draw mode or with Shift, is one undo step: the top row
// draws the highest value, the bottom row the lowest.
TEST(SampleViewPointer, AStrokeIsOneUndoStep)
{
	for (bool drawMode : {true, false})
	{
		SCOPED_TRACE(drawMode ? "draw mode" : "Shift");
		SampleViewFixture f;
		showScene(f, false, {-1, -1});
		f.view->setDrawMode(drawMode);
		const std::vector<qb_sint32> before = f.values();
		const ux_uint32 modifiers = drawMode ? 0 : SHIFT;
		f.press(UxPoint(53, 59), modifiers);
		f.drag(UxPoint(55, 59), modifiers);
		f.drag(UxPoint(57, 132), modifiers);
		f.release(UxPoint(57, 132), modifiers);
		EXPECT_EQ(32767, f.sample().getSampleValue(200));
		EXPECT_EQ(32767, f.sample().getSampleValue(208));
		EXPECT_EQ(-32768, f.sample().getSampleValue(216));
		EXPECT_EQ(std::make_pair(-1, -1), selectionOf(f)) << "no range";
		EXPECT_FALSE(f.editor().isDrawing());
		EXPECT_EQ(1, f.undoSteps());
		EXPECT_EQ(before, f.values());
	}
}

// A long press in draw mode opens the menu and ends the stroke as one
// step; a plain drag afterwards selects a range.
TEST(SampleViewPointer, ALongPressEndsTheStroke)
{
	SampleViewFixture f;
	showScene(f, false, {-1, -1});
	const std::vector<qb_sint32> before = f.values();
	f.view->setDrawMode(true);
	f.press(UxPoint(53, 59));
	f.repeat(UxPoint(53, 59));
	EXPECT_TRUE(f.menuOpen());
	EXPECT_FALSE(f.editor().isDrawing());
	f.view->hideContextMenu();
	f.view->setDrawMode(false);
	f.press(UxPoint(103, 80));
	f.drag(UxPoint(123, 80));
	f.release(UxPoint(123, 80));
	EXPECT_EQ(std::make_pair(400, 480), selectionOf(f));
	EXPECT_EQ(32767, f.sample().getSampleValue(200));
	EXPECT_EQ(1, f.undoSteps());
	EXPECT_EQ(before, f.values());
}

// The range a long press leaves behind is the selection the menu works
// on; a range edge dragged after a menu command keeps the other end.
TEST(SampleViewPointer, AfterTheLongPressMenuTheOtherEndStays)
{
	SampleViewFixture f;
	showScene(f, false, {-1, -1});
	f.press(UxPoint(78, 80));
	f.repeat(UxPoint(78, 80));
	ASSERT_TRUE(f.menuOpen());
	f.choose(f.view->getMainMenu(), SampleEditorControl::MenuCommandRangeAll);
	EXPECT_EQ(std::make_pair(0, 1248), selectionOf(f));
	f.move(UxPoint(3, 80), CTRL);
	ASSERT_EQ(LEFT, f.cursor());
	f.press(UxPoint(3, 80), CTRL);
	f.drag(UxPoint(53, 80), CTRL);
	f.release(UxPoint(53, 80), CTRL);
	EXPECT_EQ(std::make_pair(200, 1248), selectionOf(f));
}

// Held at the edges the view scrolls by W / 64 = 4 pixels a repeat and the
// drag follows: within the margin (15 pixels) of the control's right edge
// and of the waveform's left edge.
TEST(SampleViewPointer, AutomaticScrollingAtBothMargins)
{
	SampleViewFixture f;
	showScene(f, false, {-1, -1});
	f.view->zoomIn(0.25f, 156);
	ASSERT_EQ(0, f.view->getScrollOffset());
	f.press(UxPoint(103, 80));
	f.drag(UxPoint(303, 80));
	f.repeat(UxPoint(303, 80));
	EXPECT_EQ(0, f.view->getScrollOffset()) << "15 pixels from the control's edge";
	f.drag(UxPoint(304, 80));
	f.repeat(UxPoint(304, 80));
	f.repeat(UxPoint(304, 80));
	EXPECT_EQ(8, f.view->getScrollOffset());
	f.release(UxPoint(304, 80));
	EXPECT_EQ(std::make_pair(100, 309), selectionOf(f));

	f.view->zoomIn(1.0f, 400);
	ASSERT_EQ(244, f.view->getScrollOffset());
	f.press(UxPoint(103, 80));
	f.drag(UxPoint(19, 80));
	f.repeat(UxPoint(19, 80));
	EXPECT_EQ(244, f.view->getScrollOffset()) << "15 pixels from the waveform's edge";
	f.drag(UxPoint(18, 80));
	f.repeat(UxPoint(18, 80));
	EXPECT_EQ(240, f.view->getScrollOffset());
	f.release(UxPoint(18, 80));
	EXPECT_EQ(std::make_pair(255, 344), selectionOf(f));

	// A loop marker scrolls without a drag; the button held still on the
	// waveform with a modifier does too.
	showScene(f, true, {-1, -1});
	f.view->zoomIn(0.25f, 156);
	f.press(UxPoint(214, 62));
	ASSERT_EQ(SampleEditorControl::MarkerDragLoopStart, f.view->getMarkerDragState());
	f.repeat(UxPoint(310, 62));
	EXPECT_EQ(4, f.view->getScrollOffset());
	EXPECT_EQ(311, f.view->getRepeatStart());
	f.release(UxPoint(310, 62));
	EXPECT_EQ(311u, f.editor().getRepeatStart());
}

// Either button may hold the scrollbar; the other one's press on it is
// ignored, and the holder's drag goes to the bar.
TEST(SampleViewPointer, TheScrollbarCaughtByEitherButton)
{
	SampleViewFixture f;
	showScene(f, false, {-1, -1});
	f.view->zoomIn(0.25f, 156);
	const UxPoint arrow(f.view->getScrollbar()->getLocation().x + 310, 140);
	f.press(arrow);
	f.stage.raise(UxEvent(EventRightButtonDown, arrow));
	f.release(arrow);
	EXPECT_EQ(4, f.view->getScrollOffset()) << "the right arrow's release steps";
	f.stage.raise(UxEvent(EventRightButtonUp, arrow));
	EXPECT_FALSE(f.menuOpen());
	EXPECT_EQ(std::make_pair(-1, -1), selectionOf(f));

	f.stage.raise(UxEvent(EventRightButtonDown, arrow));
	f.stage.raise(UxEvent(EventRightButtonRepeat, arrow));
	f.stage.raise(UxEvent(EventRightButtonUp, arrow));
	EXPECT_EQ(12, f.view->getScrollOffset()) << "a repeat and the release";
}
