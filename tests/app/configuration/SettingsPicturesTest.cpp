// The configuration screen on a 320x240 screen as its golden pictures show
// it, one a group, with the built-in settings and colours (each picture
// was looked at before it was stored).
#include "SettingsStage.h"

#include "ui/support/Golden.h"

#include <gtest/gtest.h>

#include <string>

TEST(SettingsPicturesTest, EachGroupAsItsPicture)
{
	const char* const names[SectionSettings::NUM_GROUPS] = {"io", "layout", "fonts", "misc"};
	SettingsStage stage;
	stage.open();
	for (ux_int32 group = 0; group < SectionSettings::NUM_GROUPS; group++)
	{
		stage.app.press(SectionSettings::BUTTON_FIRST_TAB + group);
		stage.app.screen().paint(true, false);
		const RgbImage screen = stage.app.device().snapshot();
		EXPECT_TRUE(matchesGolden(std::string("settings-") + names[group], area(screen, 0, 92, 320, 148)))
			<< names[group];
	}
}
