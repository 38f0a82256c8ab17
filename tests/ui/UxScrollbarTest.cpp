/*
 * Checks a vertical scrollbar and a horizontal slider on a recording screen. Bar size and position
 * are fractions of 65536, mapped onto the track between the two end buttons, so most expectations
 * are pixel offsets derived from that mapping. Raised presses, repeats, drags and releases then
 * show which clicks page, step or drag the bar, and which events reach the listener. The slider
 * puts a value range on top of the bar position; its tests cover stepping at the limits, dragging
 * to the end, and ranges or tracks too small to divide.
 */
#include "ui/UxButton.h"
#include "ui/UxScrollbar.h"
#include "ui/UxSlider.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
const UxPoint BAR_AT(200, 20);
constexpr ux_int32 LENGTH = 100;
// Bar size and position are fractions of 65536, and this value is one half.
constexpr ux_int32 HALF = 32768;

UxEvent at(EEventDescriptor id, ux_int32 x, ux_int32 y)
{
	return UxEvent(id, UxPoint(x, y));
}

class ScrollbarTest : public ::testing::Test
{
protected:
	ScreenFixture stage;
	RecordingListener listener;
	UxScrollbar* scrollbar = new UxScrollbar(3, &stage.screen, &listener, BAR_AT, LENGTH, false);

	ScrollbarTest() { stage.screen.addControl(scrollbar); }

	ux_int32 barY() const { return scrollbar->getBar()->getLocation().y; }
};

TEST_F(ScrollbarTest, BarGeometry)
{
	EXPECT_EQ(UxSize(10, 100), scrollbar->getSize());
	scrollbar->setBarSize(HALF, false);
	// The track is the length less two 10-pixel arrows, 80, so half of it gives a 40-pixel bar. At
	// full position the bar starts 10 + 80 − 40 = 50 down; at half it starts 10 + 20 = 30 down.
	EXPECT_EQ(UxSize(10, 40), scrollbar->getBar()->getSize());
	scrollbar->setBarPosition(65536, false);
	EXPECT_EQ(BAR_AT.y + 50, barY());
	scrollbar->setBarPosition(HALF, false);
	EXPECT_EQ(BAR_AT.y + 30, barY());
	// Positions clamp to 0, a zero size still gives an 8-pixel bar, and sizes clamp to 65536.
	scrollbar->setBarPosition(-5, false);
	EXPECT_EQ(0, scrollbar->getBarPosition());
	scrollbar->setBarSize(0, false);
	EXPECT_EQ(8, scrollbar->getBar()->getSize().height);
	scrollbar->setBarSize(70000, false);
	EXPECT_EQ(65536, scrollbar->getBarSize());
	EXPECT_TRUE(listener.events().empty()) << "setting the bar sends nothing";
}

TEST_F(ScrollbarTest, PagingUntilTheBarReachesThePointerThenDragging)
{
	scrollbar->setBarSize(HALF, false);
	ux_int32 x = BAR_AT.x + 5, below = BAR_AT.y + 85;
	// With the bar at 10 to 50, a press at 85 pages. The bar moves down its own 40 pixels to 50 to
	// 90, and one move is reported.
	stage.raise(at(EventLeftButtonDown, x, below));
	EXPECT_EQ((std::vector<EEventDescriptor>{EventScrollbarMoved}), listener.ids());
	EXPECT_EQ(BAR_AT.y + 50, barY()) << "down by exactly its own length";
	// The bar now covers y + 85, so the repeat grabs it instead of paging again.
	stage.raise(at(EventLeftButtonRepeat, x, below));
	EXPECT_EQ(1u, listener.events().size()) << "the bar under the pointer: the repeat starts a drag";
	EXPECT_TRUE(scrollbar->getBar()->isPressed());
	// Dragging up 20 pixels puts the bar at 30, position one half, and the release reports the
	// second move.
	stage.raise(at(EventLeftButtonDrag, x, below - 20));
	EXPECT_EQ(HALF, scrollbar->getBarPosition());
	EXPECT_EQ(BAR_AT.y + 30, barY());
	stage.raise(at(EventLeftButtonUp, x, below - 20));
	EXPECT_FALSE(scrollbar->getBar()->isPressed());
	EXPECT_EQ(2u, listener.events().size());
}

