// The envelope view in a real window (xvfb-run, xdotool, xwd): a point
// dragged, the wheel down and up, a right click, Advanced, "Scale Y", "-"
// and Ok; the program's state after each release, and the screenshot
// probed where the points, the loop and the sustain line must be. The
// places to click come from a view of the same layout in memory.
#include "app/views/EnvelopeViewFixture.h"
#include "app/xvfb/ViewPageRun.h"

#include "app/dialogs/DialogWithValues.h"
#include "ui/UxContextMenu.h"
#include "ui/UxMenu.h"
#include "ui/UxMessageBoxContainer.h"

#include "ui/support/RgbImage.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
typedef EnvelopeEditorControl V;

// The colours the checks below expect in the window: white for the points and the sustain line,
// red for the selected point, yellow for the loop.
const UxColor WHITE(255, 255, 255);
const UxColor RED(255, 0, 0);
const UxColor LOOP(255, 255, 0);

// Finds the entry's index in the menu's list and returns a point 10 pixels inside its left edge,
// in the middle of an 8-pixel row below a 4-pixel top margin; index 2 gives y = menu top + 24. An
// id that is not listed fails the test and gives the default point.
UxPoint entryPoint(const UxContextMenu* menu, ux_int32 id)
{
	for (ux_int32 i = 0; i < menu->getMenu()->getEntries().size(); i++)
	{
		if (menu->getMenu()->getEntry(i)->id == id)
			return UxPoint(menu->getLocation().x + 10, menu->getLocation().y + 4 + i * 8 + 4);
	}
	ADD_FAILURE() << "no entry " << id;
	return UxPoint();
}

UxPoint buttonCentre(const DialogWithValues& dialog, ux_int32 id)
{
	const UxControl* button = dialog.getMessageBoxContainer()->getControlByID(id);
	return UxPoint(button->getLocation().x + button->getSize().width / 2,
	               button->getLocation().y + button->getSize().height / 2);
}

::testing::AssertionResult colourAt(const RgbImage& picture, const UxPoint& at, const UxColor& color)
{
	const UxColor seen = picture.at(at.x, at.y);
	if (seen == color)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << at.x << ", " << at.y << ") is (" << seen.r << ", " << seen.g
	                                     << ", " << seen.b << ")";
}
}

