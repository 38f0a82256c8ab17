// The tab strip: its layout for the tab count and width (scroll buttons
// when the tabs do not fit, one tab button at least), the labels shortened
// with an ellipsis that keep a changed document's "*", the scroll buttons
// enabled by where the tabs lie and repeating while held, the selection
// reported on the release only when it changed, a single tab hidden, and
// the Tracker's title update through a strip the test puts on its screen.
#include "app/support/TrackerFixture.h"

#include "app/screen/TabTitleProvider.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/views/TabHeaderControl.h"
#include "editing/ModuleEditor.h"
#include "ui/UxButton.h"

#include "ui/support/RecordingListener.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
	const UxPoint AT(0, 30);
	constexpr ux_int32 HEIGHT = 20;
	// The one character the strip puts where it cuts a label short; the tests compare it as raw
	// bytes, whatever glyph the font draws for it.
	const std::string ELLIPSIS = "\xEF";

	std::string text(const UxString& string)
	{
		return string.getStrBuffer();
	}

	// Integer division rounds the midpoint down, so odd-sized controls are clicked one pixel left
	// of or above their true centre.
	UxPoint centreOf(const UxControl& control)
	{
		const UxRect r = control.getBounds();
		return UxPoint((r.x1 + r.x2) / 2, (r.y1 + r.y2) / 2);
	}

	// Each test builds its strip through make; once the strip is added to the stage's screen, the
	// screen owns it, so the fixture never deletes it.
	class TabStrip : public ::testing::Test
	{
	protected:
		RecordingListener owner;
		ScreenFixture stage;
		TabHeaderControl* strip = nullptr;

		// The strip goes on the screen before any tab is added, and each tab's ID is its index.
		// The tests expect the last tab added to end up selected and scrolled into view.
		void make(ux_int32 width, const std::vector<std::string>& texts)
		{
			strip = new TabHeaderControl(TabHeaderControl::TAB_HEADER_ID, &stage.screen, &owner, AT,
			                             UxSize(width, HEIGHT));
			stage.screen.addControl(strip);
			for (size_t i = 0; i < texts.size(); i++)
				strip->addTab(TabHeaderControl::TabHeader(texts[i].c_str(), (ux_int32)i));
		}

		// Every tab reads "Untitled*", so every label carries the changed mark that shortening has
		// to keep.
		void make(ux_int32 width, int tabs)
		{
			make(width, std::vector<std::string>((size_t)tabs, "Untitled*"));
		}

		std::string label(ux_int32 button) const { return text(strip->getTabButton(button)->getText()); }

		// The tab buttons pressed, by index.
		std::vector<ux_int32> pressed() const
		{
			std::vector<ux_int32> buttons;
			for (ux_int32 i = 0; i < strip->getNumTabButtons(); i++)
				if (strip->getTabButton(i)->isPressed())
					buttons.push_back(i);
			return buttons;
		}

		// Both go through the stage as screen events at the control's centre, so the screen's hit
		// testing decides which control receives them.
		void press(const UxControl& control) { stage.raise(UxEvent(EventLeftButtonDown, centreOf(control))); }
		void release(const UxControl& control) { stage.raise(UxEvent(EventLeftButtonUp, centreOf(control))); }
		void click(const UxControl& control)
		{
			press(control);
			release(control);
		}
	};
}

