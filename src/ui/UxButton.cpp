/*
 * Implements the push button. Mouse presses and releases update leftDown, rightDown and pressed,
 * and a release inside after a clean press reports a command event to the listener. Painting draws
 * a gradient face with a bevel, then centred text, then an optional black frame. Face and text
 * colours are held as pointers to colours owned elsewhere. The update flag decides whether
 * presses, releases and drags repaint at once.
 */
#include "ui/UxButton.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "base/UxUIConfig.h"

namespace
{
// Gradient ends of the face, raised and sunk, and the raised bevel.
constexpr ux_int32 FACE_TOP = 80000;
constexpr ux_int32 FACE_BOTTOM = 40000;
constexpr ux_int32 PRESSED_TOP = 60000;
constexpr ux_int32 PRESSED_BOTTOM = 30000;
constexpr ux_int32 BEVEL_LIGHT = 87163;
constexpr ux_int32 BEVEL_DARK = 20000;

// Halves each channel per step of shift: 1 halves and 2 quarters. It gives the sunk bevel shades.
UxColor shifted(const UxColor& color, int shift)
{
	return UxColor(color.r >> shift, color.g >> shift, color.b >> shift);
}

// Gives the per-channel mean, which greys text halfway toward the face colour.
UxColor average(const UxColor& a, const UxColor& b)
{
	return UxColor((a.r + b.r) >> 1, (a.g + b.g) >> 1, (a.b + b.b) >> 1);
}
}

UxButton::UxButton(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                   const UxSize& size, bool border, bool clickable, bool update) :
	UxControl(id, screen, listener, location, size),
	faceColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorDefaultButton)),
	textColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorDefaultButtonText)),
	border(border),
	clickable(clickable),
	update(update),
	verticalText(false),
	flat(false),
	autoSizeFont(true),
	offsetX(0),
	offsetY(0),
	pressed(false),
	invertShading(false),
	leftDown(false),
	rightDown(false),
	font(UxFont::getFont(UxFont::FONT_SYSTEM))
{
}

void UxButton::setSize(const UxSize& newSize)
{
	// Clamps each side to at least MIN_SIZE, so 5×20 becomes 8×20.
	UxControl::setSize(UxSize(newSize.width < MIN_SIZE ? MIN_SIZE : newSize.width,
	                          newSize.height < MIN_SIZE ? MIN_SIZE : newSize.height));
}

void UxButton::setText(const UxString& newText)
{
	text = newText;
	UxFont* tiny = UxFont::getFont(UxFont::FONT_TINY);
	// Only horizontal text with a non-tiny font is checked. Once tiny is chosen, later calls
	// return here and never go back to the bigger font.
	if (!autoSizeFont || verticalText || !font || font == tiny)
		return;
	ux_uint32 length = text.length();
	// A trailing full stop may reach into the bevel.
	ux_int32 allowed = size.width - 2;
	// For example, a 40-wide button allows 38 pixels of text, or 44 when the text ends in '.'.
	if (length > 0 && text.getStrBuffer()[length - 1] == '.')
		allowed += 6;
	if ((ux_int32)font->getStrWidth(text) > allowed || (ux_int32)font->getCharHeight() > size.height)
		font = tiny;
}

void UxButton::repaintIfUpdating()
{
	if (update)
		repaint();
}

void UxButton::handleButtonPress(bool& thisDown, bool& otherDown)
{
	// When the other mouse button is already down, the second press clears this button's flag and
	// the press state instead of pressing.
	if (otherDown)
	{
		// Both mouse buttons at once cancel the press.
		thisDown = false;
		pressed = false;
	}
	else
	{
		thisDown = true;
		if (clickable)
			pressed = true;
	}
	repaintIfUpdating();
}

void UxButton::handleButtonRelease(bool& thisDown, bool& otherDown, UxEvent* event, EEventDescriptor commandId)
{
	thisDown = false;
	// A release counts only for a clickable button whose press is still live and while the other
	// button is up. Otherwise it only clears this button's down flag.
	if (!clickable || otherDown || !pressed)
		return;
	// The press is cleared before the hit test, so the face is drawn raised again whether or not a
	// command follows.
	pressed = false;
	repaintIfUpdating();
	if (hit(event->getPoint()))
	{
		UxEvent command(commandId);
		report(&command);
	}
}

