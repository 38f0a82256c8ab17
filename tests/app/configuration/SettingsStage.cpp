/*
 * Drives the configuration screen through a TrackerFixture built with the given size, song path,
 * driver and a fixed 32. value and number read settings from the live database by key. open and
 * showPageOf reach a page by pressing buttons through the fixture. click sends a pointer press and
 * release through the screen. toggle, slide, choose and select set a control's state first and
 * then hand the matching event straight to that control's listener, without going through the
 * screen.
 */
#include "SettingsStage.h"

#include "app/screen/MainScreenIDs.h"
#include "app/configuration/TabPage.h"
#include "app/settings/TrackerSettingsDatabase.h"
#include "ui/UxCheckBox.h"
#include "ui/UxListBox.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "base/UxDictionaryKey.h"

#include <gtest/gtest.h>

namespace
{
	void send(UxControl& control, UxEvent event)
	{
		// The control is the sender, so the listener can tell which control changed, as when the
		// user changes it.
		control.getListener()->handleEvent(&control, &event);
	}
}

SettingsStage::SettingsStage(ux_int32 width, ux_int32 height, AudioDriverInterface* driver,
                             const std::string& songPath) :
	app(width, height, songPath, 32, driver)
{
}

std::string SettingsStage::value(const char* key)
{
	const UxDictionaryKey* stored = live().restore(key);
	return stored ? stored->getStringValue().getStrBuffer() : "<none>";
}

ux_int32 SettingsStage::number(const char* key)
{
	const UxDictionaryKey* stored = live().restore(key);
	// A missing key is recorded as a test failure, but -1 is still returned so the test goes on.
	EXPECT_NE(nullptr, stored) << key;
	return stored ? stored->getIntValue() : -1;
}

void SettingsStage::open()
{
	app.press(MainScreenIDs::BUTTON_CONFIG);
}

void SettingsStage::showPageOf(ux_int32 pageID)
{
	for (ux_int32 group = 0; group < SectionSettings::NUM_GROUPS; group++)
	{
		for (const auto& page : screen().getGroup(group))
		{
			if (page->getID() != pageID)
				continue;
			app.press(SectionSettings::BUTTON_FIRST_TAB + group);
			// Presses ">" until the page shows or the button turns disabled. The assertion below
			// then catches a page that never showed.
			while (!page->isVisible() && app.control(SectionSettings::BUTTON_NEXT_PAGE)->isEnabled())
				app.press(SectionSettings::BUTTON_NEXT_PAGE);
			ASSERT_TRUE(page->isVisible()) << "page " << pageID;
			return;
		}
	}
	// Reached only when no group holds a page with this id.
	ADD_FAILURE() << "no page " << pageID;
}

void SettingsStage::click(ux_int32 id)
{
	const UxControl& target = *app.control(id);
	const UxPoint at(target.getLocation().x + target.getSize().width / 2,
	                 target.getLocation().y + target.getSize().height / 2);
	for (EEventDescriptor event : {EventLeftButtonDown, EventLeftButtonUp})
	{
		UxEvent pointer(event, at);
		app.screen().raiseEvent(&pointer);
	}
}

void SettingsStage::toggle(ux_int32 checkBoxID)
{
	UxCheckBox& box = control<UxCheckBox>(checkBoxID);
	// The box is flipped before it is told, so the listener reads the new state.
	box.checkIt(!box.isChecked());
	send(box, UxEvent(EventAction));
}

void SettingsStage::slide(ux_int32 sliderID, ux_int32 value)
{
	UxSlider& slider = control<UxSlider>(sliderID);
	slider.setCurrentValue((ux_uint32)value);
	send(slider, UxEvent(EventValueEdited));
}

void SettingsStage::choose(ux_int32 radioGroupID, ux_int32 choice)
{
	UxRadioGroup& group = control<UxRadioGroup>(radioGroupID);
	group.setChoice(choice);
	send(group, UxEvent::withInt(EventSelectionMade, choice));
}

void SettingsStage::select(ux_int32 listID, ux_int32 index)
{
	UxListBox& list = control<UxListBox>(listID);
	list.setSelectedIndex(index, false, true);
	send(list, UxEvent::withInt(EventSelectionMade, index));
}

std::string SettingsStage::text(ux_int32 staticTextID)
{
	return control<UxStaticText>(staticTextID).getText().getStrBuffer();
}
