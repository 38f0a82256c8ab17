// The second "Misc." page: pattern editor and sample editor options.
#ifndef TRACKER_TABPAGEMISC_2_H
#define TRACKER_TABPAGEMISC_2_H

#include "app/configuration/TabPage.h"

// A TabPage whose controls are known by the fixed ids below; the constructor hands PAGE_ID and the
// settings section on to TabPage, and the three overrides are the same hooks that TabPageMisc_3
// fills in.
class TabPageMisc_2 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 173;
	static constexpr ux_int32 CHECKBOX_INSTRUMENT_BACKTRACE = 142;
	static constexpr ux_int32 CHECKBOX_WRAP_CURSOR = 143;
	static constexpr ux_int32 CHECKBOX_TAB_TO_NOTE = 145;
	static constexpr ux_int32 CHECKBOX_PASTE_AUTORESIZE = 146;
	static constexpr ux_int32 CHECKBOX_CLICK_TO_CURSOR = 147;
	static constexpr ux_int32 CHECKBOX_SAMPLE_UNDO = 150;
	static constexpr ux_int32 CHECKBOX_AUTO_MIXDOWN = 151;

	// explicit stops a SectionSettings from turning into a page by implicit conversion.
	explicit TabPageMisc_2(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;
};

#endif
