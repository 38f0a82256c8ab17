/*
 * Builds a dialog frame. The frame owns a body button that has no screen or listener; the body
 * sits below the caption bar and is re-placed whenever the frame's size or location is set. A left
 * press anywhere in the frame that no child covers starts a drag. Each drag event moves the frame
 * and the body by a delta clamped so that MIN_VISIBLE pixels stay on the screen, then repaints the
 * whole screen. The release ends the drag. paint fills the caption, lets the body paint, then
 * draws the bevel, the centred shaded caption and the children on top.
 */
#include "ui/UxMessageBoxContainer.h"

#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScreen.h"
#include "base/UxUIConfig.h"

namespace
{
// The caption bar is the font's height and this much more.
constexpr ux_int32 CAPTION_PADDING = 7;
// Caption text offset from the frame top; its black shade is one pixel lower and to the right.
constexpr ux_int32 CAPTION_TEXT_TOP = 4;

// The shared config colour; the frame and the body keep its address.
UxColor& frameColor()
{
	return UxUIConfig::getInstance()->getColor(UxUIConfig::ColorMessageBoxContainer);
}

UxFont* systemFont()
{
	return UxFont::getFont(UxFont::FONT_SYSTEM);
}
}

UxMessageBoxContainer::UxMessageBoxContainer(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                                             const UxPoint& location, const UxSize& size,
                                             const UxString& caption) :
	UxContainer(id, screen, listener, location, size, true),
	caption(caption),
	captionHeight((ux_int32)systemFont()->getCharHeight() + CAPTION_PADDING),
	body(new UxButton(-1, nullptr, nullptr, location, size, false, false, false)),
	captionPressed(false)
{
	setColor(&frameColor());
	body->setColor(&frameColor());
	// The body must be placed before the first paint, since it was created covering the whole
	// frame.
	placeBody();
}

UxMessageBoxContainer::~UxMessageBoxContainer()
{
	delete body;
}

void UxMessageBoxContainer::placeBody()
{
	// Example: frame height 100 and caption 20 put the body at y + 20 with height 80.
	body->setLocation(UxPoint(location.x, location.y + captionHeight));
	body->setSize(UxSize(size.width, size.height - captionHeight));
}

void UxMessageBoxContainer::setSize(const UxSize& newSize)
{
	UxContainer::setSize(newSize);
	// The base is resized first so the body uses the new size.
	placeBody();
}

void UxMessageBoxContainer::setLocation(const UxPoint& newLocation)
{
	UxContainer::setLocation(newLocation);
	placeBody();
}

bool UxMessageBoxContainer::isPointInCaption(const UxPoint& point) const
{
	// A press on any child is left to that child; elsewhere the whole frame counts, body included.
	const UxSimpleVector<UxControl>& children = getControls();
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		if (children.get(i)->hit(point))
			return false;
	}
	return hit(point);
}

int UxMessageBoxContainer::dispatchEvent(UxEvent* event)
{
	switch (event->getID())
	{
	case EventLeftButtonDown:
		lastDragPoint = event->getPoint();
		// A press that starts a drag is consumed so no child sees it.
		captionPressed = isPointInCaption(lastDragPoint);
		if (captionPressed)
			return 0;
		break;
	case EventLeftButtonDrag:
		// Drag events are consumed only while a drag is on; otherwise they go to the base.
		if (handleMove(event->getPoint()))
			return 0;
		break;
	case EventLeftButtonUp:
		// Only the release that ends a drag is consumed.
		if (captionPressed)
		{
			captionPressed = false;
			return 0;
		}
		break;
	default:
		break;
	}
	return UxContainer::dispatchEvent(event);
}