TEST_F(ScrollbarTest, ArrowsReportAtReleaseAndRepeat)
{
	ux_int32 x = BAR_AT.x + 5;
	// The first arrow reports a step back on each repeat and on release, but not on press, even
	// with the release raised off the arrow at (0, 0).
	stage.raise(at(EventLeftButtonDown, x, BAR_AT.y + 5));
	EXPECT_TRUE(listener.events().empty()) << "nothing at the press";
	stage.raise({at(EventLeftButtonRepeat, x, BAR_AT.y + 5), at(EventLeftButtonUp, 0, 0)});
	EXPECT_EQ((std::vector<EEventDescriptor>{EventScrollbarStepBack, EventScrollbarStepBack}), listener.ids());
	listener.clear();
	// The right button works the second arrow as well.
	stage.raise({at(EventRightButtonDown, x, BAR_AT.y + 95), at(EventRightButtonUp, x, BAR_AT.y + 95)});
	EXPECT_EQ((std::vector<EEventDescriptor>{EventScrollbarStepForward}), listener.ids());
}

TEST_F(ScrollbarTest, TheRightButtonHoldsTheCapture)
{
	scrollbar->setBarSize(HALF, false);
	ux_int32 x = BAR_AT.x + 5, onBar = BAR_AT.y + 20;
	// The right button goes down while the left holds the bar, and then the left is released. The
	// right button's drag leaves one move reported; after its release, a drag neither presses the
	// bar nor reports.
	stage.raise({at(EventLeftButtonDown, x, onBar), at(EventRightButtonDown, x, onBar), at(EventLeftButtonUp, x, onBar)});
	stage.raise(at(EventRightButtonDrag, x, onBar + 20));
	EXPECT_EQ((std::vector<EEventDescriptor>{EventScrollbarMoved}), listener.ids());
	stage.raise({at(EventRightButtonUp, x, onBar + 20), at(EventRightButtonDrag, x, onBar)});
	EXPECT_FALSE(scrollbar->getBar()->isPressed());
	EXPECT_EQ(1u, listener.events().size());
}

TEST_F(ScrollbarTest, SetLocationRebuildsThePartsAndArrowsPaint)
{
	scrollbar->setBarSize(HALF, false);
	scrollbar->setBarPosition(HALF, false);
	scrollbar->setLocation(UxPoint(100, 100));
	// The parts follow the new location: the second arrow sits at 100 + 100 − 10 = 190, and the
	// half-positioned bar at 100 + 30 = 130.
	EXPECT_EQ(UxPoint(100, 190), scrollbar->getSecondButton()->getLocation());
	EXPECT_EQ(130, barY());
	stage.screen.paint(true, true);
	// The up arrow: rows of 7, 5, 3 and 1 pixels from y + 6 up to y + 3.
	const UxColor black(0, 0, 0);
	for (ux_int32 r = 0; r < 4; r++)
	{
		EXPECT_EQ(black, stage.device.pixel(101 + r, 106 - r)) << r;
		EXPECT_EQ(black, stage.device.pixel(107 - r, 106 - r)) << r;
		EXPECT_NE(black, stage.device.pixel(100 + r, 106 - r)) << r;
		EXPECT_NE(black, stage.device.pixel(108 - r, 106 - r)) << r;
	}
	// The down arrow at the far end: widest row at y + 3.
	EXPECT_EQ(black, stage.device.pixel(101, 193));
	EXPECT_EQ(black, stage.device.pixel(104, 196));
	EXPECT_NE(black, stage.device.pixel(103, 196));
}

class SliderTest : public ::testing::Test
{
protected:
	ScreenFixture stage;
	RecordingListener listener;
	UxSlider* slider = new UxSlider(4, &stage.screen, &listener, UxPoint(10, 100), LENGTH, true);

	SliderTest() { stage.screen.addControl(slider); }
};

