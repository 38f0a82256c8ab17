/*
 * Checks the generated UX_FONT_FACES table and the four UxFont families built on it. The table
 * tests read face sizes, names and glyph bits directly. The family tests go through UxFont's
 * static calls for caching, enumeration, selection by name, the doubled huge face and golden
 * sheets of all 256 glyphs. Selecting a face changes state shared by every test, so the FontTest
 * fixture puts each family back on its default face afterwards. A last test reruns the font
 * generator against installed X11 fonts and compares its output with the committed faces.
 */
#include "ui/support/Golden.h"
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/UxFont.h"
#include "ui/fonts/UxFontFaces.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	// The default face index per family id, in the order tiny, system, large, huge; face 35 is one
	// of the two 6,5 faces, 23 an 8 × 8 face and 1 a 12 × 12 face.
	const int DEFAULT_FACES[UxFont::NUM_FAMILIES] = { 35, 23, 1, 23 };

	// Puts every family back on its default face after a test.
	class FontTest : public ::testing::Test
	{
	protected:
		~FontTest() override
		{
			for (ux_uint32 id = 0; id < UxFont::NUM_FAMILIES; id++)
				UxFont::selectFontFace(id, UX_FONT_FACES[DEFAULT_FACES[id]].name);
		}
	};

	// Walks the first/next pair until null; the test shows a new first call starting the walk
	// over.
	std::vector<std::string> faceNames(ux_uint32 id)
	{
		std::vector<std::string> names;
		for (const char* name = UxFont::getFirstFontEntryName(id); name; name = UxFont::getNextFontEntryName(id))
			names.push_back(name);
		return names;
	}

	// Glyph c takes cellBits consecutive bits from bit c × cellBits, least significant bit first
	// in each byte; for an 8 × 8 face, 'A' (65) spans bytes 520 to 527.
	bool glyphHasInk(const UxFontFace& face, int cellBits, int c)
	{
		for (int bit = c * cellBits; bit < (c + 1) * cellBits; bit++)
		{
			if (face.glyphs[bit / 8] & (1 << (bit % 8)))
				return true;
		}
		return false;
	}

	// For the tiny faces 6 × 5 and 5 × 6 give the same 30 bits, so the product holds whichever way
	// the pair is stored.
	int dataBits(const UxFontFace& face)
	{
		// The tiny faces carry the pair 6, 5 but hold 5 x 6 cells.
		return face.width * face.height;
	}

	// Reads the file's bytes whole; a missing file gives an empty string.
	std::string fileText(const std::string& path)
	{
		std::ifstream file(path, std::ios::binary);
		std::stringstream text;
		text << file.rdbuf();
		return text.str();
	}
}

TEST_F(FontTest, TableKeepsItsSizesAndDefaults)
{
	for (int face = 0; face < UX_NUM_FONT_FACES; face++)
	{
		// Faces 1, 2, 13 and 16 are 12 × 12 and the rest 8 × 8, except the tiny faces 34 and 35.
		int expected = (face == 1 || face == 2 || face == 13 || face == 16) ? 12 : 8;
		if (face == 34 || face == 35)
		{
			EXPECT_EQ(6, UX_FONT_FACES[face].width);
			EXPECT_EQ(5, UX_FONT_FACES[face].height);
		}
		else
		{
			EXPECT_EQ(expected, UX_FONT_FACES[face].width) << face;
			EXPECT_EQ(expected, UX_FONT_FACES[face].height) << face;
		}
	}
	for (ux_uint32 id = 0; id < UxFont::NUM_FAMILIES; id++)
		EXPECT_STREQ(UX_FONT_FACES[DEFAULT_FACES[id]].name, UxFont::getCurrentFontFace(id)) << id;
	// A name may repeat across sizes: faces 13 and 16 are 12 × 12 while 14 and 17 are 8 × 8.
	EXPECT_STREQ(UX_FONT_FACES[13].name, UX_FONT_FACES[14].name);
	EXPECT_STREQ(UX_FONT_FACES[16].name, UX_FONT_FACES[17].name);
}

