// The first "Misc." page: the keyboard layout of the pattern view (the
// edit mode) and how the view scrolls.
#ifndef TRACKER_TABPAGEMISC_1_H
#define TRACKER_TABPAGEMISC_1_H

#include "app/configuration/TabPage.h"

class TabPageMisc_1 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 172;
	static constexpr ux_int32 RADIOGROUP_EDIT_MODE = 148;
	static constexpr ux_int32 RADIOGROUP_SCROLL_MODE = 149;

	explicit TabPageMisc_1(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;
};

#endif
