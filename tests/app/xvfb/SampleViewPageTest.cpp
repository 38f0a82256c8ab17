// The sample view in a real window (xvfb-run, xdotool, xwd): a range
// dragged, its end moved with Ctrl held, the loop moved by its end marker
// with Alt held, a right click and "Range all", a right click, Advanced,
// "Resample", the rate typed as 16726 and Ok: the sample's length doubles.
// The program's state after each release, and the screenshot probed where
// the loop lines and the band must be. The places to click come from a
// view of the same layout in memory.
#include "app/views/SampleViewFixture.h"
#include "app/xvfb/ViewPageRun.h"

#include "app/dialogs/DialogResample.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"
#include "ui/UxContextMenu.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"

#include "ui/support/RgbImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
typedef SampleEditorControl V;

const UxColor LOOP(255, 128, 64);

UxPoint centreOf(const UxControl* control)
{
	return UxPoint(control->getLocation().x + control->getSize().width / 2,
	               control->getLocation().y + control->getSize().height / 2);
}

::testing::AssertionResult colourAt(const RgbImage& picture, const UxPoint& at, const UxColor& color)
{
	const UxColor seen = picture.at(at.x, at.y);
	if (seen == color)
		return ::testing::AssertionSuccess();
	return ::testing::AssertionFailure() << "(" << at.x << ", " << at.y << ") is (" << seen.r << ", " << seen.g
	                                     << ", " << seen.b << ")";
}

struct State
{
	int selectionStart = 0, selectionEnd = 0;
	unsigned loopStart = 0, loopLength = 0, length = 0;
	double scale = 0;
	int offset = 0;
};

// The state line of a release.
bool stateOf(const std::string& log, int release, State& state)
{
	const std::string key = "RELEASE " + std::to_string(release) + " ";
	const size_t at = log.find(key);
	return at != std::string::npos &&
	       sscanf(log.c_str() + at + key.size(), "SELECTION %d,%d LOOP %u,%u LENGTH %u SCALE %lf OFFSET %d",
	              &state.selectionStart, &state.selectionEnd, &state.loopStart, &state.loopLength, &state.length,
	              &state.scale, &state.offset) == 7;
}
}

