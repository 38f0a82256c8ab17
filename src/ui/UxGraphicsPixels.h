// The primitives of a frame-buffer back end, written once over a pixel
// format: Format::BYTES bytes a pixel, pack(r, g, b) to a pixel value and
// store(address, value). Every primitive works on the buffer directly with
// row offsets (pitch * y + BYTES * x) and allocates nothing.
#ifndef UI_UXGRAPHICSPIXELS_H
#define UI_UXGRAPHICSPIXELS_H

#include "ui/UxFont.h"
#include "ui/UxGraphicsFrameBuffer.h"

#include <cstddef>
#include <cstdint>

template<class Format>
class UxGraphicsPixels : public UxGraphicsFrameBuffer
{
public:
	typedef typename Format::Value Value;

	UxGraphicsPixels(ux_int32 width, ux_int32 height, ux_int32 pitch, void* buffer) :
		UxGraphicsFrameBuffer(width, height, pitch, buffer)
	{
	}

	ux_int32 getBytesPerPixel() const override { return Format::BYTES; }

	void setPixel(ux_int32 x, ux_int32 y) override
	{
		if (insideClip(x, y))
			Format::store(address(x, y), currentValue());
	}

	void setPixel(ux_int32 x, ux_int32 y, const UxColor& color) override
	{
		if (insideClip(x, y))
			Format::store(address(x, y), format.pack(color.r, color.g, color.b));
	}

	void fill(UxRect rect) override
	{
		if (!clampSpan(rect.x1, rect.x2, clip.x1, clip.x2))
			return;
		clampSpan(rect.y1, rect.y2, clip.y1, clip.y2);
		const Value value = currentValue();
		for (ux_int32 y = rect.y1; y < rect.y2; y++)
			Format::fillRow(address(rect.x1, y), rect.x2 - rect.x1, value);
	}

	void fill() override
	{
		fill(clip);
	}

	void drawHLine(ux_int32 x1, ux_int32 x2, ux_int32 y) override
	{
		if (y >= clip.y1 && y < clip.y2 && clampSpan(x1, x2, clip.x1, clip.x2))
			Format::fillRow(address(x1, y), x2 - x1, currentValue());
	}

	void drawVLine(ux_int32 y1, ux_int32 y2, ux_int32 x) override
	{
		if (x < clip.x1 || x >= clip.x2)
			return;
		clampSpan(y1, y2, clip.y1, clip.y2);
		const Value value = currentValue();
		for (ux_int32 y = y1; y < y2; y++)
			Format::store(address(x, y), value);
	}

	void drawLine(ux_int32 x1, ux_int32 y1, ux_int32 x2, ux_int32 y2) override
	{
		if (!clipLine(x1, y1, x2, y2))
			return;
		ux_int32 dx = x2 - x1;
		ux_int32 dy = y2 > y1 ? y2 - y1 : y1 - y2;
		ux_int32 yStep = y1 <= y2 ? 1 : -1;
		ux_int32 x = x1, y = y1;
		if (dx >= dy)
		{
			ux_int32 error = 2 * dy - dx;
			for (ux_int32 i = 0; i <= dx; i++, x++)
			{
				setPixel(x, y);
				if (error < 0)
					error += 2 * dy;
				else
				{
					error += 2 * (dy - dx);
					y += yStep;
				}
			}
		}
		else
		{
			ux_int32 error = 2 * dx - dy;
			for (ux_int32 i = 0; i <= dy; i++, y += yStep)
			{
				setPixel(x, y);
				if (error < 0)
					error += 2 * dx;
				else
				{
					error += 2 * (dx - dy);
					x++;
				}
			}
		}
	}

	void drawAntialiasedLine(ux_int32 x1, ux_int32 y1, ux_int32 x2, ux_int32 y2) override
	{
		if (!clipLine(x1, y1, x2, y2))
			return;
		ux_int32 dx = x2 - x1;
		ux_int32 dy = y2 - y1;
		if ((dy < 0 ? -dy : dy) < dx)
		{
			// 16.16 positions by multiplication (y may be negative), wide
			// enough for any line.
			int64_t gradient = (int64_t)dy * 65536 / dx;
			int64_t y = (int64_t)y1 * 65536;
			for (ux_int32 x = x1; x < x2; x++, y += gradient)
				setWeightedPair(x, (ux_int32)(y >> 16), x, (ux_int32)(y >> 16) + 1, (ux_int32)(y >> 8) & 255);
			return;
		}
		if (dy == 0)
			return;
		if (dy < 0)
		{
			// Start from the end with the smaller y.
			ux_int32 held = x1;
			x1 = x2;
			x2 = held;
			held = y1;
			y1 = y2;
			y2 = held;
			dx = -dx;
			dy = -dy;
		}
		int64_t gradient = (int64_t)dx * 65536 / dy;
		int64_t x = (int64_t)x1 * 65536;
		for (ux_int32 y = y1; y < y2; y++, x += gradient)
			setWeightedPair((ux_int32)(x >> 16), y, (ux_int32)(x >> 16) + 1, y, (ux_int32)(x >> 8) & 255);
	}

