/*
 * Drives a frame-buffer display. The constructor picks the depth, sets the video mode through
 * setMode, and builds graphics of the matching pixel format; when the picture is scaled or rotated
 * it also builds an own buffer. open locks the surface and points the graphics at the own buffer
 * or at the surface's pixels, and close unlocks it again. update copies the changed part from the
 * own buffer to the surface through swap and copyToSurface, then pushes the scaled, rotated
 * rectangle to the display. The graphics' lockable flag is false while drawing is open, and
 * updates and resizes wait until it is set again.
 */
#include "ui/sdl/UxDisplayDeviceFB.h"

#include "ui/UxGraphics_16BIT.h"
#include "ui/UxGraphics_24bpp_generic.h"
#include "ui/UxGraphics_32bpp_generic.h"
#include "ui/sdl/UxSDLVideo.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

namespace
{
	// Writes the message to stderr and ends the process with status 2, for errors the device
	// cannot go on from.
	[[noreturn]] void fail(const char* message)
	{
		fputs(message, stderr);
		exit(2);
	}

	// Builds 24- or 32-bit graphics with no buffer yet and gives them the bit positions of red,
	// green and blue in the desktop's pixel format; swapRedBlue exchanges the red and blue
	// positions.
	template<class Graphics>
	Graphics* shiftedGraphics(ux_int32 width, ux_int32 height, bool swapRedBlue)
	{
		Graphics* graphics = new Graphics(width, height, 0, nullptr);
		const SDL_PixelFormat* format = uxSDLVideo.getVideoInfo()->vfmt;
		if (swapRedBlue)
			graphics->setComponentBitpositions(format->Bshift, format->Gshift, format->Rshift);
		else
			graphics->setComponentBitpositions(format->Rshift, format->Gshift, format->Bshift);
		return graphics;
	}
}

UxDisplayDeviceFB::UxDisplayDeviceFB(SDL_Surface*& surfaceRef, ux_int32 width, ux_int32 height,
                                     ux_int32 scaleFactor, ux_int32 bpp, bool fullScreen, Orientations orientation,
                                     bool swapRedBlue) :
	UxDisplayDevice(surfaceRef, width, height, scaleFactor, bpp, fullScreen, orientation),
	ownBuffer(nullptr),
	ownBufferPitch(0),
	bpp(bpp),
	swapRedBlue(swapRedBlue)
{
	if (this->bpp == -1)
	{
		// -1 asks for the desktop's depth, and a depth below 16 is raised to 16.
		this->bpp = uxSDLVideo.getVideoInfo()->vfmt->BitsPerPixel;
		if (this->bpp < 16)
			this->bpp = 16;
	}
	if (!setMode(width, height, fullScreen ? SDL_FULLSCREEN : 0))
	{
		char message[512];
		snprintf(message, sizeof(message), "Could not set video mode: %s\n", SDL_GetError());
		fail(message);
	}
	// The caller's surface pointer is set to the surface of the mode just set.
	surfaceRef = surface;
	if (this->bpp != 16 && this->bpp != 24 && this->bpp != 32)
	{
		char message[128];
		snprintf(message, sizeof(message), "Unsupported color depth (%i), try either 16, 24 or 32\n", this->bpp);
		fail(message);
	}
	makeGraphics();
	makeOwnBuffer();
	// Lockable means no drawing is open, so open may now lock the surface.
	graphics->setLockable(true);
}

UxDisplayDeviceFB::~UxDisplayDeviceFB()
{
	delete[] ownBuffer;
}

// Sets the mode for a logical size. After the 320x240 fallback the device
// is plain 320x240 at scale 1 and normal orientation: a scaled or rotated
// picture would not fit that surface.
bool UxDisplayDeviceFB::setMode(ux_int32 logicalWidth, ux_int32 logicalHeight, Uint32 flags)
{
	ux_int32 width = logicalWidth;
	ux_int32 height = logicalHeight;
	// adjust turns the logical size into the physical size wanted from SDL.
	adjust(width, height);
	const ux_int32 wantedWidth = width;
	const ux_int32 wantedHeight = height;
	SDL_Surface* screen = CreateScreen(width, height, bpp, flags);
	if (!screen)
		return false;
	surface = screen;
	// CreateScreen changes the size only when it falls back to 320x240.
	if (width != wantedWidth || height != wantedHeight)
	{
		logicalWidth = width;
		logicalHeight = height;
		scaleFactor = 1;
		orientation = ORIENTATION_NORMAL;
	}
	size = UxSize(logicalWidth, logicalHeight);
	physicalWidth = width;
	physicalHeight = height;
	return true;
}