TEST(EnvelopeViewPage, DragWheelAndScaleYInARealWindow)
{
	if (const char* tool = missingPageTool())
		GTEST_SKIP() << tool << " is not installed";
	EnvelopeViewFixture layout;
	layout.show({{0, 64}, {10, 200}, {25, 256}, {40, 160}, {60, 96}, {90, 32}},
	            TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP, 2, 3, 5);
	// The point at (40, 160) is dragged to (120, 75), and the wheel turns over the graph at (150,
	// 100).
	const UxPoint from = layout.at(40, 160), to(120, 75), graph(150, 100);
	const UxPoint menuAt = EnvelopeViewFixture::local(100, 30);
	// The right click and the move over Advanced are raised in memory only to open the menus, so
	// that their entries' places can be read.
	layout.stage.raise(UxEvent(EventRightButtonDown, menuAt));
	ASSERT_TRUE(layout.menuOpen());
	const UxPoint advanced = entryPoint(layout.view->getEditMenu(), V::ADVANCED_ENTRY_ID);
	layout.stage.raise(UxEvent(EventPointerMove, advanced));
	ASSERT_EQ((UxControl*)layout.view->getAdvancedMenu(), layout.stage.screen.getTopContextMenu());
	const UxPoint scaleY = entryPoint(layout.view->getAdvancedMenu(), V::MenuCommandScaleY);
	// The dialog is opened directly in memory just to read where "-" and Ok sit; the window
	// reaches it through the "Scale Y" entry.
	layout.view->invokeToolParameterDialog(V::EnvelopeToolTypeScaleY);
	const UxPoint minus = buttonCentre(*layout.view->getToolDialog(), DialogWithValues::BUTTON_VALUE_ONE_MINUS);
	const UxPoint ok = buttonCentre(*layout.view->getToolDialog(), UxDialogBase::MESSAGEBOX_BUTTON_YES);

	// Buttons 5 and 4 are the wheel's down and up, 3 the right button. The move gives no release,
	// so seven releases are expected: the drag, each wheel step, the right click, "Scale Y", "-"
	// and Ok.
	const std::string gestures = "drag:" + gesturePoint(from) + ":" + gesturePoint(to) + " click:5:" +
	                             gesturePoint(graph) + " click:4:" + gesturePoint(graph) + " click:3:" +
	                             gesturePoint(menuAt) + " move:" + gesturePoint(advanced) + " click:1:" +
	                             gesturePoint(scaleY) + " click:1:" + gesturePoint(minus) + " click:1:" +
	                             gesturePoint(ok);
	PageRun run;
	ASSERT_TRUE(runPage("envelope-view-page", 24,
	                    std::string("env PAGE_MODE=envelope ") + QB_POINTER_SCRIPT + " " + QB_PAGE_PROGRAM, gestures,
	                    UxSize(320, 240), run));
	// The drag moves point 3 from (40, 160) to (50, 203).
	const std::string dragged = "POINTS 0,64 10,200 25,256 50,203 60,96 90,32\n";
	// Wheel down halves the scale to 128 and wheel up brings it back to 256. Ok lowers every y a
	// little, so 256 becomes 253 and 203 becomes 200.
	const std::vector<std::string> lines = {
		"RELEASE 1 SCALE 256 SELECTED 3 MENU 0 DIALOG 0 " + dragged,
		"RELEASE 2 SCALE 128 SELECTED 3 MENU 0 DIALOG 0 " + dragged,
		"RELEASE 3 SCALE 256 SELECTED 3 MENU 0 DIALOG 0 " + dragged,
		"RELEASE 4 SCALE 256 SELECTED 3 MENU 1 DIALOG 0 " + dragged,
		"RELEASE 5 SCALE 256 SELECTED 3 MENU 0 DIALOG 1 " + dragged,
		"RELEASE 6 SCALE 256 SELECTED 3 MENU 0 DIALOG 1 " + dragged,
		"RELEASE 7 SCALE 256 SELECTED 3 MENU 0 DIALOG 0 POINTS 0,63 10,198 25,253 50,200 60,95 90,31\n",
	};
	// Each line only has to appear somewhere in the log, so their order is not checked.
	for (const std::string& line : lines)
		EXPECT_NE(std::string::npos, run.log.find(line)) << line << run.log;

	// The same envelope in memory says where everything is drawn.
	layout.show({{0, 63}, {10, 198}, {25, 253}, {50, 200}, {60, 95}, {90, 31}},
	            TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP, 2, 3, 5);
	// Each unselected point must fill the whole 3 x 3 square around its centre with white.
	const std::vector<std::pair<int, int>> unselected = {{0, 63}, {10, 198}, {25, 253}, {60, 95}, {90, 31}};
	for (const auto& point : unselected)
	{
		const UxPoint centre = layout.at(point.first, point.second);
		for (ux_int32 dy = -1; dy <= 1; dy++)
			for (ux_int32 dx = -1; dx <= 1; dx++)
				EXPECT_TRUE(colourAt(run.view, UxPoint(centre.x + dx, centre.y + dy), WHITE)) << point.first;
	}
	// The selected point is checked for red at two opposite corners, 2 pixels from its centre.
	const UxPoint selected = layout.at(50, 200);
	EXPECT_TRUE(colourAt(run.view, UxPoint(selected.x - 2, selected.y + 2), RED));
	EXPECT_TRUE(colourAt(run.view, UxPoint(selected.x + 2, selected.y - 2), RED));
	// The loop from the selected point to the last: dots on even rows from
	// the top (66), triangles at the top and at the bottom.
	const ux_int32 top = EnvelopeViewFixture::Y + 2, bottom = top + layout.view->getVisibleHeight();
	for (ux_int32 column : {selected.x, layout.at(90, 31).x})
	{
		EXPECT_TRUE(colourAt(run.view, UxPoint(column, top + 24), LOOP)) << column;
		EXPECT_FALSE(colourAt(run.view, UxPoint(column, top + 25), LOOP)) << column;
	}
	EXPECT_TRUE(colourAt(run.view, UxPoint(selected.x - 2, top + 2), LOOP));
	EXPECT_TRUE(colourAt(run.view, UxPoint(layout.at(90, 31).x + 2, bottom - 2), LOOP));
	// The sustain line on point 2: dots on odd rows from 67.
	const ux_int32 sustain = layout.at(25, 253).x;
	// The sustain line has a dot at row 15 and none at row 14, so its dots fall on the other rows
	// from the loop's.
	EXPECT_TRUE(colourAt(run.view, UxPoint(sustain, top + 15), WHITE));
	EXPECT_FALSE(colourAt(run.view, UxPoint(sustain, top + 14), WHITE));
	// After any failure, the window is written out as a PNG so that it can be inspected.
	if (HasFailure())
	{
		writePNG("envelope-view-page-actual.png", run.view);
		ADD_FAILURE() << "the window is in envelope-view-page-actual.png";
	}
}
