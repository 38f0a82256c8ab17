/*
 * Builds a list of font families and a list of faces, and hands both to the screen. Choosing a
 * family passes its row to the screen's enumerateFontFacesInListBox. Choosing a face stores the
 * face's name under the settings key of the selected family. update re-selects the stored face of
 * the selected family. The page reads both lists back through the screen's getters, so
 * setFontLists must run before update or handleControl.
 */
#include "app/configuration/TabPageFonts_2.h"

#include "app/configuration/SectionSettings.h"
#include "app/settings/TrackerConfig.h"
#include "app/settings/TrackerSettingsDatabase.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "base/UxDictionaryKey.h"

namespace
{
	// Bordered in the theme colour, a selection kept and drawn at full
	// brightness; the lists never take the keyboard.
	UxListBox* newList(MainScreenBuilder& build, TabPage* page, ux_int32 id, const UxPoint& at, const UxSize& size)
	{
		UxListBox* list = build.add(new UxListBox(id, build.getScreen(), page, at, size, true, false, true, true));
		list->setFrameColor(&TrackerConfig::colorThemeMain);
		// The lists never take the keyboard focus.
		list->setGainsFocus(false);
		list->setDimSelectionWithoutFocus(false);
		return list;
	}
}

void TabPageFonts_2::init(UxScreen* uxScreen)
{
	MainScreenBuilder build = beginPage(uxScreen);
	heading(build, UxPoint(2, 2), "Font face config");
	build.label(0, UxPoint(2, 14), "Available sizes:");
	UxListBox* families = newList(build, this, LISTBOX_FAMILIES, UxPoint(2, 22), UxSize(153, 37));
	for (const char* name = UxFont::getFirstFontFamilyName(); name; name = UxFont::getNextFontFamilyName())
		families->addItem(name);
	build.label(0, UxPoint(2, 61), "Available faces:");
	UxListBox* faces = newList(build, this, LISTBOX_FACES, UxPoint(2, 69), UxSize(153, 44));
	screen.setFontLists(families, faces);
	// Called right after the family list is filled, with whatever row it selects.
	screen.enumerateFontFacesInListBox(families->getSelectedIndex());
}

const char* TabPageFonts_2::selectedFamilyKey() const
{
	const ux_int32 family = screen.getFontFamilyList()->getSelectedIndex();
	// No selection (-1) gives a null key, and the callers then store and select nothing.
	return family < 0 ? nullptr : UxFont::getFamilyInternalName((ux_uint32)family);
}

// A face name that no face of the list has leaves the selection as it is.
void TabPageFonts_2::update(UxScreen*, TrackerSettingsDatabase* database, ModuleEditor&)
{
	const char* key = selectedFamilyKey();
	const UxDictionaryKey* face = key ? database->restore(key) : nullptr;
	if (face)
		screen.getFontFaceList()->setSelectedIndexByItem(face->getStringValue());
}

TabPage::Outcome TabPageFonts_2::handleControl(UxControl& control, const UxEvent& event)
{
	const ux_int32 controlID = control.getID();
	if (controlID != LISTBOX_FAMILIES && controlID != LISTBOX_FACES)
		return NotOnPage;
	if (event.getID() != EventSelectionMade)
		return NoRefresh;
	if (controlID == LISTBOX_FAMILIES)
	{
		// The event's integer is the chosen family row.
		screen.enumerateFontFacesInListBox(event.getInt());
		return RefreshPages;
	}
	const char* key = selectedFamilyKey();
	// A row index that has no item yields null, and nothing is stored.
	const UxString* face = screen.getFontFaceList()->getItem(event.getInt());
	if (!key || !face)
		return NoRefresh;
	// The face is stored as its name, not as an index.
	settings().store(key, *face);
	return RefreshPages;
}