TEST_F(TabStrip, TabsShareTheWidthWithin60And200PixelsAndScrollWhenTheyDoNotFit)
{
	// Worked layout: the border of 2 px on each side leaves width - 4, so 320 gives 316. If the
	// tabs need scrolling, the two 12-px scroll buttons take 24 more, leaving 292. Four 73-px
	// buttons fit in 292 at no less than 60 px each. At width 72, 68 px leave 44 px for one
	// button.
	struct
	{
		ux_int32 width;
		int tabs;
		ux_int32 buttons, buttonWidth;
		bool scrolls;
	} const layouts[] = {
		{320, 3, 3, 105, false}, // 316 / 3
		{320, 2, 2, 158, false},
		{320, 6, 4, 73, true},   // 316 / 6 = 52 is raised to 60; 292 / 4
		{500, 1, 1, 200, false}, // at most 200
		{72, 2, 1, 44, true},    // narrower than 88: one tab button all the same
	};
	// The fixture's stage is reused, so each layout's strip is removed at the end of its turn
	// before the next make.
	for (const auto& layout : layouts)
	{
		make(layout.width, layout.tabs);
		SCOPED_TRACE(std::to_string(layout.width) + " px, " + std::to_string(layout.tabs) + " tabs");
		ASSERT_EQ(layout.buttons, strip->getNumTabButtons());
		for (ux_int32 i = 0; i < layout.buttons; i++)
		{
			const UxButton& button = *strip->getTabButton(i);
			EXPECT_EQ(TabHeaderControl::FIRST_TAB_BUTTON_ID + i, button.getID());
			// Tab buttons sit side by side from 2 px inside the strip's corner and are 4 px
			// shorter than the strip.
			EXPECT_EQ(UxPoint(AT.x + 2 + i * layout.buttonWidth, AT.y + 2), button.getLocation());
			EXPECT_EQ(UxSize(layout.buttonWidth, HEIGHT - 4), button.getSize());
		}
		const UxButton* left = strip->getScrollButton(TabHeaderControl::SCROLL_LEFT_ID);
		const UxButton* right = strip->getScrollButton(TabHeaderControl::SCROLL_RIGHT_ID);
		ASSERT_EQ(layout.scrolls, left != nullptr);
		ASSERT_EQ(layout.scrolls, right != nullptr);
		if (layout.scrolls)
		{
			// Both scroll buttons are 12 px wide at the right end, "<" from width - 26 and ">"
			// from width - 14, leaving the same 2-px margin.
			EXPECT_EQ(UxRect(AT.x + layout.width - 26, AT.y + 2, AT.x + layout.width - 14, AT.y + HEIGHT - 2),
			          left->getBounds());
			EXPECT_EQ(UxRect(AT.x + layout.width - 14, AT.y + 2, AT.x + layout.width - 2, AT.y + HEIGHT - 2),
			          right->getBounds());
			EXPECT_EQ("<", text(left->getText()));
			EXPECT_EQ(">", text(right->getText()));
		}
		// The screen deletes what it lets go of.
		stage.screen.removeControl(strip);
	}
}

TEST_F(TabStrip, ACountBelowOneIsIgnored)
{
	make(320, 3);
	for (ux_int32 count : {0, -3})
	{
		strip->setNumTabs(count);
		EXPECT_EQ(3, strip->getNumTabButtons());
	}
}

TEST_F(TabStrip, LabelsAreShortenedWithAnEllipsisAndKeepTheChangedMark)
{
	make(320, {"Untitled*", "song.xm", "Abcdef.gh", "Tune*", "x", "y"});
	// Adding the sixth tab scrolled the view to tabs 2 to 5, and a shift of -2 brings tab 0 back
	// to the first button.
	strip->shiftTabs(-2, false);
	ASSERT_EQ(0, strip->getFirstVisibleTab());
	// 73-pixel buttons: 69 pixels of room, 8 characters of 8 pixels.
	EXPECT_EQ("Untitl" + ELLIPSIS + "*", label(0));
	EXPECT_EQ("song.xm", label(1));
	// "Abcdef.gh" has 9 characters against 8 of room, so it is cut even though it carries no
	// changed mark.
	EXPECT_EQ("Abcdef" + ELLIPSIS, label(2)) << "no full stop before the ellipsis";
	EXPECT_EQ("Tune*", label(3));
	// Tab texts in two colours by the tab's parity.
	const GlobalColorConfig& colors = *GlobalColorConfig::getInstance();
	// Colours are compared by address, so each button must point into the shared config rather
	// than hold its own colour.
	EXPECT_EQ(&colors.getColor(GlobalColorConfig::ColorForegroundText), strip->getTabButton(0)->getTextColor());
	EXPECT_EQ(&colors.getColor(GlobalColorConfig::ColorHighLight_1), strip->getTabButton(1)->getTextColor());

	// A text changed outside the buttons is ignored; a removed tab leaves
	// the buttons as they are.
	strip->setTabHeaderText(6, "ignored");
	// A tab shown on a button is shortened again at once: "renamed.xm*" becomes 6 letters, the
	// ellipsis and the mark.
	strip->setTabHeaderText(1, "renamed.xm*");
	EXPECT_EQ("rename" + ELLIPSIS + "*", label(1));
	EXPECT_FALSE(strip->removeTab(6));
	EXPECT_EQ(nullptr, strip->getTab(6));
	EXPECT_TRUE(strip->removeTab(0));
	EXPECT_EQ(4, strip->getNumTabButtons());
	EXPECT_EQ("Untitl" + ELLIPSIS + "*", label(0));
	// The tab data has moved up by one while button 0 still shows its old label.
	EXPECT_EQ("renamed.xm*", text(strip->getTab(0)->text));
}

