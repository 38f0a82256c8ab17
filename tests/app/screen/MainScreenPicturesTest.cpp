// The main screen with a song of two instruments and the orders 0 1 0, as
// pictures of the first three lower pages (each looked at before it was
// stored) and as probes that read the song back from the pixels: the
// title in the title field, the order list's items, the bottom bar's
// colour.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/sections/SectionSwitcher.h"
#include "ui/UxControl.h"
#include "ui/UxFont.h"
#include "base/UxUIConfig.h"
#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

namespace
{
	const char* const SONG_TITLE = "Quibb fixture";
	// The system font's glyphs, 8 px a character.
	constexpr ux_int32 CHARACTER = 8;

	class MainScreenPicturesTest : public ::testing::Test
	{
	protected:
		// As the program shows the pages after a timer tick: the record
		// buttons then say whether the pattern view, which has the focus,
		// edits.
		MainScreenPicturesTest() :
			path(writeSong(directory)),
			fixture(320, 240, path)
		{
			tick();
		}

		void tick()
		{
			UxEvent timer(EventTimerTick);
			fixture.screen().raiseEvent(&timer);
		}

		static std::string writeSong(TempDirectory& directory)
		{
			const std::string file = directory.file("pages.xm");
			TempDirectory::writeFile(file, XMBuilder::bytes(XMFixtures::twoInstruments()));
			return file;
		}

		void showPage(SectionSwitcher::ActiveLowerSectionPages page)
		{
			fixture.tracker().getSectionSwitcher()->switchToSubMenu(page);
			tick();
			fixture.screen().paint(true, false);
		}

		const UxColor& staticText() const
		{
			return UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
		}

		TempDirectory directory;
		std::string path;
		TrackerFixture fixture;
	};
}

TEST_F(MainScreenPicturesTest, TheMainPage)
{
	const MemoryDisplayDevice& device = fixture.device();
	// The bar's face is shaded from its colour 407843; its top edge is the
	// light bevel of that colour across the whole width.
	const UxColor theme(0x40, 0x78, 0x43);
	const UxColor lightEdge(theme.r * UxControl::SHADE_LIGHT / 65536, theme.g * UxControl::SHADE_LIGHT / 65536,
	                        theme.b * UxControl::SHADE_LIGHT / 65536);
	for (ux_int32 x : { 0, 1, 57, 160, 280, 318 })
		EXPECT_EQ(lightEdge, device.pixel(x, 224)) << x;
	EXPECT_TRUE(matchesGolden("main-screen-page-main", device.snapshot()));
}

TEST_F(MainScreenPicturesTest, TheSongPageShowsTheTitleAndTheOrders)
{
	showPage(SectionSwitcher::ActiveLowerSectionPageSong);
	const MemoryDisplayDevice& device = fixture.device();
	const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	// The title field's text starts 2 px inside it, at (116 + 2, 170 + 2).
	EXPECT_TRUE(textAt(device, 118, 172, font, SONG_TITLE, staticText()));
	// The order items follow the row numbers (one hex digit and 7 px) from
	// (2 + 15, 162 + 2), a row each.
	const char* const orders[] = { "00", "01", "00" };
	for (ux_int32 row = 0; row < 3; row++)
		EXPECT_TRUE(textAt(device, 2 + CHARACTER + 7, 164 + CHARACTER * row, font, orders[row], staticText())) << row;
	EXPECT_TRUE(matchesGolden("main-screen-page-song", device.snapshot()));
}

TEST_F(MainScreenPicturesTest, TheInstrumentsPage)
{
	showPage(SectionSwitcher::ActiveLowerSectionPageInstruments);
	EXPECT_TRUE(matchesGolden("main-screen-page-instruments", fixture.device().snapshot()));
}