TEST_F(FontTest, FacesAreDistinctAndCarryTheSymbols)
{
	const int symbols[] = { 16, 17, 24, 25, 26, 27, 30, 31, 196, 239, 240, 241, 242, 243, 244,
	                        245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 'A', 'g', '0' };
	for (int a = 0; a < UX_NUM_FONT_FACES; a++)
	{
		const UxFontFace& face = UX_FONT_FACES[a];
		for (int c : symbols)
			EXPECT_TRUE(glyphHasInk(face, dataBits(face), c)) << face.name << " glyph " << c;
		EXPECT_FALSE(glyphHasInk(face, dataBits(face), ' ')) << face.name;
		for (int b = 0; b < a; b++)
		{
			const UxFontFace& other = UX_FONT_FACES[b];
			bool sameName = strcmp(face.name, other.name) == 0;
			bool sameSize = face.width == other.width && face.height == other.height;
			EXPECT_FALSE(sameName && sameSize) << a << " and " << b << " share a name within one size";
			if (sameSize)
			{
				// Compares all 256 glyphs' bytes, e.g. 256 × 64 / 8 = 2048 for an 8 × 8 face.
				EXPECT_NE(0, memcmp(face.glyphs, other.glyphs, 256 * dataBits(face) / 8)) << a << " copies " << b;
			}
		}
	}
}

TEST_F(FontTest, FamiliesAreCachedWithTheirCellSizes)
{
	UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	ASSERT_NE(nullptr, tiny);
	// getFont caches, so a second call returns the same object.
	EXPECT_EQ(tiny, UxFont::getFont(UxFont::FONT_TINY));
	EXPECT_EQ(5u, tiny->getCharWidth());
	EXPECT_EQ(6u, tiny->getCharHeight());
	// Four 5-pixel characters give 20; a null string gives 0.
	EXPECT_EQ(20u, tiny->getStrWidth("abcd"));
	EXPECT_EQ(0u, tiny->getStrWidth(nullptr));
	EXPECT_EQ(8u, UxFont::getFont(UxFont::FONT_SYSTEM)->getCharWidth());
	EXPECT_EQ(12u, UxFont::getFont(UxFont::FONT_LARGE)->getCharHeight());
	EXPECT_EQ(16u, UxFont::getFont(UxFont::FONT_HUGE)->getCharWidth());
	// Ids from NUM_FAMILIES (4) upward are rejected with null or false by every call.
	EXPECT_EQ(nullptr, UxFont::getFont(4));
	EXPECT_EQ(nullptr, UxFont::getFamilyInternalName(4));
	EXPECT_EQ(nullptr, UxFont::getCurrentFontFace(4));
	EXPECT_EQ(nullptr, UxFont::getFirstFontEntryName(4));
	EXPECT_FALSE(UxFont::selectFontFace(4, "Fixed"));
	EXPECT_STREQ("FONT_LARGE", UxFont::getFamilyInternalName(UxFont::FONT_LARGE));

	std::vector<std::string> families;
	for (const char* name = UxFont::getFirstFontFamilyName(); name; name = UxFont::getNextFontFamilyName())
		families.push_back(name);
	EXPECT_EQ((std::vector<std::string>{ "Tiny (6x5)", "System (8x8)", "Large (12x12)", "Huge (16x16)" }), families);
	// Once the family walk has ended, further next calls keep returning null.
	EXPECT_EQ(nullptr, UxFont::getNextFontFamilyName()) << "ended";
}

TEST_F(FontTest, EnumerationAndSelectionFollowTheFamilySize)
{
	const std::vector<std::string> large = { UX_FONT_FACES[1].name, UX_FONT_FACES[2].name, UX_FONT_FACES[13].name,
	                                         UX_FONT_FACES[16].name };
	EXPECT_EQ(large, faceNames(UxFont::FONT_LARGE));
	EXPECT_EQ(nullptr, UxFont::getNextFontEntryName(UxFont::FONT_LARGE));
	EXPECT_EQ(large, faceNames(UxFont::FONT_LARGE)) << "starts over";
	EXPECT_EQ(2u, faceNames(UxFont::FONT_TINY).size());
	EXPECT_EQ(33u, faceNames(UxFont::FONT_SYSTEM).size());
	// The huge family offers the same 8 × 8 faces as the system family.
	EXPECT_EQ(faceNames(UxFont::FONT_SYSTEM), faceNames(UxFont::FONT_HUGE));

	// A shared name picks the face whose size fits.
	UxFont* system = UxFont::getFont(UxFont::FONT_SYSTEM);
	UxFont* largeFont = UxFont::getFont(UxFont::FONT_LARGE);
	// Faces 16 and 17 share a name, so the family's cell size decides which one is selected.
	ASSERT_TRUE(UxFont::selectFontFace(UxFont::FONT_LARGE, UX_FONT_FACES[16].name));
	ASSERT_TRUE(UxFont::selectFontFace(UxFont::FONT_SYSTEM, UX_FONT_FACES[17].name));
	EXPECT_EQ(UX_FONT_FACES[16].glyphs, largeFont->getGlyphData());
	EXPECT_EQ(UX_FONT_FACES[17].glyphs, system->getGlyphData());
	// A failed selection leaves the current face unchanged.
	EXPECT_FALSE(UxFont::selectFontFace(UxFont::FONT_SYSTEM, "fixed")) << "case-sensitive";
	EXPECT_STREQ(UX_FONT_FACES[17].name, UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM));
}

