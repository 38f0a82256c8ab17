/*
 * Lays out four owned buttons along one axis: a track, an end button at each end, and a bar
 * between them. It maps the bar's 16.16 size and position onto pixels. A press on an end button or
 * the bar makes that part caught, and it keeps getting events until both mouse buttons are up,
 * while a press on the track pages. The parts report back through handleEvent, which turns bar
 * drags into positions and end-button releases and repeats into stepped calls. initButtons must
 * run before setSize, setBarSize or setBarPosition, which use the parts unchecked.
 */
#include "ui/UxTrackControl.h"

#include "ui/UxButton.h"
#include "ui/UxGraphicsAbstract.h"
#include "ui/UxScreen.h"

#include <cstdint>
#include <initializer_list>

namespace
{
// Takes 64 bits so that sums and scaled drags are clamped to 0..ONE before they are narrowed.
ux_int32 clampFraction(int64_t value)
{
	return value < 0 ? 0 : value > UxTrackControl::ONE ? UxTrackControl::ONE : (ux_int32)value;
}
}

// The parts stay null until a concrete control calls initButtons.
UxTrackControl::UxTrackControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener,
                               const UxPoint& location, ux_int32 length, bool horizontal, const UxColor& trackColor,
                               const UxSize& endButtonSize) :
	UxControl(id, screen, listener, location, UxSize()),
	trackColor(trackColor),
	length(length),
	horizontal(horizontal),
	endButtonSize(endButtonSize),
	track(nullptr),
	firstButton(nullptr),
	secondButton(nullptr),
	bar(nullptr),
	caught(nullptr),
	leftDown(false),
	rightDown(false),
	barSize(ONE),
	barPosition(0)
{
}

UxTrackControl::~UxTrackControl()
{
	deleteParts();
}

void UxTrackControl::deleteParts()
{
	delete track;
	delete firstButton;
	delete secondButton;
	delete bar;
	// caught is cleared too, because it can only point at one of the deleted parts.
	track = firstButton = secondButton = bar = caught = nullptr;
}

UxSize UxTrackControl::alongSize(ux_int32 alongLength) const
{
	return horizontal ? UxSize(alongLength, thickness()) : UxSize(thickness(), alongLength);
}

UxPoint UxTrackControl::farEnd() const
{
	return horizontal ? UxPoint(location.x + length - endButtonSize.width, location.y)
	                  : UxPoint(location.x, location.y + length - endButtonSize.height);
}

ux_int32 UxTrackControl::trackLength() const
{
	// With a length of 100 and 16-pixel end buttons, 68 pixels are free.
	return length - 2 * endLength();
}

ux_int32 UxTrackControl::barLength() const
{
	// With barSize 32768 (half) and a 68-pixel track, the bar is 34 pixels, never less than
	// MIN_BAR_LENGTH.
	ux_int32 wanted = (ux_int32)(((int64_t)barSize * trackLength()) >> 16);
	return wanted < MIN_BAR_LENGTH ? MIN_BAR_LENGTH : wanted;
}

void UxTrackControl::initButtons()
{
	// The cross size is the end buttons' thickness.
	size = alongSize(length);
	track = new UxButton(0, screen, nullptr, location, size, false, true, true);
	track->setColor(&trackColor);
	track->setInvertShading(true);
	firstButton = makeEndButton(true, location, endButtonSize);
	secondButton = makeEndButton(false, farEnd(), endButtonSize);
	UxPoint origin = horizontal ? UxPoint(barOrigin(), location.y) : UxPoint(location.x, barOrigin());
	// Made at the minimum length; the setBarSize call below gives it its real one.
	bar = makeBar(origin, alongSize(MIN_BAR_LENGTH));
	for (UxButton* part : {track, firstButton, secondButton, bar})
		part->setOwner(this);
	// Reapplies the stored fractions, so a rebuild keeps the bar. The position comes second
	// because its offset depends on the bar length.
	setBarSize(barSize, false);
	setBarPosition(barPosition, false);
}

void UxTrackControl::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	deleteParts();
	initButtons();
}

void UxTrackControl::setSize(ux_uint32 newLength)
{
	ux_int32 saved = length;
	length = (ux_int32)newLength;
	UxControl::setSize(alongSize(length));
	track->setLocation(location);
	track->setSize(size);
	firstButton->setLocation(location);
	secondButton->setLocation(farEnd());
	length = saved;
}

void UxTrackControl::setBarSize(ux_int32 newSize, bool repaint)
{
	// Moves nothing: the pixel offset depends on the bar length, so the position has to be set
	// again afterwards.
	barSize = clampFraction(newSize);
	bar->setSize(alongSize(barLength()));
	if (repaint)
		this->repaint();
}

void UxTrackControl::setBarPosition(ux_int32 newPosition, bool repaint)
{
	barPosition = clampFraction(newPosition);
	ux_int32 span = trackLength() - barLength();
	// A span of 34 and a position of 32768 give an offset of 17. A bar that fills the track stays
	// at its origin.
	ux_int32 offset = span > 0 ? (ux_int32)(((int64_t)barPosition * span) >> 16) : 0;
	bar->setLocation(horizontal ? UxPoint(barOrigin() + offset, location.y) : UxPoint(location.x, barOrigin() + offset));
	if (repaint)
		this->repaint();
}

