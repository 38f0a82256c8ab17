/*
 * Holds the root container sized to the display device and routes every raised event. Pointer
 * coordinates are divided by the device's scale, the application's listener sees the event, and
 * then the timer controls, the visible modal control, the open context menus or the root take it.
 * contextMenus is kept in opening order, so the last entry is the top menu. Both lists and
 * modalControl are only pointers, and forgetControl must run before a listed control is deleted.
 * Painting opens the device, draws the tree, then the menus, the modal control and the drag frame,
 * closes the device and pushes the result.
 */
#include "ui/UxScreen.h"

#include "ui/UxGraphicsAbstract.h"
#include "ui/UxTransparentContainer.h"

#include <vector>

namespace
{
const UxColor DRAG_FRAME_COLOR(181, 213, 255);

// Relies on the pointer events being numbered in one run from EventLeftButtonDown to EventWheel.
bool isPointerEvent(EEventDescriptor id)
{
	return id >= EventLeftButtonDown && id <= EventWheel;
}

// Only presses can dismiss open menus; releases and moves never do.
bool isPress(EEventDescriptor id)
{
	return id == EventLeftButtonDown || id == EventRightButtonDown;
}

// Rectangles whose edges only touch count as overlapping.
bool touches(const UxRect& a, const UxRect& b)
{
	// The comparisons are inclusive, so a.x2 == b.x1 counts as a touch.
	return a.x1 <= b.x2 && b.x1 <= a.x2 && a.y1 <= b.y2 && b.y1 <= a.y2;
}

// Iterating over a copy lets handlers add or remove list entries mid-loop. Callers then recheck
// membership with indexOf before delivering.
std::vector<UxControl*> snapshot(const UxSimpleVector<UxControl>* list)
{
	std::vector<UxControl*> items;
	for (ux_int32 i = 0; i < list->size(); i++)
		items.push_back(list->get(i));
	return items;
}

void sendTo(UxControl* control, EEventDescriptor id)
{
	UxEvent event(id);
	control->dispatchEvent(&event);
}
}

UxScreen::UxScreen(UxDisplayDeviceBase* device, EventListenerInterface* listener) :
	device(device),
	listener(listener),
	contextMenus(new UxSimpleVector<UxControl>(false)),
	modalControl(nullptr),
	timerControls(new UxSimpleVector<UxControl>(false)),
	dragHiliteShown(false),
	root(nullptr)
{
	// Id -1 and an empty size when there is no device; setSize can resize the root later.
	root = new UxTransparentContainer(-1, this, listener, UxPoint(0, 0), device ? device->getSize() : UxSize());
}

UxScreen::~UxScreen()
{
	contextMenus->clear();
	modalControl = nullptr;
	delete root;
	root = nullptr;
	delete contextMenus;
	delete timerControls;
}

void UxScreen::addControl(UxControl* control)
{
	root->addControl(control);
}

bool UxScreen::removeControl(UxControl* control)
{
	return root->removeControl(control);
}

UxControl* UxScreen::getControlByID(ux_int32 id) const
{
	return root->getControlByID(id);
}

ux_int32 UxScreen::getWidth() const
{
	// -1 signals that there is no device.
	return device ? device->getSize().width : -1;
}

ux_int32 UxScreen::getHeight() const
{
	return device ? device->getSize().height : -1;
}

void UxScreen::scalePoint(UxEvent* event) const
{
	if (!isPointerEvent(event->getID()) || !supportsScaling())
		return;
	ux_int32 factor = getScaleFactor();
	// A factor of 0 is skipped so nothing is divided by zero; 1 would change nothing.
	if (factor == 1 || factor == 0)
		return;
	// The point leads the payload; whatever follows (the wheel's direction)
	// stays as it is.
	UxPoint point = event->getPoint();
	// Integer division truncates: factor 2 turns (301, 99) into (150, 49).
	ux_int32 scaled[2] = {point.x / factor, point.y / factor};
	ux_uint8 data[UxEvent::MAX_DATA];
	memcpy(data, event->getDataPtr(), event->getDataSize());
	// The payload becomes at least large enough for the two coordinates, even if it was shorter.
	ux_uint32 size = event->getDataSize() < sizeof(scaled) ? (ux_uint32)sizeof(scaled) : event->getDataSize();
	memcpy(data, scaled, sizeof(scaled));
	*event = UxEvent(event->getID(), data, size, event->getMetaData());
}

