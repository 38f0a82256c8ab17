// The about panel in the program: "About" on the main options shows the
// display in place of the keyboard and the bottom area, 320 pixels wide at
// the screen's bottom whatever its width; a click on the display brings
// the main menu back while the switcher still records the panel; other
// events leave it shown; hidden, the display paints nothing; it shows
// alone over the bottom area, and not under a modal box.
#include "app/support/FakeClock.h"
#include "app/support/TrackerFixture.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionAbout.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"
#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "app/views/AnimatedFXControl.h"
#include "app/views/PatternEditorControl.h"
#include "ui/UxContainer.h"

#include <gtest/gtest.h>

using namespace MainScreenIDs;

namespace
{
	class AboutPanel : public ::testing::Test
	{
	protected:
		FakeClock clock{1000};

		static AnimatedFXControl& display(TrackerFixture& fixture)
		{
			return *static_cast<AnimatedFXControl*>(fixture.control(SectionAbout::DISPLAY_ID));
		}

		static bool visible(TrackerFixture& fixture, ux_int32 id) { return fixture.control(id)->isVisible(); }

		static void click(TrackerFixture& fixture, const UxControl& control)
		{
			const UxRect r = control.getBounds();
			const UxPoint centre((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
			for (EEventDescriptor id : {EventLeftButtonDown, EventLeftButtonUp})
			{
				UxEvent event(id, centre);
				fixture.screen().raiseEvent(&event);
			}
		}

		// Timer ticks through the screen; how many pushed the display.
		static int displayRepaints(TrackerFixture& fixture, int ticks)
		{
			const UxRect bounds = display(fixture).getBounds();
			fixture.device().clearPushed();
			for (int i = 0; i < ticks; i++)
			{
				UxEvent tick(EventTimerTick);
				fixture.screen().raiseEvent(&tick);
			}
			int repaints = 0;
			for (const UxRect& r : fixture.device().pushed())
				repaints += r.x1 <= bounds.x1 && r.y1 <= bounds.y1 && r.x2 >= bounds.x2 && r.y2 >= bounds.y2;
			return repaints;
		}
	};
}

TEST_F(AboutPanel, AboutShowsTheDisplayAtTheBottomInPlaceOfTheKeyboardAndTheBottomArea)
{
	TrackerFixture fixture(640, 480);
	Tracker& tracker = fixture.tracker();
	tracker.hideInputControl(false);
	ASSERT_TRUE(tracker.getInputControl()->isVisible());
	const AnimatedFXControl& about = display(fixture);
	EXPECT_FALSE(about.isVisible());
	EXPECT_FALSE(about.isAnimating());

	fixture.press(BUTTON_ABOUT);
	EXPECT_TRUE(about.isVisible());
	EXPECT_TRUE(about.isAnimating());
	EXPECT_EQ(UxRect(0, 480 - 118, 320, 480), about.getBounds());
	EXPECT_EQ(tracker.getSectionAbout(), tracker.getSectionSwitcher()->getCurrentUpperSection());
	EXPECT_EQ(about.getListener(), tracker.getSectionAbout());
	EXPECT_FALSE(tracker.getInputControl()->isVisible());
	for (ux_int32 id : {CONTAINER_BOTTOMBAR, CONTAINER_MAINOPTIONS})
		EXPECT_FALSE(visible(fixture, id)) << id;
	EXPECT_EQ(480 - 118, tracker.getPatternEditorControl()->getSize().height);
	EXPECT_EQ(1, displayRepaints(fixture, 2)) << "every second tick";
}

TEST_F(AboutPanel, AClickOnTheDisplayBringsTheMainMenuBackAndTheSwitcherStillRecordsThePanel)
{
	TrackerFixture fixture;
	Tracker& tracker = fixture.tracker();
	const ux_int32 viewHeight = tracker.getPatternEditorControl()->getSize().height;
	fixture.press(BUTTON_ABOUT);
	AnimatedFXControl& about = display(fixture);
	ASSERT_TRUE(about.isVisible());

	click(fixture, about);
	EXPECT_FALSE(about.isVisible());
	EXPECT_FALSE(about.isAnimating());
	for (ux_int32 id : {CONTAINER_BOTTOMBAR, CONTAINER_MAINOPTIONS, BUTTON_ABOUT})
		EXPECT_TRUE(visible(fixture, id)) << id;
	EXPECT_EQ(viewHeight, tracker.getPatternEditorControl()->getSize().height);
	EXPECT_EQ(tracker.getSectionAbout(), tracker.getSectionSwitcher()->getCurrentUpperSection());
	EXPECT_EQ(0, displayRepaints(fixture, 4)) << "hidden: no repaint";

	// The next panel hides the about panel once more, to no visible effect.
	tracker.eventKeyDownBinding_InvokeSectionTranspose();
	EXPECT_FALSE(about.isVisible());
	EXPECT_TRUE(tracker.getSectionTranspose()->getSectionContainer()->isVisible());
	EXPECT_EQ(tracker.getSectionTranspose(), tracker.getSectionSwitcher()->getCurrentUpperSection());
}

TEST_F(AboutPanel, OtherEventsLeaveThePanelShown)
{
	TrackerFixture fixture;
	Tracker& tracker = fixture.tracker();
	fixture.press(BUTTON_ABOUT);
	AnimatedFXControl& about = display(fixture);
	SectionAbout& panel = *tracker.getSectionAbout();
	for (EEventDescriptor id : {EventActionRight, EventActionRepeat, EventSelectionMade, EventTimerTick})
	{
		UxEvent event(id);
		EXPECT_EQ(0, panel.handleEvent(&about, &event));
	}
	// A command from another control is not the display's.
	UxEvent command(EventAction);
	EXPECT_EQ(0, panel.handleEvent(fixture.control(BUTTON_ABOUT), &command));
	EXPECT_TRUE(about.isVisible());
	EXPECT_EQ(tracker.getSectionAbout(), tracker.getSectionSwitcher()->getCurrentUpperSection());
}

TEST_F(AboutPanel, ShowsAloneOverTheBottomAreaAndNotUnderABox)
{
	TrackerFixture fixture;
	Tracker& tracker = fixture.tracker();
	SectionSwitcher& switcher = *tracker.getSectionSwitcher();
	const AnimatedFXControl& about = display(fixture);

	// About hides the instrument panel; the sample panel hides About.
	switcher.showBottomSection(SectionSwitcher::ActiveBottomSectionInstrumentEditor, true);
	ASSERT_TRUE(tracker.getSectionInstruments()->isVisible());
	fixture.press(BUTTON_ABOUT);
	EXPECT_TRUE(about.isVisible());
	EXPECT_FALSE(tracker.getSectionInstruments()->isVisible());
	EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher.getBottomSection());
	switcher.showBottomSection(SectionSwitcher::ActiveBottomSectionSampleEditor, true);
	EXPECT_TRUE(tracker.getSectionSamples()->isVisible());
	EXPECT_FALSE(about.isVisible());
	EXPECT_FALSE(about.isAnimating());
	EXPECT_EQ(nullptr, switcher.getCurrentUpperSection());

	TrackerFixture boxed;
	boxed.tracker().showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Box", Tracker::MessageBox_OK, false);
	boxed.press(BUTTON_ABOUT);
	EXPECT_FALSE(display(boxed).isVisible());
	EXPECT_EQ(nullptr, boxed.tracker().getSectionSwitcher()->getCurrentUpperSection());
}