void UxTrackControl::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	graphics->setClipRect(getBounds());
	// The track goes first and the bar last, so the bar lies on top.
	track->paint(graphics);
	secondButton->paint(graphics);
	firstButton->paint(graphics);
	bar->paint(graphics);
}

void UxTrackControl::send(EEventDescriptor id)
{
	UxEvent event(id);
	// The result of report is dropped.
	report(&event);
}

// Always returns 0. Events without their own case, such as drags, go only to the caught part.
int UxTrackControl::dispatchEvent(UxEvent* event)
{
	switch (event->getID())
	{
	case EventLeftButtonDown:
		press(event, leftDown);
		break;
	case EventRightButtonDown:
		press(event, rightDown);
		break;
	case EventLeftButtonUp:
		// Passes the other mouse button's state, which decides whether the part stays caught.
		release(event, leftDown, rightDown);
		break;
	case EventRightButtonUp:
		release(event, rightDown, leftDown);
		break;
	case EventLeftButtonRepeat:
	case EventRightButtonRepeat:
		repeat(event);
		break;
	default:
		if (caught)
			caught->dispatchEvent(event);
		break;
	}
	return 0;
}

void UxTrackControl::press(UxEvent* event, bool& down)
{
	UxPoint point = event->getPoint();
	// A press on the track pages but does not set down, because nothing is caught.
	if (firstButton->hit(point) || secondButton->hit(point))
	{
		caught = firstButton->hit(point) ? firstButton : secondButton;
		caught->dispatchEvent(event);
		down = true;
	}
	else if (bar->hit(point))
	{
		startDrag(event);
		down = true;
	}
	else if (track->hit(point))
		page(point);
}

void UxTrackControl::startDrag(UxEvent* event)
{
	caught = bar;
	bar->setPressed(true);
	if (screen)
		screen->paintControl(bar, true);
	// The pointer and the bar's location at the press are the bases that drag measures from.
	dragStart = event->getPoint();
	barStart = bar->getLocation();
	bar->dispatchEvent(event);
}

void UxTrackControl::release(UxEvent* event, bool& down, bool otherDown)
{
	down = false;
	if (!caught)
		return;
	UxButton* part = caught;
	// While the other mouse button is still down the part stays caught, but it still gets the
	// release, so an end button can report its step.
	if (!otherDown)
	{
		if (part == bar)
		{
			bar->setPressed(false);
			if (screen)
				screen->paintControl(bar, true);
		}
		caught = nullptr;
	}
	part->dispatchEvent(event);
}

// With nothing caught a repeat acts like a fresh press on the bar or the track. End buttons get
// repeats only once caught.
void UxTrackControl::repeat(UxEvent* event)
{
	UxPoint point = event->getPoint();
	if (caught)
		caught->dispatchEvent(event);
	else if (bar->hit(point))
		startDrag(event);
	else if (track->hit(point))
		page(point);
}

void UxTrackControl::page(const UxPoint& point)
{
	ux_int32 span = trackLength() - barLength();
	// The step moves the bar by its own length. With barSize 32768, a 68-pixel track and a span of
	// 34, the step is 65536, the whole range, which is 34 pixels.
	ux_int32 step = span > 0 ? (ux_int32)(barSize * ((float)trackLength() / (float)span)) : 0;
	ux_int32 at = along(point), barStartAt = along(bar->getLocation());
	bool moved = true;
	// A point before the bar pages back and a point at or past its end pages forward. A point on
	// the bar moves nothing.
	if (at < barStartAt)
		setBarPosition(clampFraction((int64_t)barPosition - step), true);
	else if (at >= barStartAt + barLength())
		setBarPosition(clampFraction((int64_t)barPosition + step), true);
	else
		moved = false;
	paged(moved);
}

void UxTrackControl::drag(const UxEvent* event)
{
	// The bar's start plus the pointer's travel, relative to the track's origin. A bar that began
	// 17 pixels in, dragged 10 pixels with a span of 34, gives 27 * 65536 / 34 = 52043.
	ux_int32 offset = along(event->getPoint()) - along(dragStart) + along(barStart) - barOrigin();
	ux_int32 span = trackLength() - barLength();
	// A drag before the track gives a negative offset: multiplied, not shifted.
	int64_t position = span > 0 ? (int64_t)offset * 65536 / span : 0;
	setBarPosition(clampFraction(position), true);
	barDragged();
}

int UxTrackControl::handleEvent(UxObject* sender, UxEvent* event)
{
	EEventDescriptor id = event->getID();
	// Always returns 0. Only drags from the bar and releases or repeats from an end button are
	// acted on.
	if (sender == bar && (id == EventLeftButtonDrag || id == EventRightButtonDrag))
		drag(event);
	else if ((sender == firstButton || sender == secondButton) &&
	         (id == EventLeftButtonUp || id == EventLeftButtonRepeat || id == EventRightButtonUp ||
	          id == EventRightButtonRepeat))
		stepped(sender == firstButton);
	return 0;
}
