/*
 * Builds and runs the third I/O page. The jam channels are one stored count, VIRTUALCHANNELS: the
 * box shows whether it is above zero, the text shows it with two digits, and the box and both
 * buttons write it. The five multichannel boxes map to settings keys through MULTICHANNEL_BOXES.
 * init, update and handleControl all share that table, so an entry added to it is placed, shown
 * and stored alike.
 */
#include "app/configuration/TabPageIO_3.h"

#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxCheckBox.h"
#include "ui/UxStaticText.h"

#include <cstdio>

namespace
{
	// init places the boxes in this order, 12 pixels apart, against the labels array; the two
	// orders must match.
	const std::initializer_list<TabPage::CheckBoxKey> MULTICHANNEL_BOXES = {
		{TabPageIO_3::CHECKBOX_MULTICHANNEL_RECORD, SettingsKeys::MULTICHN_RECORD},
		{TabPageIO_3::CHECKBOX_MULTICHANNEL_KEYJAZZ, SettingsKeys::MULTICHN_KEYJAZZ},
		{TabPageIO_3::CHECKBOX_MULTICHANNEL_EDIT, SettingsKeys::MULTICHN_EDIT},
		{TabPageIO_3::CHECKBOX_RECORD_KEY_OFF, SettingsKeys::MULTICHN_RECORDKEYOFF},
		{TabPageIO_3::CHECKBOX_RECORD_NOTE_DELAY, SettingsKeys::MULTICHN_RECORDNOTEDELAY},
	};
}

void TabPageIO_3::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Instrument Playback");
	build.label(0, UxPoint(4, 15), "Jam channels:");
	checkBox(build, CHECKBOX_JAM_CHANNELS, UxPoint(144, 14));
	build.value(STATICTEXT_JAM_CHANNELS, UxPoint(4, 27), "Use xx channels");
	build.button(BUTTON_JAM_CHANNELS_PLUS, UxPoint(128, 27), UxSize(12, 9), TrackerConfig::stringButtonPlus);
	build.button(BUTTON_JAM_CHANNELS_MINUS, UxPoint(141, 27), UxSize(13, 9), TrackerConfig::stringButtonMinus);
	heading(build, UxPoint(2, 43), "Multichannel");
	const char* const labels[] = {"Recording:", "Keyjazzing:", "Editing:", "Record key off:", "Rec. note delays:"};
	// The labels start at 56 and the boxes at 55, so each box sits one pixel above its label's
	// line.
	ux_int32 y = 56;
	for (const char* label : labels)
	{
		build.label(0, UxPoint(4, y), label);
		y += 12;
	}
	y = 55;
	for (const CheckBoxKey& box : MULTICHANNEL_BOXES)
	{
		checkBox(build, box.id, UxPoint(144, y));
		y += 12;
	}
}

void TabPageIO_3::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	const ux_int32 channels = valueOf(*database, SettingsKeys::VIRTUALCHANNELS);
	char text[32];
	// For example, a count of 5 shows "Use 05".
	std::snprintf(text, sizeof(text), "Use %02i", channels);
	find<UxStaticText>(STATICTEXT_JAM_CHANNELS)->setText(text);
	find<UxCheckBox>(CHECKBOX_JAM_CHANNELS)->checkIt(channels > 0);
	updateCheckBoxes(*database, MULTICHANNEL_BOXES);
}

// The jam channels' box and buttons also act on a held button's repeats.
TabPage::Outcome TabPageIO_3::handleControl(UxControl& control, const UxEvent& event)
{
	const bool command = event.getID() == EventAction || event.getID() == EventActionRepeat;
	switch (control.getID())
	{
		case CHECKBOX_JAM_CHANNELS:
			if (!command)
				return NoRefresh;
			// Checking the box stores JAM_CHANNELS_ON (32) and unchecking it stores 0. Any count
			// set with the buttons is replaced either way.
			store(SettingsKeys::VIRTUALCHANNELS, static_cast<UxCheckBox&>(control).isChecked() ? JAM_CHANNELS_ON : 0);
			return RefreshPages;
		case BUTTON_JAM_CHANNELS_PLUS:
		case BUTTON_JAM_CHANNELS_MINUS:
			if (!command)
				return NoRefresh;
			// The count moves by one, and stepKey is given 0 and MOST_JAM_CHANNELS (99) as its
			// bounds.
			stepKey(SettingsKeys::VIRTUALCHANNELS, control.getID() == BUTTON_JAM_CHANNELS_PLUS ? 1 : -1, 0,
			        MOST_JAM_CHANNELS);
			return RefreshPages;
		default:
			// Any other control goes to the shared box helper with the multichannel table, and the
			// helper's outcome is returned as it is.
			return storeCheckBox(control, event.getID(), MULTICHANNEL_BOXES);
	}
}
