// The envelope view's pointer through the screen: picking, dragging with
// its undo step, the readout, the long press and the right button that
// open the context menu, the scrollbar caught by either button, the wheel.
#include "app/views/EnvelopeViewFixture.h"

#include "ui/UxButton.h"
#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/UxScrollbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
typedef std::vector<std::pair<int, int>> Points;

// Pixels at scale 256: ticks 10, 13 and 60 at columns 22, 29 and 136;
// values 128 and 200 at 22 and 34 above the bottom (44).
const std::vector<TEnvelopePoint> POINTS = {{0, 0}, {10, 128}, {13, 128}, {60, 200}};
const Points UNCHANGED = {{0, 0}, {10, 128}, {13, 128}, {60, 200}};

struct Gesture
{
	EEventDescriptor id;
	ux_int32 x;
	ux_int32 y;
};

constexpr EEventDescriptor PRESS = EventLeftButtonDown, DRAG = EventLeftButtonDrag, REPEAT = EventLeftButtonRepeat,
                           RELEASE = EventLeftButtonUp;

UxPoint entryPoint(const UxContextMenu* menu, ux_int32 index)
{
	const UxPoint corner = menu->getLocation();
	return UxPoint(corner.x + 10, corner.y + 4 + index * 8 + 4);
}

ux_int32 entryIndex(const UxContextMenu* menu, ux_int32 id)
{
	for (ux_int32 i = 0; i < menu->getMenu()->getEntries().size(); i++)
	{
		if (menu->getMenu()->getEntry(i)->id == id)
			return i;
	}
	return -1;
}

// Chooses an entry of the open edit menu with a click.
void choose(EnvelopeViewFixture& f, ux_int32 id)
{
	const UxPoint point = entryPoint(f.view->getEditMenu(), entryIndex(f.view->getEditMenu(), id));
	f.press(point);
	f.release(point);
}

// Undo steps taken back until none is left.
int undoSteps(EnvelopeEditor& editor)
{
	int steps = 0;
	while (editor.undo())
		steps++;
	return steps;
}
}

// Press, drags, repeats and release on the graph (positions in the graph's
// own pixels): the selection, the points, the readout, the undo steps and
// whether the menu opened.
TEST(EnvelopeViewPointer, PressDragRepeatAndRelease)
{
	const struct
	{
		const char* name;
		ux_int32 selected;
		std::vector<Gesture> gestures;
		ux_int32 selectedAfter;
		Points points;
		UxPoint readout;
		int undoSteps;
		bool menu;
	} cases[] = {
		{"between points 3 ticks apart: the lower index", -1, {{PRESS, 26, 22}, {RELEASE, 26, 22}}, 1, UNCHANGED,
		 UxPoint(-1, -1), 0, false},
		{"between them the selected one wins", 2, {{PRESS, 26, 22}, {RELEASE, 26, 22}}, 2, UNCHANGED, UxPoint(-1, -1),
		 0, false},
		{"a selected point beyond 7 pixels loses", 2, {{PRESS, 15, 22}, {RELEASE, 15, 22}}, 1, UNCHANGED,
		 UxPoint(-1, -1), 0, false},
		{"7 pixels right still picks", -1, {{PRESS, 143, 10}}, 3, UNCHANGED, UxPoint(-1, -1), 0, false},
		{"8 pixels right misses", -1, {{PRESS, 144, 10}}, -1, UNCHANGED, UxPoint(63, 197), 0, false},
		{"7 pixels up still picks", -1, {{PRESS, 136, 3}}, 3, UNCHANGED, UxPoint(-1, -1), 0, false},
		{"8 pixels up misses", -1, {{PRESS, 136, 2}}, -1, UNCHANGED, UxPoint(59, 244), 0, false},
		{"empty space changes only the readout", 1, {{PRESS, 100, 30}, {DRAG, 120, 20}, {RELEASE, 120, 20}}, 1,
		 UNCHANGED, UxPoint(43, 81), 0, false},
		{"a drag is one undo step", -1, {{PRESS, 136, 10}, {DRAG, 150, 10}, {DRAG, 160, 5}, {RELEASE, 160, 5}}, 3,
		 {{0, 0}, {10, 128}, {13, 128}, {70, 226}}, UxPoint(70, 226), 1, false},
		{"a drag stops at its neighbours", -1, {{PRESS, 22, 22}, {DRAG, 0, 22}, {RELEASE, 0, 22}}, 1,
		 {{0, 0}, {1, 128}, {13, 128}, {60, 200}}, UxPoint(0, 128), 1, false},
		{"a press on a point that does not move records nothing", -1, {{PRESS, 136, 10}, {RELEASE, 136, 10}}, 3,
		 UNCHANGED, UxPoint(-1, -1), 0, false},
		{"a long press opens the menu", 1, {{PRESS, 100, 30}, {REPEAT, 100, 30}}, 1, UNCHANGED, UxPoint(43, 81), 0,
		 true},
		{"not after a drag step", 1, {{PRESS, 100, 30}, {DRAG, 101, 30}, {REPEAT, 101, 30}}, 1, UNCHANGED,
		 UxPoint(43, 81), 0, false},
		{"a long press on a point ends its drag", -1, {{PRESS, 136, 10}, {REPEAT, 136, 10}}, 3, UNCHANGED,
		 UxPoint(-1, -1), 0, true},
		{"left of the graph: the readout's x is 0", -1, {{PRESS, -2, 30}}, -1, UNCHANGED, UxPoint(0, 81), 0, false},
		{"above the graph: the readout's y is 256", -1, {{PRESS, 50, -2}}, -1, UNCHANGED, UxPoint(21, 256), 0, false},
		{"right of the graph: nothing", -1, {{PRESS, 220, 30}, {REPEAT, 220, 30}}, -1, UNCHANGED, UxPoint(-1, -1), 0,
		 false},
		{"below the graph: nothing", -1, {{PRESS, 50, 45}, {REPEAT, 50, 45}}, -1, UNCHANGED, UxPoint(-1, -1), 0,
		 false},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		EnvelopeViewFixture f;
		f.show(POINTS);
		f.editor.selectedPoint = c.selected;
		for (const Gesture& g : c.gestures)
			f.stage.raise(UxEvent(g.id, EnvelopeViewFixture::local(g.x, g.y)));
		EXPECT_EQ(c.selectedAfter, f.editor.selectedPoint);
		EXPECT_EQ(c.points, f.points());
		EXPECT_EQ(c.readout, f.view->getCurrentPosition());
		EXPECT_EQ(c.menu, f.menuOpen());
		EXPECT_FALSE(c.menu && f.editor.isDragging()) << "the menu ended the drag";
		EXPECT_EQ(c.undoSteps, undoSteps(f.editor));
		EXPECT_EQ(UNCHANGED, f.points()) << "undo restores the envelope";
	}
}

