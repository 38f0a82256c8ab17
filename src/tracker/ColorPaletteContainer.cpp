/*
 * Stores colour palettes in a fixed number of numbered slots and turns a palette into hex text and
 * back. The text is two hex digits for the colour count, then six hex digits per colour, red,
 * green and blue in that order. Decoding never reads past the text: it keeps only as many colours
 * as whole six-digit groups follow the count.
 */
#include "tracker/ColorPaletteContainer.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char HEX_DIGITS[] = "0123456789ABCDEF";
	const ux_uint32 CHARS_PER_COLOR = 6;
	const ux_uint32 COUNT_CHARS = 2;

	int digitValue(char digit)
	{
		if (digit >= '0' && digit <= '9')
			return digit - '0';
		if (digit >= 'A' && digit <= 'F')
			return digit - 'A' + 10;
		if (digit >= 'a' && digit <= 'f')
			return digit - 'a' + 10;
		// A character that is not a hex digit reads as 0 rather than failing the decode.
		return 0;
	}

	int byteAt(const char* text)
	{
		return digitValue(text[0]) * 16 + digitValue(text[1]);
	}

	// Only the low 8 bits of value are written, as two upper-case hex digits.
	void appendByte(UxString& text, ux_int32 value)
	{
		text.append(HEX_DIGITS[(value >> 4) & 15]);
		text.append(HEX_DIGITS[value & 15]);
	}
}

// A negative or zero slot count gives an empty container, where every store is ignored and every
// restore gives null.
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
	// For example, "02" followed by 9 more characters holds one whole colour, so a stated count of
	// 2 is cut to 1.
	ux_uint32 held = (length - COUNT_CHARS) / CHARS_PER_COLOR;
	palette.count = (unsigned char)std::min<ux_uint32>((ux_uint32)byteAt(chars), held);
	for (int i = 0; i < palette.count; i++)
	{
		const char* color = chars + COUNT_CHARS + CHARS_PER_COLOR * (ux_uint32)i;
		palette.colors[i] = UxColor(byteAt(color), byteAt(color + 2), byteAt(color + 4));
	}
	return palette;
}
