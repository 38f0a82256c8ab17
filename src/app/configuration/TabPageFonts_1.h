// The first "Fonts" page: the font family of the pattern view.
#ifndef TRACKER_TABPAGEFONTS_1_H
#define TRACKER_TABPAGEFONTS_1_H

#include "app/configuration/TabPage.h"

class TabPageFonts_1 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 169;
	static constexpr ux_int32 RADIOGROUP_PATTERN_FONT = 139;
	// The group's height for each family.
	static constexpr ux_int32 ROW_HEIGHT = 14;

	explicit TabPageFonts_1(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;
};

#endif
