// The first "Layout" page: how the pattern view shows rows (spacing,
// hexadecimal numbers, zero effects, the prospective view, the opacity of
// muted channels) and its two row highlights.
#ifndef TRACKER_TABPAGELAYOUT_1_H
#define TRACKER_TABPAGELAYOUT_1_H

#include "app/configuration/TabPage.h"

// Events are routed by id: handleControl matches a control's id against these constants and
// against the tables built from them.
class TabPageLayout_1 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 165;
	static constexpr ux_int32 CHECKBOX_HEX_COUNT = 99;
	static constexpr ux_int32 CHECKBOX_ZERO_EFFECT = 100;
	static constexpr ux_int32 STATICTEXT_SPACING = 127;
	static constexpr ux_int32 SLIDER_SPACING = 128;
	static constexpr ux_int32 STATICTEXT_MUTE_FADE = 129;
	static constexpr ux_int32 SLIDER_MUTE_FADE = 130;
	static constexpr ux_int32 STATICTEXT_HIGHLIGHT_1 = 131;
	static constexpr ux_int32 BUTTON_HIGHLIGHT_1_PLUS = 132;
	static constexpr ux_int32 BUTTON_HIGHLIGHT_1_MINUS = 133;
	static constexpr ux_int32 CHECKBOX_HIGHLIGHT_ROW_1 = 134;
	static constexpr ux_int32 STATICTEXT_HIGHLIGHT_2 = 135;
	static constexpr ux_int32 BUTTON_HIGHLIGHT_2_PLUS = 136;
	static constexpr ux_int32 BUTTON_HIGHLIGHT_2_MINUS = 137;
	static constexpr ux_int32 CHECKBOX_HIGHLIGHT_ROW_2 = 138;
	static constexpr ux_int32 CHECKBOX_PROSPECTIVE = 144;
	// The spacing slider's top value, in pixels; it is also the largest spacing the page can
	// store.
	static constexpr ux_int32 MOST_SPACING = 31;
	// The muting opacity slider's top value. Its text is made by percentText, so this is shown as
	// 100%.
	static constexpr ux_int32 FULL_OPACITY = 100;
	// The upper bound given to stepKey for both highlight spacings, whose lower bound is 1. Two
	// digits always hold it.
	static constexpr ux_int32 MOST_HIGHLIGHT_SPACING = 99;

	explicit TabPageLayout_1(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;

private:
	// Returns NotOnPage when the id is neither highlight's "+" or "-", so handleControl can go on
	// to the boxes.
	Outcome stepHighlight(ux_int32 controlID, const UxEvent& event);
};

#endif
