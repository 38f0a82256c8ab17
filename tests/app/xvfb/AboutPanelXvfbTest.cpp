// The about panel in the real program, in a real X11 window: a click on
// "About" shows the display, whose stars move between two screenshots
// 0.4 s apart while the logo's opaque pixels stay, with the version in its
// corner; a click on the display brings back the main menu, "About"
// and the bottom bar included, and the pattern view as it was. The same
// clicks on the same start in memory tell where the controls are.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "app/generated/LogoSmall.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionAbout.h"
#include "app/views/PatternEditorControl.h"
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <string>

using namespace MainScreenIDs;

namespace
{
	const char* const CAPTION = "QuibbTracker - Untitled.xm";
	const UxColor WHITE(255, 255, 255);
	constexpr ux_int32 HEIGHT = 240;
	constexpr ux_int32 DISPLAY_TOP = HEIGHT - SectionUpperLeft::PANEL_HEIGHT;

	// A button's label where the button draws it, in its text colour.
	::testing::AssertionResult labelShown(const RgbImage& picture, const UxButton& button)
	{
		MemoryDisplayDevice device(picture.width, picture.height, 32);
		device.drawPicture(picture);
		const UxFont& font = *button.getFont();
		const UxPoint centre(button.getLocation().x + button.getSize().width / 2,
		                     button.getLocation().y + button.getSize().height / 2 + 1);
		const std::string text = button.getText().getStrBuffer();
		return textAt(device, centre.x - (ux_int32)font.getStrWidth(text.c_str()) / 2,
		              centre.y - (ux_int32)font.getCharHeight() / 2, &font, text, *button.getTextColor());
	}

	class AboutPanelXvfb : public TrackerXvfbFixture
	{
	};
}

TEST_F(AboutPanelXvfb, AboutShowsMovingStarsUnderTheLogoAndAClickBringsTheMainMenuBack)
{
	SameStart same;
	Steps steps(same);
	const UxButton& about = *static_cast<UxButton*>(same.app().control(BUTTON_ABOUT));
	// The song page's button (the main page's is drawn pressed).
	const UxButton& songPage = *static_cast<UxButton*>(same.app().control(BUTTON_PAGE_FIRST + 1));
	const UxControl& display = *same.app().control(SectionAbout::DISPLAY_ID);
	const UxRect view = same.tracker().getPatternEditorControl()->getBounds();

	steps.shot("before");
	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_ABOUT));
	ASSERT_TRUE(display.isVisible()) << "in memory";
	ASSERT_EQ(UxRect(0, DISPLAY_TOP, 320, HEIGHT), display.getBounds()) << "in memory";
	steps.shot("about-1");
	steps.wait("0.4");
	steps.shot("about-2");
	steps.click(SameStart::centre(display));
	ASSERT_FALSE(display.isVisible()) << "in memory";
	ASSERT_TRUE(about.isVisible()) << "in memory";
	steps.shot("after");
	steps.quit();
	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, CAPTION, "-bpp 32 -nosplash")) << log;

	const RgbImage first = screenshot("about-1.xwd"), second = screenshot("about-2.xwd");
	ASSERT_EQ(320, first.width);
	ASSERT_EQ(HEIGHT, first.height);
	// The buffer is blitted from (2, 2) inside the display.
	int opaque = 0, moved = 0;
	for (ux_uint32 y = 0; y + 4 < SectionUpperLeft::PANEL_HEIGHT; y++)
		for (ux_uint32 x = 0; x + 4 < 320; x++)
		{
			const int px = (int)x + 2, py = DISPLAY_TOP + 2 + (int)y;
			const ux_uint8* logo = LogoSmall::rawData + y * LogoSmall::pitch + x * LogoSmall::bpp;
			if (logo[3] == 255)
			{
				ASSERT_EQ(UxColor(logo[2], logo[1], logo[0]), first.at(px, py)) << px << ", " << py;
				ASSERT_EQ(first.at(px, py), second.at(px, py)) << px << ", " << py;
				opaque++;
			}
			else if (!(first.at(px, py) == second.at(px, py)))
				moved++;
		}
	EXPECT_GT(opaque, 1000);
	EXPECT_GT(moved, 50) << "the stars move";
	MemoryDisplayDevice device(320, HEIGHT, 32);
	device.drawPicture(first);
	EXPECT_TRUE(textAt(device, 4, HEIGHT - 114, UxFont::getFont(UxFont::FONT_SYSTEM), "v0.90.85", WHITE));

	const RgbImage before = screenshot("before.xwd"), after = screenshot("after.xwd");
	EXPECT_TRUE(labelShown(after, about));
	EXPECT_TRUE(labelShown(after, songPage));
	EXPECT_TRUE(area(before, view.x1, view.y1, view.width(), view.height()) ==
	            area(after, view.x1, view.y1, view.width(), view.height()))
		<< "the pattern view back at its height";
	keepScreenshotsOnFailure({"before", "about-1", "about-2", "after"});
}
