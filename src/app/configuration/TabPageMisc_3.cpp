/*
 * Lays out the third misc settings page and keeps it in step with the settings database. update
 * copies the stored values into the controls, and handleControl writes a changed control back and
 * asks for the pages to refresh. BOXES is the one place that ties each checkbox to its key, so
 * update and handleControl agree. The scope style lives in the bits of SCOPES above its bit-0
 * flag.
 */
#include "app/configuration/TabPageMisc_3.h"

#include "app/settings/SettingsKeys.h"
#include "ui/UxRadioGroup.h"

namespace
{
	const std::initializer_list<TabPage::CheckBoxKey> BOXES = {
		{TabPageMisc_3::CHECKBOX_INTERNAL_BROWSER, SettingsKeys::INTERNALDISKBROWSER},
		{TabPageMisc_3::CHECKBOX_SPLASH, SettingsKeys::SHOWSPLASH},
		{TabPageMisc_3::CHECKBOX_ESTIMATE_PLAYTIME, SettingsKeys::AUTOESTPLAYTIME},
	};
	// "SCOPES": bit 0 a flag of its own, the style in the bits above.
	constexpr ux_int32 SCOPES_FLAG = 1;
	constexpr ux_int32 STYLE_SHIFT = 1;
}

void TabPageMisc_3::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 0), "Other");
	build.label(0, UxPoint(2, 15), "Internal browser:");
	checkBox(build, CHECKBOX_INTERNAL_BROWSER, UxPoint(144, 14));
	build.label(0, UxPoint(2, 27), "Splash screen:");
	checkBox(build, CHECKBOX_SPLASH, UxPoint(144, 26));
	tinyLabel(build, 0, UxPoint(2, 41), "Estimate playtime after load");
	checkBox(build, CHECKBOX_ESTIMATE_PLAYTIME, UxPoint(144, 38));
	build.label(STATICTEXT_SCOPE_STYLE, UxPoint(2, 51), "Scope Style:");
	radioGroup(build, RADIOGROUP_SCOPE_STYLE, UxPoint(0, 61), UxSize(160, 42), {"Dots", "Solid", "Smooth Lines"}, true);
}

void TabPageMisc_3::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	updateCheckBoxes(*database, BOXES);
	// With SCOPES 5 (binary 101) the choice is 5 >> 1 = 2, "Smooth Lines"; the flag bit plays no
	// part in it.
	find<UxRadioGroup>(RADIOGROUP_SCOPE_STYLE)->setChoice(valueOf(*database, SettingsKeys::SCOPES) >> STYLE_SHIFT);
}

TabPage::Outcome TabPageMisc_3::handleControl(UxControl& control, const UxEvent& event)
{
	if (control.getID() != RADIOGROUP_SCOPE_STYLE)
		return storeCheckBox(control, event.getID(), BOXES);
	// Other radio-group events store nothing.
	if (event.getID() != EventSelectionMade)
		return NoRefresh;
	const ux_int32 flag = valueOf(settings(), SettingsKeys::SCOPES) & SCOPES_FLAG;
	// The flag is kept and the choice goes above it: SCOPES 5 with choice 1 gives 1 + (1 << 1) =
	// 3.
	store(SettingsKeys::SCOPES, flag + (event.getInt() << STYLE_SHIFT));
	return RefreshPages;
}
