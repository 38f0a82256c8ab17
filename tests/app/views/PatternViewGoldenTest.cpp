// Pictures of the pattern view, looked at before they were stored.
#include "PatternViewFixture.h"
#include "PatternViewScenes.h"

#include "ui/UxContextMenu.h"
#include "ui/UxFont.h"
#include "ui/support/Golden.h"

#include <gtest/gtest.h>

namespace
{
RgbImage viewPicture(const PatternViewFixture& f)
{
	const RgbImage screen = f.stage.device.snapshot();
	const UxRect bounds = f.view->getBounds();
	RgbImage picture(bounds.x2 - bounds.x1, bounds.y2 - bounds.y1);
	for (int y = 0; y < picture.height; y++)
	{
		for (int x = 0; x < picture.width; x++)
			picture.set(x, y, screen.at(bounds.x1 + x, bounds.y1 + y));
	}
	return picture;
}

TEST(PatternViewGolden, DefaultViewAtTheSecondOrder)
{
	PatternViewFixture f(SCENE_ROWS);
	setUpDefaultScene(f.song, f.editor, *f.view);
	f.paint();
	EXPECT_TRUE(matchesGolden("pattern-view-default", viewPicture(f)));
}

TEST(PatternViewGolden, LargeFontDecimalScrolledRightUnfocused)
{
	PatternViewFixture f({64, 64, 64});
	fillSceneSong(f.song, 1);
	f.view->prospective = false;
	f.view->hexRowNumbers = false;
	f.view->scrollMode = PatternEditorControl::ScrollModeToEnd;
	f.view->spacing = 2;
	f.view->setFont(UxFont::getFont(1));
	f.focus(false);
	f.view->setRow(20, true);
	f.view->setChannel(7, 7);
	f.paint();
	EXPECT_TRUE(matchesGolden("pattern-view-large-font", viewPicture(f)));
}

// The channel menu under heading 3 of the default scene, with nothing
// selected and nothing to undo: Cut, Copy, Undo, Redo and (the cursor on
// that channel) Swap channels greyed; Paste open, the selection clipboard
// holding a cell.
TEST(PatternViewGolden, ChannelMenuWithGreyedEntries)
{
	PatternViewFixture f(SCENE_ROWS);
	setUpDefaultScene(f.song, f.editor, *f.view);
	f.editor.selection.start = {0, 0, 0};
	f.editor.selection.end = {0, 0, 7};
	ASSERT_TRUE(f.editor.copy(PatternEditor::ClipBoardTypeSelection));
	f.editor.selection.start = {-1, -1, 0};
	f.editor.selection.end = {-1, -1, 7};
	f.editor.cursor.channel = 2;
	const UxRect bounds = f.view->getBounds();
	f.view->invokeMenu(2, UxPoint(bounds.x1 + f.view->getRowCountWidth() + 14 + 2 * f.view->getSlotWidth(),
	                              bounds.y1 + (ux_int32)f.view->getFont()->getCharHeight() + 11));
	f.stage.screen.paint();
	EXPECT_TRUE(matchesGolden("pattern-view-channel-menu", f.stage.device.snapshot()));
}
}
