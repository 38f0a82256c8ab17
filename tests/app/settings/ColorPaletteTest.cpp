/*
 * Checks the text form of colour palettes, the numbered slots that hold palettes, the numbered
 * global colours and the palette file. encodePalette writes two hex digits of count followed by
 * six hex digits per colour, and decodePalette reads that text back. ColorPaletteContainer keeps
 * palettes in slots addressed by index. GlobalColorConfig maps the numbers 0 to 19 onto live
 * colour objects. ColorExportImport stores one palette text under a single key in a settings file.
 * The tests that change the process-wide colours put each one back afterwards, so later tests see
 * the program's own colours.
 */
#include "app/settings/ColorExportImport.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/support/SettingsFormTesting.h"
#include "app/settings/TrackerConfig.h"
#include "base/UxUIConfig.h"

#include "support/files/TempDirectory.h"

#include <gtest/gtest.h>

namespace
{
	// Builds a palette whose count is the vector's size; the entries past the count keep whatever
	// TColorPalette's constructor gave them.
	TColorPalette paletteOf(std::vector<UxColor> colors)
	{
		TColorPalette palette;
		palette.count = (unsigned char)colors.size();
		for (size_t i = 0; i < colors.size(); i++)
			palette.colors[i] = colors[i];
		return palette;
	}

	const UxColor WHITE(255, 255, 255);
	const UxColor BLACK(0, 0, 0);
}

TEST(ColorPaletteContainer, EncodesTheCountAndTheLowBitsInUpperCase)
{
	// Only the low eight bits of a channel are written: 300 becomes 2C and 256 becomes 00, and the
	// hex digits are in upper case.
	EXPECT_STREQ("00", ColorPaletteContainer::encodePalette(paletteOf({})));
	EXPECT_STREQ("01FFFFFF", ColorPaletteContainer::encodePalette(paletteOf({ WHITE })));
	EXPECT_STREQ("022C0A00123456", ColorPaletteContainer::encodePalette(paletteOf({ UxColor(300, 10, 256), UxColor(0x12, 0x34, 0x56) })));
}

TEST(ColorPaletteContainer, DecodesOnlyWhatTheTextHolds)
{
	// Lower-case digits are accepted, and a non-hex digit reads as zero, so GG gives black. The
	// count is cut down to the complete six-digit colours the text holds: "05FFFFFF" yields one
	// colour, and the five digits after it in "05FFFFFF00000" are dropped. Text past the count is
	// ignored, and a count with no colour digits after it yields no colours.
	const struct
	{
		const char* text;
		std::vector<UxColor> colors;
	} cases[] = {
		{ "00", {} },
		{ "01ffffff", { WHITE } },
		{ "01GG0000", { BLACK } },
		{ "01FFFFFF12", { WHITE } },
		{ "FF", {} },
		{ "", {} },
		{ "F", {} },
		{ "05FFFFFF", { WHITE } },
		{ "05FFFFFF00000", { WHITE } },
		{ "02123456ABCDEF", { UxColor(0x12, 0x34, 0x56), UxColor(0xAB, 0xCD, 0xEF) } },
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.colors, colorsOf(ColorPaletteContainer::decodePalette(c.text))) << c.text;
}

TEST(ColorPaletteContainer, SlotsStartEmptyAndIgnoreIndicesOutside)
{
	// A container made with 2 has slots 0 and 1 only.
	ColorPaletteContainer container(2);
	ASSERT_NE(nullptr, container.restore(1));
	EXPECT_EQ(0, container.restore(1)->count);
	// Every slot starts with a count of 0 and all of its colours black, up to index 255.
	EXPECT_EQ(BLACK, container.restore(1)->colors[255]);

	container.store(1, paletteOf({ WHITE }));
	// Indices 2 and -1 lie outside the two slots, and storing at them must change nothing.
	container.store(2, paletteOf({ WHITE, WHITE }));
	container.store(-1, paletteOf({ WHITE, WHITE }));
	EXPECT_EQ(std::vector<UxColor>{ WHITE }, colorsOf(*container.restore(1)));
	EXPECT_EQ(0, container.restore(0)->count);
	// Restoring outside the slots gives null rather than a palette, so a caller has to check the
	// result.
	EXPECT_EQ(nullptr, container.restore(2));
	EXPECT_EQ(nullptr, container.restore(-1));
}

