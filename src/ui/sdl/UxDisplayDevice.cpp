/*
 * Sets up the SDL 1.2 display. The constructor records the physical size after the orientation
 * swap and the scale, then builds cursors from CURSOR_IMAGES next to SDL's own standard cursor,
 * and the destructor frees the built ones. transform and transformInverse map points between the
 * physical surface and the scaled logical picture for the two rotations and leave the normal
 * orientation untouched. CreateScreen sets a video mode with one fallback to 320x240, and a caller
 * can compare the size that comes back with the size it asked for.
 */
#include "ui/sdl/UxDisplayDevice.h"

#include "base/UxPlatformHooks.h"
#include "base/UxTools.h"
#include "ui/sdl/UxSDLVideo.h"

#include <cstdio>
#include <utility>

namespace
{
	// The mode every display can show, taken when the asked one fails.
	const ux_int32 DEFAULT_WIDTH = 320;
	const ux_int32 DEFAULT_HEIGHT = 240;

	// Holds two strings of 64 characters each, read two characters per byte into 32 bytes of data
	// and 32 of mask, plus the hot spot in pixels from the top left.
	struct CursorImage
	{
		const char* data;
		const char* mask;
		int hotX;
		int hotY;
	};

	// 16x16, two bytes a row, leftmost pixel in the most significant bit;
	// indexed by MouseCursorTypes from 1.
	const CursorImage CURSOR_IMAGES[] = {
		{ "000060006180630066006c0078007ffe78007c00660063006180600000000000",
		  "f000f180f3c0f780ff00fe00fffffffffffffe00ff00f780f3c0f180f0000000", 2, 7 },
		{ "00000006018600c600660036001e7ffe001e003e006600c60186000600000000",
		  "000f018f03cf01ef00ff007fffffffffffff007f00ff01ef03cf018f000f0000", 13, 7 },
		{ "36c05b409240927092689268802880288008800880104010402020201fc00000",
		  "36c07fc0ffc0fff0fff8fff8fff8fff8fff8fff8fff07ff07fe03fe01fc00000", 5, 5 },
		{ "00007fc020802080110011000a00040004000a0011001100208020807fc00000",
		  "ffe0ffe07fc07fc03f803f801f000e000e001f003f803f807fc07fc0ffe0ffe0", 5, 7 },
	};

	// Reads each pair of characters as one byte, giving 32 bytes each for data and mask: 16 rows
	// of two bytes for a 16x16 cursor.
	SDL_Cursor* createCursor(const CursorImage& image)
	{
		Uint8 data[32];
		Uint8 mask[32];
		for (int i = 0; i < 32; i++)
		{
			data[i] = (Uint8)UxTools::getByte(image.data + 2 * i);
			mask[i] = (Uint8)UxTools::getByte(image.mask + 2 * i);
		}
		return uxSDLVideo.createCursor(data, mask, 16, 16, image.hotX, image.hotY);
	}
}

bool UxDisplayDevice::isRotated(Orientations orientation)
{
	return orientation == ORIENTATION_ROTATE90CCW || orientation == ORIENTATION_ROTATE90CW;
}

UxDisplayDevice::UxDisplayDevice(SDL_Surface*& surfaceRef, ux_int32 width, ux_int32 height, ux_int32 scaleFactor,
                                 ux_int32 bpp, bool fullScreen, Orientations orientation) :
	UxDisplayDeviceBase(width, height, scaleFactor),
	physicalWidth(width),
	physicalHeight(height),
	surface(surfaceRef),
	orientation(orientation)
{
	// The physical size is the logical one, swapped for rotated orientations and multiplied by the
	// scale; for example 320x240 rotated at scale 2 gives 480x640.
	adjust(physicalWidth, physicalHeight);
	this->fullScreen = fullScreen;
	cursors[MouseCursorTypeStandard] = uxSDLVideo.getCursor();
	// Type t takes entry t - 1, so the table needs one entry for each type from
	// MouseCursorTypeResizeLeft to NUM_CURSORS - 1, in the order of the types.
	for (int type = MouseCursorTypeResizeLeft; type < NUM_CURSORS; type++)
		cursors[type] = createCursor(CURSOR_IMAGES[type - 1]);
}

