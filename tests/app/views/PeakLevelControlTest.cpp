/*
 * Paints a bordered peak meter on a test screen and checks its colour table, its bar columns at
 * half, full and silent levels, and the clamping of out-of-range peaks. The fixture adds the meter
 * to the screen once. Each paint first clears the device to a colour unlike black, so the black
 * background that the meter paints can be told apart.
 */
#include "app/views/PeakLevelControl.h"

#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
const UxColor BLACK(0, 0, 0);

// A bordered meter 98 x 12 at (10, 20): visible width 96, half 48, centre
// column 10 + 1 + 48.
class PeakMeterTest : public ::testing::Test
{
protected:
	// The border takes one column, so the centre is 10 + 1 + 48 = 59.
	static constexpr ux_int32 X = 10, Y = 20, W = 98, H = 12, CENTRE = X + 1 + 48;

	PeakMeterTest() : meter(new PeakLevelControl(10003, &stage.screen, nullptr, UxPoint(X, Y), UxSize(W, H), true))
	{
		stage.screen.addControl(meter);
	}

	void paint()
	{
		stage.device.clear(stage.device.pack(UxColor(1, 2, 3)));
		stage.screen.paintControl(meter, true);
	}

	// Every row between the border rows of one column.
	::testing::AssertionResult columnIs(ux_int32 x, const UxColor& color) const
	{
		// Covers y 22 to 30. Row 21, just inside the top border, is checked separately, and row 31
		// is the bottom border.
		for (ux_int32 y = Y + 2; y < Y + H - 1; y++)
		{
			const UxColor found = stage.device.pixel(x, y);
			if (found != color)
				return ::testing::AssertionFailure() << "(" << x << ", " << y << ") is (" << found.r << ", "
				                                     << found.g << ", " << found.b << ")";
		}
		return ::testing::AssertionSuccess();
	}

	ScreenFixture stage;
	PeakLevelControl* meter;
};

TEST_F(PeakMeterTest, ColourTableRunsFromGreenThroughYellowToRed)
{
	struct Entry
	{
		ux_int32 index;
		UxColor color;
	};
	const Entry entries[] = {{0, UxColor(0, 255, 0)},     {96, UxColor(127, 255, 0)}, {191, UxColor(253, 255, 0)},
	                         {192, UxColor(255, 255, 0)}, {223, UxColor(255, 7, 0)},  {224, UxColor(255, 0, 0)},
	                         {255, UxColor(255, 0, 0)}};
	for (const Entry& entry : entries)
		EXPECT_EQ(meter->colorAt(entry.index), entry.color) << entry.index;
}

TEST_F(PeakMeterTest, HalfLevelDrawsEveryOtherColumnLeftOfTheCentre)
{
	meter->setLeftPeak(32768);
	paint();
	// Half level fills 24 of the 48 columns left of the centre, drawn only at even offsets 0 to
	// 22. Each column's colour is its offset scaled to the 256-entry table: offset 12 gives index
	// 12 * 256 / 48 = 64.
	for (ux_int32 i = 0; i <= 22; i += 2)
	{
		EXPECT_TRUE(columnIs(CENTRE - i, meter->colorAt((i * 256) / 48))) << i;
		EXPECT_TRUE(columnIs(CENTRE - i - 1, BLACK)) << i;
	}
	EXPECT_TRUE(columnIs(CENTRE - 24, BLACK));
	EXPECT_TRUE(columnIs(CENTRE + 2, BLACK));
	// The row just inside the border stays background.
	EXPECT_EQ(stage.device.pixel(CENTRE, Y + 1), BLACK);
}

TEST_F(PeakMeterTest, FullLevelReachesTheEdgesInRed)
{
	meter->setLeftPeak(PeakLevelControl::FULL_LEVEL);
	meter->setRightPeak(PeakLevelControl::FULL_LEVEL);
	paint();
	// At full level the bars reach offset 46 on both sides, the last even column inside the
	// 48-column half. It maps to index 245, in the red end of the table.
	EXPECT_TRUE(columnIs(CENTRE - 46, UxColor(255, 0, 0)));
	EXPECT_TRUE(columnIs(CENTRE + 46, UxColor(255, 0, 0)));
	EXPECT_TRUE(columnIs(CENTRE, UxColor(0, 255, 0)));
	// The border's light edge is untouched by the bars.
	EXPECT_EQ(stage.device.pixel(X + W - 1, Y + 5), UxColor(192, 192, 192).scaled(UxControl::SHADE_LIGHT));
}

TEST_F(PeakMeterTest, SilenceDrawsOnlyBackgroundAndBorder)
{
	paint();
	for (ux_int32 x = X + 1; x < X + W - 1; x++)
		ASSERT_TRUE(columnIs(x, BLACK)) << x;
	EXPECT_EQ(stage.device.pixel(X, Y), UxColor(192, 192, 192).scaled(UxControl::SHADE_DARK));
}

TEST_F(PeakMeterTest, LevelsBeyondFullScaleAreClampedSoTheColourStaysInTheTable)
{
	// 3 * FULL_LEVEL is clamped down to FULL_LEVEL and -5 up to 0, so the colour index cannot run
	// past entry 255. guardsIntact then confirms nothing was drawn outside the device.
	meter->setLeftPeak(3 * PeakLevelControl::FULL_LEVEL);
	meter->setRightPeak(-5);
	EXPECT_EQ(meter->getLeftPeak(), PeakLevelControl::FULL_LEVEL);
	EXPECT_EQ(meter->getRightPeak(), 0);
	paint();
	EXPECT_TRUE(columnIs(CENTRE - 46, UxColor(255, 0, 0)));
	EXPECT_TRUE(stage.device.guardsIntact());
}
}
