// The pattern view in a real window (xvfb-run). The default scene at 24
// and 16 bits per pixel: the window's top 320 x 121 pixels, as xwd reads
// them, equal the golden picture drawn in memory (at 16 bits to the 5 or 6
// bits a component keeps). The pointer: xdotool's clicks and drag reach
// the view through SDL and the screen, and the screenshot shows what they
// did.
#include "app/views/PatternViewFixture.h"
#include "app/views/PatternViewGeometry.h"
#include "app/xvfb/ViewPageRun.h"

#include "app/settings/TrackerConfig.h"
#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"
#include "ui/support/XwdReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
// The golden picture as RGB565 keeps it: each component within 8 (red,
// blue) or 4 (green) of the golden one.
::testing::AssertionResult matchesGoldenIn565(const std::string& name, const RgbImage& image)
{
	RgbImage golden;
	if (!readPPM(std::string(QB_GOLDEN_DIR) + "/" + name + ".ppm", golden))
		return ::testing::AssertionFailure() << "no golden picture " << name;
	for (int y = 0; y < image.height; y++)
	{
		for (int x = 0; x < image.width; x++)
		{
			const UxColor seen = image.at(x, y), wanted = golden.at(x, y);
			if (abs(seen.r - wanted.r) >= 8 || abs(seen.g - wanted.g) >= 4 || abs(seen.b - wanted.b) >= 8)
				return ::testing::AssertionFailure()
				       << "(" << x << ", " << y << ") is (" << seen.r << ", " << seen.g << ", " << seen.b
				       << "), golden (" << wanted.r << ", " << wanted.g << ", " << wanted.b << ")";
		}
	}
	return ::testing::AssertionSuccess();
}

const UxSize VIEW_SIZE(320, 121);

class PatternViewPage : public ::testing::TestWithParam<int>
{
};

TEST_P(PatternViewPage, RealWindowShowsTheDefaultScene)
{
	if (const char* tool = missingPageTool())
		GTEST_SKIP() << tool << " is not installed";
	const int depth = GetParam();
	PageRun run;
	ASSERT_TRUE(runPage("pattern-view-page", depth, std::string(QB_SMOKE_SCRIPT) + " " + QB_PAGE_PROGRAM + " page 1 0 -",
	                    "", VIEW_SIZE, run));
	EXPECT_TRUE(depth == 24 ? matchesGolden("pattern-view-default", run.view)
	                        : matchesGoldenIn565("pattern-view-default", run.view));
}

INSTANTIATE_TEST_SUITE_P(Depths, PatternViewPage, ::testing::Values(24, 16));

// How many pixels of the rectangle show the colour.
int countColor(const MemoryDisplayDevice& device, const UxRect& area, const UxColor& color)
{
	int count = 0;
	for (ux_int32 y = area.y1; y < area.y2; y++)
	{
		for (ux_int32 x = area.x1; x < area.x2; x++)
			count += device.rawPixel(x, y) == device.pack(color) ? 1 : 0;
	}
	return count;
}

// Most of the rectangle (the text aside) in the colour, or none of it.
::testing::AssertionResult filledWith(const MemoryDisplayDevice& device, const UxRect& area, const UxColor& color,
                                      bool filled)
{
	const int count = countColor(device, area, color), all = area.width() * area.height();
	if (filled ? count * 2 > all : count == 0)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << count << " of " << all << " pixels of (" << area.x1 << ", " << area.y1
	                                     << ")-(" << area.x2 << ", " << area.y2 << ") in the colour";
}

// The text anywhere in the rectangle's positions.
bool textWithin(const MemoryDisplayDevice& device, const UxRect& area, const std::string& text, const UxColor& color,
                const UxFont* font)
{
	for (ux_int32 y = area.y1; y < area.y2; y++)
	{
		for (ux_int32 x = area.x1; x < area.x2; x++)
		{
			if (textAt(device, x, y, font, text, color))
				return true;
		}
	}
	return false;
}
}

