/*
 * Checks the built-in constants of TrackerConfig: the channel counts, the version, the mix rates
 * and the button labels. It also checks the texts of the default and predefined palettes, the
 * ProTracker panning table and the two predefined envelopes. Each text is decoded with the decoder
 * the program itself uses and, where an encoder exists, encoded back to the identical text, so a
 * change on either side shows up here.
 */
#include "app/settings/ColorPaletteContainer.h"
#include "app/support/SettingsFormTesting.h"
#include "app/settings/TrackerConfig.h"
#include "editing/EnvelopeContainer.h"
#include "base/UxTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Splits a 0xRRGGBB number into its three bytes, so 0x80E0FF gives (0x80, 0xE0, 0xFF).
	UxColor rgb(unsigned value)
	{
		return UxColor((value >> 16) & 255, (value >> 8) & 255, value & 255);
	}
}

TEST(TrackerConfig, CountsRatesVersionAndLabels)
{
	EXPECT_EQ(66, TrackerConfig::totalPlayerChannels);
	EXPECT_EQ(32, TrackerConfig::numPlayerChannels);
	EXPECT_FALSE(TrackerConfig::useVirtualChannels);
	// 0x9085 is 36997 in decimal, the same VERSION the settings tests store.
	EXPECT_EQ(0x9085, TrackerConfig::version);
	EXPECT_EQ((std::vector<int>{ 11025, 22050, 44100, 48000 }),
		std::vector<int>(TrackerConfig::mixFrequencies, TrackerConfig::mixFrequencies + TrackerConfig::numMixFrequencies));
	EXPECT_STREQ("\xFE", TrackerConfig::stringButtonUp);
	EXPECT_STREQ("\xFD", TrackerConfig::stringButtonDown);
	EXPECT_STREQ("\xF0", TrackerConfig::stringButtonExtended);
	EXPECT_STREQ("Untitled", TrackerConfig::untitledSong);
}

TEST(TrackerConfig, TheDefaultPaletteDeclares43ColoursOfWhichTheFirst20AreTheDefaults)
{
	// 266 characters are the two count digits plus 264 = 44 × 6 colour digits, one colour more
	// than the count of 43; the decoder stops at the count.
	EXPECT_EQ(266u, TrackerConfig::defaultColorPalette.length());
	TColorPalette palette = ColorPaletteContainer::decodePalette(TrackerConfig::defaultColorPalette);
	ASSERT_EQ(43, palette.count);
	const unsigned defaults[20] = { 0xFFFFFF, 0x80E0FF, 0x80FF80, 0xFFB500, 0x78E080, 0x5C5CA1, 0x572143,
		0xA01830, 0x407843, 0xFFFFFF, 0xC0C0C0, 0x000000, 0x35B564, 0x14281A, 0x106030, 0xFFFF00, 0xFFFFFF,
		0xFFFF80, 0x202020, 0x101010 };
	for (int i = 0; i < 20; i++)
		EXPECT_EQ(rgb(defaults[i]), palette.colors[i]) << i;
}

TEST(TrackerConfig, EachPredefinedPaletteHoldsTwentyColoursAndItsFiller)
{
	const unsigned firstAndFiller[6][2] = { { 0xFFFFFF, 0x3B0040 }, { 0xFFFFFF, 0x5B0020 }, { 0xFFFFFF, 0x3B0040 },
		{ 0xFFFFFF, 0x9B00E0 }, { 0x28D0E4, 0x1B0060 }, { 0xFFFFFF, 0x9B00E0 } };
	for (int p = 0; p < TrackerConfig::numPredefinedColorPalettes; p++)
	{
		// 260 = 2 + 43 × 6, exactly the 43 colours that the count declares.
		EXPECT_EQ(260u, TrackerConfig::predefinedColorPalettes[p].length()) << p;
		TColorPalette palette = ColorPaletteContainer::decodePalette(TrackerConfig::predefinedColorPalettes[p]);
		ASSERT_EQ(43, palette.count) << p;
		EXPECT_EQ(rgb(firstAndFiller[p][0]), palette.colors[0]) << p;
		EXPECT_EQ(rgb(0x101010), palette.colors[19]) << p;
		// Colours 20 to 42, 23 in all, must each hold the palette's filler.
		EXPECT_EQ(std::vector<UxColor>(23, rgb(firstAndFiller[p][1])), std::vector<UxColor>(palette.colors + 20, palette.colors + 43)) << p;
		// Encoding back must give the identical text, which needs upper-case digits and nothing
		// past the count.
		EXPECT_STREQ(TrackerConfig::predefinedColorPalettes[p], ColorPaletteContainer::encodePalette(palette)) << p;
	}
}

TEST(TrackerConfig, TheProTrackerPanningAlternatesHardLeftAndRight)
{
	ux_uint8 pannings[32];
	ASSERT_TRUE(UxTools::decodeByteArray(pannings, 32, TrackerConfig::defaultProTrackerPanning));
	for (int c = 0; c < 32; c++)
		EXPECT_EQ((c % 4 == 1 || c % 4 == 2) ? 255 : 0, pannings[c]) << c;
}

TEST(TrackerConfig, TheEnvelopeTextsHoldTheirSixPointsAndEncodeBack)
{
	const struct
	{
		const UxString& text;
		int type;
		std::vector<std::pair<int, int>> points;
	} cases[] = {
		{ TrackerConfig::defaultPredefinedVolumeEnvelope, 7, { { 0, 192 }, { 4, 256 }, { 8, 176 }, { 14, 32 }, { 24, 88 }, { 32, 32 } } },
		{ TrackerConfig::defaultPredefinedPanningEnvelope, 0, { { 0, 128 }, { 10, 160 }, { 30, 96 }, { 50, 128 }, { 60, 128 }, { 70, 128 } } },
	};
	for (const auto& c : cases)
	{
		// Both texts are 60 characters long and decode to the same sustain and loop points; they
		// differ only in type and coordinates.
		EXPECT_EQ(60u, c.text.length());
		TEnvelope envelope = EnvelopeContainer::decodeEnvelope(c.text);
		ASSERT_EQ(6, envelope.pointCount);
		EXPECT_EQ(2, envelope.sustainStart);
		EXPECT_EQ(3, envelope.loopStart);
		EXPECT_EQ(5, envelope.loopEnd);
		EXPECT_EQ(c.type, envelope.type);
		std::vector<std::pair<int, int>> points;
		for (int i = 0; i < envelope.pointCount; i++)
			points.emplace_back(envelope.points[i].x, envelope.points[i].y);
		EXPECT_EQ(c.points, points);
		EXPECT_STREQ(c.text, EnvelopeContainer::encodeEnvelope(envelope));
	}
}
