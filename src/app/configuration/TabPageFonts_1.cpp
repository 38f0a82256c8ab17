/*
 * Builds a radio group of the pattern view's font families, ticks the index stored under
 * PATTERNFONT, and stores a new pick back as that index.
 */
#include "app/configuration/TabPageFonts_1.h"

#include "app/settings/SettingsKeys.h"
#include "ui/UxFont.h"
#include "ui/UxRadioGroup.h"

namespace
{
	constexpr ux_int32 GROUP_TOP = 11;
	constexpr ux_int32 GROUP_WIDTH = 159;
}

void TabPageFonts_1::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Pattern Editor");
	UxRadioGroup* families = radioGroup(build, RADIOGROUP_PATTERN_FONT, UxPoint(0, GROUP_TOP),
	                                    UxSize(GROUP_WIDTH, ROW_HEIGHT * (ux_int32)UxFont::NUM_FAMILIES), {});
	for (const char* name = UxFont::getFirstFontFamilyName(); name; name = UxFont::getNextFontFamilyName())
		families->addItem(name);
	families->setSize(UxSize(GROUP_WIDTH, ROW_HEIGHT * families->getNumItems()));
	separator(build, UxPoint(0, GROUP_TOP + families->getSize().height), 158);
}

void TabPageFonts_1::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	find<UxRadioGroup>(RADIOGROUP_PATTERN_FONT)->setChoice(valueOf(*database, SettingsKeys::PATTERNFONT));
}

TabPage::Outcome TabPageFonts_1::handleControl(UxControl& control, const UxEvent& event)
{
	if (control.getID() != RADIOGROUP_PATTERN_FONT)
		return NotOnPage;
	if (event.getID() != EventSelectionMade)
		return NoRefresh;
	// The choice's index is stored, so it matches the enumeration order of the families.
	store(SettingsKeys::PATTERNFONT, event.getInt());
	return RefreshPages;
}