// xdotool's left click on a cell moves the cursor there, its right click
// on the heading of channel 2 mutes that channel (its heading shows
// "3 <Mute>" in grey), and a drag over channels 2 and 3, rows 8 to 12,
// paints the selection; the page's 4-channel song in scroll mode 0 puts
// its cells where a view of the same layout in memory puts them.
TEST(PatternViewPointerPage, ClickRightClickAndDragInARealWindow)
{
	if (const char* tool = missingPageTool())
		GTEST_SKIP() << tool << " is not installed";
	PatternViewFixture layout({64}, 32, VIEW_SIZE, 4);
	layout.view->scrollMode = 0;
	layout.view->setRow(0, true);
	ASSERT_EQ(0, layout.view->getFirstVisibleRow());
	const PatternViewGeometry g(*layout.view);
	const std::string gestures = "click:1:" + gesturePoint(g.cell(1, 6, 0)) + " click:3:" + gesturePoint(g.heading(2)) +
	                             " drag:" + gesturePoint(g.cell(2, 8, 0)) + ":" + gesturePoint(g.cell(3, 12, 7));
	PageRun run;
	ASSERT_TRUE(runPage("pattern-view-pointer", 24, std::string(QB_POINTER_SCRIPT) + " " + QB_PAGE_PROGRAM, gestures,
	                    VIEW_SIZE, run));
	EXPECT_NE(std::string::npos, run.log.find("RELEASE 1 CURSOR 1,6,0 ")) << run.log;
	EXPECT_NE(std::string::npos, run.log.find("RELEASE 2 CURSOR 1,6,0 SELECTION -1,-1,0 -1,-1,7 MUTED 0 0 1 0"))
		<< run.log;
	EXPECT_NE(std::string::npos, run.log.find("RELEASE 3 CURSOR 1,6,0 SELECTION 2,8,0 3,12,7 MUTED 0 0 1 0"))
		<< run.log;

	MemoryDisplayDevice screen(VIEW_SIZE.width, VIEW_SIZE.height, 32);
	screen.drawPicture(run.view);
	const ux_int32 fh = g.fh(), slot = layout.view->getSlotWidth();
	const ux_int32* offsets = layout.view->getColumnOffsets();
	const auto noteColumn = [&](ux_int32 channel, ux_int32 row) {
		const ux_int32 x = g.slotLeft(channel) + offsets[0];
		return UxRect(x, g.rowTop(row), x + offsets[1] - offsets[0] - 1, g.rowTop(row) + fh);
	};
	const UxColor cursor = TrackerConfig::colorPatternEditorCursor;
	EXPECT_TRUE(filledWith(screen, noteColumn(1, 6), cursor, true)) << "the cursor in the clicked cell";
	EXPECT_TRUE(filledWith(screen, noteColumn(0, 0), cursor, false)) << "the cursor gone from the first cell";

	EXPECT_TRUE(textWithin(screen, UxRect(g.slotLeft(2), 0, g.slotLeft(3), g.top() - fh), "3 <Mute>",
	                       UxColor(128, 128, 128), layout.view->getFont()))
		<< "channel 2's heading";

	const UxColor selection = TrackerConfig::colorPatternEditorSelection;
	const auto slotRow = [&](ux_int32 channel, ux_int32 row) {
		return UxRect(g.slotLeft(channel), g.rowTop(row), g.slotLeft(channel) + slot - 3, g.rowTop(row) + fh);
	};
	for (ux_int32 row = 7; row <= 13; row++)
	{
		const bool inside = row >= 8 && row <= 12;
		for (ux_int32 channel : {2, 3})
			EXPECT_TRUE(filledWith(screen, slotRow(channel, row), selection, inside)) << channel << ", " << row;
		EXPECT_TRUE(filledWith(screen, slotRow(1, row), selection, false)) << 1 << ", " << row;
	}
	if (HasFailure())
	{
		writePNG("pattern-view-pointer-actual.png", run.view);
		ADD_FAILURE() << "the view is in pattern-view-pointer-actual.png";
	}
}
