// The envelope view's picture at the panel's geometry, probed at 16 and 32
// bits per pixel where the drawing rules put each element (screen columns
// and rows worked out by hand), and one golden picture, looked at before it
// was stored.
#include "app/views/EnvelopeViewFixture.h"

#include "app/settings/TrackerConfig.h"
#include "ui/UxFont.h"
#include "ui/UxScrollbar.h"

#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

namespace
{
const UxColor BLACK(0, 0, 0);
const UxColor WHITE(255, 255, 255);
const UxColor RED(255, 0, 0);
const UxColor MAGENTA(255, 0, 255);
const UxColor GREEN(0, 255, 0);
const UxColor LINE(255, 255, 128);
const UxColor THEME(200, 120, 80);
const UxColor GRID(100, 60, 40);
const UxColor LOOP(255, 255, 0);

// The colours the view reads at every paint, set for a test and put back.
class ThemeGuard
{
public:
	ThemeGuard(const UxColor& theme, const UxColor& loop) :
		savedTheme(TrackerConfig::colorThemeMain), savedLoop(TrackerConfig::colorHighLight_1)
	{
		TrackerConfig::colorThemeMain = theme;
		TrackerConfig::colorHighLight_1 = loop;
	}
	~ThemeGuard()
	{
		TrackerConfig::colorThemeMain = savedTheme;
		TrackerConfig::colorHighLight_1 = savedLoop;
	}

private:
	UxColor savedTheme;
	UxColor savedLoop;
};

// Points at columns 4, 40, 113 and 186, rows 110, 88, 66 and 99; sustain
// and loop start on point 1, loop end on point 3; point 2 selected; a play
// mark at tick 56 (column 131); the pointer at graph pixel (100, 30).
void showScene(EnvelopeViewFixture& f)
{
	f.show({{0, 0}, {16, 128}, {48, 256}, {80, 64}}, TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP,
	       1, 1, 3);
	f.editor.selectedPoint = 2;
	f.view->getShowMarks()[7] = ShowMark{56, 256, 128};
	f.view->getShowMarks()[8] = ShowMark{20, 0, 128};
	f.stage.raise(UxEvent(EventPointerMove, EnvelopeViewFixture::local(100, 30)));
}

RgbImage viewPicture(const EnvelopeViewFixture& f)
{
	const RgbImage screen = f.stage.device.snapshot();
	RgbImage picture(EnvelopeViewFixture::WIDTH, EnvelopeViewFixture::HEIGHT);
	for (int y = 0; y < picture.height; y++)
		for (int x = 0; x < picture.width; x++)
			picture.set(x, y, screen.at(EnvelopeViewFixture::X + x, EnvelopeViewFixture::Y + y));
	return picture;
}

class EnvelopeViewPaint : public ::testing::TestWithParam<int>
{
};
}

TEST_P(EnvelopeViewPaint, GridTicksPointsLoopSustainMarkAndReadout)
{
	ThemeGuard colours(THEME, LOOP);
	EnvelopeViewFixture f(GetParam());
	showScene(f);
	f.paint();

	// Value lines in the theme halved, clear of the envelope and the ticks at column 198.
	for (ux_int32 row : {110, 105, 99, 94, 88, 83, 77, 72, 66})
		EXPECT_TRUE(f.hasColor(198, row, GRID)) << row;
	EXPECT_TRUE(f.hasColor(198, 108, BLACK));
	EXPECT_TRUE(f.hasColor(223, 105, BLACK)) << "the lines end at the graph's width";
	// A tick line every 16 ticks (36.5 pixels), from row 67 to 109.
	for (ux_int32 column : {77, 150})
	{
		EXPECT_TRUE(f.hasColor(column, 102, GRID)) << column;
		EXPECT_TRUE(f.hasColor(column, 67, GRID)) << column;
		EXPECT_TRUE(f.hasColor(column + 1, 102, BLACK)) << column;
	}
	// Bottom ticks every 2 ticks (4.5625 pixels), two pixels tall every 4.
	EXPECT_TRUE(f.hasColor(8, 110, WHITE));
	EXPECT_TRUE(f.hasColor(8, 111, BLACK));
	EXPECT_TRUE(f.hasColor(13, 110, WHITE));
	EXPECT_TRUE(f.hasColor(13, 111, WHITE));
	EXPECT_TRUE(f.hasColor(12, 110, GRID));
	// Value ticks every 16 values in column 4, every 32 also in column 3.
	EXPECT_TRUE(f.hasColor(4, 108, WHITE));
	EXPECT_TRUE(f.hasColor(3, 108, BLACK));
	EXPECT_TRUE(f.hasColor(4, 105, WHITE));
	EXPECT_TRUE(f.hasColor(3, 105, WHITE));

	// White 3 x 3 squares; the selected point a red 5 x 5 one (cut by the
	// clip at the top).
	for (ux_int32 dy = -1; dy <= 1; dy++)
		for (ux_int32 dx = -1; dx <= 1; dx++)
			EXPECT_TRUE(f.hasColor(186 + dx, 99 + dy, WHITE)) << dx << ", " << dy;
	EXPECT_FALSE(f.hasColor(188, 99, WHITE));
	EXPECT_TRUE(f.hasColor(111, 65, RED));
	EXPECT_TRUE(f.hasColor(115, 68, RED));
	EXPECT_FALSE(f.hasColor(116, 67, RED));
	EXPECT_FALSE(f.hasColor(113, 69, RED));

	// Sustain on the loop start: the loop's dots on even rows from 66, the
	// sustain's on odd rows from 67, both in column 40; the loop start's
	// triangle at the top, the loop end's at the bottom.
	EXPECT_TRUE(f.hasColor(40, 74, LOOP));
	EXPECT_TRUE(f.hasColor(40, 76, LOOP));
	EXPECT_TRUE(f.hasColor(40, 75, WHITE));
	EXPECT_TRUE(f.hasColor(40, 77, WHITE));
	EXPECT_TRUE(f.hasColor(38, 68, LOOP));
	EXPECT_TRUE(f.hasColor(42, 68, LOOP));
	EXPECT_TRUE(f.hasColor(39, 67, LOOP));
	EXPECT_TRUE(f.hasColor(184, 108, LOOP));
	EXPECT_TRUE(f.hasColor(188, 108, LOOP));
	EXPECT_TRUE(f.hasColor(185, 109, LOOP));
	EXPECT_TRUE(f.hasColor(186, 110, LOOP));
	EXPECT_TRUE(f.hasColor(186, 90, LOOP));
	EXPECT_FALSE(f.hasColor(186, 91, WHITE)) << "no sustain on the loop end";

	// The shown mark from row 66 down to 111; the hidden one not at all.
	EXPECT_TRUE(f.hasColor(131, 66, MAGENTA));
	EXPECT_TRUE(f.hasColor(131, 100, MAGENTA));
	EXPECT_TRUE(f.hasColor(131, 111, MAGENTA));
	EXPECT_FALSE(f.hasColor(131, 112, MAGENTA));
	EXPECT_FALSE(f.hasColor(49, 100, MAGENTA));

	// Readout: tick 0x2B and value 0x51 right-aligned at column 223.
	const UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	EXPECT_TRUE(textAt(f.stage.device, 203, 67, tiny, "002B", MAGENTA));
	EXPECT_TRUE(textAt(f.stage.device, 213, 75, tiny, "51", GREEN));
}