TEST_F(SliderTest, StepsStopAtTheLimitsButStillReport)
{
	EXPECT_STREQ("-", slider->getFirstButton()->getText());
	EXPECT_STREQ("+", slider->getSecondButton()->getText());
	// The buttons are 12 wide, so the second one starts at 10 + 100 − 12 = 98.
	EXPECT_EQ(UxPoint(98, 100), slider->getSecondButton()->getLocation());
	slider->setCurrentValue(255);
	// Stepping past 255 leaves the value at 255 but still reports an edit.
	stage.raise({at(EventLeftButtonDown, 100, 105), at(EventLeftButtonUp, 100, 105)});
	EXPECT_EQ(255u, slider->getCurrentValue());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventValueEdited}), listener.ids());
	stage.raise({at(EventLeftButtonDown, 12, 105), at(EventLeftButtonUp, 12, 105)});
	EXPECT_EQ(254u, slider->getCurrentValue());
	// Made with false in place of true, the slider is 12 wide and 100 long; the last argument,
	// true, puts "+" first.
	UxSlider swapped(5, nullptr, nullptr, UxPoint(0, 0), LENGTH, false, true);
	EXPECT_STREQ("+", swapped.getFirstButton()->getText());
	EXPECT_EQ(UxSize(12, 100), swapped.getSize());
}

TEST_F(SliderTest, DragToTheFarEndAndSetValueWithoutEvent)
{
	slider->setCurrentValue(128);
	// The position is value × 65536 / 255, truncated, so 128 gives 32896.
	EXPECT_EQ(32896, slider->getBarPosition());
	EXPECT_TRUE(listener.events().empty());
	slider->setCurrentValue(0);
	// The track is 100 − 2 × 12 = 76 pixels. 20 × 65536 / 76 truncates to 17246, which maps back
	// to 19 pixels; the extra 1 makes it 20.
	slider->setBarSize(20 * 65536 / 76 + 1, false);
	ASSERT_EQ(20, slider->getBar()->getSize().width);
	// The drag past the end clamps to 65536, or value 255, and the whole press, drag and release
	// reports a single edit.
	stage.raise({at(EventLeftButtonDown, 25, 105), at(EventLeftButtonDrag, 300, 105), at(EventLeftButtonUp, 300, 105)});
	EXPECT_EQ(65536, slider->getBarPosition());
	EXPECT_EQ(255u, slider->getCurrentValue());
	EXPECT_EQ((std::vector<EEventDescriptor>{EventValueEdited}), listener.ids());
	slider->setBarPosition(0, false);
	EXPECT_EQ(255u, slider->getCurrentValue()) << "the bar position leaves the value";
}

TEST_F(SliderTest, EmptyRangesAndShortTracksDivideByNothing)
{
	slider->setMinValue(10);
	slider->setMaxValue(10);
	slider->setCurrentValue(10);
	// An empty range maps to position 0, and a page press leaves the value at 10.
	EXPECT_EQ(0, slider->getBarPosition());
	slider->setBarSize(16384, false);
	stage.raise({at(EventLeftButtonDown, 90, 105), at(EventLeftButtonUp, 90, 105)});
	EXPECT_EQ(10u, slider->getCurrentValue());
	// A maximum below the minimum also maps to position 0.
	slider->setMaxValue(5);
	slider->setCurrentValue(7);
	EXPECT_EQ(0, slider->getBarPosition());

	// A 32-pixel slider leaves 32 − 24 = 8 pixels of track, only the bar's 8-pixel minimum. The
	// bar cannot move, and a drag gives position and value 0.
	UxSlider* tiny = new UxSlider(6, &stage.screen, &listener, UxPoint(10, 200), 32, true);
	stage.screen.addControl(tiny);
	ux_int32 barX = tiny->getBar()->getLocation().x;
	tiny->setBarPosition(30000, false);
	EXPECT_EQ(barX, tiny->getBar()->getLocation().x) << "no room for the bar to move";
	stage.raise({at(EventLeftButtonDown, barX + 2, 205), at(EventLeftButtonDrag, barX + 50, 205)});
	EXPECT_EQ(0, tiny->getBarPosition());
	EXPECT_EQ(0u, tiny->getCurrentValue());
}
}
