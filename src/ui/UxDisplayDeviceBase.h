// The link between the screen and the platform's video output: hands out
// the graphics for a painting pass, pushes changed rectangles, and sets the
// title, full-screen state and mouse cursor. The counters pause pushing
// (pauseCount) or also stop handing out graphics (disableCount).
#ifndef UI_UXDISPLAYDEVICEBASE_H
#define UI_UXDISPLAYDEVICEBASE_H

#include "ui/UxGraphicsAbstract.h"
#include "base/UxColor.h"
#include "base/UxRect.h"
#include "base/UxSize.h"
#include "base/UxString.h"

// A fixed underlying type: types outside 0 to 4 are stored as they come.
enum MouseCursorTypes : ux_int32
{
	MouseCursorTypeStandard = 0,
	MouseCursorTypeResizeLeft = 1,
	MouseCursorTypeResizeRight = 2,
	MouseCursorTypeHand = 3,
	MouseCursorTypeWait = 4
};

class UxDisplayDeviceBase
{
public:
	UxDisplayDeviceBase(ux_int32 width, ux_int32 height, ux_int32 scaleFactor);
	// Deletes the graphics back end the concrete device made.
	virtual ~UxDisplayDeviceBase();

	UxDisplayDeviceBase(const UxDisplayDeviceBase&) = delete;
	UxDisplayDeviceBase& operator=(const UxDisplayDeviceBase&) = delete;

	// The graphics for one painting pass, or null (disabled, already handed
	// out, or the video memory cannot be locked).
	virtual UxGraphicsAbstract* open() = 0;
	virtual void close() = 0;
	virtual void update() = 0;
	virtual void update(const UxRect& rect) = 0;
	virtual void setSize(const UxSize& newSize) { size = newSize; }
	virtual UxSize getSize() const { return size; }
	virtual bool supportsScaling() const { return false; }
	virtual bool init() { return true; }
	virtual void setTitle(const UxString&) {}
	virtual bool goFullScreen(bool) { return true; }
	virtual bool isFullScreen() const { return fullScreen; }
	// (-1, -1): no resolution known.
	virtual UxSize getDisplayResolution() const { return UxSize(-1, -1); }
	virtual void shutDown() = 0;
	virtual void signalWaitState(bool, const UxColor&) {}
	virtual void setMouseCursor(MouseCursorTypes type) { currentCursor = type; }
	virtual MouseCursorTypes getCurrentActiveMouseCursor() const { return currentCursor; }

	ux_int32 getScaleFactor() const { return scaleFactor; }

	// Nested: each pause or disable needs its own resume or enable.
	void pauseUpdate(bool pause) { changeCount(pauseCount, pause); }
	void enable(bool enable) { changeCount(disableCount, !enable); }
	bool isUpdatePaused() const { return pauseCount != 0; }
	bool isEnabled() const { return disableCount == 0; }

protected:
	UxGraphicsAbstract* graphics;
	UxSize size;
	ux_int32 scaleFactor;
	ux_int32 pauseCount;
	ux_int32 disableCount;
	bool fullScreen;
	MouseCursorTypes currentCursor;

	// Whether pushing is paused or disabled now.
	bool updatesHeld() const { return pauseCount != 0 || disableCount != 0; }

private:
	static void changeCount(ux_int32& count, bool up)
	{
		if (up)
			count++;
		else if (count > 0)
			count--;
	}
};

#endif