TEST(SampleViewPage, RangeEdgeLoopMenuAndResampleInARealWindow)
{
	if (const char* tool = missingPageTool())
		GTEST_SKIP() << tool << " is not installed";
	SampleViewFixture layout;
	std::vector<qb_sint32> values;
	for (qb_sint32 i = 0; i < 1248; i++)
		values.push_back(i % 208 < 104 ? 24000 : -24000);
	layout.show(values, true, TXMSample::TYPE_LOOP_FORWARD, 208, 208);
	// At 4 samples a pixel the screen x 3 + n stands for sample 4n.
	const UxPoint menuAt(200, 90);
	layout.rightClick(menuAt);
	ASSERT_TRUE(layout.menuOpen());
	const UxPoint rangeAll = entryPoint(layout.view->getMainMenu(), V::MenuCommandRangeAll);
	const UxPoint advanced = entryPoint(layout.view->getMainMenu(), V::SUBMENU_ENTRY_ID);
	layout.stage.raise(UxEvent(EventPointerMove, advanced));
	ASSERT_EQ((UxControl*)layout.view->getAdvancedMenu(), layout.stage.screen.getTopContextMenu());
	const UxPoint resample = entryPoint(layout.view->getAdvancedMenu(), V::MenuCommandResample);
	layout.view->hideContextMenu();
	layout.view->invokeToolParameterDialog(V::ToolHandlerResponder::SampleToolTypeResample);
	const DialogResample& dialog = *dynamic_cast<DialogResample*>(layout.view->getToolDialog());
	int tabs = 0;
	while (tabs < 3 && !layout.field(dialog, DialogResample::LISTBOX_C4SPEED)->isEditing())
	{
		layout.key(VK_TAB);
		tabs++;
	}
	ASSERT_TRUE(layout.field(dialog, DialogResample::LISTBOX_C4SPEED)->isEditing());
	const UxPoint ok = centreOf(layout.control(dialog, UxDialogBase::MESSAGEBOX_BUTTON_YES));

	const std::vector<std::string> gestures = {
		"drag:53,80:103,80",
		"keydown:ctrl",
		"move:104,80",
		"drag:103,80:143,80",
		"keyup:ctrl",
		"keydown:alt",
		"move:107,128",
		"drag:106,128:150,128",
		"keyup:alt",
		"click:3:" + gesturePoint(menuAt),
		"click:1:" + gesturePoint(rangeAll),
		"click:3:" + gesturePoint(menuAt),
		"move:" + gesturePoint(advanced),
		"click:1:" + gesturePoint(resample),
		"key:Tab:" + std::to_string(tabs),
		"key:BackSpace:12",
		"type:16726",
		"click:1:" + gesturePoint(ok),
	};
	std::string line;
	for (const std::string& gesture : gestures)
		line += " " + gesture;
	PageRun run;
	ASSERT_TRUE(runPage("sample-view-page", 24,
	                    std::string("env PAGE_MODE=sample ") + QB_POINTER_SCRIPT + " " + QB_PAGE_PROGRAM, line,
	                    UxSize(320, 240), run));
	const std::vector<std::string> lines = {
		"RELEASE 1 SELECTION 200,400 LOOP 208,208 LENGTH 1248 SCALE 4 OFFSET 0 MENU 0 DIALOG 0\n",
		"RELEASE 2 SELECTION 200,560 LOOP 208,208 LENGTH 1248 SCALE 4 OFFSET 0 MENU 0 DIALOG 0\n",
		"RELEASE 3 SELECTION 200,560 LOOP 380,208 LENGTH 1248 SCALE 4 OFFSET 0 MENU 0 DIALOG 0\n",
		"RELEASE 4 SELECTION 200,560 LOOP 380,208 LENGTH 1248 SCALE 4 OFFSET 0 MENU 1 DIALOG 0\n",
		"RELEASE 5 SELECTION 0,1248 LOOP 380,208 LENGTH 1248 SCALE 4 OFFSET 0 MENU 0 DIALOG 0\n",
		"RELEASE 6 SELECTION 0,1248 LOOP 380,208 LENGTH 1248 SCALE 4 OFFSET 0 MENU 1 DIALOG 0\n",
		"RELEASE 7 SELECTION 0,1248 LOOP 380,208 LENGTH 1248 SCALE 4 OFFSET 0 MENU 0 DIALOG 1\n",
	};
	for (const std::string& expected : lines)
		EXPECT_NE(std::string::npos, run.log.find(expected)) << expected << run.log;
	State last;
	ASSERT_TRUE(stateOf(run.log, 8, last)) << run.log;
	EXPECT_EQ(2496u, last.length) << run.log;
	EXPECT_NE(std::string::npos, run.log.find("SCALE 8 OFFSET 0 MENU 0 DIALOG 0\n")) << run.log;

	// The loop lines where the last state puts them (between the markers);
	// the band's top row in half the selection colour over its columns.
	const ux_int32 start = 4 + (ux_int32)(last.loopStart / last.scale) - last.offset;
	const ux_int32 end = 4 + (ux_int32)((last.loopStart + last.loopLength) / last.scale) - last.offset;
	for (ux_int32 row : {70, 100, 120})
	{
		EXPECT_TRUE(colourAt(run.view, UxPoint(start, row), LOOP)) << row;
		EXPECT_TRUE(colourAt(run.view, UxPoint(end, row), LOOP)) << row;
	}
	const UxColor band = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorSelection).scaled(32768);
	const ux_int32 first = 4 + (ux_int32)(last.selectionStart / last.scale) - last.offset;
	const ux_int32 lastColumn = 4 + (ux_int32)(last.selectionEnd / last.scale) - last.offset;
	ASSERT_LT(first, lastColumn) << run.log;
	EXPECT_TRUE(colourAt(run.view, UxPoint(first, 59), band));
	EXPECT_TRUE(colourAt(run.view, UxPoint(lastColumn, 59), band));
	EXPECT_TRUE(colourAt(run.view, UxPoint(lastColumn + 1, 59), UxColor(0, 0, 0)));
	if (HasFailure())
	{
		writePNG("sample-view-page-actual.png", run.view);
		ADD_FAILURE() << "the window is in sample-view-page-actual.png";
	}
}
