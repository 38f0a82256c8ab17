/*
 * Shows a popup menu drawn by an owned UxMenu. The pointer sets the hovered entry, submenus open
 * and close through the screen's stack of context menus, and releasing on a plain entry reports
 * EventAction with the entry's id, then clears the screen's menu. An optional "Hide menu" entry,
 * preceded by a separator, is kept last. Location is pulled back onto the screen, and focus in and
 * out reset the transient press state.
 */
#include "ui/UxContextMenu.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxMenu.h"
#include "ui/UxScreen.h"
#include "base/UxUIConfig.h"

namespace
{
constexpr ux_int32 TOP_MARGIN = 4;
constexpr ux_int32 HIT_MARGIN = 4;
}

UxContextMenu::UxContextMenu(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                             const UxPoint& location, const UxColor& selectionColor, bool withHideMenu,
                             UxFont* font) :
	UxControl(id, screen, listener, location, UxSize()),
	backgroundColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorMenuBackground)),
	withHideMenu(withHideMenu),
	notifyOnDismiss(false),
	menu(new UxMenu(font ? font : UxFont::getFont(UxFont::FONT_SYSTEM), selectionColor, *backgroundColor, false)),
	hovered(-1),
	dragging(false),
	justOpened(false),
	entered(false)
{
	UxUIConfig* config = UxUIConfig::getInstance();
	menu->setTextColors(&config->getColor(UxUIConfig::ColorMenuTextBright),
	                    &config->getColor(UxUIConfig::ColorMenuTextDark));
}

UxContextMenu::~UxContextMenu()
{
	delete menu;
}

void UxContextMenu::setSubMenu(bool value)
{
	menu->setSubMenu(value);
}

ux_int32 UxContextMenu::screenWidth() const
{
	// A negative screen width falls back to the default width.
	return screen && screen->getWidth() >= 0 ? screen->getWidth() : UxScreen::getDefaultWidth();
}

ux_int32 UxContextMenu::screenHeight() const
{
	return screen && screen->getHeight() >= 0 ? screen->getHeight() : UxScreen::getDefaultHeight();
}

void UxContextMenu::removeHideMenu()
{
	UxSimpleVector<UxMenu::Entry>& entries = menu->getEntries();
	ux_int32 last = entries.size() - 1;
	// Removal happens only when the last entry is the hide entry. The separator directly before it
	// then goes too.
	if (last < 0 || entries.get(last)->id != HIDE_MENU_ID)
		return;
	entries.remove(last--);
	if (last >= 0 && entries.get(last)->id == UxMenu::SEPARATOR_ID)
		entries.remove(last);
}

void UxContextMenu::appendHideMenu()
{
	ux_uint32 longest = (ux_uint32)menu->getMaxWidth();
	// The separator is one glyph longer than the longest entry width, and never shorter than
	// SHORT_ENTRY+1 glyphs.
	ux_uint32 n = longest > SHORT_ENTRY ? longest + 1 : SHORT_ENTRY + 1;
	UxString line;
	for (ux_uint32 i = 0; i < n; i++)
		line.append((char)LINE_GLYPH);
	menu->getEntries().add(new UxMenu::Entry{line, UxMenu::SEPARATOR_ID, 0, nullptr});
	menu->getEntries().add(new UxMenu::Entry{"Hide menu", HIDE_MENU_ID, 0, nullptr});
}

void UxContextMenu::addEntry(const UxString& text, ux_int32 entryID, UxContextMenu* subMenu)
{
	// The hide entry is taken off and appended again, so it stays last and its separator matches
	// the new longest entry.
	if (withHideMenu)
		removeHideMenu();
	menu->getEntries().add(new UxMenu::Entry{text, entryID, 0, subMenu});
	if (withHideMenu)
		appendHideMenu();
	if (subMenu)
		subMenu->menu->setParent(this);
	// The size follows the menu's bounds after every entry. Through setSize, that also pulls the
	// location back on screen.
	UxRect bounds = menu->getBoundingRect();
	setSize(UxSize(bounds.width(), bounds.height()));
}

void UxContextMenu::setLocation(const UxPoint& newLocation)
{
	ux_int32 x = newLocation.x, y = newLocation.y;
	// A menu that would pass the right or bottom edge, less SCREEN_MARGIN, is moved back. It is
	// then kept at 0 or more on both axes.
	if (x + size.width + SCREEN_MARGIN > screenWidth())
		x = screenWidth() - (size.width + SCREEN_MARGIN);
	if (y + size.height + SCREEN_MARGIN > screenHeight())
		y = screenHeight() - (size.height + SCREEN_MARGIN);
	UxControl::setLocation(UxPoint(x < 0 ? 0 : x, y < 0 ? 0 : y));
}

void UxContextMenu::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	// Unlike setLocation, this moves the location back but does not clamp it at 0.
	if (location.x + size.width + SCREEN_MARGIN > screenWidth())
		location.x = screenWidth() - (size.width + SCREEN_MARGIN);
	if (location.y + size.height + SCREEN_MARGIN > screenHeight())
		location.y = screenHeight() - (size.height + SCREEN_MARGIN);
}

bool UxContextMenu::hitMenu(const UxPoint& point) const
{
	UxRect bounds = menu->getBoundingRect();
	// The hit area is HIT_MARGIN narrower and shorter than the menu's bounds.
	return point.x >= location.x && point.x < location.x + bounds.width() - HIT_MARGIN && point.y >= location.y &&
	       point.y < location.y + bounds.height() - HIT_MARGIN;
}

