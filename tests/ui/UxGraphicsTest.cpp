/*
 * Checks the software drawing of the graphics object that a MemoryDisplayDevice opens, at 16, 24
 * and 32 bits a pixel. Each test draws through g and reads the buffer back: drawn() turns every
 * non-zero raw pixel into an (x, y) pair, so results compare with sets built by rectangle(),
 * glyphA() and unite(). The fixture opens the device in its constructor, closes it in its
 * destructor and then checks the guards around the frame, so every test also shows that nothing
 * was written outside it. The last test fills spans with every start and end parity under two
 * misalign values and padded rows, at 16 bits.
 */
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/UxFont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
	// An ordered set, so comparisons ignore the order pixels were drawn in, and a pixel drawn
	// twice counts once.
	typedef std::set<std::pair<int, int>> Points;

	const UxColor WHITE(255, 255, 255);
	// INK's three channels differ, so a weight or scale shows separately in each channel of an
	// expected colour.
	const UxColor INK(200, 100, 40);

	class GraphicsTest : public ::testing::TestWithParam<int>
	{
	protected:
		// The 32 x 24 size is repeated in drawn()'s loops; the two must change together.
		GraphicsTest() : device(32, 24, GetParam())
		{
			g = device.open();
			// Tests that call drawn() before any clear rely on a fresh buffer reading zero
			// everywhere.
			g->setColor(WHITE);
		}

		~GraphicsTest() override
		{
			device.close();
			EXPECT_TRUE(device.guardsIntact()) << "wrote outside the frame buffer";
		}

		// Every pixel that is not black.
		Points drawn() const
		{
			Points points;
			for (int y = 0; y < 24; y++)
			{
				for (int x = 0; x < 32; x++)
				{
					// Any non-zero raw value counts, so a colour that packs to zero would not be
					// seen here.
					if (device.rawPixel(x, y))
						points.insert({ x, y });
				}
			}
			return points;
		}

		MemoryDisplayDevice device;
		UxGraphicsAbstract* g;
	};

	// Half-open like the graphics calls: x1 and y1 are included, x2 and y2 are not, so
	// rectangle(2, 2, 5, 4) holds 3 x 2 = 6 points.
	Points rectangle(int x1, int y1, int x2, int y2)
	{
		Points points;
		for (int y = y1; y < y2; y++)
			for (int x = x1; x < x2; x++)
				points.insert({ x, y });
		return points;
	}
}

TEST_P(GraphicsTest, ClipStaysOnTheBuffer)
{
	// The effective clip is the request intersected with the 32 x 24 buffer, while the request
	// itself is kept as given.
	g->setClipRect(UxRect(-5, -7, 40, 30));
	EXPECT_EQ(UxRect(0, 0, 32, 24), g->getClipRect());
	EXPECT_EQ(UxRect(-5, -7, 40, 30), g->getRequestedClipRect());
	g->drawAntialiasedLine(-100, -50, 100, 60);
	// fill() with no rectangle covers the whole clip, so the expected set is the full buffer
	// whatever the lines and text around it add.
	g->fill();
	g->drawLine(-100, -50, 100, 60);
	g->drawString("Hi\nthere", 28, 20, true);
	EXPECT_EQ(rectangle(0, 0, 32, 24), drawn());
	device.clear();

	// Wholly off the buffer, also by the "or" tests: nothing at all.
	for (UxRect off : { UxRect(-20, 0, -1, 10), UxRect(0, 30, 10, 40), UxRect(33, 0, 40, 10) })
	{
		// Each rectangle lies past one buffer edge: x2 = -1 is left of 0, y1 = 30 is below 24, and
		// x1 = 33 is right of 32. The effective clip collapses to the empty rectangle, and every
		// call below draws nothing.
		g->setClipRect(off);
		EXPECT_EQ(UxRect(0, 0, 0, 0), g->getClipRect());
		g->fill();
		g->setPixel(0, 0);
		g->drawHLine(0, 32, 0);
		g->drawVLine(0, 24, 0);
		EXPECT_TRUE(drawn().empty());
	}
}

