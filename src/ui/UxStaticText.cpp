/*
 * Lays out and paints a one-font label. Every text change goes through calcExtent, which sizes the
 * control to the text's width and to its line count times the font height, plus one pixel each way
 * for a shadow. setIntValue and setHexValue format numbers into a stack buffer and store them
 * through setText. Once an extent is set, paint clips to it instead of the size, and with
 * autoShrink getShownText cuts the middle of a too-wide text out for an ellipsis. A left press
 * inside the bounds is reported to the listener as an action.
 */
#include "ui/UxStaticText.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"
#include "base/UxTools.h"
#include "base/UxUIConfig.h"

namespace
{
// Ten decimal digits hold any 32-bit magnitude; one more place for a sign.
constexpr ux_uint32 MAX_DIGITS = 10;
constexpr ux_uint32 MAX_PLACES = MAX_DIGITS + 1;
constexpr ux_int32 DISABLED_SCALE = 40000;

// Keeps a conversion within the ten digit places the buffers hold.
ux_uint32 clampDigits(ux_uint32 digits)
{
	return digits > MAX_DIGITS ? MAX_DIGITS : digits;
}

ux_int32 capped(ux_int32 value)
{
	return value > 255 ? 255 : value;
}
}

UxStaticText::UxStaticText(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                           const UxString& text, bool drawShadow, bool underlined, bool autoShrink) :
	UxControl(id, screen, listener, location, UxSize()),
	textColor(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText)),
	drawShadow(drawShadow),
	underlined(underlined),
	autoShrink(autoShrink),
	text(text),
	font(UxFont::getFont(UxFont::FONT_SYSTEM)),
	extentWidth(-1),
	extentHeight(-1)
{
	// Runs after every member is set, since it reads the font, the shadow flag and the text.
	calcExtent();
}

void UxStaticText::setText(const UxString& newText)
{
	text = newText;
	calcExtent();
}

// Leaves the control's size alone. Paint uses the extent only when both sides are set, while
// shortening needs only the width.
void UxStaticText::setExtent(const UxSize& extent)
{
	extentWidth = extent.width;
	extentHeight = extent.height;
}

// An empty text counts as one line. For "a\nb\n" (length 4) the loop looks at indices 0 to 2,
// finds one break and returns 2.
ux_int32 UxStaticText::countLines() const
{
	// A trailing line break starts no line of its own.
	const char* chars = text.getStrBuffer();
	ux_uint32 length = text.length();
	ux_int32 lines = 1;
	for (ux_uint32 i = 0; i + 1 < length; i++)
	{
		if (chars[i] == '\n')
			lines++;
	}
	return lines;
}

void UxStaticText::calcExtent()
{
	// Without a font the size stays as it was.
	if (!font)
		return;
	ux_int32 shadow = drawShadow ? 1 : 0;
	// A text 40 pixels wide in two lines of an 8-pixel font, with a shadow, gives 41 by 17.
	setSize(UxSize((ux_int32)font->getStrWidth(text) + shadow, countLines() * (ux_int32)font->getCharHeight() + shadow));
}

void UxStaticText::setIntValue(ux_int32 value, ux_uint32 numDigits, bool withSign)
{
	// Zero-filled, so whatever is written for the sign and up to ten digits is followed by a NUL.
	char buffer[MAX_PLACES + 1] = {};
	char* digits = buffer;
	bool negative = withSign && value < 0;
	// The magnitude as unsigned, so that the most negative value has one.
	ux_uint32 magnitude = negative ? 0u - (ux_uint32)value : (ux_uint32)value;
	// With numDigits 0 the number takes its natural width.
	ux_uint32 places = numDigits > 0 ? numDigits : UxTools::getDecNumDigits(magnitude);
	if (withSign)
	{
		*digits++ = negative ? '-' : '+';
		// A fixed width counts the sign as one of its places, so numDigits 3 with a sign leaves
		// two digits, while a natural width puts the sign in front.
		if (numDigits > 0)
			places--;
	}
	// With numDigits 1 and a sign no place is left, so only the sign is shown.
	if (places > 0)
		UxTools::convertToDec(digits, magnitude, clampDigits(places));
	setText(buffer);
}

void UxStaticText::setHexValue(ux_int32 value, ux_uint32 numDigits)
{
	char buffer[MAX_DIGITS + 1];
	// The natural width is taken from the 32-bit pattern, so negative values show in two's
	// complement.
	if (numDigits == 0)
		numDigits = UxTools::getHexNumDigits((ux_uint32)value);
	UxTools::convertToHex(buffer, (ux_uint32)value, clampDigits(numDigits));
	setText(buffer);
}

void UxStaticText::setValue(ux_int32 value, bool hex, ux_uint32 numDigits, bool withSign)
{
	if (hex)
		setHexValue(value, numDigits);
	else
		setIntValue(value, numDigits, withSign);
}

// Returns -1 for any event other than a left press, or when there is no listener, 0 for a press
// outside the bounds, and otherwise report's result.
int UxStaticText::dispatchEvent(UxEvent* event)
{
	if (!listener || event->getID() != EventLeftButtonDown)
		return -1;
	if (!hit(event->getPoint()))
		return 0;
	UxEvent action(EventAction);
	return report(&action);
}

UxString UxStaticText::getShownText() const
{
	ux_int32 width = font ? (ux_int32)font->getStrWidth(text) : 0;
	if (!autoShrink || extentWidth == -1 || extentWidth >= width || !font ||
	    font->getCharWidth() == 0)
		return text;
	// Treats the font as fixed-width. With an extent of 40 and 8-pixel characters, half is 2, so
	// the text shows as its first two characters, the ellipsis and its last two, which is 40
	// pixels.
	ux_uint32 half = (ux_uint32)(extentWidth / (ux_int32)font->getCharWidth()) / 2;
	ux_uint32 length = text.length();
	if (half > length)
		half = length;
	UxString shown = text.subString(0, half);
	shown.append((char)ELLIPSIS);
	shown.append(text.subString(length - half, half));
	return shown;
}

void UxStaticText::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	graphics->setFont(font);
	// A half-set extent (one side still -1) falls back to the control's size.
	bool fixed = extentWidth != -1 && extentHeight != -1;
	ux_int32 w = fixed ? extentWidth : size.width, h = fixed ? extentHeight : size.height;
	ux_int32 x = location.x, y = location.y;
	graphics->setClipRect(UxRect(x, y, x + w, y + h + 1));
	UxString shown = getShownText();
	// The shadow goes first, one pixel down and right, so the text is painted over it.
	if (drawShadow)
	{
		if (enabled)
			graphics->setColor(shadowColor);
		else
			graphics->setColor(capped((shadowColor.r + textColor->r) / 8), capped((shadowColor.g + textColor->g) / 8),
			                   capped((shadowColor.b + textColor->b) / 8));
		graphics->drawString(shown, x + 1, y + 1, underlined);
	}
	graphics->setColor(enabled ? *textColor : textColor->scaled(DISABLED_SCALE));
	graphics->drawString(shown, x, y, underlined);
}
