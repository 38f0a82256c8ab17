// Two pictures of the pattern view, looked at before they were stored.
#include "PatternViewFixture.h"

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

// Notes, instruments, volumes and effects on every third row of each
// channel, different per pattern.
void fillSong(PatternViewFixture& f, int patterns)
{
	for (int p = 0; p < patterns; p++)
	{
		const int rows = f.song.module().patterns[p].rows;
		for (int c = 0; c < 8; c++)
		{
			for (int r = (c + p) % 3; r < rows; r += 3)
			{
				f.song.note(p, r, c, (qb_ubyte)(25 + (r * 7 + c * 5 + p) % 60), (qb_ubyte)(1 + (r + c) % 20));
				if (r % 2 == 0)
					f.song.effect(p, r, c, 0, 0x0C, (qb_ubyte)(r * 3 % 0x40));
				if (r % 4 == 1)
					f.song.effect(p, r, c, 1, 0x0A, (qb_ubyte)(0x10 + c));
			}
		}
	}
}

TEST(PatternViewGolden, DefaultViewAtTheSecondOrder)
{
	PatternViewFixture f({32, 64, 48});
	fillSong(f, 3);
	f.attach(1, 1);
	f.view->highlightRow1 = f.view->highlightRow2 = true;
	f.view->muteChannels[2] = 1;
	f.editor.cursor = {1, 2, 3};
	f.editor.selection.start = {2, 1, 1};
	f.editor.selection.end = {3, 4, 6};
	f.view->playMarkerOrder = 1;
	f.view->playMarkerRow = 4;
	f.view->setRow(2, true);
	f.paint();
	EXPECT_TRUE(matchesGolden("pattern-view-default", viewPicture(f)));
}

TEST(PatternViewGolden, LargeFontDecimalScrolledRightUnfocused)
{
	PatternViewFixture f({64, 64, 64});
	fillSong(f, 1);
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