TEST_P(GraphicsTest, FillsAndLinesEndExclusive)
{
	g->setClipRect(UxRect(2, 2, 30, 20));
	// Clipped to (2, 2, 30, 20), the fill keeps x 2 to 4 and y 2 to 3.
	g->fill(UxRect(0, 0, 5, 4));
	EXPECT_EQ(rectangle(2, 2, 5, 4), drawn());
	device.clear();

	// drawHLine takes x1, x2 and then y; drawVLine takes y1, y2 and then x. With equal ends the
	// half-open span is empty.
	g->drawHLine(10, 10, 5);
	g->drawVLine(7, 7, 5);
	EXPECT_TRUE(drawn().empty());
	// x 0..4 at y 5 clips to x 2 and 3; y 18..99 at x 6 clips to y 18 and 19, because the bottom
	// edge 20 is excluded.
	g->drawHLine(0, 4, 5);
	g->drawVLine(18, 99, 6);
	EXPECT_EQ((Points{ { 2, 5 }, { 3, 5 }, { 6, 18 }, { 6, 19 } }), drawn());
	device.clear();

	// 29 and 19 are the last column and row inside the clip; x 30 is its exclusive right edge.
	g->setPixel(29, 19);
	g->setPixel(30, 19);
	// The colour argument applies to this pixel only; the current colour stays WHITE, as (29, 19)
	// shows.
	g->setPixel(4, 4, INK);
	EXPECT_EQ((Points{ { 29, 19 }, { 4, 4 } }), drawn());
	EXPECT_EQ(device.pack(INK), device.rawPixel(4, 4));
	EXPECT_EQ(device.pack(WHITE), device.rawPixel(29, 19));
}

TEST_P(GraphicsTest, BresenhamLines)
{
	struct Line
	{
		int x1, y1, x2, y2;
		Points points;
	};
	// Each set holds exactly the pixels expected, endpoints included, so the zero-length first
	// case still sets its one pixel.
	const Line lines[] = {
		{ 10, 10, 10, 10, { { 10, 10 } } },
		{ 0, 0, 5, 2, { { 0, 0 }, { 1, 0 }, { 2, 1 }, { 3, 1 }, { 4, 2 }, { 5, 2 } } },
		{ 1, 0, 3, 5, { { 1, 0 }, { 1, 1 }, { 2, 2 }, { 2, 3 }, { 3, 4 }, { 3, 5 } } },
		{ 0, 4, 3, 1, { { 0, 4 }, { 1, 3 }, { 2, 2 }, { 3, 1 } } },
		// Right to left: nothing.
		{ 5, 2, 0, 0, {} },
		// From x = -10: y at the clip edge is 0 + 10 * 10 / 20 = 5.
		{ -10, 0, 10, 10, { { 0, 5 }, { 1, 6 }, { 2, 6 }, { 3, 7 }, { 4, 7 }, { 5, 8 }, { 6, 8 }, { 7, 9 }, { 8, 9 },
		                    { 9, 10 }, { 10, 10 } } },
		// Rejected by y1 against the clip's bottom although its end is visible.
		{ 0, 30, 10, 5, {} },
	};
	for (const Line& line : lines)
	{
		device.clear();
		g->drawLine(line.x1, line.y1, line.x2, line.y2);
		EXPECT_EQ(line.points, drawn()) << line.x1 << "," << line.y1 << " - " << line.x2 << "," << line.y2;
	}

	// Clipped at the right edge: x2 becomes the (exclusive) clip edge.
	device.clear();
	g->setClipRect(UxRect(0, 0, 4, 24));
	g->drawLine(0, 0, 8, 8);
	EXPECT_EQ((Points{ { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 } }), drawn());
}

TEST_P(GraphicsTest, AntialiasedLineWeightsReplacePixels)
{
	device.clear(device.pack(WHITE));
	g->setColor(INK);
	g->drawAntialiasedLine(0, 0, 4, 1);
	// gradient 1/4: f = 0, 64, 128, 192; weights (255 - f) above, f below;
	// the end column is not drawn.
	struct Expected
	{
		int x, y;
		UxColor color;
	};
	// Each weight is divided by 256 with the fraction dropped, and it replaces the pixel instead
	// of mixing with the white behind it. At x 1, f = 64 gives 191 above, where 200 x 191 / 256 =
	// 149.2 becomes 149, and 64 below, where 200 x 64 / 256 = 50.
	const Expected expected[] = {
		{ 0, 0, UxColor(199, 99, 39) }, { 0, 1, UxColor(0, 0, 0) },
		{ 1, 0, UxColor(149, 74, 29) }, { 1, 1, UxColor(50, 25, 10) },
		{ 2, 0, UxColor(99, 49, 19) },  { 2, 1, UxColor(100, 50, 20) },
		{ 3, 0, UxColor(49, 24, 9) },   { 3, 1, UxColor(150, 75, 30) },
		{ 4, 0, WHITE },                { 4, 1, WHITE },
	};
	for (const Expected& e : expected)
		EXPECT_EQ(device.pack(e.color), device.rawPixel(e.x, e.y)) << e.x << "," << e.y;

	// Steep, given bottom end first: drawn from the smaller y, the last row
	// left out.
	device.clear();
	g->setColor(WHITE);
	g->drawAntialiasedLine(0, 4, 0, 0);
	EXPECT_EQ((Points{ { 0, 0 }, { 0, 1 }, { 0, 2 }, { 0, 3 } }), drawn());
	device.clear();
	// Unlike drawLine, a zero-length antialiased line sets no pixel.
	g->drawAntialiasedLine(3, 3, 3, 3);
	EXPECT_TRUE(drawn().empty());
}

