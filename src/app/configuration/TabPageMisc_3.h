// The third "Misc." page: the internal file browser, the splash screen,
// the play-time estimate after loading, and the scopes' style.
#ifndef TRACKER_TABPAGEMISC_3_H
#define TRACKER_TABPAGEMISC_3_H

#include "app/configuration/TabPage.h"

class TabPageMisc_3 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 174;
	static constexpr ux_int32 CHECKBOX_INTERNAL_BROWSER = 152;
	static constexpr ux_int32 CHECKBOX_ESTIMATE_PLAYTIME = 153;
	static constexpr ux_int32 CHECKBOX_SPLASH = 154;
	static constexpr ux_int32 STATICTEXT_SCOPE_STYLE = 156;
	static constexpr ux_int32 RADIOGROUP_SCOPE_STYLE = 157;

	explicit TabPageMisc_3(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;
};

#endif