ux_int32 UxMessageBoxContainer::dragDelta(ux_int32 point, ux_int32& last, ux_int32 position, ux_int32 extent,
                                          ux_int32 screenExtent)
{
	// A pointer beyond the allowed band on this axis gives no movement and leaves last unchanged,
	// so the next step is measured from the last accepted point.
	if (point < MIN_VISIBLE - extent || point > screenExtent + extent - MIN_VISIBLE)
		return 0;
	ux_int32 delta = point - last;
	last = point;
	// Example: width 200, position 0, delta -300; since -300 < 8 - 200 the delta becomes -192,
	// leaving 8 pixels on the screen.
	if (position + delta < MIN_VISIBLE - extent)
		delta = MIN_VISIBLE - extent - position;
	// Example: screen 640, position 600, delta 50; since 650 > 632 the delta becomes 32.
	if (position + delta > screenExtent - MIN_VISIBLE)
		delta = screenExtent - MIN_VISIBLE - position;
	return delta;
}

bool UxMessageBoxContainer::handleMove(const UxPoint& point)
{
	if (!captionPressed)
		return false;
	UxPoint delta(dragDelta(point.x, lastDragPoint.x, location.x, size.width, screen->getWidth()),
	              dragDelta(point.y, lastDragPoint.y, location.y, size.height, screen->getHeight()));
	// The body is shifted by the same delta separately from the container's move.
	move(delta);
	body->setLocation(UxPoint(body->getLocation().x + delta.x, body->getLocation().y + delta.y));
	screen->paint();
	return true;
}

void UxMessageBoxContainer::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	const UxColor& color = *getColor();
	const UxColor light = color.scaled(SHADE_LIGHT);
	const UxColor dark = color.scaled(SHADE_DARK);
	graphics->setClipRect(getBounds());
	graphics->setColor(color);
	graphics->fill(UxRect(location.x, location.y, location.x + size.width, location.y + captionHeight));
	body->paint(graphics);
	// The clip is set again after the body paints, so the bevel and caption are clipped to the
	// frame whatever the body's painting left behind.
	graphics->setClipRect(getBounds());
	paintBevel(graphics, light, dark);
	paintCaption(graphics, light, dark);
	paintChildren(graphics);
}

void UxMessageBoxContainer::paintBevel(UxGraphicsAbstract* graphics, const UxColor& light,
                                       const UxColor& dark) const
{
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	graphics->setColor(light);
	graphics->drawHLine(x, x + w, y);
	graphics->drawVLine(y, y + h, x);
	// The outer edge is light at the top and left and dark at the bottom and right; the ring 2 to
	// 3 pixels inside is reversed, giving a groove.
	graphics->drawHLine(x + 2, x + w - 2, y + h - 3);
	graphics->drawVLine(y + 2, y + h - 2, x + w - 3);
	graphics->setColor(dark);
	graphics->drawHLine(x + 2, x + w - 2, y + 2);
	graphics->drawVLine(y + 2, y + h - 2, x + 2);
	graphics->drawHLine(x, x + w, y + h - 1);
	graphics->drawVLine(y, y + h, x + w - 1);
}

void UxMessageBoxContainer::paintCaption(UxGraphicsAbstract* graphics, const UxColor& light,
                                         const UxColor& dark) const
{
	ux_int32 x = location.x, y = location.y, w = size.width;
	graphics->setColor(dark);
	// A dark line over a light one, one pixel lower and shifted right, etches the bottom of the
	// caption bar.
	graphics->drawHLine(x + 2, x + w - 3, y + captionHeight - 1);
	graphics->setColor(light);
	graphics->drawHLine(x + 3, x + w - 2, y + captionHeight);

	UxFont* font = systemFont();
	graphics->setFont(font);
	// Example: x 100, width 300, text width 80 gives 100 + 150 - 40 = 210.
	ux_int32 textX = x + w / 2 - (ux_int32)font->getStrWidth(caption) / 2;
	graphics->setColor(UxColor(0, 0, 0));
	// A black shade one pixel right and down, then the text itself in the static-text colour.
	graphics->drawString(caption, textX + 1, y + CAPTION_TEXT_TOP + 1);
	graphics->setColor(UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
	graphics->drawString(caption, textX, y + CAPTION_TEXT_TOP);
}