void UxContextMenu::processMenuHit(const UxPoint& point)
{
	// With entries 10 high, a point 27 below the top gives dy 23 and entry 2. Separators, greyed
	// entries and points outside give -1. The screen repaints the menu only when the hovered entry
	// changes.
	ux_int32 dx = point.x - location.x, dy = point.y - location.y - TOP_MARGIN;
	ux_int32 entryHeight = menu->getEntryHeight();
	ux_int32 found = -1;
	if (dx >= 0 && dx < menu->getBoundingRect().width() && dy >= 0 && entryHeight > 0)
	{
		const UxMenu::Entry* entry = menu->getEntry(dy / entryHeight);
		if (entry && entry->id != UxMenu::SEPARATOR_ID && !(entry->state & UxMenu::STATE_GREYED))
			found = dy / entryHeight;
	}
	if (found == hovered)
		return;
	hovered = found;
	if (screen)
		screen->paintContextMenuControl(this, true);
}

UxContextMenu* UxContextMenu::topMenu() const
{
	return screen ? static_cast<UxContextMenu*>(screen->getTopContextMenu()) : nullptr;
}

bool UxContextMenu::isTop() const
{
	return topMenu() == this;
}

void UxContextMenu::closeTop()
{
	if (screen)
		screen->removeLastContextMenuControl(true);
}

UxContextMenu* UxContextMenu::hoveredSubMenu() const
{
	const UxMenu::Entry* entry = menu->getEntry(hovered);
	return entry ? entry->subMenu : nullptr;
}

void UxContextMenu::showSubMenu(UxContextMenu* subMenu)
{
	if (!screen || !subMenu || topMenu() == subMenu)
		return;
	// The submenu overlaps this menu's right edge by SCREEN_MARGIN, level with the hovered row. It
	// moves to the left of this menu when it would reach more than half its own width past the
	// screen's right edge.
	ux_int32 x = location.x + size.width - SCREEN_MARGIN;
	ux_int32 y = location.y + hovered * menu->getEntryHeight() - SCREEN_MARGIN;
	ux_int32 subWidth = subMenu->getSize().width;
	if (x + subWidth > screenWidth() + subWidth / 2)
		x = location.x - subWidth;
	subMenu->setLocation(UxPoint(x, y));
	screen->addContextMenuControl(subMenu, true);
}

void UxContextMenu::press()
{
	UxContextMenu* subMenu = hoveredSubMenu();
	if (!subMenu)
		return;
	// Pressing the entry whose submenu is already on top closes it. Otherwise a menu opened over
	// this one is closed before the new submenu opens.
	if (topMenu() == subMenu)
	{
		closeTop();
		return;
	}
	if (!isTop())
		closeTop();
	showSubMenu(subMenu);
}

void UxContextMenu::move(const UxEvent* event)
{
	UxPoint point = event->getPoint();
	bool inside = hit(point);
	if (inside)
		entered = true;
	UxContextMenu* parent = menu->getParent();
	// Once the pointer has been inside a submenu, moving from it onto its parent closes it.
	if (!inside && entered && menu->getSubMenu() && parent && parent->hit(point))
	{
		if (screen)
			screen->removeContextMenuControl(this, true);
		return;
	}
	// Drag events mark the gesture as a drag, which lets a right release choose an entry.
	if (event->getID() != EventPointerMove)
		dragging = true;
	processMenuHit(point);
	UxContextMenu* top = topMenu();
	UxContextMenu* subMenu = hoveredSubMenu();
	// Hovering a submenu entry that is not open closes the top menu if it is a submenu, then opens
	// this one. Hovering a plain entry, or nothing while the point is outside the top menu, closes
	// a menu opened over this one.
	if (subMenu && subMenu != top)
	{
		if (top && top->menu->getParent())
			closeTop();
		showSubMenu(subMenu);
	}
	else if (!subMenu && hovered >= 0 && !isTop())
		closeTop();
	else if (hovered < 0 && !isTop() && inside && top && !top->hit(point))
		closeTop();
}

void UxContextMenu::release()
{
	const UxMenu::Entry* entry = menu->getEntry(hovered);
	// Releasing on a submenu entry, a separator or no entry does nothing.
	if (!entry || entry->subMenu || entry->id == UxMenu::SEPARATOR_ID)
		return;
	UxEvent action = UxEvent::withInt(EventAction, entry->id);
	report(&action);
	if (screen)
		screen->setContextMenuControl(nullptr, true);
	hovered = -1;
}

int UxContextMenu::dispatchEvent(UxEvent* event)
{
	switch (event->getID())
	{
	case EventLeftButtonDown:
		dragging = false;
		justOpened = false;
		processMenuHit(event->getPoint());
		press();
		break;
	case EventLeftButtonDrag:
	case EventRightButtonDrag:
	case EventPointerMove:
		move(event);
		break;
	case EventRightButtonUp:
	case EventLeftButtonUp:
		// The release of the click that opened the menu chooses nothing.
		if (!justOpened && (event->getID() == EventLeftButtonUp || dragging))
		{
			processMenuHit(event->getPoint());
			release();
		}
		break;
	case EventFocusIn:
	case EventFocusInQuiet:
		hovered = -1;
		// Focus-in marks the menu just opened until the next left press.
		justOpened = true;
		entered = dragging = false;
		break;
	case EventFocusOut:
	case EventFocusOutQuiet:
		hovered = -1;
		entered = dragging = justOpened = false;
		break;
	default:
		break;
	}
	return report(event);
}

ux_int32 UxContextMenu::highlighted() const
{
	// With nothing hovered, the entry whose submenu is on top stays highlighted.
	if (hovered >= 0)
		return hovered;
	UxContextMenu* top = topMenu();
	for (ux_int32 i = 0; top && i < menu->getEntries().size(); i++)
	{
		if (menu->getEntry(i)->subMenu == top)
			return i;
	}
	return -1;
}

void UxContextMenu::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	graphics->setClipRect(getBounds());
	menu->paint(graphics, location.x, location.y, highlighted());
}