TEST(GlobalColorConfig, EachNumberReachesItsNamedLiveColour)
{
	// Five of the numbers reach colours of the UI configuration by its colour index rather than
	// TrackerConfig fields; their addresses are taken once, here.
	UxUIConfig* ui = UxUIConfig::getInstance();
	const struct
	{
		int number;
		const char* name;
		UxColor* live;
	} cases[] = {
		{ 0, "Pattern:Note", &TrackerConfig::colorPatternEditorNote },
		{ 1, "Pattern:Instrument", &TrackerConfig::colorPatternEditorInstrument },
		{ 2, "Pattern:Volume", &TrackerConfig::colorPatternEditorVolume },
		{ 3, "Pattern:Effect", &TrackerConfig::colorPatternEditorEffect },
		{ 4, "Pattern:Operand", &TrackerConfig::colorPatternEditorOperand },
		{ 5, "Pattern cursor", &TrackerConfig::colorPatternEditorCursor },
		{ 6, "Cursor line", &TrackerConfig::colorPatternEditorCursorLine },
		{ 7, "Cursor line (FT2 rec.)", &TrackerConfig::colorPatternEditorCursorLineHighLight },
		{ 8, "Desktop", &TrackerConfig::colorThemeMain },
		{ 9, "Foreground text", &ui->getColor((UxUIConfig::ColorIndex)12) },
		{ 10, "Buttons", &ui->getColor((UxUIConfig::ColorIndex)2) },
		{ 11, "Button text", &ui->getColor((UxUIConfig::ColorIndex)3) },
		{ 12, "Selections", &ui->getColor((UxUIConfig::ColorIndex)0) },
		{ 13, "Listbox background", &ui->getColor((UxUIConfig::ColorIndex)10) },
		{ 14, "Pattern block", &TrackerConfig::colorPatternEditorSelection },
		{ 15, "Highlighted text", &TrackerConfig::colorHighLight_1 },
		{ 16, "Scopes", &TrackerConfig::colorScopes },
		{ 17, "Pattern:2nd highlight text", &TrackerConfig::colorHighLight_2 },
		{ 18, "Pattern:1st row bg", &TrackerConfig::colorRowHighLight_1 },
		{ 19, "Pattern:2nd row bg", &TrackerConfig::colorRowHighLight_2 },
	};
	GlobalColorConfig* config = GlobalColorConfig::getInstance();
	for (const auto& c : cases)
	{
		// These colours are process-wide, so each one is saved first and put back after its
		// checks.
		const UxColor saved = *c.live;
		// The red channel, c.number + 1, runs from 1 to 20, so every marker differs from the
		// others and none is black.
		const UxColor marker(c.number + 1, 200, 7);
		config->setColor(c.number, marker);
		EXPECT_EQ(marker, *c.live) << c.number;
		// getColor must return the very object that setColor wrote to, not a copy of it.
		EXPECT_EQ(c.live, &config->getColor(c.number)) << c.number;
		EXPECT_STREQ(c.name, config->getColorReadableDescription(c.number));
		*c.live = saved;
	}
}

TEST(GlobalColorConfig, OtherNumbersGiveTheBlackSpareAndChangeNothing)
{
	GlobalColorConfig* config = GlobalColorConfig::getInstance();
	// -1 and 20 lie just outside 0 to 19, and 39 lies further out. For such numbers getColor gives
	// a shared black colour that setColor leaves alone, so after white is written, black is still
	// read.
	for (int number : { -1, 20, 39 })
	{
		config->setColor(number, WHITE);
		EXPECT_EQ(BLACK, config->getColor(number)) << number;
		EXPECT_EQ(nullptr, config->getColorReadableDescription(number)) << number;
	}
}

namespace
{
	// Each test gets its own temporary directory and file path, a three-colour palette to export,
	// and a one-colour palette for imports to write into.
	class ColorFileTest : public testing::Test
	{
	protected:
		TempDirectory directory;
		std::string path = directory.file("colors.qct");
		const TColorPalette original = paletteOf({ WHITE, UxColor(0x12, 0x34, 0x56), BLACK });
		TColorPalette palette = paletteOf({ UxColor(1, 2, 3) });

		// Writes the bytes as the file, then checks that the import reports failure and also
		// leaves the palette as its one colour (1, 2, 3), so a refused file alters nothing.
		void expectImportFails(const std::vector<qb_ubyte>& file)
		{
			TempDirectory::writeFile(path, file);
			EXPECT_FALSE(ColorExportImport(path.c_str()).importColorPalette(palette));
			EXPECT_EQ(std::vector<UxColor>{ UxColor(1, 2, 3) }, colorsOf(palette));
		}
	};
}

TEST_F(ColorFileTest, AnExportIsOneKeyAndImportsBackEqual)
{
	ASSERT_TRUE(ColorExportImport(path.c_str()).exportColorPalette(original));
	// Three colours give the count 03 and 3 × 6 = 18 colour digits, which makes 20 characters.
	const std::string text = "03FFFFFF123456000000";
	EXPECT_EQ(storedForm({ { "ACTIVECOLORS", text } }), readFileBytes(path));
	// Three four-byte fields, the 12 characters of ACTIVECOLORS and the 20 of the text add up to
	// 44 bytes.
	EXPECT_EQ(4u + 4 + 12 + 4 + text.size(), readFileBytes(path).size());

	EXPECT_TRUE(ColorExportImport(path.c_str()).importColorPalette(palette));
	EXPECT_EQ(colorsOf(original), colorsOf(palette));
}

TEST_F(ColorFileTest, ImportRefusesOtherFilesAndKeepsThePalette)
{
	// Refused here: ACTIVECOLORS together with another key, only another key, a file one byte
	// short, eight bytes that are no stored form, and a file that does not exist.
	expectImportFails(storedForm({ { "ACTIVECOLORS", "01FFFFFF" }, { "OTHER", "1" } }));
	expectImportFails(storedForm({ { "OTHER", "01FFFFFF" } }));
	std::vector<qb_ubyte> cut = storedForm({ { "ACTIVECOLORS", "01FFFFFF" } });
	cut.pop_back();
	expectImportFails(cut);
	expectImportFails({ 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0 });
	EXPECT_FALSE(ColorExportImport(directory.file("absent").c_str()).importColorPalette(palette));
}

TEST_F(ColorFileTest, AFailedExportKeepsTheOlderFile)
{
	ASSERT_TRUE(ColorExportImport(path.c_str()).exportColorPalette(original));
	const std::vector<qb_ubyte> older = readFileBytes(path);
	// A count of 255 needs a text of 2 + 255 × 6 = 1532 characters, far beyond the 100-byte limit,
	// so the export has to fail.
	TColorPalette large;
	large.count = 255;
	{
		// The limit holds only inside this block, so the reads after it are not restricted.
		FileSizeLimit limit(100);
		EXPECT_FALSE(ColorExportImport(path.c_str()).exportColorPalette(large));
	}
	EXPECT_EQ(older, readFileBytes(path));
	// The directory's only entry is still the older file, so the failed export left no partial
	// file beside it.
	EXPECT_EQ(std::vector<std::string>{ "colors.qct" }, directory.entries());
}
