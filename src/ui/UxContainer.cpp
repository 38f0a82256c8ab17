/*
 * Holds child controls and routes events to them. Pointer button and move events go to a child
 * captured by a press until the matching releases. Other non-pointer events go to the focused
 * child. The rest go by position to the first visible, enabled and active child hit. A
 * non-clickable, bordered button is the backdrop and is painted under the children. Children that
 * take timer events are registered with the screen while the container is visible and parked in
 * pendingTimerControls while it is hidden.
 */
#include "ui/UxContainer.h"

#include "ui/UxButton.h"
#include "ui/UxScreen.h"
#include "base/UxUIConfig.h"

UxContainer::UxContainer(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                         const UxSize& size, bool border) :
	UxControl(id, screen, listener, location, size),
	color(&UxUIConfig::getInstance()->getColor(UxUIConfig::ColorContainer)),
	backdrop(new UxButton(0, screen, nullptr, location, size, border, false, true)),
	children(true),
	pendingTimerControls(new UxSimpleVector<UxControl>(false)),
	focusedControl(nullptr),
	hoverControl(nullptr),
	caughtControl(nullptr),
	captureCount(0)
{
	backdrop->setColor(color);
}

UxContainer::~UxContainer()
{
	// Unregistering children does not use the pending list, so the list can be deleted first.
	delete pendingTimerControls;
	pendingTimerControls = nullptr;
	for (ux_int32 i = 0; i < children.size(); i++)
		unregisterTimerControl(children.get(i));
	delete backdrop;
	focusedControl = hoverControl = caughtControl = nullptr;
	children.clear();
}

bool UxContainer::isPointerID(EEventDescriptor id)
{
	// Treats every id from EventLeftButtonDown to EventPointerMove, plus the wheel, as a pointer
	// event. This depends on how those ids are ordered.
	return (id >= EventLeftButtonDown && id <= EventPointerMove) || id == EventWheel;
}

void UxContainer::registerTimerControl(UxControl* control)
{
	if (screen)
		screen->addTimerEventControl(control);
}

void UxContainer::unregisterTimerControl(UxControl* control)
{
	// Only controls that report they take timer events are removed from the screen.
	if (screen && control->receiveTimerEvent())
		screen->removeTimerEventControl(control);
}

int UxContainer::dispatchEvent(UxEvent* event)
{
	EEventDescriptor id = event->getID();
	if (id == EventInvalid)
		return 0;
	int result;
	// A capture takes button and move events but not the wheel. The wheel falls through to the
	// position routing.
	if (caughtControl && id >= EventLeftButtonDown && id <= EventPointerMove)
		result = routeCaptured(event);
	else if (focusedControl && !isPointerID(id))
		result = routeFocused(event);
	else
		result = routeByPosition(event);
	// The position is saved after routing, so routeByPosition can compare the new point with the
	// previous one to detect enter and leave.
	if (event->getID() == EventPointerMove)
		lastPointerPosition = event->getPoint();
	return result;
}

int UxContainer::routeCaptured(UxEvent* event)
{
	UxControl* child = caughtControl;
	switch (event->getID())
	{
	case EventLeftButtonDown:
	case EventRightButtonDown:
		// Presses of a second button during a capture add to the count. Left down makes 1, right
		// down 2, left up 1, and right up 0 ends the capture.
		captureCount++;
		break;
	case EventLeftButtonUp:
	case EventRightButtonUp:
		if (--captureCount <= 0)
		{
			captureCount = 0;
			caughtControl = nullptr;
			// When the last release ends the capture, a child that takes focus by mouse is focused
			// with a repaint.
			if (child->gainedFocusByMouse())
				setFocus(child, true);
		}
		break;
	default:
		break;
	}
	return child->dispatchEvent(event);
}

int UxContainer::routeFocused(UxEvent* event)
{
	int result = focusedControl->dispatchEvent(event);
	EEventDescriptor after = event->getID();
	// A focused child may turn the event into a focus-out. That drops it as the focused control
	// here.
	if (after == EventFocusOut || after == EventFocusOutQuiet)
		focusedControl = nullptr;
	return result;
}

