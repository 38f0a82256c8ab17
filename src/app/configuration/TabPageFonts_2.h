// The second "Fonts" page: the face of each font family, chosen among the
// built-in faces of the family's size.
#ifndef TRACKER_TABPAGEFONTS_2_H
#define TRACKER_TABPAGEFONTS_2_H

#include "app/configuration/TabPage.h"

class TabPageFonts_2 : public TabPage
{
public:
	static constexpr ux_int32 PAGE_ID = 170;
	static constexpr ux_int32 LISTBOX_FAMILIES = 140;
	static constexpr ux_int32 LISTBOX_FACES = 141;

	explicit TabPageFonts_2(SectionSettings& screen) : TabPage(PAGE_ID, screen) {}

	void init(UxScreen* screen) override;
	void update(UxScreen* screen, TrackerSettingsDatabase* database, ModuleEditor& editor) override;
	Outcome handleControl(UxControl& control, const UxEvent& event) override;

private:
	// The key that holds the face of the family the family list selects;
	// null without a selection.
	const char* selectedFamilyKey() const;
};

#endif
