/*
 * Keeps the predefined palettes in slots sized once at construction, and turns a palette into
 * hexadecimal text and back. store goes through restore, so both share one bounds check. The two
 * static conversions touch no slot, and decodePalette caps the declared count by what the text
 * length can hold.
 */
#include "app/settings/ColorPaletteContainer.h"

#include "base/UxTools.h"

#include <algorithm>
#include <cstring>

namespace
{
	const ux_uint32 CHARS_PER_COLOR = 6;
	const ux_uint32 COUNT_CHARS = 2;

	// The two hexadecimal digits of the low 8 bits.
	void appendByte(UxString& text, ux_int32 value)
	{
		char digits[3];
		text.append(UxTools::convertToHex(digits, (ux_uint32)value & 0xFF, 2));
	}
}

// A zero or negative count gives no slots, so every restore returns null and every store is
// ignored.
ColorPaletteContainer::ColorPaletteContainer(ux_int32 numSlots) :
	slots(numSlots > 0 ? (size_t)numSlots : 0)
{
}

void ColorPaletteContainer::store(ux_int32 index, const TColorPalette& palette)
{
	if (TColorPalette* slot = restore(index))
		*slot = palette;
}

TColorPalette* ColorPaletteContainer::restore(ux_int32 index)
{
	if (index < 0 || (size_t)index >= slots.size())
		return nullptr;
	return &slots[(size_t)index];
}

UxString ColorPaletteContainer::encodePalette(const TColorPalette& palette)
{
	UxString text;
	// Example: one colour (255, 0, 16) gives "01FF0010", two digits of count and six per colour.
	appendByte(text, palette.count);
	for (int i = 0; i < palette.count; i++)
	{
		appendByte(text, palette.colors[i].r);
		appendByte(text, palette.colors[i].g);
		appendByte(text, palette.colors[i].b);
	}
	return text;
}

TColorPalette ColorPaletteContainer::decodePalette(const UxString& text)
{
	TColorPalette palette;
	const char* chars = text.getStrBuffer();
	ux_uint32 length = (ux_uint32)strlen(chars);
	if (length < COUNT_CHARS)
		return palette;
	// Counts whole colours after the count digits. Eight characters ("03" then six digits) hold 1,
	// so a declared count of 3 decodes one colour.
	ux_uint32 held = (length - COUNT_CHARS) / CHARS_PER_COLOR;
	palette.count = (unsigned char)std::min<ux_uint32>(UxTools::getByte(chars), held);
	for (int i = 0; i < palette.count; i++)
	{
		const char* color = chars + COUNT_CHARS + CHARS_PER_COLOR * (ux_uint32)i;
		palette.colors[i] = UxColor((ux_int32)UxTools::getByte(color), (ux_int32)UxTools::getByte(color + 2), (ux_int32)UxTools::getByte(color + 4));
	}
	return palette;
}