TEST_P(GraphicsTest, BlitScalesAndSkipsWhatIsOffTheBuffer)
{
	// The fourth byte of each pixel never shows in the results, which carry only the first three
	// as red, green and blue.
	const unsigned char image[] = { 255, 0, 0, 9, 0, 200, 0, 9, 0, 0, 100, 9, 10, 20, 30, 9 };  // 2x2, 4 bytes a pixel
	g->setClipRect(UxRect(0, 0, 1, 1));  // the blit ignores the clip
	// 8 matches the byte step between image rows (2 pixels x 4 bytes), and 4 matches the step
	// between pixels. The last argument scales each channel by itself over 256, so 256 copies the
	// values unchanged.
	g->blit(image, UxPoint(3, 4), UxSize(2, 2), 8, 4, 256);
	EXPECT_EQ(device.pack(UxColor(255, 0, 0)), device.rawPixel(3, 4));
	EXPECT_EQ(device.pack(UxColor(0, 200, 0)), device.rawPixel(4, 4));
	EXPECT_EQ(device.pack(UxColor(0, 0, 100)), device.rawPixel(3, 5));
	EXPECT_EQ(device.pack(UxColor(10, 20, 30)), device.rawPixel(4, 5));
	// At 128, 255 x 128 / 256 = 127.5 is kept as 127, and (10, 20, 30) halves to (5, 10, 15).
	g->blit(image, UxPoint(10, 10), UxSize(2, 2), 8, 4, 128);
	EXPECT_EQ(device.pack(UxColor(127, 0, 0)), device.rawPixel(10, 10));
	EXPECT_EQ(device.pack(UxColor(5, 10, 15)), device.rawPixel(11, 11));

	device.clear();
	// Placed at (-1, -1), only the image's bottom-right pixel lands, at (0, 0); placed at (31,
	// 23), only its top-left lands. The rest is skipped, and the destructor's guard check shows
	// nothing fell past the frame.
	g->blit(image, UxPoint(-1, -1), UxSize(2, 2), 8, 4, 256);
	g->blit(image, UxPoint(31, 23), UxSize(2, 2), 8, 4, 256);
	EXPECT_EQ((Points{ { 0, 0 }, { 31, 23 } }), drawn());
	EXPECT_EQ(device.pack(UxColor(10, 20, 30)), device.rawPixel(0, 0));
	EXPECT_EQ(device.pack(UxColor(255, 0, 0)), device.rawPixel(31, 23));
}

TEST_P(GraphicsTest, GradientOverTwoRows)
{
	const UxColor black(0, 0, 0);
	const UxColor grey(127, 127, 127);
	// Two rows from black to white: row 0 takes the start colour, and row 1 comes out at 127, half
	// of 255 with the fraction dropped.
	g->fillVerticalShaded(UxRect(0, 0, 3, 2), black, WHITE, false);
	// With true, the top row takes WHITE instead, while the second row is still the 127 grey.
	g->fillVerticalShaded(UxRect(4, 0, 7, 2), black, WHITE, true);
	EXPECT_EQ(grey, g->getColor()) << "left at the last row's colour";
	EXPECT_EQ(device.pack(black), device.rawPixel(2, 0));
	EXPECT_EQ(device.pack(grey), device.rawPixel(2, 1));
	EXPECT_EQ(device.pack(WHITE), device.rawPixel(4, 0));
	EXPECT_EQ(device.pack(grey), device.rawPixel(6, 1));
	EXPECT_EQ(0u, device.rawPixel(3, 0));
	EXPECT_EQ(0u, device.rawPixel(0, 2));

	device.clear();
	// A rectangle with equal top and bottom has no rows to shade.
	g->fillVerticalShaded(UxRect(0, 5, 3, 5), black, WHITE, false);
	EXPECT_TRUE(drawn().empty());
}

namespace
{
	// A 3x4 test font: glyph 'A' rows "#..", ".#.", "..#", "##."; glyph
	// 244 all set; the rest blank. Bits least significant first.
	struct TestFont
	{
		// One bit per glyph pixel: 256 glyphs of 3 x 4 packed with no padding give 3072 bits in
		// 384 bytes.
		ux_uint8 bits[256 * 12 / 8] = {};
		UxFont font;

		TestFont() : font(bits, 3, 4)
		{
			const char* rowsA[] = { "#..", ".#.", "..#", "##." };
			for (int r = 0; r < 4; r++)
				for (int k = 0; k < 3; k++)
					if (rowsA[r][k] == '#')
						set('A', r, k);
			// n runs over all 12 cells, with n / 3 the row and n % 3 the column.
			for (int n = 0; n < 12; n++)
				set(244, n / 3, n % 3);
		}

