// The sample view's picture at the panel's geometry (waveform columns from
// x 4, rows 60 to 133, centre row 97), probed at 16 and 32 bits per pixel
// where the drawing rules put each element (columns and rows worked out by
// hand), and two golden pictures, looked at before they were stored.
#include "app/views/SampleViewFixture.h"

#include "app/settings/TrackerConfig.h"
#include "base/UxUIConfig.h"
#include "ui/UxFont.h"
#include "ui/UxScrollbar.h"

#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
const UxColor BLACK(0, 0, 0);
const UxColor WHITE(255, 255, 255);
const UxColor WAVE(255, 255, 128);
const UxColor LOOP(255, 128, 64);
const UxColor MAGENTA(255, 0, 255);
const UxColor BORDER(120, 60, 200);
const UxColor HALF = BORDER.scaled(32768);
const UxColor BRIGHT = BORDER.scaled(87163);
const UxColor SELECTED_CENTRE(255 - 60, 255 - 30, 255 - 100);

// A full-scale square wave: the first half of each period at the highest
// value, the second at the lowest, drawn at rows 63 and 132.
std::vector<qb_sint32> square(qb_sint32 length, qb_sint32 period, bool wide)
{
	std::vector<qb_sint32> values;
	for (qb_sint32 i = 0; i < length; i++)
		values.push_back(i % period < period / 2 ? (wide ? 32767 : 127) : (wide ? -32768 : -128));
	return values;
}

UxColor selection()
{
	return UxUIConfig::getInstance()->getColor(UxUIConfig::ColorSelection);
}

// 1248 values (4 a pixel), period 208: high in columns 0..25, low in
// 26..51, high again in 52..77.
void showSquare(SampleViewFixture& f, bool wide = true, qb_ubyte loopKind = 0, qb_uint32 loopStart = 0,
                qb_uint32 loopLength = 0)
{
	f.view->setBorderColor(BORDER);
	f.show(square(1248, 208, wide), wide, loopKind, loopStart, loopLength);
}

RgbImage viewPicture(const SampleViewFixture& f)
{
	const RgbImage screen = f.stage.device.snapshot();
	RgbImage picture(SampleViewFixture::WIDTH, SampleViewFixture::HEIGHT);
	for (int y = 0; y < picture.height; y++)
		for (int x = 0; x < picture.width; x++)
			picture.set(x, y, screen.at(SampleViewFixture::X + x, SampleViewFixture::Y + y));
	return picture;
}

class SampleViewPaint : public ::testing::TestWithParam<int>
{
};
}