void UxContainer::focusFirstChild(bool repaint)
{
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		if (children.get(i)->gainsFocus())
		{
			setFocus(children.get(i), repaint);
			return;
		}
	}
}

int UxContainer::routeByPosition(UxEvent* event)
{
	EEventDescriptor id = event->getID();
	// Ids ordered after EventFocusInQuiet are ignored.
	if (id > EventFocusInQuiet)
		return 0;
	if (id == EventFocusIn || id == EventFocusInQuiet)
	{
		// Focus-in only picks the first focusable child when nothing is focused or captured. The
		// quiet form focuses without repainting.
		if (!focusedControl && !caughtControl)
			focusFirstChild(id == EventFocusIn);
		return 0;
	}
	bool press = id == EventLeftButtonDown || id == EventRightButtonDown;
	if (!press && id != EventPointerMove && id != EventWheel)
		return 0;
	UxPoint point = event->getPoint();
	// The loop stops once a child has set the event's id to EventInvalid.
	for (ux_int32 i = 0; i < children.size() && event->getID() != EventInvalid; i++)
	{
		UxControl* child = children.get(i);
		if (!child->isVisible() || !child->isEnabled() || !child->isActive())
			continue;
		if (id == EventPointerMove)
		{
			// The first child the pointer is over takes the move, after an enter event if it was
			// not under the previous position. Children tried before it that the pointer has left
			// get a leave event; children after it are not checked on this move.
			bool now = child->hit(point);
			bool before = child->hit(lastPointerPosition);
			if (now)
			{
				if (!before)
				{
					UxEvent enter(EventPointerEnter, point);
					child->dispatchEvent(&enter);
				}
				return routeMove(child, event);
			}
			if (before)
			{
				UxEvent leave(EventPointerLeave, point);
				child->dispatchEvent(&leave);
			}
		}
		else if (child->hit(point))
		{
			if (press)
			{
				// A press inside a child starts a capture with a count of 1.
				caughtControl = child;
				captureCount = 1;
			}
			return child->dispatchEvent(event);
		}
	}
	return 0;
}

int UxContainer::routeMove(UxControl* child, UxEvent* event)
{
	// A different child hovered before also receives this move, so it can notice the pointer has
	// gone.
	if (hoverControl && hoverControl != child)
		hoverControl->dispatchEvent(event);
	int result = child->dispatchEvent(event);
	hoverControl = child;
	return result;
}

bool UxContainer::gainsFocus() const
{
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		if (children.get(i)->gainsFocus())
			return true;
	}
	return false;
}

bool UxContainer::gainedFocusByMouse() const
{
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		if (children.get(i)->gainedFocusByMouse())
			return true;
	}
	return false;
}

void UxContainer::paint(UxGraphicsAbstract* graphics)
{
	if (!isVisible())
		return;
	backdrop->paint(graphics);
	paintChildren(graphics);
}

void UxContainer::paintChildren(UxGraphicsAbstract* graphics)
{
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		if (children.get(i)->isVisible())
			children.get(i)->paint(graphics);
	}
}

void UxContainer::show(bool visible)
{
	UxControl::show(visible);
	if (visible)
	{
		// Showing registers the parked children. Hiding unregisters each timer child and parks it
		// once, without duplicates.
		for (ux_int32 i = 0; i < pendingTimerControls->size(); i++)
			registerTimerControl(pendingTimerControls->get(i));
		pendingTimerControls->clear();
		return;
	}
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		UxControl* child = children.get(i);
		if (!child->receiveTimerEvent())
			continue;
		unregisterTimerControl(child);
		if (pendingTimerControls->indexOf(child) < 0)
			pendingTimerControls->add(child);
	}
}

void UxContainer::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	backdrop->setSize(newSize);
}

void UxContainer::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	backdrop->setLocation(newLocation);
}

