// A display device over plain memory for drawing tests: any size, 16, 24
// or 32 bits per pixel (the toolkit's own back ends), guard bytes around
// the frame buffer, optional row padding and a misaligned first pixel, and
// a log of the rectangles pushed.
#ifndef QUIBBTEST_UI_MEMORYDISPLAYDEVICE_H
#define QUIBBTEST_UI_MEMORYDISPLAYDEVICE_H

#include "RgbImage.h"
#include "ui/UxDisplayDeviceBase.h"
#include "ui/UxGraphicsFrameBuffer.h"

#include <string>

#include <vector>

class MemoryDisplayDevice : public UxDisplayDeviceBase
{
public:
	struct Layout
	{
		ux_int32 width = 320;
		ux_int32 height = 240;
		ux_int32 bpp = 32;
		ux_int32 rowPadding = 0;  // bytes after each row
		ux_int32 misalign = 0;    // bytes the first pixel sits past a word boundary
	};

	static constexpr size_t GUARD_BYTES = 64;
	static constexpr ux_uint8 GUARD_VALUE = 0xA5;

	explicit MemoryDisplayDevice(const Layout& layout);
	MemoryDisplayDevice(ux_int32 width, ux_int32 height, ux_int32 bpp);

	UxGraphicsAbstract* open() override;
	void close() override;
	void update() override;
	void update(const UxRect& rect) override;
	void shutDown() override {}
	// Kept in order: a window would set its caption.
	void setTitle(const UxString& title) override { titleLog.push_back(title.getStrBuffer()); }
	const std::vector<std::string>& titles() const { return titleLog; }
	// Kept in order: a window would show the wait cursor.
	void signalWaitState(bool wait, const UxColor&) override { waitLog.push_back(wait); }
	const std::vector<bool>& waitStates() const { return waitLog; }

	UxGraphicsFrameBuffer* frameBuffer() const { return static_cast<UxGraphicsFrameBuffer*>(graphics); }
	const std::vector<UxRect>& pushed() const { return pushLog; }
	void clearPushed() { pushLog.clear(); }

	// The stored pixel value and the colour it packs (components as
	// stored: 5 or 6 bits at 16 bpp, shifted up to 8).
	ux_uint32 rawPixel(ux_int32 x, ux_int32 y) const;
	UxColor pixel(ux_int32 x, ux_int32 y) const;
	// What the back end stores for a colour.
	ux_uint32 pack(const UxColor& color) const;
	bool guardsIntact() const;
	// Every pixel set to the raw value (0 for black).
	void clear(ux_uint32 raw = 0);
	RgbImage snapshot() const;
	// The picture drawn from the top-left corner, as far as both reach
	// (a screenshot to probe, say).
	void drawPicture(const RgbImage& picture);

private:
	Layout layout;
	ux_int32 pitch;
	std::vector<ux_uint8> memory;
	std::vector<UxRect> pushLog;
	std::vector<std::string> titleLog;
	std::vector<bool> waitLog;
	size_t firstPixel;

	ux_uint8* pixelAddress(ux_int32 x, ux_int32 y);
	const ux_uint8* pixelAddress(ux_int32 x, ux_int32 y) const;
};

#endif
