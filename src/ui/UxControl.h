// The base of every visible element: an id, a rectangle in screen
// coordinates, visibility and enabled state, the owning container and the
// listener it reports to.
#ifndef UI_UXCONTROL_H
#define UI_UXCONTROL_H

#include "base/EventListenerInterface.h"
#include "base/UxColor.h"
#include "base/UxObject.h"
#include "base/UxPoint.h"
#include "base/UxRect.h"
#include "base/UxSize.h"
#include "base/UxTypes.h"

class UxGraphicsAbstract;
class UxScreen;

class UxControl : public UxObject
{
public:
	// Bevel factors: the light and the dark edge of a raised frame.
	static constexpr ux_int32 SHADE_DARK = 32768;
	static constexpr ux_int32 SHADE_LIGHT = 87163;

	UxControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	          const UxSize& size);
	UxControl(ux_int32 id, UxScreen* screen, EventListenerInterface* listener);
	// A control the screen still points at (modal, open menu, timer list)
	// is forgotten there first, so that nothing is left dangling.
	virtual ~UxControl();

	UxControl(const UxControl&) = delete;
	UxControl& operator=(const UxControl&) = delete;

	virtual int dispatchEvent(UxEvent* event);
	virtual void paint(UxGraphicsAbstract* graphics) = 0;
	virtual bool gainsFocus() const { return false; }
	virtual bool gainedFocusByMouse() const { return gainsFocus(); }
	virtual bool isActive() const { return true; }
	// Looks at the own visible flag only, not at the owners'.
	virtual bool hit(const UxPoint& point) const;
	virtual void show(bool visible) { this->visible = visible; }
	virtual void hide(bool hidden) { show(!hidden); }
	virtual bool isVisible() const;
	virtual bool isHidden() const { return !isVisible(); }
	virtual void enable(bool enabled) { this->enabled = enabled; }
	virtual bool isEnabled() const { return enabled; }
	virtual void setSize(const UxSize& newSize) { size = newSize; }
	virtual void setLocation(const UxPoint& newLocation) { location = newLocation; }
	virtual bool isContainer() const { return false; }
	virtual bool isListBox() const { return false; }
	virtual bool receiveTimerEvent() const { return false; }
	virtual bool gotFocus() const { return focused; }
	virtual void translateCoordinates(UxPoint& point) const;
	virtual void notifyChanges();
	// Open as a context menu: whether a click outside that closes it is
	// reported to the listener (EventMenuDismissed).
	virtual bool wantsDismissNotice() const { return false; }

	void drawBorder(UxGraphicsAbstract* graphics, const UxColor& color) const;
	void drawThickBorder(UxGraphicsAbstract* graphics, const UxColor& color) const;

	ux_int32 getID() const { return id; }
	UxScreen* getScreen() const { return screen; }
	EventListenerInterface* getListener() const { return listener; }
	void setListener(EventListenerInterface* newListener) { listener = newListener; }
	UxControl* getOwner() const { return owner; }
	void setOwner(UxControl* newOwner) { owner = newOwner; }
	const UxPoint& getLocation() const { return location; }
	const UxSize& getSize() const { return size; }
	// The rectangle as (x1, y1, x2, y2), x2 and y2 exclusive.
	UxRect getBounds() const
	{
		return UxRect(location.x, location.y, location.x + size.width, location.y + size.height);
	}

protected:
	ux_int32 id;
	UxScreen* screen;
	EventListenerInterface* listener;
	UxControl* owner;
	UxPoint location;
	UxSize size;
	bool visible;
	bool enabled;
	bool focused;

	// Passes an event to the listener with this control as sender; -1
	// without a listener.
	int report(UxEvent* event);
	// Sets focused on the four focus ids; returns whether it was one.
	bool trackFocus(const UxEvent* event);
	// Repaints this control on the screen and pushes it, when there is one.
	void repaint();
};

#endif
