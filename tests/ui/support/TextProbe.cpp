/*
 * The toolkit renders the expected text itself on a scratch device, and a region of the real
 * device is compared against that rendering; the first pixel that disagrees is reported.
 * listItemAt works out where a list box draws a row and hands the check to textAt. copyToDevice
 * fills a device from an RGB picture so the same probe can read it.
 */
#include "TextProbe.h"

#include "ui/UxFont.h"
#include "ui/UxGraphicsAbstract.h"

#include "ui/UxListBox.h"
#include "base/UxTools.h"
#include "base/UxUIConfig.h"

#include <algorithm>

namespace
{
	// Where a list box puts its texts: from its left edge without row
	// numbers, right of the numbers' column with them, below its top.
	constexpr ux_int32 TEXT_LEFT = 2;
	constexpr ux_int32 NUMBERS_RIGHT = 7;
	constexpr ux_int32 TEXT_TOP = 2;
}

// The glyph mask comes from the toolkit's own drawing (some glyphs are drawn
// specially), in white on black on a scratch device of the text's size.
::testing::AssertionResult textAt(const MemoryDisplayDevice& device, ux_int32 x, ux_int32 y, const UxFont* font,
                                  const std::string& text, const UxColor& color)
{
	const ux_int32 cw = (ux_int32)font->getCharWidth(), ch = (ux_int32)font->getCharHeight();
	// At least 1, so an empty string still gives a valid scratch device.
	const ux_int32 width = std::max(cw * (ux_int32)text.size(), 1);
	MemoryDisplayDevice scratch(width, ch, 32);
	UxGraphicsAbstract* graphics = scratch.open();
	graphics->setClipRect(UxRect(0, 0, width, ch));
	graphics->setFont(const_cast<UxFont*>(font));
	graphics->setColor(255, 255, 255);
	graphics->drawString(text.c_str(), 0, 0);
	scratch.close();
	const ux_uint32 expected = device.pack(color);
	for (ux_int32 py = 0; py < ch; py++)
	{
		for (ux_int32 px = 0; px < width; px++)
		{
			// Where the white-on-black mask is nonzero, the device pixel must equal the packed
			// colour exactly; everywhere else in the cell it must differ from it.
			const bool set = scratch.rawPixel(px, py) != 0;
			if (set != (device.rawPixel(x + px, y + py) == expected))
			{
				const UxColor found = device.pixel(x + px, y + py);
				// px / cw picks the character: with 8-pixel cells, px 19 falls in character 2.
				return ::testing::AssertionFailure()
				       << "character " << px / cw << " (" << (int)(unsigned char)text[(size_t)(px / cw)]
				       << ") of the text at (" << x << ", " << y << "): pixel (" << x + px << ", " << y + py
				       << ") is (" << found.r << ", " << found.g << ", " << found.b << "), glyph pixel " << set;
			}
		}
	}
	return ::testing::AssertionSuccess();
}

::testing::AssertionResult listItemAt(const MemoryDisplayDevice& device, const UxListBox& list, ux_int32 index,
                                      const std::string& item)
{
	const UxFont& font = *list.getFont();
	ux_int32 left = list.getLocation().x + TEXT_LEFT;
	if (list.getShowIndex())
	{
		// Numbers count up from the index base: base 0 with 20 items gives 19, which is 0x13 and
		// two hex digits, so the text starts two character widths plus 7 pixels right of the
		// list's edge.
		const ux_uint32 last = (ux_uint32)(list.getIndexBaseCount() + list.getNumItems() - 1);
		const ux_int32 digits = std::max((ux_int32)UxTools::getHexNumDigits(last), 1);
		left = list.getLocation().x + digits * (ux_int32)font.getCharWidth() + NUMBERS_RIGHT;
	}
	// Rows count from the scrolled-to start index, not from item 0.
	const ux_int32 top = list.getLocation().y + TEXT_TOP + (index - list.getStartIndex()) * list.getItemHeight();
	return textAt(device, left, top, &font, item, UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
}

void copyToDevice(const RgbImage& picture, MemoryDisplayDevice& device)
{
	// Device pixels beyond the picture keep what they held.
	UxGraphicsAbstract* graphics = device.open();
	for (int y = 0; y < picture.height; y++)
	{
		for (int x = 0; x < picture.width; x++)
			graphics->setPixel(x, y, picture.at(x, y));
	}
	device.close();
}
