// The switcher's bookkeeping: one upper panel at a time (the current one
// shown again is hidden and shown, not toggled), the bottom panels
// toggled, and the page numbers that only switchToSubMenu changes.
#include "app/support/TrackerFixture.h"

#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionSamples.h"
#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "ui/UxStaticText.h"

#include <gtest/gtest.h>

namespace
{
	// Adds a static text to the screen under the given ID to serve as a focus target; its y of 10
	// * id keeps texts with different IDs apart, so 7001 sits at y 70010 and 7002 at y 70020.
	UxControl* addText(UxScreen& screen, ux_int32 id)
	{
		UxControl* text = new UxStaticText(id, &screen, nullptr, UxPoint(0, 10 * id), "text");
		screen.addControl(text);
		return text;
	}

	bool shown(const SectionUpperLeft& section)
	{
		// A panel that was never built has no container yet, so the null check makes it count as
		// hidden instead of being dereferenced.
		return section.getSectionContainer() && section.getSectionContainer()->isVisible();
	}

	TEST(SectionSwitcherTest, APanelNeverBuiltBuildsItselfOnItsFirstShow)
	{
		TrackerFixture fixture;
		// One more than the Tracker's, which the screen has built.
		SectionTranspose transpose(fixture.tracker());
		ASSERT_FALSE(transpose.isInitialised());
		fixture.tracker().getSectionSwitcher()->showUpperSection(&transpose, true);
		ASSERT_TRUE(transpose.isInitialised());
		const UxControl& panel = *transpose.getSectionContainer();
		EXPECT_EQ(SectionTranspose::CONTAINER_ID, panel.getID());
		// The upper panels fill the bottom 118 rows of the 320 by 240 screen, so the top edge is
		// at 240 - 118 = 122.
		EXPECT_EQ(UxRect(0, 240 - 118, 320, 240), panel.getBounds());
		EXPECT_TRUE(panel.isVisible());
	}

	TEST(SectionSwitcherTest, TheCurrentUpperPanelShownAgainIsHiddenAndShownNotToggled)
	{
		TrackerFixture fixture;
		UxScreen& screen = fixture.screen();
		SectionSwitcher& switcher = *fixture.tracker().getSectionSwitcher();
		SectionTranspose& transpose = *fixture.tracker().getSectionTranspose();
		SectionOptimize& optimize = *fixture.tracker().getSectionOptimize();
		UxControl* before = addText(screen, 7001);
		UxControl* inside = addText(screen, 7002);

		// The focus is set before each show because each show records the control focused at that
		// moment as the one to give back on hiding.
		screen.setFocus(before, false);
		switcher.showUpperSection(&transpose, false);
		// Moving the focus inside before the second show checks that the saved control comes from
		// the hide and not from this focus.
		screen.setFocus(inside, false);
		switcher.showUpperSection(&transpose, false);
		EXPECT_TRUE(shown(transpose));
		EXPECT_EQ(&transpose, switcher.getCurrentUpperSection());
		// Hiding gave the focus back; showing again saved that one.
		EXPECT_EQ(before, screen.getFocusedControl());
		EXPECT_EQ(before, transpose.getLastFocusedControl());

		// Showing a different panel first hides the current one, so only one upper panel is
		// visible at a time.
		switcher.showUpperSection(&optimize, true);
		EXPECT_FALSE(shown(transpose));
		EXPECT_TRUE(shown(optimize));
		EXPECT_EQ(&optimize, switcher.getCurrentUpperSection());

		// A null panel hides the current one and leaves no upper panel current.
		switcher.showUpperSection(nullptr, true);
		EXPECT_FALSE(shown(optimize));
		EXPECT_EQ(nullptr, switcher.getCurrentUpperSection());
	}

	TEST(SectionSwitcherTest, BottomPanelsToggleAndReplaceEachOther)
	{
		TrackerFixture fixture;
		SectionSwitcher& switcher = *fixture.tracker().getSectionSwitcher();
		const SectionInstruments& instruments = *fixture.tracker().getSectionInstruments();
		const SectionSamples& samples = *fixture.tracker().getSectionSamples();

		// Nothing shown: nothing to hide.
		switcher.hideBottomSection();
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher.getBottomSection());

		switcher.showBottomSection(SectionSwitcher::ActiveBottomSectionInstrumentEditor, false);
		EXPECT_TRUE(instruments.isVisible());
		// A second request for the panel already shown turns it off and leaves no bottom panel.
		switcher.showBottomSection(SectionSwitcher::ActiveBottomSectionInstrumentEditor, false);
		EXPECT_FALSE(instruments.isVisible());
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher.getBottomSection());

		switcher.showBottomSection(SectionSwitcher::ActiveBottomSectionInstrumentEditor, false);
		// A request for another bottom panel replaces the one shown instead of stacking on it.
		switcher.showBottomSection(SectionSwitcher::ActiveBottomSectionSampleEditor, false);
		EXPECT_FALSE(instruments.isVisible());
		EXPECT_TRUE(samples.isVisible());
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionSampleEditor, switcher.getBottomSection());

		switcher.hideBottomSection();
		EXPECT_FALSE(samples.isVisible());
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher.getBottomSection());
		// The next request shows the panel rather than toggling it off.
		switcher.showBottomSection(SectionSwitcher::ActiveBottomSectionSampleEditor, false);
		EXPECT_TRUE(samples.isVisible());
	}

	TEST(SectionSwitcherTest, SwitchingToTheCurrentPageDoesNothing)
	{
		TrackerFixture fixture;
		SectionSwitcher& switcher = *fixture.tracker().getSectionSwitcher();
		// The first switch records the page it leaves, Main, as the previous page.
		switcher.switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageSong);
		EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageSong, switcher.getCurrentPage());
		EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageMain, switcher.getPreviousPage());

		// The device's record is cleared so only what the repeated switch pushes is checked.
		fixture.device().clearPushed();
		switcher.switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageSong);
		EXPECT_TRUE(fixture.device().pushed().empty());
		EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageMain, switcher.getPreviousPage());

		// Shown directly, a page is not recorded.
		switcher.showSubMenu(SectionSwitcher::ActiveLowerSectionPageInstruments, false);
		// The current page stays Song because only switchToSubMenu updates the page numbers.
		EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageSong, switcher.getCurrentPage());
	}
}