TEST_F(TabStrip, AFourCharacterButtonShowsThreeLettersTheEllipsisAndTheMark)
{
	// Two tabs at 72 px leave room for one 44-px button, and scroll buttons appear.
	make(72, 2);
	ASSERT_EQ(44, strip->getTabButton(0)->getSize().width);
	EXPECT_EQ("Unt" + ELLIPSIS + "*", label(0));
}

TEST_F(TabStrip, TheScrollButtonsAreEnabledByWhereTheTabsLie)
{
	// Six tabs on 320 px give four buttons. Selected tab 5 is shown with first visible tab 2, so
	// button 3 (5 - 2) is the pressed one.
	make(320, 6);
	// The new tab is selected and scrolled into view: tabs 2 to 5.
	EXPECT_EQ(5, strip->getSelectedTab());
	EXPECT_EQ(2, strip->getFirstVisibleTab());
	EXPECT_EQ(std::vector<ux_int32>({3}), pressed());
	// The enabled states are checked only after a paint, once the strip has been drawn with its
	// current scroll position.
	stage.screen.paintControl(strip);
	EXPECT_TRUE(strip->getScrollButton(TabHeaderControl::SCROLL_LEFT_ID)->isEnabled());
	EXPECT_FALSE(strip->getScrollButton(TabHeaderControl::SCROLL_RIGHT_ID)->isEnabled());

	// The device log is cleared so the next check sees only what the shift pushed. A shift past
	// the last tab must move nothing and draw nothing.
	stage.device.clearPushed();
	strip->shiftTabs(1, true);
	EXPECT_EQ(2, strip->getFirstVisibleTab());
	EXPECT_TRUE(stage.device.pushed().empty());

	// A shift of -5 from 2 stops at 0 rather than going negative.
	strip->shiftTabs(-5, true);
	EXPECT_EQ(0, strip->getFirstVisibleTab());
	EXPECT_TRUE(pressed().empty()) << "the selected tab is off the buttons";
	stage.screen.paintControl(strip);
	EXPECT_FALSE(strip->getScrollButton(TabHeaderControl::SCROLL_LEFT_ID)->isEnabled());
	EXPECT_TRUE(strip->getScrollButton(TabHeaderControl::SCROLL_RIGHT_ID)->isEnabled());
	// A press on the disabled "<" lands on nothing.
	click(*strip->getScrollButton(TabHeaderControl::SCROLL_LEFT_ID));
	// A click on the disabled button neither scrolls nor reaches the owner.
	EXPECT_EQ(0, strip->getFirstVisibleTab());
	EXPECT_TRUE(owner.events().empty());
}

