// The root of the control tree and the single entry for events and
// painting: the application's listener sees every event first, then the
// modal control, the open context menus or the root container take it.
#ifndef UI_UXSCREEN_H
#define UI_UXSCREEN_H

#include "ui/UxDisplayDeviceBase.h"
#include "base/EventListenerInterface.h"
#include "base/UxObject.h"
#include "base/UxSimpleVector.h"
#include "base/UxString.h"

class UxControl;
class UxTransparentContainer;
class UxGraphicsAbstract;

class UxScreen : public UxObject
{
public:
	static constexpr ux_int32 DEFAULT_WIDTH = 320;
	static constexpr ux_int32 DEFAULT_HEIGHT = 240;
	static constexpr ux_int32 DRAG_FRAME_THICKNESS = 3;

	UxScreen(UxDisplayDeviceBase* device, EventListenerInterface* listener);
	// Deletes the root container and so the whole tree, after dropping the
	// menus and the modal control.
	virtual ~UxScreen();

	UxScreen(const UxScreen&) = delete;
	UxScreen& operator=(const UxScreen&) = delete;

	void addControl(UxControl* control);
	bool removeControl(UxControl* control);
	UxControl* getControlByID(ux_int32 id) const;
	UxTransparentContainer* getRootContainer() const { return root; }
	ux_int32 getWidth() const;
	ux_int32 getHeight() const;
	static ux_int32 getDefaultWidth() { return DEFAULT_WIDTH; }
	static ux_int32 getDefaultHeight() { return DEFAULT_HEIGHT; }

	void raiseEvent(UxEvent* event);
	// The application's listener, which sees every event first; a nested
	// loop puts a filter in its place for a while.
	EventListenerInterface* getEventListener() const { return listener; }
	void setEventListener(EventListenerInterface* newListener) { listener = newListener; }

	void setFocus(UxControl* control, bool repaint = true);
	UxControl* getFocusedControl() const;
	bool hasFocus(UxControl* control) const;
	void releaseCaughtControls();

	void setModalControl(UxControl* control, bool repaint = true);
	UxControl* getModalControl() const { return modalControl; }

	void setContextMenuControl(UxControl* control, bool repaint = true);
	void addContextMenuControl(UxControl* control, bool repaint = true);
	bool removeLastContextMenuControl(bool repaint = true);
	bool removeContextMenuControl(UxControl* control, bool repaint = true);
	bool hasContextMenu(UxControl* control) const;
	ux_int32 getNumContextMenus() const { return contextMenus->size(); }
	// The menu opened last (the top one), or null.
	UxControl* getTopContextMenu() const { return contextMenus->get(contextMenus->size() - 1); }

	void addTimerEventControl(UxControl* control);
	bool removeTimerEventControl(UxControl* control);

	// A control about to be deleted: every reference the screen holds to it
	// goes, without events or repaint.
	void forgetControl(UxControl* control);

	void paint(bool update = true, bool clearBackground = false);
	void paintControl(UxControl* control, bool update = true);
	void paintContextMenuControl(UxControl* control, bool update = true);
	void update();
	void updateControl(UxControl* control);
	void clear();
	void paintSplash(const ux_uint8* rawData, ux_uint32 width, ux_uint32 height, ux_uint32 pitch, ux_uint32 bpp,
	                 int intensity = 256);
	void setShowDragHilite(bool show);

	void pauseUpdate(bool pause);
	void enableDisplay(bool enable);
	bool isDisplayEnabled() const;

	void setTitle(const UxString& title);
	void setSize(const UxSize& size);
	bool supportsScaling() const;
	ux_int32 getScaleFactor() const;
	bool goFullScreen(bool full);
	bool isFullScreen() const;
	UxSize getDisplayResolution() const;
	void signalWaitState(bool wait, const UxColor& color);
	void setMouseCursor(MouseCursorTypes type);
	MouseCursorTypes getCurrentActiveMouseCursor() const;
	void shutDown();

private:
	UxDisplayDeviceBase* device;
	EventListenerInterface* listener;
	UxSimpleVector<UxControl>* contextMenus;
	UxControl* modalControl;
	UxSimpleVector<UxControl>* timerControls;
	bool dragHiliteShown;
	UxTransparentContainer* root;

	bool isModalVisible() const;
	bool isModalFullScreen() const;
	void scalePoint(UxEvent* event) const;
	void deliverTimerTick(UxEvent* event);
	void deliverToModal(UxEvent* event);
	bool deliverMoveToMenus(UxEvent* event);
	void deliverToMenus(UxEvent* event);
	bool hitsOpenMenu(const UxPoint& point) const;
	void dismissMenus(UxControl* menu, UxEvent* event);
	void closeMenus(EEventDescriptor notice);
	void paintMenus(UxGraphicsAbstract* graphics);
	void paintDragFrame(UxGraphicsAbstract* graphics) const;
	UxControl* paintedInsideModal(UxControl* control) const;
	bool overlapsMenu(const UxRect& rect) const;
	void fillBlack(UxGraphicsAbstract* graphics) const;
	void pushRect(const UxRect& rect);
};

#endif