// Undo puts the dragged point back, fits the bar to the envelope's old
// width and brings the selection back onto a point.
TEST(EnvelopeViewPointer, UndoAfterADragRestoresPointBarAndSelection)
{
	EnvelopeViewFixture f;
	f.show(POINTS);
	f.editor.addPoint();
	ASSERT_EQ(5, f.envelope().pointCount);
	f.press(f.at(70, 200));
	EXPECT_EQ(4, f.editor.selectedPoint);
	f.drag(EnvelopeViewFixture::local(230, 10));
	f.drag(EnvelopeViewFixture::local(300, 10));
	f.release(EnvelopeViewFixture::local(300, 10));
	EXPECT_EQ(131, f.envelope().points[4].x);
	EXPECT_LT(f.view->getScrollbar()->getBarSize(), 65536);

	f.editor.undo();
	EXPECT_EQ(70, f.envelope().points[4].x);
	EXPECT_EQ(65536, f.view->getScrollbar()->getBarSize());
	EXPECT_EQ(0, f.view->getScrollOffset());
	f.editor.undo();
	EXPECT_EQ(4, f.envelope().pointCount);
	EXPECT_EQ(3, f.editor.selectedPoint) << "clamped to the last point";
}

// At the closest zoom, scrolled to the end: the last point dragged past
// the graph's right edge stops at the last tick there is.
TEST(EnvelopeViewPointer, LastPointDraggedPastTheGraphStopsAtTheLastTick)
{
	EnvelopeViewFixture f;
	f.view->setScale(1024);
	f.show({{0, 0}, {65530, 128}});
	f.view->getScrollbar()->setBarPosition(65536, false);
	UxEvent moved(EventScrollbarMoved);
	f.view->handleEvent(f.view->getScrollbar(), &moved);
	const UxPoint point = f.at(65530, 128);
	ASSERT_EQ(EnvelopeViewFixture::local(219, 22), point) << "on the graph's right edge";
	f.press(point);
	f.drag(EnvelopeViewFixture::local(235, 22));
	f.release(EnvelopeViewFixture::local(235, 22));
	EXPECT_EQ(65535, f.envelope().points[1].x);
	EXPECT_EQ(65535, f.view->getCurrentPosition().x);
}

// A long press on a point opens the menu, whose entry takes the release:
// the drag is over before, so that choosing Copy and then dragging from
// empty space moves nothing.
TEST(EnvelopeViewPointer, LongPressOnAPointThenCopyThenDragFromEmptySpace)
{
	EnvelopeViewFixture f;
	f.show(POINTS);
	const UxPoint point = f.at(60, 200);
	f.press(point);
	f.repeat(point);
	ASSERT_TRUE(f.menuOpen());
	EXPECT_FALSE(f.editor.isDragging());
	f.release(point);
	choose(f, EnvelopeEditorControl::MenuCommandCopy);
	EXPECT_FALSE(f.menuOpen());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventViewNotice}), f.notices()) << "Copy sends 34 only";

	const UxPoint empty = EnvelopeViewFixture::local(100, 30);
	f.press(empty);
	f.drag(EnvelopeViewFixture::local(180, 40));
	f.release(EnvelopeViewFixture::local(180, 40));
	EXPECT_EQ(UNCHANGED, f.points());
	EXPECT_EQ(3, f.editor.selectedPoint);
	EXPECT_FALSE(f.editor.hasUndoStep());
}

