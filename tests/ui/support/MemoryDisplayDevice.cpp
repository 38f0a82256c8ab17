/*
 * Backs one of the toolkit's frame-buffer back ends with a byte vector: a leading guard, then the
 * pixel rows (aligned and then shifted by misalign, each followed by padding), then a trailing
 * guard. open hands the back end that memory and keeps it locked until close. Pixels are read back
 * by byte offset with the back end's own packing, and guardsIntact checks that drawing stayed
 * inside the rows. update only logs rectangles.
 */
#include "MemoryDisplayDevice.h"

#include "ui/UxGraphics_16BIT.h"
#include "ui/UxGraphics_24bpp_generic.h"
#include "ui/UxGraphics_32bpp_generic.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace
{
	// Any bpp other than 16, 24 or 32 throws before the device can be used.
	UxGraphicsFrameBuffer* makeGraphics(const MemoryDisplayDevice::Layout& layout)
	{
		switch (layout.bpp)
		{
			case 16:
				return new UxGraphics_16BIT(layout.width, layout.height, 0, nullptr);
			case 24:
				return new UxGraphics_24bpp_generic(layout.width, layout.height, 0, nullptr);
			case 32:
				return new UxGraphics_32bpp_generic(layout.width, layout.height, 0, nullptr);
		}
		throw std::invalid_argument("MemoryDisplayDevice: bpp must be 16, 24 or 32");
	}

	MemoryDisplayDevice::Layout layoutOf(ux_int32 width, ux_int32 height, ux_int32 bpp)
	{
		MemoryDisplayDevice::Layout layout;
		layout.width = width;
		layout.height = height;
		layout.bpp = bpp;
		return layout;
	}
}

MemoryDisplayDevice::MemoryDisplayDevice(ux_int32 width, ux_int32 height, ux_int32 bpp) :
	MemoryDisplayDevice(layoutOf(width, height, bpp))
{
}

MemoryDisplayDevice::MemoryDisplayDevice(const Layout& layout) :
	UxDisplayDeviceBase(layout.width, layout.height, 1),
	layout(layout),
	pitch(layout.width * layout.bpp / 8 + layout.rowPadding),
	memory(GUARD_BYTES * 2 + 8 + (size_t)pitch * layout.height, GUARD_VALUE),
	firstPixel(0)
{
	// The first pixel lands `misalign` bytes past a 4-byte boundary after
	// the leading guard.
	uintptr_t start = (uintptr_t)(memory.data() + GUARD_BYTES);
	// If the start address leaves remainder 1, the shift is 3 and firstPixel = 64 + 3 + misalign;
	// remainder 0 gives 64 + misalign.
	firstPixel = GUARD_BYTES + (4 - start % 4) % 4 + layout.misalign;
	graphics = makeGraphics(layout);
	clear();
	// Lockable means not currently opened, and open refuses while it is false.
	graphics->setLockable(true);
}

UxGraphicsAbstract* MemoryDisplayDevice::open()
{
	// A second open before close, or any open while display is disabled, gets null.
	if (disableCount || !graphics->isLockable())
		return nullptr;
	graphics->setLockable(false);
	// The buffer pointer is set again on each open, so the back end draws into the guarded memory.
	frameBuffer()->setBuffer(pitch, memory.data() + firstPixel);
	return graphics;
}

void MemoryDisplayDevice::close()
{
	graphics->setLockable(true);
}

void MemoryDisplayDevice::update()
{
	// Nothing is logged while updates are held; otherwise the whole screen's rectangle is logged.
	if (!updatesHeld())
		pushLog.push_back(UxRect(0, 0, size.width, size.height));
}

void MemoryDisplayDevice::update(const UxRect& rect)
{
	if (!updatesHeld())
		pushLog.push_back(rect);
}

ux_uint8* MemoryDisplayDevice::pixelAddress(ux_int32 x, ux_int32 y)
{
	return memory.data() + firstPixel + (size_t)y * pitch + (size_t)x * (layout.bpp / 8);
}

const ux_uint8* MemoryDisplayDevice::pixelAddress(ux_int32 x, ux_int32 y) const
{
	return memory.data() + firstPixel + (size_t)y * pitch + (size_t)x * (layout.bpp / 8);
}

ux_uint32 MemoryDisplayDevice::rawPixel(ux_int32 x, ux_int32 y) const
{
	const ux_uint8* p = pixelAddress(x, y);
	ux_uint32 value = 0;
	// Bytes are read low byte first: at 32 bpp the bytes 10, 20, 30, 0 give 0x001E140A.
	for (int i = 0; i < layout.bpp / 8; i++)
		value |= (ux_uint32)p[i] << (8 * i);
	return value;
}

UxColor MemoryDisplayDevice::pixel(ux_int32 x, ux_int32 y) const
{
	ux_uint32 value = rawPixel(x, y);
	if (layout.bpp == 16)
		return UxColor((value >> 11) << 3, ((value >> 5) & 63) << 2, (value & 31) << 3);
	return UxColor(value & 255, (value >> 8) & 255, (value >> 16) & 255);
}

ux_uint32 MemoryDisplayDevice::pack(const UxColor& color) const
{
	if (layout.bpp == 16)
		return UxGraphicsAbstract::packRGB565(color.r, color.g, color.b);
	return (ux_uint32)color.r | ((ux_uint32)color.g << 8) | ((ux_uint32)color.b << 16);
}

bool MemoryDisplayDevice::guardsIntact() const
{
	// end is one past the last row's padding, and every byte outside firstPixel..end is guard.
	size_t end = firstPixel + (size_t)pitch * layout.height;
	for (size_t i = 0; i < memory.size(); i++)
	{
		bool guard = i < firstPixel || i >= end;
		if (guard && memory[i] != GUARD_VALUE)
			return false;
	}
	// Row padding is a guard too.
	for (ux_int32 y = 0; y < layout.height; y++)
	{
		// The padding starts just after the row's last pixel, at width - 1.
		const ux_uint8* padding = pixelAddress(layout.width, y);
		for (ux_int32 i = 0; i < layout.rowPadding; i++)
		{
			if (padding[i] != GUARD_VALUE)
				return false;
		}
	}
	return true;
}

void MemoryDisplayDevice::clear(ux_uint32 raw)
{
	for (ux_int32 y = 0; y < layout.height; y++)
	{
		for (ux_int32 x = 0; x < layout.width; x++)
		{
			ux_uint8* p = pixelAddress(x, y);
			// Only the low bpp/8 bytes of raw are stored, so at 16 bpp only its low 16 bits are
			// kept.
			for (int i = 0; i < layout.bpp / 8; i++)
				p[i] = (ux_uint8)(raw >> (8 * i));
		}
	}
}

RgbImage MemoryDisplayDevice::snapshot() const
{
	RgbImage image(layout.width, layout.height);
	for (ux_int32 y = 0; y < layout.height; y++)
	{
		for (ux_int32 x = 0; x < layout.width; x++)
			image.set(x, y, pixel(x, y));
	}
	return image;
}

void MemoryDisplayDevice::drawPicture(const RgbImage& picture)
{
	UxGraphicsAbstract* drawing = open();
	// Drawing is clipped to the area where picture and screen overlap, and goes through the back
	// end's setPixel so that its packing applies.
	for (ux_int32 y = 0; y < std::min<ux_int32>(picture.height, layout.height); y++)
	{
		for (ux_int32 x = 0; x < std::min<ux_int32>(picture.width, layout.width); x++)
			drawing->setPixel(x, y, picture.at(x, y));
	}
	close();
}