UxDisplayDevice::~UxDisplayDevice()
{
	// The standard cursor belongs to SDL.
	if (currentCursor != MouseCursorTypeStandard)
		uxSDLVideo.setCursor(cursors[MouseCursorTypeStandard]);
	// A cursor that createCursor could not build is null and is not freed.
	for (int type = MouseCursorTypeResizeLeft; type < NUM_CURSORS; type++)
	{
		if (cursors[type])
			uxSDLVideo.freeCursor(cursors[type]);
	}
}

// Example counter-clockwise with physicalHeight 480: the physical point (10, 20) becomes (459,
// 10); clockwise with physicalWidth 640 it becomes (20, 629).
void UxDisplayDevice::transform(ux_int32& x, ux_int32& y) const
{
	// x is overwritten first, so its old value is held for y.
	ux_int32 held = x;
	if (orientation == ORIENTATION_ROTATE90CCW)
	{
		x = physicalHeight - y - 1;
		y = held;
	}
	else if (orientation == ORIENTATION_ROTATE90CW)
	{
		x = y;
		y = physicalWidth - held - 1;
	}
}

void UxDisplayDevice::transformInverse(ux_int32& x, ux_int32& y) const
{
	ux_int32 held = x;
	if (orientation == ORIENTATION_ROTATE90CCW)
	{
		x = y;
		y = physicalHeight - held;
	}
	else if (orientation == ORIENTATION_ROTATE90CW)
	{
		x = physicalWidth - y;
		y = held;
	}
}

// A rotation can exchange which corner is the smaller, so the corners are reordered afterwards to
// keep x1 <= x2 and y1 <= y2.
void UxDisplayDevice::transformInverse(UxRect& rect) const
{
	transformInverse(rect.x1, rect.y1);
	transformInverse(rect.x2, rect.y2);
	if (rect.x1 > rect.x2)
		std::swap(rect.x1, rect.x2);
	if (rect.y1 > rect.y2)
		std::swap(rect.y1, rect.y2);
}

void UxDisplayDevice::adjust(ux_int32& width, ux_int32& height) const
{
	if (isRotated(orientation))
		std::swap(width, height);
	width *= scaleFactor;
	height *= scaleFactor;
}

SDL_Surface* UxDisplayDevice::CreateScreen(ux_int32& width, ux_int32& height, ux_int32& bpp, Uint32 flags)
{
	SDL_Surface* screen = uxSDLVideo.setVideoMode(width, height, bpp, flags);
	if (screen)
		return screen;
	fprintf(stderr, "Couldn't set display mode: %s\n", SDL_GetError());
	fprintf(stderr, "Retrying with default size...\n");
	// width and height are references, so the caller sees the fallback size and can tell it apart
	// from the size it asked for.
	width = DEFAULT_WIDTH;
	height = DEFAULT_HEIGHT;
	screen = uxSDLVideo.setVideoMode(width, height, bpp, flags);
	if (!screen)
	{
		fprintf(stderr, "Couldn't set display mode: %s\n", SDL_GetError());
		fprintf(stderr, "Giving up.\n");
	}
	return screen;
}

void UxDisplayDevice::setTitle(const UxString& title)
{
	uxSDLVideo.setCaption(title, "QuibbTracker");
}

// The argument is not used: the call toggles, and fullScreen flips only when SDL reports that the
// toggle worked.
bool UxDisplayDevice::goFullScreen(bool)
{
	if (!uxSDLVideo.toggleFullScreen(uxSDLVideo.getVideoSurface()))
		return false;
	fullScreen = !fullScreen;
	return true;
}

// The colour is not used; waiting shows the wait cursor, anything else the standard one.
void UxDisplayDevice::signalWaitState(bool wait, const UxColor&)
{
	setMouseCursor(wait ? MouseCursorTypeWait : MouseCursorTypeStandard);
}

void UxDisplayDevice::setMouseCursor(MouseCursorTypes type)
{
	UxDisplayDeviceBase::setMouseCursor(type);
	// SDL's cursor changes only for a type inside the table whose cursor exists.
	if (type >= 0 && type < NUM_CURSORS && cursors[type])
		uxSDLVideo.setCursor(cursors[type]);
}

// The caller already holds the UI lock.
void UxDisplayDevice::shutDown()
{
	exitSDLEventLoop(true);
}
