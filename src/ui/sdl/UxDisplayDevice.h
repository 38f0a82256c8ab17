// The SDL 1.2 display device: the video mode, its orientation and integer
// scale factor, the pointer transformation from the physical display to the
// logical screen, cursors, title and full-screen state.
#ifndef UI_SDL_UXDISPLAYDEVICE_H
#define UI_SDL_UXDISPLAYDEVICE_H

#include "ui/UxDisplayDeviceBase.h"

#include <SDL.h>

class UxDisplayDevice : public UxDisplayDeviceBase
{
public:
	enum Orientations
	{
		ORIENTATION_NORMAL = 0,
		ORIENTATION_ROTATE90CCW = 1,
		ORIENTATION_ROTATE90CW = 3
	};

	UxDisplayDevice(SDL_Surface*& surfaceRef, ux_int32 width, ux_int32 height, ux_int32 scaleFactor, ux_int32 bpp,
	                bool fullScreen, Orientations orientation);
	~UxDisplayDevice() override;

	// A physical pointer position to a logical one (the screen removes the
	// scale factor).
	void transform(ux_int32& x, ux_int32& y) const;
	// A scaled logical rectangle corner to a physical one.
	void transformInverse(ux_int32& x, ux_int32& y) const;
	// Both corners, then ordered.
	void transformInverse(UxRect& rect) const;
	// Whether the logical width runs down the physical display.
	static bool isRotated(Orientations orientation);
	// Exchanges the two for rotated orientations, then scales both.
	void adjust(ux_int32& width, ux_int32& height) const;

	void setTitle(const UxString& title) override;
	bool goFullScreen(bool full) override;
	void signalWaitState(bool wait, const UxColor& color) override;
	void setMouseCursor(MouseCursorTypes type) override;
	void shutDown() override;

	Orientations getOrientation() const { return orientation; }
	ux_int32 getPhysicalWidth() const { return physicalWidth; }
	ux_int32 getPhysicalHeight() const { return physicalHeight; }
	SDL_Surface* getSurface() const { return surface; }

protected:
	ux_int32 physicalWidth;
	ux_int32 physicalHeight;
	SDL_Surface* surface;
	Orientations orientation;

	// SDL_SetVideoMode, once more at 320x240 when the size fails; null
	// after the second failure. width and height tell what was set.
	static SDL_Surface* CreateScreen(ux_int32& width, ux_int32& height, ux_int32& bpp, Uint32 flags);

private:
	static constexpr int NUM_CURSORS = 5;
	SDL_Cursor* cursors[NUM_CURSORS];
};

#endif