// A right press during a point drag opens the menu and ends the drag with
// its one undo step.
TEST(EnvelopeViewPointer, RightPressDuringADragEndsIt)
{
	EnvelopeViewFixture f;
	f.show(POINTS);
	f.press(f.at(60, 200));
	f.drag(EnvelopeViewFixture::local(150, 10));
	f.stage.raise(UxEvent(EventRightButtonDown, EnvelopeViewFixture::local(150, 10)));
	EXPECT_TRUE(f.menuOpen());
	EXPECT_FALSE(f.editor.isDragging());
	f.stage.raise(UxEvent(EventRightButtonUp, EnvelopeViewFixture::local(150, 10)));
	f.release(EnvelopeViewFixture::local(150, 10));
	const Points dragged = f.points();
	EXPECT_EQ(65, dragged[3].first);
	choose(f, UxContextMenu::HIDE_MENU_ID);
	EXPECT_FALSE(f.menuOpen());

	f.press(EnvelopeViewFixture::local(100, 30));
	f.drag(EnvelopeViewFixture::local(20, 20));
	f.release(EnvelopeViewFixture::local(20, 20));
	EXPECT_EQ(dragged, f.points());
	EXPECT_EQ(1, undoSteps(f.editor));
}

// The right button catches the scrollbar: its drags move the bar, no menu
// opens, and the left button cannot take the bar meanwhile.
TEST(EnvelopeViewPointer, RightPressOnTheScrollbar)
{
	EnvelopeViewFixture f;
	f.show({{0, 0}, {960, 64}});
	const UxButton* knob = f.view->getScrollbar()->getBar();
	const UxPoint grip(knob->getLocation().x + 2, knob->getLocation().y + 3);
	f.stage.raise(UxEvent(EventRightButtonDown, grip));
	EXPECT_FALSE(f.menuOpen());
	f.stage.raise(UxEvent(EventRightButtonDrag, UxPoint(grip.x + 40, grip.y)));
	const ux_int32 offset = f.view->getScrollOffset();
	EXPECT_GT(offset, 0);
	f.press(UxPoint(grip.x + 40, grip.y));
	f.drag(UxPoint(grip.x + 80, grip.y));
	f.release(UxPoint(grip.x + 80, grip.y));
	EXPECT_EQ(offset, f.view->getScrollOffset()) << "the left button's drag did not reach the bar";
	f.stage.raise(UxEvent(EventRightButtonUp, UxPoint(grip.x + 40, grip.y)));
	f.stage.raise(UxEvent(EventRightButtonDrag, UxPoint(grip.x + 90, grip.y)));
	EXPECT_EQ(offset, f.view->getScrollOffset()) << "released";
}

// Moves over the graph update the readout (not above it); leaving the
// view clears it.
TEST(EnvelopeViewPointer, MoveAndLeave)
{
	EnvelopeViewFixture f;
	f.show(POINTS);
	f.stage.raise(UxEvent(EventPointerMove, EnvelopeViewFixture::local(100, 30)));
	EXPECT_EQ(UxPoint(43, 81), f.view->getCurrentPosition());
	f.stage.raise(UxEvent(EventPointerMove, EnvelopeViewFixture::local(50, -1)));
	EXPECT_EQ(UxPoint(43, 81), f.view->getCurrentPosition());
	f.stage.raise(UxEvent(EventPointerMove, EnvelopeViewFixture::local(-2, 0)));
	EXPECT_EQ(UxPoint(0, 256), f.view->getCurrentPosition());
	f.stage.raise(UxEvent(EventPointerMove, EnvelopeViewFixture::local(100, 46)));
	EXPECT_EQ(UxPoint(0, 256), f.view->getCurrentPosition()) << "over the scrollbar's row";
	f.stage.raise(UxEvent(EventPointerMove, UxPoint(100, 20)));
	EXPECT_EQ(UxPoint(-1, -1), f.view->getCurrentPosition());
}

// Up doubles the scale, down halves it, within 16..1024; the wheel is
// consumed at the limits and without a direction as well.
TEST(EnvelopeViewPointer, WheelZoomsAndIsAlwaysConsumed)
{
	const struct
	{
		ux_int32 scale;
		ux_int32 direction;
		ux_int32 scaleAfter;
	} cases[] = {{256, 1, 512}, {256, -1, 128}, {1024, 1, 1024}, {16, -1, 16}, {256, 0, 256}};
	for (const auto& c : cases)
	{
		EnvelopeViewFixture f;
		f.show(POINTS);
		f.view->setScale(c.scale);
		UxEvent wheel = UxEvent::wheel(EnvelopeViewFixture::local(100, 30), c.direction);
		f.view->dispatchEvent(&wheel);
		EXPECT_EQ(c.scaleAfter, f.view->getScale()) << c.scale << " " << c.direction;
		EXPECT_EQ(EventInvalid, wheel.getID()) << c.scale << " " << c.direction;
	}
	EnvelopeViewFixture f;
	f.show(POINTS);
	f.stage.raise(UxEvent::wheel(EnvelopeViewFixture::local(100, 30), -1));
	EXPECT_EQ(128, f.view->getScale()) << "through the screen";
}
