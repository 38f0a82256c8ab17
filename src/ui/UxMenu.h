// The entry list of a context menu and its painter: entries of one text
// line each, separators (id -1), greyed entries and entries that open a
// sub menu.
#ifndef UI_UXMENU_H
#define UI_UXMENU_H

#include "base/UxColor.h"
#include "base/UxRect.h"
#include "base/UxSimpleVector.h"
#include "base/UxString.h"

class UxContextMenu;
class UxFont;
class UxGraphicsAbstract;

class UxMenu
{
public:
	// setState with this id reaches every separator at once.
	static constexpr ux_int32 SEPARATOR_ID = -1;
	static constexpr ux_uint32 STATE_GREYED = 1;

	struct Entry
	{
		UxString text;
		ux_int32 id;
		// Bits; painting tests only STATE_GREYED.
		ux_uint32 state;
		UxContextMenu* subMenu;
	};

	UxMenu(UxFont* font, const UxColor& selectionColor, const UxColor& backgroundColor, bool isSubMenu);

	UxMenu(const UxMenu&) = delete;
	UxMenu& operator=(const UxMenu&) = delete;

	ux_int32 getEntryHeight() const;
	ux_int32 getMaxWidth() const;
	UxRect getBoundingRect() const;
	bool setState(ux_int32 id, ux_uint32 state);
	void paint(UxGraphicsAbstract* graphics, ux_int32 x, ux_int32 y, ux_int32 highlightIndex) const;

	// The mutable list through which entries are added; sizing and painting read it directly.
	UxSimpleVector<Entry>& getEntries() { return entries; }
	const UxSimpleVector<Entry>& getEntries() const { return entries; }
	// Null outside the entries.
	const Entry* getEntry(ux_int32 index) const { return entries.get(index); }
	UxFont* getFont() const { return font; }
	// Only the pointers are kept; a null one paints with a default-constructed colour.
	void setTextColors(const UxColor* selected, const UxColor* normal);
	void setSubMenu(bool value) { isSubMenu = value; }
	bool getSubMenu() const { return isSubMenu; }
	void setParent(UxContextMenu* menu) { parent = menu; }
	UxContextMenu* getParent() const { return parent; }

private:
	UxSimpleVector<Entry> entries;
	UxFont* font;
	// The background colour given to the constructor; it colours the bevel and greyed text.
	const UxColor* borderColor;
	const UxColor* selectionColor;
	const UxColor* selectedTextColor;
	const UxColor* textColor;
	bool isSubMenu;
	UxContextMenu* parent;

	void paintBackground(UxGraphicsAbstract* graphics, const UxRect& area) const;
	void paintEntry(UxGraphicsAbstract* graphics, ux_int32 x, ux_int32 top, ux_int32 w, ux_int32 index,
	                bool highlighted) const;
};

#endif