void UxButton::handleDrag(const UxEvent* event)
{
	// Drag tracking needs both clickable and update. Moving out of the button un-presses it and
	// moving back in presses it again, with a repaint only when the state flips.
	if (!clickable || !update)
		return;
	bool inside = hit(event->getPoint());
	if (!inside && pressed)
		pressed = false;
	else if (inside && !pressed)
		pressed = true;
	else
		return;
	repaint();
}

int UxButton::dispatchEvent(UxEvent* event)
{
	// With no listener the button keeps no state at all and returns -1.
	if (!listener)
		return -1;
	switch (event->getID())
	{
	case EventLeftButtonDown:
		handleButtonPress(leftDown, rightDown);
		break;
	case EventLeftButtonUp:
		handleButtonRelease(leftDown, rightDown, event, EventAction);
		break;
	case EventRightButtonDown:
		handleButtonPress(rightDown, leftDown);
		break;
	case EventRightButtonUp:
		handleButtonRelease(rightDown, leftDown, event, EventActionRight);
		break;
	case EventLeftButtonDrag:
	case EventRightButtonDrag:
		handleDrag(event);
		break;
	case EventLeftButtonRepeat:
	case EventRightButtonRepeat:
		// Each held repeat reports EventActionRepeat as long as the button is still pressed.
		if (clickable && pressed)
		{
			UxEvent repeat(EventActionRepeat);
			report(&repeat);
		}
		break;
	default:
		break;
	}
	// Every event, including one that just produced a command, is also passed on raw, and its
	// result is returned.
	return report(event);
}

void UxButton::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	paintFace(graphics);
	if (text.length() > 0)
		paintText(graphics);
	if (border && enabled)
		paintBorder(graphics);
}

void UxButton::paintFace(UxGraphicsAbstract* graphics) const
{
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	// The clip is limited to the button's own rectangle before the gradient fill.
	graphics->setClipRect(UxRect(x, y, x + w, y + h));
	graphics->setColor(*faceColor);
	// A pressed button uses the PRESSED pair of scale factors. A flat button replaces both
	// gradient ends with the plain face colour.
	UxColor first = faceColor->scaled(pressed ? PRESSED_TOP : FACE_TOP);
	UxColor second = faceColor->scaled(pressed ? PRESSED_BOTTOM : FACE_BOTTOM);
	if (flat)
		first = second = *faceColor;
	graphics->fillVerticalShaded(first, second, invertShading);
	// A raised button gets a light top and left edge and a dark bottom and right edge. A pressed
	// one uses the face halved for the top and left and quartered for the bottom and right.
	graphics->setColor(pressed ? shifted(*faceColor, 1) : faceColor->scaled(BEVEL_LIGHT));
	graphics->drawHLine(x, x + w, y);
	graphics->drawVLine(y, y + h, x);
	graphics->setColor(pressed ? shifted(*faceColor, 2) : faceColor->scaled(BEVEL_DARK));
	graphics->drawHLine(x, x + w, y + h - 1);
	graphics->drawVLine(y, y + h, x + w - 1);
}

void UxButton::paintText(UxGraphicsAbstract* graphics) const
{
	if (!font)
		return;
	graphics->setFont(font);
	// Text is greyed for a disabled or unclickable button, but never while it is pressed.
	bool greyed = !pressed && (!clickable || !enabled);
	graphics->setColor(greyed ? average(*textColor, *faceColor) : *textColor);
	ux_int32 shift = pressed ? 1 : 0;
	ux_int32 charWidth = (ux_int32)font->getCharWidth(), charHeight = (ux_int32)font->getCharHeight();
	ux_int32 centreX = location.x + size.width / 2 + offsetX + shift;
	// The extra 1 and the press shift move the text together with the sunk face.
	ux_int32 centreY = location.y + size.height / 2 + offsetY + 1 + shift;
	if (verticalText)
		graphics->drawStringVertical(text, centreX - charWidth / 2,
		                             centreY - ((ux_int32)text.length() * charHeight) / 2);
	else
		graphics->drawString(text, centreX - (ux_int32)font->getStrWidth(text) / 2, centreY - charHeight / 2);
}

void UxButton::paintBorder(UxGraphicsAbstract* graphics) const
{
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	graphics->setColor(0, 0, 0);
	// The frame lies one pixel outside the button on every side, so the clip is widened by one.
	graphics->setClipRect(UxRect(x - 1, y - 1, x + w + 1, y + h + 1));
	graphics->drawHLine(x, x + w, y - 1);
	graphics->drawHLine(x, x + w, y + h);
	graphics->drawVLine(y, y + h, x - 1);
	graphics->drawVLine(y, y + h, x + w);
}