void UxScreen::raiseEvent(UxEvent* event)
{
	scalePoint(event);
	if (listener)
		listener->handleEvent(this, event);
	// The id is read after the listener has run, so a listener that turns the event into
	// EventInvalid stops all further delivery.
	EEventDescriptor id = event->getID();
	if (id == EventInvalid)
		return;
	// Timer ticks go to timer controls even while a modal control or menus are open. Everything
	// else goes to a visible modal control first, and to the root only when no menu is open.
	if (id == EventTimerTick)
		deliverTimerTick(event);
	else if (isModalVisible())
		deliverToModal(event);
	else if (contextMenus->size() == 0)
		root->dispatchEvent(event);
	else if ((id == EventPointerMove || id == EventLeftButtonDrag) && deliverMoveToMenus(event))
		return;
	else
		deliverToMenus(event);
}

void UxScreen::deliverTimerTick(UxEvent* event)
{
	// Each control must still be listed, visible and asking for ticks at its turn, since an
	// earlier tick's handler may have changed that.
	for (UxControl* control : snapshot(timerControls))
	{
		// A control may have gone during an earlier tick.
		if (timerControls->indexOf(control) >= 0 && control->isVisible() && control->receiveTimerEvent())
			control->dispatchEvent(event);
	}
}

bool UxScreen::isModalVisible() const
{
	return modalControl && modalControl->isVisible();
}

bool UxScreen::isModalFullScreen() const
{
	// Full screen means the modal control sits at the origin with exactly the device's size.
	// Without a device the size comparison is against -1 by -1.
	return isModalVisible() && modalControl->getLocation() == UxPoint(0, 0) &&
	       modalControl->getSize() == UxSize(getWidth(), getHeight());
}

void UxScreen::deliverToModal(UxEvent* event)
{
	EventListenerInterface* modalListener = modalControl->getListener();
	// The application's listener already saw the event in raiseEvent, so it is not called twice.
	if (modalListener && modalListener != listener)
		modalListener->handleEvent(this, event);
	// The modal listener may have cleared the modal control, so it is tested again.
	if (modalControl)
		modalControl->dispatchEvent(event);
}

bool UxScreen::deliverMoveToMenus(UxEvent* event)
{
	bool delivered = false;
	UxPoint point = event->getPoint();
	std::vector<UxControl*> menus = snapshot(contextMenus);
	// The top menu is served first, and every active menu under the point gets the event, not only
	// the topmost.
	for (auto it = menus.rbegin(); it != menus.rend(); ++it)
	{
		UxControl* menu = *it;
		if (contextMenus->indexOf(menu) >= 0 && menu->hit(point) && menu->isActive())
		{
			menu->dispatchEvent(event);
			delivered = true;
		}
	}
	return delivered;
}

bool UxScreen::hitsOpenMenu(const UxPoint& point) const
{
	for (ux_int32 i = 0; i < contextMenus->size(); i++)
	{
		if (contextMenus->get(i)->hit(point))
			return true;
	}
	return false;
}

void UxScreen::deliverToMenus(UxEvent* event)
{
	// Non-press events reach every visible menu. A press reaches the menus it hits and that are
	// active. A press that lands in no open menu closes all of them, and the loop ends at once,
	// since the list is then empty.
	bool press = isPress(event->getID());
	UxPoint point = event->getPoint();
	// Re-read on every round: a menu may close menus while it handles.
	for (ux_int32 i = 0; i < contextMenus->size(); i++)
	{
		UxControl* menu = contextMenus->get(i);
		if (!menu->isVisible())
			continue;
		if (!press || (menu->hit(point) && menu->isActive()))
			menu->dispatchEvent(event);
		else if (!hitsOpenMenu(point))
		{
			dismissMenus(menu, event);
			return;
		}
	}
}

void UxScreen::dismissMenus(UxControl* menu, UxEvent* event)
{
	// Without a notice all menus close and the screen repaints right away.
	if (!menu->wantsDismissNotice())
	{
		setContextMenuControl(nullptr, true);
		return;
	}
	// Menus close and the screen is repainted without pushing. The listener then gets the
	// dismissal with the original id and point, and only then is the screen pushed, so whatever
	// the listener draws appears in the same update.
	setContextMenuControl(nullptr, false);
	paint(false, false);
	UxEvent notice = UxEvent::menuDismissed(event->getID(), event->getPoint());
	if (menu->getListener())
		menu->getListener()->handleEvent(menu, &notice);
	update();
}