// At the fit (4 samples a pixel): the selection [208, 416) in columns 52 to
// 104, the loop over the same values at x 56 and 108, a play mark at 624
// (x 160).
TEST_P(SampleViewPaint, FrameBandWaveLoopMarksAndOffsets)
{
	SampleViewFixture f(GetParam());
	showSquare(f, true, TXMSample::TYPE_LOOP_FORWARD, 208, 208);
	f.editor().selectionStart = 208;
	f.editor().selectionEnd = 416;
	f.view->getShowMarks()[0] = ShowMark{624, 64, 64};
	f.view->getShowMarks()[1] = ShowMark{800, 0, 64};
	f.view->getShowMarks()[2] = ShowMark{1300, 64, 64};
	f.paint();

	// The frame, the two lines above the scrollbar, the scrollbar.
	EXPECT_TRUE(f.hasColor(2, 58, HALF));
	EXPECT_TRUE(f.hasColor(317, 100, BRIGHT));
	EXPECT_TRUE(f.hasColor(100, 133, HALF));
	EXPECT_TRUE(f.hasColor(2, 133, HALF)) << "the border's own column";
	EXPECT_TRUE(f.hasColor(100, 134, BRIGHT));
	const UxPoint bar = f.view->getScrollbar()->getLocation();
	EXPECT_FALSE(f.hasColor(bar.x + 150, bar.y + 5, BLACK)) << "the scrollbar";

	// The band: half the selection colour on its top row, full at the
	// middle, from column 52 (x 56) to 104 (x 108).
	EXPECT_TRUE(f.hasColor(60, 59, selection().scaled(32768)));
	EXPECT_TRUE(f.hasColor(60, 96, selection()));
	EXPECT_TRUE(f.hasColor(56, 59, selection().scaled(32768)));
	EXPECT_TRUE(f.hasColor(108, 59, selection().scaled(32768)));
	EXPECT_TRUE(f.hasColor(55, 59, BLACK));
	EXPECT_TRUE(f.hasColor(109, 59, BLACK));

	// Centre pixels: column 0 and unselected ones in the border colour,
	// selected ones inverted from its half.
	EXPECT_TRUE(f.hasColor(4, 97, BORDER));
	EXPECT_TRUE(f.hasColor(40, 97, BORDER));
	EXPECT_TRUE(f.hasColor(80, 97, SELECTED_CENTRE));
	// The wave: high at column 10, low at column 30, white in the band.
	EXPECT_TRUE(f.hasColor(14, 63, WAVE));
	EXPECT_TRUE(f.hasColor(14, 62, BLACK));
	EXPECT_TRUE(f.hasColor(34, 132, WAVE));
	EXPECT_TRUE(f.hasColor(34, 133, HALF)) << "the line above the scrollbar";
	EXPECT_TRUE(f.hasColor(30, 132, WAVE)) << "the step down at column 26";
	EXPECT_TRUE(f.hasColor(64, 63, WHITE));
	EXPECT_TRUE(f.hasColor(88, 132, WHITE));

	// Loop lines from row 60 to 131 at x 56 and 108, the start's marker
	// pointing down from row 60, the end's up to row 131.
	EXPECT_TRUE(f.hasColor(56, 80, LOOP));
	EXPECT_TRUE(f.hasColor(56, 131, LOOP));
	EXPECT_FALSE(f.hasColor(56, 132, LOOP));
	EXPECT_TRUE(f.hasColor(108, 100, LOOP));
	EXPECT_TRUE(f.hasColor(50, 60, BRIGHT));
	EXPECT_TRUE(f.hasColor(56, 60, BRIGHT));
	EXPECT_TRUE(f.hasColor(62, 60, HALF));
	EXPECT_TRUE(f.hasColor(51, 61, BRIGHT));
	EXPECT_TRUE(f.hasColor(56, 61, BORDER));
	EXPECT_TRUE(f.hasColor(61, 61, HALF));
	EXPECT_TRUE(f.hasColor(56, 66, HALF)) << "the tip";
	EXPECT_TRUE(f.hasColor(108, 125, HALF)) << "the tip";
	EXPECT_TRUE(f.hasColor(105, 128, BRIGHT));
	EXPECT_TRUE(f.hasColor(108, 128, BORDER));
	EXPECT_TRUE(f.hasColor(111, 128, HALF));
	EXPECT_TRUE(f.hasColor(102, 131, BRIGHT));
	EXPECT_TRUE(f.hasColor(108, 131, HALF));
	EXPECT_TRUE(f.hasColor(114, 131, HALF));
	EXPECT_FALSE(f.hasColor(101, 131, BRIGHT));

	// The playing mark in (255, 255 - 64, 64); the silent one not.
	const UxColor mark(255, 191, 64);
	EXPECT_TRUE(f.hasColor(160, 60, mark));
	EXPECT_TRUE(f.hasColor(160, 80, mark));
	EXPECT_TRUE(f.hasColor(160, 131, mark));
	EXPECT_FALSE(f.hasColor(160, 132, mark));
	EXPECT_TRUE(f.hasColor(204, 80, BLACK));

	// Offsets in the tiny font: 0 at the bottom left, 0x4E0 at the top right.
	const UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	const ux_int32 height = (ux_int32)tiny->getCharHeight();
	EXPECT_TRUE(textAt(f.stage.device, 4, 58 + 74 - height, tiny, "0", MAGENTA));
	const ux_int32 width = (ux_int32)tiny->getStrWidth("4e0");
	EXPECT_TRUE(textAt(f.stage.device, 2 + 312 - width + 2, 60, tiny, "4e0", MAGENTA));
}

