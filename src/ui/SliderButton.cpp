/*
 * Draws a scrollbar's end button as a clickable button face with no border and a black four-row
 * arrow on it. The arrow moves down and right by one pixel while the button is pressed, together
 * with the face.
 */
#include "ui/SliderButton.h"

#include "ui/UxGraphicsAbstract.h"

namespace
{
// Rows of 7, 5, 3 and 1 pixels, the widest one nearest the bar.
constexpr ux_int32 ARROW_ROWS = 4;
constexpr ux_int32 BASE_NEAR = 6;
constexpr ux_int32 BASE_FAR = 3;
constexpr ux_int32 FIRST_COLUMN = 1;
constexpr ux_int32 LAST_COLUMN = 7;
}

SliderButton::SliderButton(UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                           const UxSize& size, bool horizontal, bool upOrLeft) :
	UxButton(0, screen, listener, location, size, false, true, true),
	horizontal(horizontal),
	upOrLeft(upOrLeft)
{
}

void SliderButton::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	UxButton::paint(graphics);
	ux_int32 shift = isPressed() ? 1 : 0;
	ux_int32 x = location.x + shift, y = location.y + shift;
	graphics->setColor(0, 0, 0);
	for (ux_int32 r = 0; r < ARROW_ROWS; r++)
	{
		// Rows sit at offsets 6, 5, 4, 3 when upOrLeft is set and at 3, 4, 5, 6 otherwise, so row
		// 0, the widest, faces the other way in each case. Row r spans from 1+r to 8-r, so row 0
		// covers 1 to 8 and row 3 covers 4 to 5.
		ux_int32 across = upOrLeft ? BASE_NEAR - r : BASE_FAR + r;
		ux_int32 from = FIRST_COLUMN + r, to = LAST_COLUMN - r + 1;
		// A horizontal scrollbar swaps the axes, so the rows become vertical lines placed along x.
		if (horizontal)
			graphics->drawVLine(y + from, y + to, x + across);
		else
			graphics->drawHLine(x + from, x + to, y + across);
	}
}