void UxScreen::setFocus(UxControl* control, bool repaint)
{
	if (!control)
	{
		// Clearing focus always repaints, whatever the repaint argument says.
		root->setFocus(nullptr, true);
		return;
	}
	// The path runs from the control up through every container owner to the root; owners that are
	// not containers are skipped. Example: control C in container B in root A gives [C, B, A], and
	// then A focuses B and B focuses C, top down.
	std::vector<UxControl*> path(1, control);
	for (UxControl* owner = control->getOwner(); owner; owner = owner->getOwner())
	{
		if (owner->isContainer())
			path.push_back(owner);
	}
	// The path holds at least the control itself, so i starts at 0 or more and the loop ends when
	// i reaches 1.
	for (size_t i = path.size() - 1; i > 0; i--)
		static_cast<UxContainer*>(path[i])->setFocus(path[i - 1], repaint);
}

UxControl* UxScreen::getFocusedControl() const
{
	// Follows each container's focused child down to a leaf. Any container without a focused child
	// means there is no focus, so null is returned.
	UxControl* control = root;
	while (control->isContainer())
	{
		control = static_cast<UxContainer*>(control)->getFocusedControl();
		if (!control)
			return nullptr;
	}
	return control;
}

bool UxScreen::hasFocus(UxControl* control) const
{
	if (!control)
		return false;
	// Descending from the control lets a container count as focused when its own focus chain ends
	// at the screen's focused leaf.
	UxControl* end = control;
	while (end->isContainer() && static_cast<UxContainer*>(end)->getFocusedControl())
		end = static_cast<UxContainer*>(end)->getFocusedControl();
	return end == getFocusedControl();
}

void UxScreen::releaseCaughtControls()
{
	UxControl* control = root;
	while (control && control->isContainer())
	{
		UxContainer* container = static_cast<UxContainer*>(control);
		// The caught child is read before the capture is released so the walk can continue below
		// this container. It stops at the first container that reports no release.
		control = container->getCaughtControl();
		if (!container->releaseCapture())
			return;
	}
}

void UxScreen::setModalControl(UxControl* control, bool repaint)
{
	// Open menus close without repaint. The old modal control loses focus quietly and is hidden,
	// even when it is the same control as the new one.
	setContextMenuControl(nullptr, false);
	if (modalControl)
	{
		sendTo(modalControl, EventFocusOutQuiet);
		modalControl->show(false);
	}
	if (control)
	{
		// Captures are released so a control holding the pointer cannot keep taking events from
		// behind the modal control.
		releaseCaughtControls();
		sendTo(control, EventFocusInQuiet);
		control->show(true);
	}
	modalControl = control;
	if (repaint)
		paint(true, false);
}

void UxScreen::setContextMenuControl(UxControl* control, bool repaint)
{
	// Closing when no menu is open does nothing, not even a repaint.
	if (!control && contextMenus->size() == 0)
		return;
	closeMenus(EventFocusOut);
	if (control)
	{
		releaseCaughtControls();
		sendTo(control, EventFocusIn);
		contextMenus->add(control);
	}
	if (repaint)
		paint(true, false);
}

void UxScreen::closeMenus(EEventDescriptor notice)
{
	std::vector<UxControl*> menus = snapshot(contextMenus);
	// The list is emptied before the notices go out, so a menu handling its notice no longer finds
	// itself open.
	contextMenus->clear();
	for (UxControl* menu : menus)
		sendTo(menu, notice);
}

void UxScreen::addContextMenuControl(UxControl* control, bool repaint)
{
	// Unlike setContextMenuControl, this stacks the menu over those already open and leaves
	// captures alone.
	if (!control)
		return;
	sendTo(control, EventFocusIn);
	contextMenus->add(control);
	if (repaint)
		paint(true, false);
}

bool UxScreen::removeLastContextMenuControl(bool repaint)
{
	// Removes the top menu without sending it any focus event.
	if (contextMenus->size() == 0)
		return false;
	contextMenus->remove(contextMenus->size() - 1);
	if (repaint)
		paint(true, false);
	return true;
}

bool UxScreen::removeContextMenuControl(UxControl* control, bool repaint)
{
	ux_int32 index = contextMenus->indexOf(control);
	if (index < 0)
		return false;
	contextMenus->remove(index);
	if (repaint)
		paint(true, false);
	return true;
}

