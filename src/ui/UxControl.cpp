/*
 * Gives every control its shared behaviour: the state a new control starts in, passing events to
 * the listener, tracking focus, testing points against its own rectangle and drawing bevelled
 * frames. Events a subclass does not handle reach report through the default dispatchEvent. The
 * destructor removes the control from its screen.
 */
#include "ui/UxControl.h"

#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScreen.h"

UxControl::UxControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                     const UxSize& size) :
	id(id),
	screen(screen),
	listener(listener),
	owner(nullptr),
	location(location),
	size(size),
	visible(true),
	enabled(true),
	focused(false)
{
}

// Starts at the origin with an empty size, so it hits no point until setLocation and setSize place
// it.
UxControl::UxControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener) :
	UxControl(id, screen, listener, UxPoint(), UxSize())
{
}

UxControl::~UxControl()
{
	if (screen)
		screen->forgetControl(this);
}

int UxControl::dispatchEvent(UxEvent* event)
{
	return report(event);
}

int UxControl::report(UxEvent* event)
{
	return listener ? listener->handleEvent(this, event) : -1;
}

bool UxControl::trackFocus(const UxEvent* event)
{
	switch (event->getID())
	{
	case EventFocusIn:
	case EventFocusInQuiet:
		focused = true;
		return true;
	case EventFocusOut:
	case EventFocusOutQuiet:
		focused = false;
		return true;
	default:
		return false;
	}
}

void UxControl::repaint()
{
	if (screen)
		screen->paintControl(this, true);
}

bool UxControl::hit(const UxPoint& point) const
{
	if (!visible)
		return false;
	// The rectangle is half-open: at (10, 20) with size 5 by 4, x 10 to 14 and y 20 to 23 hit,
	// while x = 15 misses.
	return point.x >= location.x && point.x < location.x + size.width && point.y >= location.y &&
	       point.y < location.y + size.height;
}

bool UxControl::isVisible() const
{
	// Recurses through the owner chain, so a control hidden by any owner counts as hidden.
	return visible && (!owner || owner->isVisible());
}

void UxControl::translateCoordinates(UxPoint& point) const
{
	point.x -= location.x;
	point.y -= location.y;
}

void UxControl::notifyChanges()
{
	UxEvent event(EventContentChanged);
	report(&event);
}

void UxControl::drawBorder(UxGraphicsAbstract* graphics, const UxColor& color) const
{
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	// The SHADE_DARK shade goes on the top and left edges and the SHADE_LIGHT one on the bottom
	// and right. The last row and column lie at h - 1 and w - 1, inside the rectangle.
	graphics->setColor(color.scaled(SHADE_DARK));
	graphics->drawHLine(x, x + w, y);
	graphics->drawVLine(y, y + h, x);
	graphics->setColor(color.scaled(SHADE_LIGHT));
	graphics->drawHLine(x, x + w, y + h - 1);
	graphics->drawVLine(y, y + h, x + w - 1);
}

void UxControl::drawThickBorder(UxGraphicsAbstract* graphics, const UxColor& color) const
{
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	// Draws an outer ring in the plain colour, then a shaded ring one pixel further in.
	graphics->setColor(color);
	graphics->drawHLine(x, x + w, y);
	graphics->drawVLine(y, y + h, x);
	graphics->drawHLine(x, x + w, y + h - 1);
	graphics->drawVLine(y, y + h, x + w - 1);
	graphics->setColor(color.scaled(SHADE_DARK));
	graphics->drawHLine(x + 1, x + w - 2, y + 1);
	graphics->drawVLine(y + 1, y + h - 2, x + 1);
	graphics->setColor(color.scaled(SHADE_LIGHT));
	graphics->drawHLine(x + 1, x + w - 1, y + h - 2);
	graphics->drawVLine(y + 1, y + h - 2, x + w - 2);
}
