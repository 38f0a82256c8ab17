// Pictures of the live displays, looked at before they were stored: the
// large jam piano with keys held and muted, the peak meter, 8- and
// 24-channel scopes over a playing song, both on-screen keyboards as the
// main screen shows them, the about display after 25 frames and a tab
// strip of six tabs scrolled to its end.
#include "app/support/FakeClock.h"
#include "app/support/TrackerFixture.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionAbout.h"
#include "app/views/TabHeaderControl.h"

#include "app/views/PeakLevelControl.h"
#include "app/views/PianoControl.h"
#include "app/views/ScopesControl.h"
#include "editing/ControllerFixture.h"
#include "ui/UxContainer.h"

#include "ui/support/Golden.h"
#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace
{
// Copies the control's bounds out of a screen picture; x2 and y2 are exclusive, so width and
// height are their differences from x1 and y1.
RgbImage controlPicture(const RgbImage& screen, const UxControl& control)
{
	const UxRect bounds = control.getBounds();
	RgbImage picture(bounds.x2 - bounds.x1, bounds.y2 - bounds.y1);
	for (int y = 0; y < picture.height; y++)
		for (int x = 0; x < picture.width; x++)
			picture.set(x, y, screen.at(bounds.x1 + x, bounds.y1 + y));
	return picture;
}

RgbImage controlPicture(const ScreenFixture& stage, const UxControl& control)
{
	// Takes a snapshot of the device, so paint the control before calling this.
	return controlPicture(stage.device.snapshot(), control);
}

TEST(LiveDisplaysGolden, LargeJamPianoWithKeysHeldAndMuted)
{
	ScreenFixture stage;
	RecordingListener owner;
	PianoControl* piano = new PianoControl(10001, &stage.screen, &owner, UxPoint(0, 0), UxSize(320, 25 * 3 + 12), 96);
	stage.screen.addControl(piano);
	piano->setMode(PianoControl::ModePlay);
	piano->setxScale(6);
	piano->setyScale(3);
	// Each pair is a note and a flag passed as pressNote's third argument; two of the five notes
	// set the flag.
	const int held[][2] = {{48, 0}, {52, 0}, {55, 1}, {49, 0}, {54, 1}};
	for (const auto& key : held)
		piano->pressNote(key[0], true, key[1] != 0);
	stage.screen.paintControl(piano, true);
	EXPECT_TRUE(matchesGolden("piano-large-jam", controlPicture(stage, *piano)));
}

TEST(LiveDisplaysGolden, PeakMeter)
{
	ScreenFixture stage;
	PeakLevelControl* meter = new PeakLevelControl(10003, &stage.screen, nullptr, UxPoint(0, 0), UxSize(98, 12));
	stage.screen.addControl(meter);
	meter->setLeftPeak(40000);
	meter->setRightPeak(PeakLevelControl::FULL_LEVEL);
	stage.screen.paintControl(meter, true);
	EXPECT_TRUE(matchesGolden("peak-meter", controlPicture(stage, *meter)));
}

// Paints the scopes over a song that is actually playing, so the picture shows mixed sample data
// and not empty channels.
class ScopesGolden : public ControllerFixture
{
protected:
	void paintScopes(ux_int32 channels, const char* name)
	{
		songOf(1, 64);
		giveSample(4096, true);
		song.header.channelCount = (qb_uword)channels;
		// Puts a note with instrument 1 on every third channel starting at channel 1; for 8
		// channels that is channels 1, 4 and 7 with notes 38, 41 and 44.
		for (int c = 1; c < channels; c += 3)
		{
			song.patterns[0].cell(0, c)[0] = (qb_ubyte)(37 + c);
			song.patterns[0].cell(0, c)[1] = 1;
		}
		start();
		controller.playSong(0, 0, nullptr);
		// Mixes a few buffers before painting so the channels have output for the scopes to draw.
		mix(3);
		ScreenFixture stage;
		RecordingListener owner;
		ScopesControl* scopes = new ScopesControl(10004, &stage.screen, &owner, UxPoint(0, 0), UxSize(320, 64));
		stage.screen.addControl(scopes);
		scopes->setNumChannels(channels);
		scopes->setAppearance(1);
		// One muted channel and one recording channel, so the picture covers both markings.
		scopes->getMuteFlags()[2] = 1;
		scopes->getRecordFlags()[0] = 1;
		scopes->attachSource(&controller);
		stage.screen.paintControl(scopes, true);
		EXPECT_TRUE(matchesGolden(name, controlPicture(stage, *scopes)));
	}
};

TEST_F(ScopesGolden, EightChannels)
{
	paintScopes(8, "scopes-8-channels");
}

TEST_F(ScopesGolden, TwentyFourChannels)
{
	paintScopes(24, "scopes-24-channels");
}

TEST(LiveDisplaysGolden, BothKeyboardsOnTheMainScreen)
{
	TrackerFixture fixture;
	Tracker& tracker = fixture.tracker();
	EXPECT_TRUE(matchesGolden("keyboard-default", controlPicture(fixture.device().snapshot(),
	                                                             *tracker.getInputControlDefault())));
	tracker.setInputControl(Tracker::SIPExtended);
	fixture.screen().paint(true, true);
	EXPECT_TRUE(matchesGolden("keyboard-extended", controlPicture(fixture.device().snapshot(),
	                                                              *tracker.getInputControlExtended())));
}

TEST(LiveDisplaysGolden, AboutDisplayAfter25Frames)
{
	// The fake clock and the fixed random seed make the animated display come out the same on
	// every run.
	FakeClock clock(1000);
	std::srand(1);
	TrackerFixture fixture;
	// The first frame is painted as the panel shows.
	fixture.press(MainScreenIDs::BUTTON_ABOUT);
	UxControl& display = *fixture.control(SectionAbout::DISPLAY_ID);
	// With the first frame painted by the press, this loop paints 24 more frames, 40 ms apart, for
	// 25 in all.
	for (int frame = 1; frame < 25; frame++)
	{
		clock.advance(40);
		fixture.screen().paintControl(&display);
	}
	EXPECT_TRUE(matchesGolden("about-display", controlPicture(fixture.device().snapshot(), display)));
}

TEST(LiveDisplaysGolden, TabStripOfSixTabsScrolledToItsEnd)
{
	ScreenFixture stage;
	TabHeaderControl* strip =
		new TabHeaderControl(TabHeaderControl::TAB_HEADER_ID, &stage.screen, nullptr, UxPoint(0, 0), UxSize(320, 20));
	stage.screen.addControl(strip);
	const char* const titles[] = {"Untitled*", "intro.mod", "Tune*", "Abcdef.gh", "long song name.xm*", "last"};
	for (int i = 0; i < 6; i++)
		strip->addTab(TabHeaderControl::TabHeader(titles[i], i));
	// Selecting tab 4 out of six in a 320-pixel strip with long titles scrolls the strip, which is
	// what this picture checks.
	strip->setSelectedTab(4);
	stage.screen.paintControl(strip, true);
	EXPECT_TRUE(matchesGolden("tab-strip-scrolled", controlPicture(stage, *strip)));
}
}
