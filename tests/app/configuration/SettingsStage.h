// The configuration screen of a Tracker on a screen in memory, opened as
// the user opens it ("Config"), with the moves its controls make: a click
// through the screen at a control's middle, and the events a check box, a
// slider, a radio group or a list sends when the user changes it.
#ifndef QUIBBTEST_TRACKER_SETTINGSSTAGE_H
#define QUIBBTEST_TRACKER_SETTINGSSTAGE_H

#include "app/support/TrackerFixture.h"

#include "app/configuration/SectionSettings.h"

#include <string>

class AudioDriverInterface;
class TrackerSettingsDatabase;

class SettingsStage
{
public:
	explicit SettingsStage(ux_int32 width = 320, ux_int32 height = 240, AudioDriverInterface* driver = nullptr,
	                       const std::string& songPath = std::string());

	TrackerFixture app;

	Tracker& tracker() { return app.tracker(); }
	SectionSettings& screen() { return *app.tracker().getSectionSettings(); }
	TrackerSettingsDatabase& live() { return *app.tracker().getSettingsDatabase(); }
	// Null while there is none.
	TrackerSettingsDatabase* backup() { return app.tracker().getSettingsDatabaseCopy(); }
	std::string value(const char* key);
	ux_int32 number(const char* key);

	// "Config" on the main options.
	void open();
	// The group's tab, then ">" until the page of that id is shown.
	void showPageOf(ux_int32 pageID);

	template<class Control>
	Control& control(ux_int32 id)
	{
		return *static_cast<Control*>(app.control(id));
	}
	// A left press and release through the screen at the control's middle.
	void click(ux_int32 id);
	// What each control sends when the user changes it, to its listener.
	void toggle(ux_int32 checkBoxID);
	void slide(ux_int32 sliderID, ux_int32 value);
	void choose(ux_int32 radioGroupID, ux_int32 choice);
	void select(ux_int32 listID, ux_int32 index);
	std::string text(ux_int32 staticTextID);
};

#endif
