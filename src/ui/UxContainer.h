// A control that owns children, paints them over a button-faced background
// and routes events to them by capture, keyboard focus and pointer position.
// Children are tried in the order added, so the first one wins where they
// overlap, although later ones are painted over it.
#ifndef UI_UXCONTAINER_H
#define UI_UXCONTAINER_H

#include "ui/UxControl.h"
#include "base/UxSimpleVector.h"

class UxButton;

class UxContainer : public UxControl
{
public:
	UxContainer(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	            const UxSize& size, bool border);
	~UxContainer() override;

	int dispatchEvent(UxEvent* event) override;
	void paint(UxGraphicsAbstract* graphics) override;
	// A container takes the focus when a child would, so that keys find
	// their way down nested containers.
	bool gainsFocus() const override;
	bool gainedFocusByMouse() const override;
	void show(bool visible) override;
	void hide(bool hidden) override { show(!hidden); }
	void setSize(const UxSize& newSize) override;
	void setLocation(const UxPoint& newLocation) override;
	bool isContainer() const override { return true; }

	void addControl(UxControl* control);
	bool removeControl(UxControl* control);
	UxControl* getControlByID(ux_int32 controlID) const;
	void setFocus(UxControl* control, bool repaint);
	bool hasFocus(const UxControl* control) const { return focusedControl == control; }
	UxControl* getFocusedControl() const { return focusedControl; }
	UxControl* getCaughtControl() const { return caughtControl; }
	// Ends a capture the screen cuts off; false when there was none.
	bool releaseCapture();
	void move(const UxPoint& delta);
	void adjustContainerSize();
	void setColor(UxColor* newColor);
	UxColor* getColor() const { return color; }

	const UxSimpleVector<UxControl>& getControls() const { return children; }
	UxButton* getBackdrop() const { return backdrop; }
	const UxPoint& getLastPointerPosition() const { return lastPointerPosition; }

protected:
	void paintChildren(UxGraphicsAbstract* graphics);

private:
	UxColor* color;
	UxButton* backdrop;
	UxSimpleVector<UxControl> children;
	UxSimpleVector<UxControl>* pendingTimerControls;
	UxControl* focusedControl;
	UxPoint lastPointerPosition;
	UxControl* hoverControl;
	UxControl* caughtControl;
	ux_int32 captureCount;

	static bool isPointerID(EEventDescriptor id);
	int routeCaptured(UxEvent* event);
	int routeFocused(UxEvent* event);
	int routeByPosition(UxEvent* event);
	int routeMove(UxControl* child, UxEvent* event);
	void focusFirstChild(bool repaint);
	void registerTimerControl(UxControl* control);
	void unregisterTimerControl(UxControl* control);
};

#endif