		void set(int c, int row, int column)
		{
			// A glyph's bits start at c x 12 and run row by row. For 'A', row 3 column 1 is bit 65
			// x 12 + 9 + 1 = 790, which is byte 98, bit 6.
			int bit = c * 12 + row * 3 + column;
			bits[bit / 8] |= 1 << (bit % 8);
		}
	};

	// Mirrors the rows of 'A' set in TestFont, with (x, y) as the top-left corner; the two must
	// agree.
	Points glyphA(int x, int y)
	{
		return { { x, y }, { x + 1, y + 1 }, { x + 2, y + 2 }, { x, y + 3 }, { x + 1, y + 3 } };
	}

	Points unite(std::initializer_list<Points> parts)
	{
		Points all;
		for (const Points& part : parts)
			all.insert(part.begin(), part.end());
		return all;
	}
}

TEST_P(GraphicsTest, GlyphsAndStrings)
{
	TestFont test;
	g->drawString("A", 2, 3, false);
	EXPECT_TRUE(drawn().empty()) << "no font, nothing drawn";
	g->setFont(&test.font);

	g->drawChar('A', 2, 3);
	EXPECT_EQ(glyphA(2, 3), drawn());

	// Cut at the clip edge; underlined one row below the glyph.
	device.clear();
	// Column 2 of the glyph lies at x 4, the clip's exclusive edge, so the dot at (4, 5) is cut,
	// and the underline at y 3 + 4 = 7 keeps only x 2 and 3.
	g->setClipRect(UxRect(0, 0, 4, 24));
	g->drawChar('A', 2, 3, true);
	EXPECT_EQ((Points{ { 2, 3 }, { 3, 4 }, { 2, 6 }, { 3, 6 }, { 2, 7 }, { 3, 7 } }), drawn());
	g->setClipRect(UxRect(0, 0, 32, 24));

	// 244 is a single dot in the middle of its cell, a line feed starts the
	// next row at the starting x; both only in strings.
	device.clear();
	// Glyphs advance 3 px, so the 244 cell starts at x 4. The line feed returns to x 1 one glyph
	// height down, at y 2 + 4 = 6.
	g->drawString("A\xF4\nA", 1, 2, false);
	EXPECT_EQ(unite({ glyphA(1, 2), { { 4 + 1, 2 + 2 } }, glyphA(1, 6) }), drawn());

	device.clear();
	g->drawChar(244, 20, 0);
	EXPECT_EQ(rectangle(20, 0, 23, 4), drawn());

	device.clear();
	// Drawn downward, the line feed takes a cell of its own and x stays at 10. The second 'A'
	// therefore starts two cell heights down, at y 8, and the dot of 244 sits at (10 + 1, 12 + 2).
	g->drawStringVertical("A\nA\xF4", 10, 0, false);
	EXPECT_EQ(unite({ glyphA(10, 0), glyphA(10, 8), { { 11, 14 } } }), drawn());
}

// Runs every GraphicsTest at depths 16, 24 and 32, naming each instance after its depth, as in
// "16bpp".
INSTANTIATE_TEST_SUITE_P(Depths, GraphicsTest, ::testing::Values(16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bpp"; });

TEST(Graphics16Bit, FillsAtEveryAlignment)
{
	for (int misalign : { 0, 2 })
	{
		MemoryDisplayDevice::Layout layout;
		layout.width = 13;
		layout.height = 3;
		layout.bpp = 16;
		layout.rowPadding = 2;
		layout.misalign = misalign;
		for (auto span : { std::make_pair(0, 1), std::make_pair(0, 2), std::make_pair(1, 4), std::make_pair(1, 6),
		                   std::make_pair(3, 8), std::make_pair(0, 13) })
		{
			// A fresh device for each span keeps earlier fills out of later checks.
			MemoryDisplayDevice device(layout);
			UxGraphicsAbstract* g = device.open();
			g->setColor(UxColor(255, 255, 255));
			g->fill(UxRect(span.first, 1, span.second, 2));
			for (int y = 0; y < 3; y++)
				for (int x = 0; x < 13; x++)
				{
					bool inside = y == 1 && x >= span.first && x < span.second;
					// At 16 bits a pixel WHITE packs to 0xFFFF, and only row 1 between the span's
					// ends may hold it.
					EXPECT_EQ(inside ? 0xFFFFu : 0u, device.rawPixel(x, y))
						<< "misalign " << misalign << " span " << span.first << ".." << span.second << " at " << x;
				}
			EXPECT_TRUE(device.guardsIntact());
			device.close();
		}
	}
}