bool UxScreen::hasContextMenu(UxControl* control) const
{
	return contextMenus->indexOf(control) >= 0;
}

void UxScreen::addTimerEventControl(UxControl* control)
{
	if (control && control->receiveTimerEvent() && !control->isContainer())
		timerControls->add(control);
}

bool UxScreen::removeTimerEventControl(UxControl* control)
{
	ux_int32 index = timerControls->indexOf(control);
	timerControls->remove(index);
	// True only when the control was listed.
	return index >= 0;
}

void UxScreen::forgetControl(UxControl* control)
{
	if (modalControl == control)
		modalControl = nullptr;
	contextMenus->remove(contextMenus->indexOf(control));
	timerControls->remove(timerControls->indexOf(control));
}

void UxScreen::fillBlack(UxGraphicsAbstract* graphics) const
{
	graphics->setColor(0, 0, 0);
	// The clip is reset to the whole surface, since a control's paint may have left a smaller one.
	graphics->setClipRect(UxRect(0, 0, graphics->getWidth(), graphics->getHeight()));
	graphics->fill();
}

void UxScreen::paintMenus(UxGraphicsAbstract* graphics)
{
	for (ux_int32 i = 0; i < contextMenus->size(); i++)
		contextMenus->get(i)->paint(graphics);
}

void UxScreen::paint(bool update, bool clearBackground)
{
	UxGraphicsAbstract* graphics = device ? device->open() : nullptr;
	if (!graphics)
		return;
	if (clearBackground)
		fillBlack(graphics);
	// A full-screen modal control covers the tree and the menus, so they are not drawn at all.
	if (!isModalFullScreen())
	{
		root->paint(graphics);
		paintMenus(graphics);
	}
	if (modalControl)
		modalControl->paint(graphics);
	if (dragHiliteShown)
		paintDragFrame(graphics);
	// The device is closed before pushing. Passing update false lets a caller push later, as
	// dismissMenus does.
	device->close();
	if (update)
		device->update();
}

// Returns the modal control itself, the modal control's direct child that holds the given control,
// or null when the control is not inside it. Example: C inside B inside modal M gives B.
UxControl* UxScreen::paintedInsideModal(UxControl* control) const
{
	if (control == modalControl)
		return control;
	UxControl* inside = control;
	while (inside->getOwner() && inside->getOwner() != modalControl)
		inside = inside->getOwner();
	return inside->getOwner() == modalControl ? inside : nullptr;
}

bool UxScreen::overlapsMenu(const UxRect& rect) const
{
	for (ux_int32 i = 0; i < contextMenus->size(); i++)
	{
		if (touches(contextMenus->get(i)->getBounds(), rect))
			return true;
	}
	return false;
}

void UxScreen::paintControl(UxControl* control, bool update)
{
	if (!device || !control || !control->isVisible())
		return;
	UxGraphicsAbstract* graphics = device->open();
	if (!graphics)
		return;
	UxControl* painted = control;
	// Under a full-screen modal control, controls outside it are hidden and are skipped. A control
	// without an owner is painted as it is.
	if (isModalFullScreen() && control->getOwner())
		painted = paintedInsideModal(control);
	if (!painted)
	{
		device->close();
		return;
	}
	painted->paint(graphics);
	UxRect bounds = painted->getBounds();
	// Menus and the modal control are repainted over the control when they touch it, so they stay
	// on top.
	if (overlapsMenu(bounds))
		paintMenus(graphics);
	if (modalControl && touches(modalControl->getBounds(), bounds))
		modalControl->paint(graphics);
	device->close();
	if (update)
		updateControl(painted);
}

void UxScreen::paintContextMenuControl(UxControl* control, bool update)
{
	if (!device || !control || !control->isVisible())
		return;
	UxGraphicsAbstract* graphics = device->open();
	if (!graphics)
		return;
	// All menus and the modal control are repainted. The given control only serves as the
	// visibility check and the area to push.
	paintMenus(graphics);
	if (modalControl)
		modalControl->paint(graphics);
	device->close();
	if (update)
		updateControl(control);
}

void UxScreen::pushRect(const UxRect& rect)
{
	// The area is clamped to the screen, and an area entirely off screen pushes nothing.
	UxRect clamped = rect.intersect(UxRect(0, 0, getWidth(), getHeight()));
	if (!clamped.isEmpty())
		device->update(clamped);
}

