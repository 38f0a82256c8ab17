/*
 * Builds and runs the first Layout page. Two sliders, spacing in pixels and muting opacity in
 * percent, store their value on each edit and show it in a text beside them. Two highlight rows
 * each step a spacing with "+" and "-" and switch a whole-row box, and three plain boxes store
 * view switches. The tables VIEW_BOXES, HIGHLIGHT_ROW_BOXES and HIGHLIGHT_ROWS tie control ids to
 * settings keys and are read by init, update and handleControl alike. handleControl tries the
 * sliders, then the highlight buttons, then the two box lists, and stops at the first that claims
 * the control.
 */
#include "app/configuration/TabPageLayout_1.h"

#include "app/settings/SettingsKeys.h"
#include "app/settings/TrackerConfig.h"
#include "ui/UxCheckBox.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include <cstdio>

namespace
{
	// For these boxes the shared helper's own outcome goes back to the caller unchanged.
	const std::initializer_list<TabPage::CheckBoxKey> VIEW_BOXES = {
		{TabPageLayout_1::CHECKBOX_HEX_COUNT, SettingsKeys::HEXCOUNT},
		{TabPageLayout_1::CHECKBOX_ZERO_EFFECT, SettingsKeys::SHOWZEROEFFECT},
		{TabPageLayout_1::CHECKBOX_PROSPECTIVE, SettingsKeys::PROSPECTIVE},
	};
	// The whole-row boxes store their key but refresh no page.
	const std::initializer_list<TabPage::CheckBoxKey> HIGHLIGHT_ROW_BOXES = {
		{TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_1, SettingsKeys::HIGHLIGHTROW1},
		{TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_2, SettingsKeys::HIGHLIGHTROW2},
	};

	// One highlight's row: its value, "+" and "-", and "Full:".
	struct HighlightRow
	{
		// This is the row's text line; the buttons and the box are placed one pixel above it.
		ux_int32 y;
		const char* name;
		ux_int32 valueID, plusID, minusID, boxID;
		// This is the settings key of the spacing, which the row's buttons step and its text shows
		// with two digits.
		const char* moduloKey;
	};
	// The rows are 11 pixels apart, and init, update and stepHighlight loop over both of them.
	const HighlightRow HIGHLIGHT_ROWS[] = {
		{92, "1st:", TabPageLayout_1::STATICTEXT_HIGHLIGHT_1, TabPageLayout_1::BUTTON_HIGHLIGHT_1_PLUS,
		 TabPageLayout_1::BUTTON_HIGHLIGHT_1_MINUS, TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_1,
		 SettingsKeys::HIGHLIGHTMODULO1},
		{103, "2nd:", TabPageLayout_1::STATICTEXT_HIGHLIGHT_2, TabPageLayout_1::BUTTON_HIGHLIGHT_2_PLUS,
		 TabPageLayout_1::BUTTON_HIGHLIGHT_2_MINUS, TabPageLayout_1::CHECKBOX_HIGHLIGHT_ROW_2,
		 SettingsKeys::HIGHLIGHTMODULO2},
	};

	// format must take exactly one int. Text longer than 31 characters is cut short by snprintf.
	UxString formatted(const char* format, ux_int32 value)
	{
		char text[32];
		std::snprintf(text, sizeof(text), format, value);
		return text;
	}
}

