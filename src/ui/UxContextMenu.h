// A pop-up menu in the screen's context-menu layer. Choosing an entry
// sends EventAction with the entry's id and closes every open menu;
// entries may open sub menus, which are context menus of their own.
#ifndef UI_UXCONTEXTMENU_H
#define UI_UXCONTEXTMENU_H

#include "ui/UxControl.h"
#include "base/UxString.h"

class UxFont;
class UxMenu;

class UxContextMenu : public UxControl
{
public:
	static constexpr ux_int32 HIDE_MENU_ID = 65536;
	static constexpr unsigned char LINE_GLYPH = 196;
	// A separator is as long as the longest entry beyond this, else one more.
	static constexpr ux_uint32 SHORT_ENTRY = 8;
	static constexpr ux_int32 SCREEN_MARGIN = 2;

	UxContextMenu(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	              const UxColor& selectionColor, bool withHideMenu, UxFont* font = nullptr);
	// The menu keeps a reference to its selection colour, so a temporary
	// colour would dangle.
	UxContextMenu(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	              const UxColor&& selectionColor, bool withHideMenu, UxFont* font = nullptr) = delete;
	~UxContextMenu() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	bool wantsDismissNotice() const override { return notifyOnDismiss; }

	void addEntry(const UxString& text, ux_int32 entryID, UxContextMenu* subMenu = nullptr);
	void processMenuHit(const UxPoint& point);
	bool hitMenu(const UxPoint& point) const;
	void showSubMenu(UxContextMenu* subMenu);

	void setSubMenu(bool value);
	void setNotifyOnDismiss(bool value) { notifyOnDismiss = value; }
	UxMenu* getMenu() const { return menu; }
	ux_int32 getHoveredEntry() const { return hovered; }

private:
	UxColor* backgroundColor;
	bool withHideMenu;
	bool notifyOnDismiss;
	UxMenu* menu;
	ux_int32 hovered;
	bool dragging;
	bool justOpened;
	bool entered;

	bool isTop() const;
	UxContextMenu* topMenu() const;
	void closeTop();
	UxContextMenu* hoveredSubMenu() const;
	void press();
	void move(const UxEvent* event);
	void release();
	void removeHideMenu();
	void appendHideMenu();
	ux_int32 screenWidth() const;
	ux_int32 screenHeight() const;
	ux_int32 highlighted() const;
};

#endif