TEST_F(TabStrip, AHeldScrollButtonRepeats)
{
	make(320, 6);
	const UxButton& left = *strip->getScrollButton(TabHeaderControl::SCROLL_LEFT_ID);
	press(left);
	EXPECT_EQ(2, strip->getFirstVisibleTab()) << "a press alone does not scroll";
	// Each repeat event over the held "<" scrolls by exactly one tab: 2, then 1, then 0.
	stage.raise(UxEvent(EventLeftButtonRepeat, centreOf(left)));
	EXPECT_EQ(1, strip->getFirstVisibleTab());
	stage.raise(UxEvent(EventLeftButtonRepeat, centreOf(left)));
	EXPECT_EQ(0, strip->getFirstVisibleTab());
	release(left);
	EXPECT_EQ(0, strip->getFirstVisibleTab());

	click(*strip->getScrollButton(TabHeaderControl::SCROLL_RIGHT_ID));
	EXPECT_EQ(1, strip->getFirstVisibleTab());
	// After the scroll to 1, button 3 shows tab 4, which is again "Untitled*".
	EXPECT_EQ("Untitl" + ELLIPSIS + "*", label(3));
	EXPECT_TRUE(owner.events().empty()) << "scrolling selects nothing";
}

TEST_F(TabStrip, AClickOnATabReportsTheSelectionOnTheReleaseWhenItChanged)
{
	make(320, 3);
	// The third tab added is the one selected at the start.
	ASSERT_EQ(2, strip->getSelectedTab());
	press(*strip->getTabButton(0));
	EXPECT_EQ(0, strip->getSelectedTab());
	EXPECT_EQ(std::vector<ux_int32>({0}), pressed());
	EXPECT_TRUE(owner.events().empty()) << "nothing before the release";
	release(*strip->getTabButton(0));
	ASSERT_EQ(std::vector<EEventDescriptor>({EventSelectionMade}), owner.idsFrom(strip));
	// The event's integer is the newly selected tab's index.
	EXPECT_EQ(0, owner.events()[0].event.getInt());

	owner.clear();
	click(*strip->getTabButton(0));
	EXPECT_TRUE(owner.events().empty()) << "the same tab again";
	click(*strip->getTabButton(1));
	ASSERT_EQ(std::vector<EEventDescriptor>({EventSelectionMade}), owner.idsFrom(strip));
	EXPECT_EQ(1, owner.events()[0].event.getInt());
}

TEST_F(TabStrip, ASingleTabHidesTheStrip)
{
	make(320, 1);
	EXPECT_FALSE(strip->isVisible());
	// With the strip hidden, a paint must push nothing to the device and leave every pixel as it
	// was.
	const RgbImage before = stage.device.snapshot();
	stage.screen.paintControl(strip);
	EXPECT_TRUE(stage.device.pushed().empty());
	EXPECT_TRUE(before == stage.device.snapshot());
	strip->addTab(TabHeaderControl::TabHeader("second", 1));
	EXPECT_TRUE(strip->isVisible());
}

TEST(TabTitle, EveryTabOfTheDocumentShowsItsTitleWithAMarkWhileChanged)
{
	TrackerFixture fixture;
	// The strip has no listener and is placed on the Tracker's own screen, where the title update
	// below is expected to find it.
	TabHeaderControl* strip = new TabHeaderControl(TabHeaderControl::TAB_HEADER_ID, &fixture.screen(), nullptr,
	                                               UxPoint(0, 0), UxSize(320, 20));
	fixture.screen().addControl(strip);
	strip->addTab(TabHeaderControl::TabHeader("old", 0));
	strip->addTab(TabHeaderControl::TabHeader("older", 1));
	Tracker& tracker = fixture.tracker();
	const UxString title = TabTitleProvider(*tracker.getModuleEditor()).getTabTitle();
	// A non-empty title keeps the title-plus-"*" checks from passing on an empty string.
	ASSERT_GT(title.length(), 0u);

	// The device log is cleared so the later check sees only what setChanged drew.
	fixture.device().clearPushed();
	tracker.setChanged();
	for (ux_int32 i = 0; i < 2; i++)
		EXPECT_EQ(text(title) + "*", text(strip->getTab(i)->text)) << i;
	EXPECT_EQ(text(title) + "*", text(strip->getTabButton(1)->getText()));
	EXPECT_FALSE(fixture.device().pushed().empty());

	// The changed state is cleared first, and the title update is then run explicitly so the mark
	// is dropped from every tab.
	tracker.getModuleEditor()->clearChanged();
	tracker.updateWindowTitle();
	EXPECT_EQ(text(title), text(strip->getTab(0)->text));
}
