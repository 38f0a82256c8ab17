// Two pictures of the pattern view, looked at before they were stored.
#include "PatternViewFixture.h"
#include "PatternViewScenes.h"

#include "ui/UxFont.h"
#include "ui/support/Golden.h"

#include <gtest/gtest.h>

namespace
{
// Copies the view's rectangle out of the device's whole-screen snapshot, so the picture holds
// nothing outside the view; its width is x2 minus x1 and its height y2 minus y1, so x2 and y2 lie
// just past the last pixel copied.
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
	// Every setting below changes before the single paint, so the stored picture shows all of them
	// together.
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
}