void TabPageLayout_1::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Pattern Editor");
	build.label(0, UxPoint(2, 14), "Spacing:");
	build.value(STATICTEXT_SPACING, UxPoint(72, 14), "0px");
	slider(build, SLIDER_SPACING, UxPoint(106, 13), 49, MOST_SPACING, BAR_QUARTER);
	build.label(0, UxPoint(4, 25), "Hex count:");
	checkBox(build, CHECKBOX_HEX_COUNT, UxPoint(144, 24));
	build.label(0, UxPoint(4, 36), "Show zero effect:");
	checkBox(build, CHECKBOX_ZERO_EFFECT, UxPoint(144, 35));
	build.label(0, UxPoint(2, 47), "Prospective:");
	checkBox(build, CHECKBOX_PROSPECTIVE, UxPoint(144, 46));
	build.label(0, UxPoint(2, 58), "Muting opacity:");
	build.value(STATICTEXT_MUTE_FADE, UxPoint(4, 69), "100%");
	slider(build, SLIDER_MUTE_FADE, UxPoint(40, 68), 113, FULL_OPACITY, BAR_EIGHTH);
	tinyLabel(build, 0, UxPoint(2, 81), "Row hilight spacing:");
	for (const HighlightRow& row : HIGHLIGHT_ROWS)
	{
		build.label(0, UxPoint(2, row.y), row.name);
		build.value(row.valueID, UxPoint(36, row.y), "xx");
		build.button(row.plusID, UxPoint(58, row.y - 1), UxSize(12, 9), TrackerConfig::stringButtonPlus);
		build.button(row.minusID, UxPoint(71, row.y - 1), UxSize(13, 9), TrackerConfig::stringButtonMinus);
		build.label(0, UxPoint(91, row.y), "Full:");
		checkBox(build, row.boxID, UxPoint(144, row.y - 1));
	}
}

void TabPageLayout_1::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	const ux_int32 spacing = valueOf(*database, SettingsKeys::SPACING);
	find<UxStaticText>(STATICTEXT_SPACING)->setText(formatted("%ipx", spacing));
	// The text and the slider are set from the same stored value, so they agree after every
	// refresh.
	showSliderValue(*find<UxSlider>(SLIDER_SPACING), spacing);
	const ux_int32 fade = valueOf(*database, SettingsKeys::MUTEFADE);
	find<UxStaticText>(STATICTEXT_MUTE_FADE)->setText(percentText(fade));
	showSliderValue(*find<UxSlider>(SLIDER_MUTE_FADE), fade);
	for (const HighlightRow& row : HIGHLIGHT_ROWS)
		find<UxStaticText>(row.valueID)->setText(formatted("%02i ", valueOf(*database, row.moduloKey)));
	updateCheckBoxes(*database, HIGHLIGHT_ROW_BOXES);
	updateCheckBoxes(*database, VIEW_BOXES);
}

TabPage::Outcome TabPageLayout_1::handleControl(UxControl& control, const UxEvent& event)
{
	const ux_int32 controlID = control.getID();
	if (controlID == SLIDER_SPACING || controlID == SLIDER_MUTE_FADE)
	{
		if (event.getID() != EventValueEdited)
			return NoRefresh;
		store(controlID == SLIDER_SPACING ? SettingsKeys::SPACING : SettingsKeys::MUTEFADE,
		      (ux_int32)static_cast<UxSlider&>(control).getCurrentValue());
		return RefreshPages;
	}
	const Outcome highlight = stepHighlight(controlID, event);
	if (highlight != NotOnPage)
		return highlight;
	// A box from this list returns NoRefresh in place of whatever the helper returned.
	if (storeCheckBox(control, event.getID(), HIGHLIGHT_ROW_BOXES) != NotOnPage)
		return NoRefresh;
	// This is last in the chain, so its NotOnPage reaches the caller for an id that none of the
	// page's controls has.
	return storeCheckBox(control, event.getID(), VIEW_BOXES);
}

// "+" and "-" of a highlight spacing, also on a held button's repeats.
TabPage::Outcome TabPageLayout_1::stepHighlight(ux_int32 controlID, const UxEvent& event)
{
	for (const HighlightRow& row : HIGHLIGHT_ROWS)
	{
		if (controlID != row.plusID && controlID != row.minusID)
			continue;
		if (event.getID() != EventAction && event.getID() != EventActionRepeat)
			return NoRefresh;
		// The bounds are 1 and MOST_HIGHLIGHT_SPACING, so a spacing never reaches 0.
		stepKey(row.moduloKey, controlID == row.plusID ? 1 : -1, 1, MOST_HIGHLIGHT_SPACING);
		return RefreshPages;
	}
	return NotOnPage;
}