void UxDisplayDeviceFB::makeGraphics()
{
	switch (bpp)
	{
		case 16:
			graphics = new UxGraphics_16BIT(size.width, size.height, 0, nullptr);
			break;
		case 24:
			graphics = shiftedGraphics<UxGraphics_24bpp_generic>(size.width, size.height, swapRedBlue);
			break;
		default:
			graphics = shiftedGraphics<UxGraphics_32bpp_generic>(size.width, size.height, swapRedBlue);
			break;
	}
}

void UxDisplayDeviceFB::makeOwnBuffer()
{
	delete[] ownBuffer;
	ownBuffer = nullptr;
	ownBufferPitch = 0;
	// Unscaled, unrotated graphics draw straight into the surface and need no buffer.
	if (scaleFactor == 1 && orientation == ORIENTATION_NORMAL)
		return;
	// The buffer holds the logical picture at the device depth; 320 wide at 24 bits gives a pitch
	// of 960 bytes.
	ownBufferPitch = size.width * bpp / 8;
	ownBuffer = new ux_uint8[(size_t)ownBufferPitch * size.height]();
}

UxGraphicsAbstract* UxDisplayDeviceFB::open()
{
	// Returns nullptr while the device is disabled, while drawing is already open, or when the
	// surface cannot be locked.
	if (disableCount || !graphics->isLockable())
		return nullptr;
	if (uxSDLVideo.lockSurface(surface) < 0)
		return nullptr;
	graphics->setLockable(false);
	// The cast relies on every graphics object that makeGraphics builds being frame-buffer
	// graphics.
	UxGraphicsFrameBuffer* frameBuffer = static_cast<UxGraphicsFrameBuffer*>(graphics);
	if (ownBuffer)
		frameBuffer->setBuffer(ownBufferPitch, ownBuffer);
	else
		frameBuffer->setBuffer(surface->pitch, surface->pixels);
	return graphics;
}

// Does nothing unless an open succeeded; otherwise it unlocks the surface and lets the next open
// in.
void UxDisplayDeviceFB::close()
{
	if (graphics->isLockable())
		return;
	uxSDLVideo.unlockSurface(surface);
	graphics->setLockable(true);
}

// Off-screen parts (a control dragged past the edge) are cut off; nothing
// is left when the rectangle misses the screen.
UxRect UxDisplayDeviceFB::onScreen(const UxRect& rect) const
{
	UxRect ordered(std::min(rect.x1, rect.x2), std::min(rect.y1, rect.y2), std::max(rect.x1, rect.x2),
	               std::max(rect.y1, rect.y2));
	return ordered.intersect(UxRect(0, 0, size.width, size.height));
}

void UxDisplayDeviceFB::update(const UxRect& rect)
{
	// Nothing is pushed while updates are held or while drawing is open.
	if (updatesHeld() || !graphics->isLockable())
		return;
	UxRect visible = onScreen(rect);
	if (visible.isEmpty())
		return;
	swap(visible);
	// Example at scale 2: the logical rectangle (10, 5)-(20, 15) becomes (20, 10)-(40, 30) before
	// the rotation.
	UxRect pushed(visible.x1 * scaleFactor, visible.y1 * scaleFactor, visible.x2 * scaleFactor,
	              visible.y2 * scaleFactor);
	transformInverse(pushed);
	uxSDLVideo.updateRect(surface, pushed.x1, pushed.y1, pushed.x2 - pushed.x1, pushed.y2 - pushed.y1);
}

void UxDisplayDeviceFB::update()
{
	if (updatesHeld() || !graphics->isLockable())
		return;
	swap(UxRect(0, 0, size.width, size.height));
	// A width and height of zero make SDL_UpdateRect push the whole surface.
	uxSDLVideo.updateRect(surface, 0, 0, 0, 0);
}