// The readout's y reaches 256, shown as three digits.
TEST_P(EnvelopeViewPaint, ReadoutOfTheTopValue)
{
	EnvelopeViewFixture f(GetParam());
	showScene(f);
	f.stage.raise(UxEvent(EventPointerMove, EnvelopeViewFixture::local(0, 0)));
	const UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	EXPECT_TRUE(textAt(f.stage.device, 203, 67, tiny, "0000", MAGENTA));
	EXPECT_TRUE(textAt(f.stage.device, 208, 75, tiny, "100", GREEN));
}

// Without an envelope "None selected" and nothing else, the scrollbar
// neither; an envelope without points says "No envelope" a character
// higher, over the grid.
TEST_P(EnvelopeViewPaint, TextsWithoutAnEnvelopeAndWithoutPoints)
{
	ThemeGuard colours(THEME, LOOP);
	EnvelopeViewFixture f(GetParam());
	f.paint();
	const UxFont* system = UxFont::getFont(UxFont::FONT_SYSTEM);
	EXPECT_TRUE(textAt(f.stage.device, 62, 89, system, "None selected", WHITE));
	EXPECT_TRUE(f.hasColor(200, 105, BLACK)) << "no grid";
	const UxPoint bar = f.view->getScrollbar()->getLocation();
	EXPECT_TRUE(f.hasColor(bar.x + 50, bar.y + 5, BLACK)) << "no scrollbar";
	EXPECT_TRUE(f.hasColor(2, 64, UxColor(192, 192, 192).scaled(32768))) << "the border in its own colour";

	f.view->setBorderColor(TrackerConfig::colorThemeMain);
	f.show({});
	f.paint();
	EXPECT_TRUE(textAt(f.stage.device, 70, 85, system, "No envelope", LINE));
	EXPECT_TRUE(f.hasColor(200, 105, GRID));
	EXPECT_FALSE(f.hasColor(bar.x + 50, bar.y + 5, BLACK)) << "the scrollbar";
	EXPECT_TRUE(f.hasColor(2, 64, THEME.scaled(32768))) << "the border in the owner's colour";
}

INSTANTIATE_TEST_SUITE_P(Depths, EnvelopeViewPaint, ::testing::Values(16, 32));

// The scene in the default colours, scrolled a little at scale 128.
TEST(EnvelopeViewGolden, SceneWithLoopSustainMarkAndReadout)
{
	EnvelopeViewFixture f;
	f.view->setBorderColor(TrackerConfig::colorThemeMain);
	f.show({{0, 32}, {12, 200}, {30, 256}, {44, 96}, {60, 160}, {90, 0}},
	       TEnvelope::TYPE_ON | TEnvelope::TYPE_SUSTAIN | TEnvelope::TYPE_LOOP, 2, 1, 4);
	f.view->setScale(128);
	f.editor.selectedPoint = 3;
	f.view->getShowMarks()[0] = ShowMark{52, 256, 128};
	UxEvent step(EventScrollbarStepForward);
	for (int i = 0; i < 20; i++)
		f.view->handleEvent(f.view->getScrollbar(), &step);
	f.stage.raise(UxEvent(EventPointerMove, EnvelopeViewFixture::local(120, 20)));
	EXPECT_TRUE(matchesGolden("envelope-view", viewPicture(f)));
}