	void blit(const unsigned char* rgb, const UxPoint& position, const UxSize& size, unsigned sourcePitch,
	          unsigned sourceBpp, int intensity) override
	{
		// Rows and columns off the buffer are skipped.
		ux_int32 firstRow = position.y < 0 ? -position.y : 0;
		ux_int32 firstColumn = position.x < 0 ? -position.x : 0;
		ux_int32 rows = size.height < height - position.y ? size.height : height - position.y;
		ux_int32 columns = size.width < width - position.x ? size.width : width - position.x;
		for (ux_int32 i = firstRow; i < rows; i++)
		{
			const unsigned char* source = rgb + (size_t)i * sourcePitch + (size_t)firstColumn * sourceBpp;
			ux_uint8* target = address(position.x + firstColumn, position.y + i);
			for (ux_int32 j = firstColumn; j < columns; j++, source += sourceBpp, target += Format::BYTES)
			{
				ux_int32 r = source[0], g = source[1], b = source[2];
				if (intensity != 256)
				{
					r = r * intensity / 256;
					g = g * intensity / 256;
					b = b * intensity / 256;
				}
				Format::store(target, format.pack(r, g, b));
			}
		}
	}

	void drawChar(unsigned char c, ux_int32 x, ux_int32 y, bool underlined) override
	{
		if (!font)
			return;
		const ux_int32 w = font->getCharWidth();
		const ux_int32 h = font->getCharHeight();
		if (x + w < clip.x1 || x > clip.x2 || y + h < clip.y1 || y > clip.y2)
			return;
		const bool inside = x >= clip.x1 && x + w < clip.x2 && y >= clip.y1 && y + h < clip.y2;
		const ux_uint8* bits = font->getGlyphData();
		const Value value = currentValue();
		ux_uint32 bit = (ux_uint32)c * w * h;
		for (ux_int32 row = 0; row < h; row++)
		{
			for (ux_int32 column = 0; column < w; column++, bit++)
			{
				if (!(bits[bit >> 3] & (1 << (bit & 7))))
					continue;
				if (inside || insideClip(x + column, y + row))
					Format::store(address(x + column, y + row), value);
			}
		}
		if (underlined)
			drawHLine(x, x + w, y + h);
	}

	void drawString(const char* text, ux_int32 x, ux_int32 y, bool underlined) override
	{
		if (!font)
			return;
		const ux_int32 startX = x;
		for (const unsigned char* c = (const unsigned char*)text; *c; c++)
		{
			if (*c == '\n')
			{
				x = startX;
				y += font->getCharHeight();
				continue;
			}
			drawCell(*c, x, y, underlined);
			x += font->getCharWidth();
		}
	}

	void drawStringVertical(const char* text, ux_int32 x, ux_int32 y, bool underlined) override
	{
		if (!font)
			return;
		for (const unsigned char* c = (const unsigned char*)text; *c; c++)
		{
			drawCell(*c, x, y, underlined);
			y += font->getCharHeight();
		}
	}

protected:
	Format format;

	Value currentValue() const
	{
		return format.pack(colorR, colorG, colorB);
	}

	ux_uint8* address(ux_int32 x, ux_int32 y) const
	{
		return buffer + (ptrdiff_t)pitch * y + (ptrdiff_t)Format::BYTES * x;
	}

	// Narrows [from, to) to [low, high); false when nothing is left.
	static bool clampSpan(ux_int32& from, ux_int32& to, ux_int32 low, ux_int32 high)
	{
		if (from < low)
			from = low;
		if (to > high)
			to = high;
		return from < to;
	}

	bool insideClip(ux_int32 x, ux_int32 y) const
	{
		return x >= clip.x1 && x < clip.x2 && y >= clip.y1 && y < clip.y2;
	}

private:
	static constexpr unsigned char CENTRED_DOT = 244;

	void drawCell(unsigned char c, ux_int32 x, ux_int32 y, bool underlined)
	{
		if (c == CENTRED_DOT)
			setPixel(x + font->getCharWidth() / 2, y + font->getCharHeight() / 2);
		else
			drawChar(c, x, y, underlined);
	}

	// The current colour weighted by 255 - f at the first pixel and by f at
	// the second; both replace what is there.
	void setWeightedPair(ux_int32 xa, ux_int32 ya, ux_int32 xb, ux_int32 yb, ux_int32 f)
	{
		setPixel(xa, ya, UxColor(colorR * (255 - f) >> 8, colorG * (255 - f) >> 8, colorB * (255 - f) >> 8));
		setPixel(xb, yb, UxColor(colorR * f >> 8, colorG * f >> 8, colorB * f >> 8));
	}

	// The shared rejection and horizontal clipping of both lines; false
	// when nothing is to be drawn (also for a line given right to left).
	bool clipLine(ux_int32& x1, ux_int32& y1, ux_int32& x2, ux_int32& y2) const
	{
		if (clip.x2 < x1 || x2 < clip.x1 || clip.y2 < y1 || y2 < clip.y1)
			return false;
		if (x1 < clip.x1)
		{
			y1 = interpolate(x1, y1, x2, y2, clip.x1);
			x1 = clip.x1;
		}
		if (x2 > clip.x2)
		{
			y2 = interpolate(x1, y1, x2, y2, clip.x2);
			x2 = clip.x2;
		}
		return x1 <= x2;
	}

	// y at x on the line, in single precision and truncated, as the
	// clipping has always computed it; kept in range for the conversion.
	static ux_int32 interpolate(ux_int32 x1, ux_int32 y1, ux_int32 x2, ux_int32 y2, ux_int32 x)
	{
		float y = (float)y1 + ((float)x - (float)x1) * ((float)y2 - (float)y1) / ((float)x2 - (float)x1);
		const float LIMIT = 1.0e9f;
		if (!(y > -LIMIT))
			y = -LIMIT;
		if (y > LIMIT)
			y = LIMIT;
		return (ux_int32)y;
	}
};

#endif