// A square wave's highs at row 63 and lows at row 132 where each scale puts
// them, for 8- and 16-bit values; at 0.05 (20 pixels a value) a column
// between a high and a low value lies at the centre.
TEST_P(SampleViewPaint, WaveAtEachScale)
{
	const struct
	{
		const char* name;
		float zoom;
		qb_sint32 period;
		std::vector<UxPoint> pixels;
	} cases[] = {
		{"fit, 4", 1.0f, 208, {{14, 63}, {34, 132}}},
		{"3.2", 0.8f, 208, {{14, 63}, {44, 132}}},
		{"1", 0.25f, 208, {{54, 63}, {154, 132}}},
		{"0.5", 0.125f, 208, {{104, 63}, {254, 132}}},
		{"0.05", 0.0125f, 8, {{54, 63}, {104, 132}, {74, 97}}},
	};
	for (bool wide : {false, true})
	{
		for (const auto& c : cases)
		{
			SCOPED_TRACE(std::string(c.name) + (wide ? " 16-bit" : " 8-bit"));
			SampleViewFixture f(GetParam());
			f.view->setBorderColor(BORDER);
			f.show(square(1248, c.period, wide), wide);
			if (c.zoom != 1.0f)
				f.view->zoomIn(c.zoom, -1);
			ASSERT_EQ(0, f.view->getScrollOffset());
			f.paint();
			for (const UxPoint& pixel : c.pixels)
				EXPECT_TRUE(f.hasColor(pixel.x, pixel.y, WAVE)) << pixel.x;
			EXPECT_TRUE(f.hasColor(54, 62, BLACK));
			EXPECT_TRUE(f.hasColor(54, 133, HALF));
		}
	}
}

// A loop start scrolled out of view draws nothing at the edge; a loop end
// at the sample's end falls on the frame and is drawn one column inside;
// a dragged loop start shows where it is dragged.
TEST_P(SampleViewPaint, LoopScrolledOutClampedAndDragged)
{
	SampleViewFixture f(GetParam());
	showSquare(f, true, TXMSample::TYPE_LOOP_FORWARD, 208, 208);
	f.view->zoomIn(0.25f, 456);
	ASSERT_EQ(300, f.view->getScrollOffset());
	f.paint();
	EXPECT_TRUE(f.hasColor(120, 80, LOOP)) << "the end at column 116";
	for (ux_int32 x = 4; x < 316; x++)
	{
		if (x != 120)
		{
			EXPECT_FALSE(f.hasColor(x, 80, LOOP)) << x;
		}
	}

	showSquare(f, true, TXMSample::TYPE_LOOP_PINGPONG, 208, 1040);
	f.paint();
	EXPECT_TRUE(f.hasColor(315, 80, LOOP));
	EXPECT_TRUE(f.hasColor(309, 131, BRIGHT));
	EXPECT_TRUE(f.hasColor(315, 131, HALF));
	EXPECT_TRUE(f.hasColor(56, 80, LOOP));

	// The start marker's box is 7 pixels around x 2 + 52 from the top.
	f.press(UxPoint(54, 62));
	f.drag(UxPoint(80, 62));
	f.paint();
	EXPECT_EQ(308, f.view->getRepeatStart());
	EXPECT_TRUE(f.hasColor(81, 80, LOOP));
	EXPECT_FALSE(f.hasColor(56, 80, LOOP));
	EXPECT_EQ(208u, f.editor().getRepeatStart()) << "the editor's loop moves at the release";
}

// The band and the selected wave for the selection's states.
TEST_P(SampleViewPaint, SelectionStates)
{
	const UxColor dark = selection().scaled(32768);
	const struct
	{
		const char* name;
		qb_sint32 start, end;
		std::function<void(SampleViewFixture&)> act;
		std::vector<std::pair<UxPoint, UxColor>> pixels;
	} cases[] = {
		{"either order", 416, 208, nullptr,
		 {{{56, 59}, dark}, {{55, 59}, BLACK}, {{64, 63}, WHITE}, {{80, 97}, SELECTED_CENTRE}}},
		{"an insert position: one column", 300, 300, nullptr,
		 {{{79, 59}, dark}, {{78, 59}, BLACK}, {{80, 59}, BLACK}, {{79, 97}, SELECTED_CENTRE}, {{80, 97}, BORDER}}},
		{"no start: from 0", -1, 100, nullptr,
		 {{{4, 59}, dark}, {{29, 59}, dark}, {{30, 59}, BLACK}, {{14, 63}, WHITE}}},
		{"outside the view", 1000, 1100, [](SampleViewFixture& f) { f.view->zoomIn(0.25f, 0); },
		 {{{4, 59}, BLACK}, {{200, 59}, BLACK}, {{315, 59}, BLACK}, {{54, 63}, WAVE}}},
		{"beyond the sample", 1248, 1300, nullptr, {{{315, 59}, BLACK}, {{200, 59}, BLACK}}},
		{"a press waiting for its drag", 208, 416,
		 [](SampleViewFixture& f) { f.press(f.column(200)); },
		 {{{56, 59}, dark}, {{64, 63}, WAVE}, {{80, 97}, BORDER}}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		SampleViewFixture f(GetParam());
		showSquare(f);
		f.editor().selectionStart = c.start;
		f.editor().selectionEnd = c.end;
		if (c.act)
			c.act(f);
		f.paint();
		for (const auto& pixel : c.pixels)
			EXPECT_TRUE(f.hasColor(pixel.first.x, pixel.first.y, pixel.second)) << pixel.first.x << ", "
			                                                                     << pixel.first.y;
	}
}

// A view from sample 255 at one sample a pixel: "ff" and "237", "255" and
// "567", or the times at 8363 Hz (at C-5, 16726 Hz, half of them).
TEST_P(SampleViewPaint, OffsetsInEachFormat)
{
	const struct
	{
		ux_uint32 format;
		ux_int32 note;
		const char* first;
		const char* last;
	} cases[] = {
		{SampleEditorControl::OffsetFormatHex, 0, "ff", "237"},
		{SampleEditorControl::OffsetFormatDec, 0, "255", "567"},
		{SampleEditorControl::OffsetFormatMillis, 0, "30ms", "67ms"},
		{SampleEditorControl::OffsetFormatMillis, 12, "15ms", "33ms"},
	};
	const UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	const ux_int32 height = (ux_int32)tiny->getCharHeight();
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.first);
		SampleViewFixture f(GetParam());
		showSquare(f);
		f.view->setOffsetFormat(c.format);
		f.view->setRelativeNote(c.note);
		f.view->zoomIn(0.25f, 411);
		ASSERT_EQ(255, f.view->getScrollOffset());
		f.paint();
		EXPECT_TRUE(textAt(f.stage.device, 4, 58 + 74 - height, tiny, c.first, MAGENTA));
		const ux_int32 width = (ux_int32)tiny->getStrWidth(c.last);
		EXPECT_TRUE(textAt(f.stage.device, 2 + 312 - width + 2, 60, tiny, c.last, MAGENTA));
	}
}

