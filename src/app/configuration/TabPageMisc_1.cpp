/*
 * Builds and runs the first Misc. page. Two radio groups show and store the edit mode and the
 * scrolling style as their choice indices. update sets both groups from the settings database.
 * handleControl stores a made selection and asks for a refresh, first showing a system message
 * when the chosen edit mode is not EditModeDefault.
 */
#include "app/configuration/TabPageMisc_1.h"

#include "app/dialogs/SystemMessage.h"
#include "app/dialogs/TrackerQuestions.h"
#include "app/configuration/SectionSettings.h"
#include "app/screen/Tracker.h"
#include "app/settings/SettingsKeys.h"
#include "ui/UxRadioGroup.h"

void TabPageMisc_1::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Edit mode");
	radioGroup(build, RADIOGROUP_EDIT_MODE, UxPoint(0, 13), UxSize(160, 42), {"QuibbTracker", "Fasttracker II"});
	separator(build, UxPoint(0, 44), 156);
	heading(build, UxPoint(2, 52), "Scrolling Style");
	radioGroup(build, RADIOGROUP_SCROLL_MODE, UxPoint(0, 63), UxSize(160, 42),
	           {"Scroll to end", "Scroll to center", "Always centered"});
}

void TabPageMisc_1::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	// The stored value is the choice index, so the order of the items must match the stored
	// values.
	find<UxRadioGroup>(RADIOGROUP_EDIT_MODE)->setChoice(valueOf(*database, SettingsKeys::EDITMODE));
	find<UxRadioGroup>(RADIOGROUP_SCROLL_MODE)->setChoice(valueOf(*database, SettingsKeys::SCROLLMODE));
}

// The second layout first warns that a small device's keys may not give
// all of it.
TabPage::Outcome TabPageMisc_1::handleControl(UxControl& control, const UxEvent& event)
{
	const ux_int32 controlID = control.getID();
	if (controlID != RADIOGROUP_EDIT_MODE && controlID != RADIOGROUP_SCROLL_MODE)
		return NotOnPage;
	if (event.getID() != EventSelectionMade)
		return NoRefresh;
	const ux_int32 choice = event.getInt();
	if (controlID == RADIOGROUP_SCROLL_MODE)
	{
		store(SettingsKeys::SCROLLMODE, choice);
		return RefreshPages;
	}
	// The message only informs: the choice is stored whether or not it is shown.
	if (choice != EditModeDefault)
	{
		Tracker& tracker = screen.getTracker();
		tracker.getQuestions().showSystemMessage(*tracker.getScreen(), SystemMessage::MessageLimitedInput);
	}
	store(SettingsKeys::EDITMODE, choice);
	return RefreshPages;
}
