// The frame-buffer display device: the graphics draw into the SDL surface
// itself when the picture is neither scaled nor rotated, otherwise into a
// buffer of the device's own whose changed parts are copied, scaled and
// rotated, onto the surface.
#ifndef UI_SDL_UXDISPLAYDEVICEFB_H
#define UI_SDL_UXDISPLAYDEVICEFB_H

#include "ui/sdl/UxDisplayDevice.h"

class UxDisplayDeviceFB : public UxDisplayDevice
{
public:
	// bpp -1 takes the desktop's depth (at least 16). A video mode that
	// cannot be set even at 320x240, or a depth other than 16, 24 or 32,
	// ends the process with status 2.
	UxDisplayDeviceFB(SDL_Surface*& surfaceRef, ux_int32 width, ux_int32 height, ux_int32 scaleFactor, ux_int32 bpp,
	                  bool fullScreen, Orientations orientation, bool swapRedBlue);
	~UxDisplayDeviceFB() override;

	UxGraphicsAbstract* open() override;
	void close() override;
	void update() override;
	void update(const UxRect& rect) override;
	// A new video mode of that logical size; when it cannot be set the old
	// mode is set again and the device keeps its size.
	void setSize(const UxSize& newSize) override;
	bool supportsScaling() const override { return true; }

	bool usesOwnBuffer() const { return ownBuffer != nullptr; }
	ux_int32 getBitsPerPixel() const { return bpp; }

private:
	ux_uint8* ownBuffer;
	ux_int32 ownBufferPitch;
	ux_int32 bpp;
	bool swapRedBlue;

	bool setMode(ux_int32 logicalWidth, ux_int32 logicalHeight, Uint32 flags);
	void makeGraphics();
	void makeOwnBuffer();
	// Copies a logical rectangle from the own buffer onto the surface,
	// rotated and scaled.
	void swap(const UxRect& rect);
	UxRect onScreen(const UxRect& rect) const;
	template<int BYTES>
	void copyToSurface(const UxRect& rect);
};

#endif