void UxScreen::updateControl(UxControl* control)
{
	if (!device || !control)
		return;
	UxRect bounds = control->getBounds();
	// Adds a one-pixel margin, e.g. bounds (10, 10, 50, 20) push (9, 9, 51, 21).
	pushRect(UxRect(bounds.x1 - 1, bounds.y1 - 1, bounds.x2 + 1, bounds.y2 + 1));
}

void UxScreen::update()
{
	if (!device)
		return;
	if (dragHiliteShown)
	{
		// The frame is drawn again before the push so it stays over anything painted since.
		UxGraphicsAbstract* graphics = device->open();
		if (graphics)
		{
			paintDragFrame(graphics);
			device->close();
		}
	}
	device->update();
}

void UxScreen::clear()
{
	UxGraphicsAbstract* graphics = device ? device->open() : nullptr;
	if (!graphics)
		return;
	fillBlack(graphics);
	device->close();
	device->update();
}

void UxScreen::paintSplash(const ux_uint8* rawData, ux_uint32 width, ux_uint32 height, ux_uint32 pitch,
                           ux_uint32 bpp, int intensity)
{
	UxGraphicsAbstract* graphics = device ? device->open() : nullptr;
	if (!graphics)
		return;
	// Centred, e.g. a 100-pixel-wide image on a 320-pixel surface starts at x = 110. An image
	// larger than the surface gets a negative position.
	UxPoint position(graphics->getWidth() / 2 - (ux_int32)width / 2, graphics->getHeight() / 2 - (ux_int32)height / 2);
	graphics->blit(rawData, position, UxSize((ux_int32)width, (ux_int32)height), pitch, bpp, intensity);
	device->close();
	device->update();
}

void UxScreen::setShowDragHilite(bool show)
{
	dragHiliteShown = show;
	// A full repaint both draws the frame and, when turned off, erases it.
	paint(true, false);
}

void UxScreen::paintDragFrame(UxGraphicsAbstract* graphics) const
{
	ux_int32 width = graphics->getWidth(), height = graphics->getHeight();
	graphics->setClipRect(UxRect(0, 0, width, height));
	graphics->setColor(DRAG_FRAME_COLOR);
	// Draws ring i, counted inward from each edge, until DRAG_FRAME_THICKNESS rings are drawn.
	for (ux_int32 i = 0; i < DRAG_FRAME_THICKNESS; i++)
	{
		graphics->drawHLine(0, width, i);
		graphics->drawHLine(0, width, height - 1 - i);
		graphics->drawVLine(0, height, i);
		graphics->drawVLine(0, height, width - 1 - i);
	}
}

void UxScreen::pauseUpdate(bool pause)
{
	if (device)
		device->pauseUpdate(pause);
}

void UxScreen::enableDisplay(bool enable)
{
	if (device)
		device->enable(enable);
}

bool UxScreen::isDisplayEnabled() const
{
	return device && device->isEnabled();
}

void UxScreen::setTitle(const UxString& title)
{
	if (device)
		device->setTitle(title);
}

void UxScreen::setSize(const UxSize& size)
{
	if (device)
		device->setSize(size);
	// The root is resized even without a device.
	root->setSize(size);
}

bool UxScreen::supportsScaling() const
{
	return device && device->supportsScaling();
}

ux_int32 UxScreen::getScaleFactor() const
{
	return device ? device->getScaleFactor() : 1;
}

bool UxScreen::goFullScreen(bool full)
{
	return device && device->goFullScreen(full);
}

bool UxScreen::isFullScreen() const
{
	return device && device->isFullScreen();
}

UxSize UxScreen::getDisplayResolution() const
{
	return device ? device->getDisplayResolution() : UxSize(-1, -1);
}

void UxScreen::signalWaitState(bool wait, const UxColor& color)
{
	if (device)
		device->signalWaitState(wait, color);
}

void UxScreen::setMouseCursor(MouseCursorTypes type)
{
	if (device)
		device->setMouseCursor(type);
}

MouseCursorTypes UxScreen::getCurrentActiveMouseCursor() const
{
	// Falls back to cursor type 0 when there is no device.
	return device ? device->getCurrentActiveMouseCursor() : (MouseCursorTypes)0;
}

void UxScreen::shutDown()
{
	if (device)
		device->shutDown();
}