void UxContainer::addControl(UxControl* control)
{
	control->setOwner(this);
	children.add(control);
	if (!control->receiveTimerEvent())
		return;
	// A control added while hidden is registered only on the next show.
	if (isVisible())
		registerTimerControl(control);
	else
		pendingTimerControls->add(control);
}

bool UxContainer::removeControl(UxControl* control)
{
	// The timer registration is removed even when the control is not a child. The call then
	// returns false.
	unregisterTimerControl(control);
	ux_int32 index = children.indexOf(control);
	if (index < 0)
		return false;
	if (focusedControl == control)
		focusedControl = nullptr;
	if (hoverControl == control)
		hoverControl = nullptr;
	if (caughtControl == control)
	{
		caughtControl = nullptr;
		captureCount = 0;
	}
	pendingTimerControls->remove(pendingTimerControls->indexOf(control));
	children.remove(index);
	return true;
}

UxControl* UxContainer::getControlByID(ux_int32 controlID) const
{
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		if (children.get(i)->getID() == controlID)
			return children.get(i);
	}
	// Direct children are searched first, then nested containers depth first, so a shallower match
	// wins.
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		UxControl* child = children.get(i);
		if (!child->isContainer())
			continue;
		UxControl* found = static_cast<UxContainer*>(child)->getControlByID(controlID);
		if (found)
			return found;
	}
	return nullptr;
}

void UxContainer::setFocus(UxControl* control, bool repaint)
{
	// Setting the current control again does nothing. Otherwise the old control gets its focus-out
	// before the new one gets focus-in, and nullptr only clears the focus.
	if (focusedControl == control)
		return;
	if (focusedControl)
	{
		UxEvent out(repaint ? EventFocusOut : EventFocusOutQuiet);
		focusedControl->dispatchEvent(&out);
	}
	focusedControl = control;
	if (control)
	{
		UxEvent in(repaint ? EventFocusIn : EventFocusInQuiet);
		control->dispatchEvent(&in);
	}
}

bool UxContainer::releaseCapture()
{
	if (!caughtControl || captureCount == 0)
		return false;
	caughtControl = nullptr;
	captureCount = 0;
	return true;
}

void UxContainer::move(const UxPoint& delta)
{
	// Nested containers are moved through move, so their backdrops and children shift by the same
	// delta.
	UxPoint moved(location.x + delta.x, location.y + delta.y);
	UxControl::setLocation(moved);
	backdrop->setLocation(moved);
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		UxControl* child = children.get(i);
		if (child->isContainer())
			static_cast<UxContainer*>(child)->move(delta);
		else
			child->setLocation(UxPoint(child->getLocation().x + delta.x, child->getLocation().y + delta.y));
	}
}

void UxContainer::adjustContainerSize()
{
	// Left and top start at the screen size so that any child lowers them, while right and bottom
	// start at 0. Children at (10,20) 30×10 and (50,5) 10×10 give location (10,5) and size 50×25.
	// With no children the container sits at the screen size with size 0×0.
	ux_int32 left = UxScreen::getDefaultWidth(), top = UxScreen::getDefaultHeight();
	if (screen && screen->getWidth() >= 0)
	{
		left = screen->getWidth();
		top = screen->getHeight();
	}
	ux_int32 right = 0, bottom = 0;
	for (ux_int32 i = 0; i < children.size(); i++)
	{
		const UxControl* child = children.get(i);
		const UxPoint& at = child->getLocation();
		const UxSize& extent = child->getSize();
		left = at.x < left ? at.x : left;
		top = at.y < top ? at.y : top;
		right = at.x + extent.width > right ? at.x + extent.width : right;
		bottom = at.y + extent.height > bottom ? at.y + extent.height : bottom;
	}
	setLocation(UxPoint(left, top));
	// Both calls are the overrides, so the backdrop follows.
	setSize(UxSize(right > left ? right - left : 0, bottom > top ? bottom - top : 0));
}

void UxContainer::setColor(UxColor* newColor)
{
	color = newColor;
	backdrop->setColor(newColor);
}
