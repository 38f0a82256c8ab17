// The drawing interface every control paints through: a current colour, a
// clip rectangle (x2 and y2 exclusive) and a font, with primitives for
// pixels, fills, lines, an antialiased line, RGB blits, glyphs, strings and
// vertical gradients. Small-screen software rendering: no blending and no
// clipping in the blit.
#ifndef UI_UXGRAPHICSABSTRACT_H
#define UI_UXGRAPHICSABSTRACT_H

#include "base/UxColor.h"
#include "base/UxPoint.h"
#include "base/UxRect.h"
#include "base/UxSize.h"
#include "base/UxTypes.h"

class UxFont;

class UxGraphicsAbstract
{
public:
	UxGraphicsAbstract(ux_int32 width, ux_int32 height);
	virtual ~UxGraphicsAbstract() {}

	UxGraphicsAbstract(const UxGraphicsAbstract&) = delete;
	UxGraphicsAbstract& operator=(const UxGraphicsAbstract&) = delete;

	// Keeps the clip on the buffer when it lies at least partly on it
	// (each axis tested with "or"), else makes it empty.
	virtual void validateRect();
	virtual void setFont(UxFont* newFont) { font = newFont; }

	virtual void setPixel(ux_int32 x, ux_int32 y) = 0;
	virtual void setPixel(ux_int32 x, ux_int32 y, const UxColor& color) = 0;
	virtual void fill(UxRect rect) = 0;
	virtual void fill() = 0;
	// x2 (y2) exclusive.
	virtual void drawHLine(ux_int32 x1, ux_int32 x2, ux_int32 y) = 0;
	virtual void drawVLine(ux_int32 y1, ux_int32 y2, ux_int32 x) = 0;
	// Left end first: a line given right to left draws nothing.
	virtual void drawLine(ux_int32 x1, ux_int32 y1, ux_int32 x2, ux_int32 y2) = 0;
	// Replaces the pixels with the colour weighted towards black; the end
	// column (row) is not drawn.
	virtual void drawAntialiasedLine(ux_int32 x1, ux_int32 y1, ux_int32 x2, ux_int32 y2) = 0;
	// An RGB image (bpp bytes per pixel, red first) at position, scaled by
	// intensity / 256 unless intensity is 256. Ignores the clip; pixels off
	// the buffer are skipped.
	virtual void blit(const unsigned char* rgb, const UxPoint& position, const UxSize& size, unsigned pitch,
	                  unsigned bpp, int intensity = 256) = 0;
	virtual void drawChar(unsigned char c, ux_int32 x, ux_int32 y, bool underlined = false) = 0;
	// A line feed returns to x one row down; the byte 244 is a dot in the
	// middle of its cell.
	virtual void drawString(const char* text, ux_int32 x, ux_int32 y, bool underlined = false) = 0;
	virtual void drawStringVertical(const char* text, ux_int32 x, ux_int32 y, bool underlined = false) = 0;
	// Rows from one colour to the other; the current colour is left at the
	// last row's.
	virtual void fillVerticalShaded(UxRect rect, const UxColor& from, const UxColor& to, bool invertShading);
	virtual void fillVerticalShaded(const UxColor& from, const UxColor& to, bool invertShading);

	// Also validates, so that no primitive can write off the buffer.
	void setClipRect(const UxRect& rect)
	{
		clip = rect;
		requestedClip = rect;
		validateRect();
	}

	void setColor(const UxColor& color)
	{
		setColor(color.r, color.g, color.b);
	}

	void setColor(ux_int32 r, ux_int32 g, ux_int32 b)
	{
		colorR = r;
		colorG = g;
		colorB = b;
		color16 = packRGB565(r, g, b);
	}

	static ux_uint16 packRGB565(ux_int32 r, ux_int32 g, ux_int32 b)
	{
		return (ux_uint16)(((ux_uint32)(r >> 3) << 11) | ((ux_uint32)(g >> 2) << 5) | (ux_uint32)(b >> 3));
	}

	ux_int32 getWidth() const { return width; }
	ux_int32 getHeight() const { return height; }
	const UxRect& getClipRect() const { return clip; }
	const UxRect& getRequestedClipRect() const { return requestedClip; }
	UxColor getColor() const { return UxColor(colorR, colorG, colorB); }
	UxFont* getFont() const { return font; }

	// False while a display device has handed the graphics out.
	bool isLockable() const { return lockable; }
	void setLockable(bool value) { lockable = value; }

protected:
	ux_int32 width;
	ux_int32 height;
	bool lockable;
	ux_int32 colorR;
	ux_int32 colorG;
	ux_int32 colorB;
	ux_uint16 color16;
	UxRect clip;
	UxRect requestedClip;
	UxFont* font;
};

#endif
