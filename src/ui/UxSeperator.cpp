/*
 * Paints an engraved line: a dark line along the top or left edge, then a light line one pixel
 * right and down. Both shades are derived from the colour the pointer refers to at each paint, so
 * a change to that colour shows on the next paint.
 */
#include "ui/UxSeperator.h"

#include "ui/UxGraphicsAbstract.h"

namespace
{
constexpr ux_int32 DARK = 20000;
constexpr ux_int32 LIGHT = 87163;
}

UxSeperator::UxSeperator(ux_int32 id, UxScreen* screen, const UxPoint& location, ux_uint32 length,
                         const UxColor& color, bool horizontal) :
	UxControl(id, screen, nullptr, location,
	          horizontal ? UxSize((ux_int32)length, THICKNESS) : UxSize(THICKNESS, (ux_int32)length)),
	horizontal(horizontal),
	color(&color)
{
}

void UxSeperator::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	ux_int32 x = location.x, y = location.y, w = size.width, h = size.height;
	// The clip reaches one pixel past the size so the shifted light line is not cut.
	graphics->setClipRect(UxRect(x, y, x + w + 1, y + h + 1));
	graphics->setColor(color->scaled(DARK));
	if (horizontal)
		graphics->drawHLine(x, x + w, y);
	else
		graphics->drawVLine(y, y + h, x);
	graphics->setColor(color->scaled(LIGHT));
	if (horizontal)
		graphics->drawHLine(x + 1, x + w + 1, y + 1);
	else
		graphics->drawVLine(y + 1, y + h + 1, x + 1);
}
