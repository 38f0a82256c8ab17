/*
 * Fills in the track control's hooks for a scrollbar. The ends are arrow buttons, the bar is a
 * slider bar button, and steps, drags and pages become scrollbar events for the listener. The bar
 * position is held by the base class.
 */
#include "ui/UxScrollbar.h"

#include "ui/SliderBarButton.h"
#include "ui/SliderButton.h"

namespace
{
const UxColor SCROLLBAR_TRACK(32, 48, 64);
}

UxScrollbar::UxScrollbar(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                         ux_int32 length, bool horizontal) :
	UxTrackControl(id, screen, listener, location, length, horizontal, SCROLLBAR_TRACK, UxSize(END_SIZE, END_SIZE))
{
	// Called here, not in the base constructor, so that the virtual make functions reach these
	// overrides.
	initButtons();
}

UxButton* UxScrollbar::makeEndButton(bool first, const UxPoint& at, const UxSize& buttonSize)
{
	return new SliderButton(screen, this, at, buttonSize, horizontal, first);
}

UxButton* UxScrollbar::makeBar(const UxPoint& at, const UxSize& barSize)
{
	return new SliderBarButton(screen, this, at, barSize, horizontal);
}

void UxScrollbar::stepped(bool first)
{
	send(first ? EventScrollbarStepBack : EventScrollbarStepForward);
}

void UxScrollbar::barDragged()
{
	send(EventScrollbarMoved);
}

void UxScrollbar::paged(bool moved)
{
	// A page that left the bar where it was sends nothing.
	if (moved)
		send(EventScrollbarMoved);
}
