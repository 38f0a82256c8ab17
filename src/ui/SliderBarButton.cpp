/*
 * Draws a scrollbar's bar as a button with no border that ignores clicks but repaints, plus three
 * short separator lines across its middle. The grip lines are made once here, owned by this object
 * and deleted in the destructor. Each paint only moves and draws them. They follow the face's
 * one-pixel shift while the bar is pressed.
 */
#include "ui/SliderBarButton.h"

#include "ui/UxSeperator.h"

namespace
{
constexpr ux_uint32 GRIP_LENGTH = 4;
constexpr ux_int32 GRIP_INSET = 2;
// Lines across a horizontal bar are 3 pixels apart, along a vertical one 2.
constexpr ux_int32 HORIZONTAL_PITCH = 3;
constexpr ux_int32 VERTICAL_PITCH = 2;
constexpr ux_int32 HORIZONTAL_BACK = 4;
constexpr ux_int32 VERTICAL_BACK = 3;
}

SliderBarButton::SliderBarButton(UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                                 const UxSize& size, bool horizontal) :
	UxButton(0, screen, listener, location, size, false, false, true),
	horizontal(horizontal)
{
	// Each grip line runs across the bar, so its orientation is the opposite of the bar's. Its
	// colour is the face colour pointer as it stands at construction.
	for (UxSeperator*& line : grip)
		line = new UxSeperator(0, screen, location, GRIP_LENGTH, *getColor(), !horizontal);
}

SliderBarButton::~SliderBarButton()
{
	for (UxSeperator* line : grip)
		delete line;
}

void SliderBarButton::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	UxButton::paint(graphics);
	ux_int32 barLength = horizontal ? size.width : size.height;
	// Bars shorter than MIN_GRIP_BAR (20) along their length show the plain face only.
	if (barLength < MIN_GRIP_BAR)
		return;
	ux_int32 shift = isPressed() ? 1 : 0;
	for (ux_int32 i = 0; i < GRIP_LINES; i++)
	{
		// The middle line sits near the centre. For a horizontal bar at x 0 and 40 wide, the lines
		// fall at x 16, 19 and 22, each 2 pixels below the top edge.
		UxPoint at = horizontal ? UxPoint(location.x + size.width / 2 - HORIZONTAL_BACK + i * HORIZONTAL_PITCH,
		                                  location.y + GRIP_INSET)
		                        : UxPoint(location.x + GRIP_INSET,
		                                  location.y + size.height / 2 - VERTICAL_BACK + i * VERTICAL_PITCH);
		grip[i]->setLocation(UxPoint(at.x + shift, at.y + shift));
		grip[i]->paint(graphics);
	}
}