TEST_F(FontTest, HugeFamilyDoublesTheSelectedEightByEightFace)
{
	UxFont* huge = UxFont::getFont(UxFont::FONT_HUGE);
	const ux_uint8* buffer = huge->getGlyphData();
	// Only 8 × 8 faces can be doubled, so a 12 × 12 name is refused.
	EXPECT_FALSE(UxFont::selectFontFace(UxFont::FONT_HUGE, UX_FONT_FACES[1].name)) << "a 12x12 face";
	ASSERT_TRUE(UxFont::selectFontFace(UxFont::FONT_HUGE, UX_FONT_FACES[0].name));
	EXPECT_EQ(buffer, huge->getGlyphData()) << "rebuilt in place";
	UxFont source(UX_FONT_FACES[0].glyphs, 8, 8);
	for (int c : { (int)'A', (int)'q', 255 })
	{
		for (ux_uint32 row = 0; row < 16; row++)
			for (ux_uint32 column = 0; column < 16; column++)
				ASSERT_EQ(source.getGlyphBit(c, column / 2, row / 2), huge->getGlyphBit(c, column, row))
					<< c << " at " << column << "," << row;
	}
}

TEST_F(FontTest, GlyphSheetsMatchTheirGoldens)
{
	const char* names[] = { "font-tiny", "font-system", "font-large", "font-huge" };
	for (ux_uint32 id = 0; id < UxFont::NUM_FAMILIES; id++)
	{
		UxFont* font = UxFont::getFont(id);
		// Each cell is one pixel larger than the glyph to leave a gap; the system font's 'A' (65)
		// is drawn at (1 + 1 × 9, 1 + 4 × 9) = (10, 37).
		const int w = font->getCharWidth() + 1, h = font->getCharHeight() + 1;
		MemoryDisplayDevice device(16 * w + 1, 16 * h + 1, 32);
		UxGraphicsAbstract* g = device.open();
		g->setFont(font);
		g->setColor(UxColor(255, 255, 255));
		for (int c = 0; c < 256; c++)
			g->drawChar((unsigned char)c, 1 + (c % 16) * w, 1 + (c / 16) * h);
		device.close();
		EXPECT_TRUE(matchesGolden(names[id], device.snapshot()));
	}
}

TEST_F(FontTest, GeneratorReproducesTheCommittedFaces)
{
	const std::string fonts = "/usr/share/fonts/X11/misc";
	struct stat info;
	// Both source fonts must exist, or the test is skipped rather than failed.
	if (stat((fonts + "/clR8x8.pcf.gz").c_str(), &info) != 0 || stat((fonts + "/6x12.pcf.gz").c_str(), &info) != 0)
		GTEST_SKIP() << "xfonts-base is not installed";
	// A name of this process's own: two builds may run this test at once.
	const std::string output = ::testing::TempDir() + "UxFontFaces-regenerated-" + std::to_string(getpid()) + ".cpp";
	// QB_SOURCE_DIR is a string literal joined to the surrounding literals at compile time.
	const std::string command = "python3 " QB_SOURCE_DIR "/tools/fonts/generate-fonts.py --fonts " + fonts +
	                            " --output " + output;
	// The generator must exit with status 0 before its output is compared byte for byte with the
	// committed file.
	ASSERT_EQ(0, system(command.c_str()));
	EXPECT_TRUE(fileText(output) == fileText(QB_SOURCE_DIR "/src/ui/fonts/UxFontFaces.cpp"))
		<< "the committed faces differ from what the generator makes of the installed fonts";
	remove(output.c_str());
}