void UxDisplayDeviceFB::setSize(const UxSize& newSize)
{
	// Resizing waits while drawing is open, and sizes below 1 are refused.
	if (!graphics->isLockable() || newSize.width < 1 || newSize.height < 1)
		return;
	const Uint32 flags = surface->flags;
	const UxSize oldSize = size;
	// When the new mode fails the old one is set again; the device returns unchanged only when
	// both fail.
	if (!setMode(newSize.width, newSize.height, flags) && !setMode(oldSize.width, oldSize.height, flags))
		return;
	// Graphics and buffer are rebuilt for whatever size was set, since setMode may have fallen
	// back to 320x240.
	delete graphics;
	makeGraphics();
	makeOwnBuffer();
	graphics->setLockable(true);
}

void UxDisplayDeviceFB::swap(const UxRect& rect)
{
	// Without an own buffer the graphics have drawn into the surface already.
	if (!ownBuffer)
		return;
	UxRect visible = onScreen(rect);
	if (visible.isEmpty())
		return;
	// The surface is locked only for the copy, because update reaches this only while drawing is
	// closed.
	if (uxSDLVideo.lockSurface(surface) < 0)
		return;
	switch (bpp)
	{
		case 16:
			copyToSurface<2>(visible);
			break;
		case 24:
			copyToSurface<3>(visible);
			break;
		case 32:
			copyToSurface<4>(visible);
			break;
		default:
			fail("Unsupported color depth for requested orientation\n");
	}
	uxSDLVideo.unlockSurface(surface);
}

// Each logical pixel becomes an s x s block (16.16 source steps of 1 / s);
// the scaled pixel (X, Y) lands at (X, Y), at column Y and row
// physicalHeight - 1 - X (counter-clockwise), or at column
// physicalWidth - 1 - Y and row X (clockwise). Along a destination row of
// the scaled picture the surface address moves by one fixed step.
template<int BYTES>
void UxDisplayDeviceFB::copyToSurface(const UxRect& rect)
{
	const ux_int32 s = scaleFactor;
	const ux_int32 pitch = surface->pitch;
	ux_uint8* const pixels = (ux_uint8*)surface->pixels;
	const ux_int32 columns = (rect.x2 - rect.x1) * s;
	const ux_int32 rows = (rect.y2 - rect.y1) * s;
	// step is the 16.16 source advance for one destination pixel, 65536 / s; at scale 2 it is
	// 32768, so two destination pixels read each source pixel.
	const ux_int32 step = (rect.x2 - rect.x1) * 65536 / columns;

	// columnStep moves the surface address to the next destination column: one pixel right, one
	// row up (counter-clockwise) or one row down (clockwise).
	ptrdiff_t columnStep;
	switch (orientation)
	{
		case ORIENTATION_ROTATE90CCW:
			columnStep = -(ptrdiff_t)pitch;
			break;
		case ORIENTATION_ROTATE90CW:
			columnStep = pitch;
			break;
		default:
			columnStep = BYTES;
			break;
	}

	ux_int32 sourceY = rect.y1 * 65536;
	for (ux_int32 l = 0; l < rows; l++, sourceY += step)
	{
		const ux_int32 X = rect.x1 * s;
		const ux_int32 Y = rect.y1 * s + l;
		ux_uint8* target;
		switch (orientation)
		{
			case ORIENTATION_ROTATE90CCW:
				target = pixels + (ptrdiff_t)(physicalHeight - 1 - X) * pitch + (ptrdiff_t)Y * BYTES;
				break;
			case ORIENTATION_ROTATE90CW:
				target = pixels + (ptrdiff_t)X * pitch + (ptrdiff_t)(physicalWidth - 1 - Y) * BYTES;
				break;
			default:
				target = pixels + (ptrdiff_t)Y * pitch + (ptrdiff_t)X * BYTES;
				break;
		}
		// The integer part of sourceY picks the own buffer's row.
		const ux_uint8* sourceRow = ownBuffer + (ptrdiff_t)(sourceY >> 16) * ownBufferPitch;
		ux_int32 sourceX = rect.x1 * 65536;
		for (ux_int32 k = 0; k < columns; k++, sourceX += step, target += columnStep)
			memcpy(target, sourceRow + (ptrdiff_t)(sourceX >> 16) * BYTES, BYTES);
	}
}