// Without a sample: the frame, the scrollbar and the white centre line.
TEST_P(SampleViewPaint, NothingButTheFrameWithoutASample)
{
	SampleViewFixture f(GetParam());
	f.view->setBorderColor(BORDER);
	f.view->getShowMarks()[0] = ShowMark{0, 64, 64};
	f.paint();
	EXPECT_TRUE(f.hasColor(4, 97, WHITE));
	EXPECT_TRUE(f.hasColor(315, 97, WHITE));
	EXPECT_TRUE(f.hasColor(316, 97, BLACK));
	EXPECT_TRUE(f.hasColor(4, 80, BLACK));
	EXPECT_TRUE(f.hasColor(100, 133, HALF));
}

INSTANTIATE_TEST_SUITE_P(Depths, SampleViewPaint, ::testing::Values(16, 32));

// The fit in the theme's colours: a 16-bit wave of two tones, a range, a
// ping-pong loop and three play marks.
TEST(SampleViewGolden, FitWithBandLoopAndMarks)
{
	SampleViewFixture f;
	f.view->setBorderColor(TrackerConfig::colorThemeMain);
	std::vector<qb_sint32> values;
	for (qb_sint32 i = 0; i < 2000; i++)
		values.push_back((qb_sint32)(20000 * std::sin(i / 40.0) + 9000 * std::sin(i / 7.0)));
	f.show(values, true, TXMSample::TYPE_LOOP_PINGPONG, 600, 900);
	f.editor().selectionStart = 300;
	f.editor().selectionEnd = 1100;
	f.view->getShowMarks()[0] = ShowMark{700, 64, 0};
	f.view->getShowMarks()[1] = ShowMark{1200, 64, 128};
	f.view->getShowMarks()[2] = ShowMark{1700, 64, 255};
	f.paint();
	EXPECT_TRUE(matchesGolden("sample-view-fit", viewPicture(f)));
}

// An 8-bit sample of 12 values at 20 pixels a value (the rest of the view
// shows the centre line), its loop, decimal offsets.
TEST(SampleViewGolden, EightBitAtTheClosestZoom)
{
	SampleViewFixture f;
	f.view->setBorderColor(TrackerConfig::colorThemeMain);
	f.view->setOffsetFormat(SampleEditorControl::OffsetFormatDec);
	f.show({0, 60, 110, 127, 100, 40, -30, -90, -128, -100, -50, -10}, false, TXMSample::TYPE_LOOP_FORWARD, 2, 7);
	f.editor().selectionStart = 4;
	f.editor().selectionEnd = 6;
	f.paint();
	EXPECT_EQ(0.05f, f.view->getScale());
	EXPECT_TRUE(matchesGolden("sample-view-8bit-closest", viewPicture(f)));
}
