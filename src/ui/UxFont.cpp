/*
 * Groups the built-in bitmap faces into four families, each with a selected face. getFont makes
 * one instance per family on first use and records it in a fixed static table. selectFontFace
 * changes a family's face and re-points every recorded instance of it at the new glyph data. The
 * huge family has no faces of its own: its glyphs are built into one static buffer by doubling an
 * 8x8 face. The family and face enumerations keep their cursors in static state, so only one
 * enumeration of each kind can run at a time.
 */
#include "ui/UxFont.h"

#include "ui/fonts/UxFontFaces.h"

#include <cstring>

namespace
{
	// Per-family state. width and height are the face size the family accepts (the huge family
	// halves them when matching). selectedFace indexes UX_FONT_FACES. enumPosition is the face
	// enumeration's cursor, or -1 when none is running or it has ended.
	struct FontFamily
	{
		ux_int32 width;
		ux_int32 height;
		const char* displayName;
		const char* internalName;
		ux_int32 selectedFace;
		ux_int32 defaultFace;
		ux_int32 enumPosition;
	};

	FontFamily families[UxFont::NUM_FAMILIES] = {
		{ 6, 5, "Tiny (6x5)", "FONT_TINY", 35, 35, -1 },
		{ 8, 8, "System (8x8)", "FONT_SYSTEM", 23, 23, -1 },
		{ 12, 12, "Large (12x12)", "FONT_LARGE", 1, 1, -1 },
		{ 16, 16, "Huge (16x16)", "FONT_HUGE", 23, 23, -1 },
	};

	// The size the glyph data of each family's fonts has; the tiny faces are
	// laid out 5 wide and 6 high.
	const ux_uint32 CELL_SIZES[UxFont::NUM_FAMILIES][2] = { { 5, 6 }, { 8, 8 }, { 12, 12 }, { 16, 16 } };

	// The family enumeration's cursor; -1 makes getNextFontFamilyName return null until
	// getFirstFontFamilyName restarts it.
	ux_int32 familyEnumPosition = -1;

	// Every family instance ever made, in creation order; none is removed, and getFont and
	// selectFontFace search it linearly.
	UxFont* instances[UxFont::MAX_INSTANCES];
	ux_uint32 instanceCount = 0;

	// 256 glyphs of 16 x 16 bits each, 8192 bytes.
	const ux_uint32 HUGE_BYTES = UxFont::NUM_GLYPHS * 16 * 16 / 8;
	ux_uint8 hugeFont[HUGE_BYTES];

	bool faceFits(ux_uint32 id, ux_int32 face)
	{
		const FontFamily& family = families[id];
		// The huge family accepts faces of half its size, so a 16x16 family matches only 8x8
		// faces.
		ux_int32 divisor = id == UxFont::FONT_HUGE ? 2 : 1;
		return UX_FONT_FACES[face].width == family.width / divisor &&
		       UX_FONT_FACES[face].height == family.height / divisor;
	}

	// The first face at or after start that fits the family; -1 for none.
	ux_int32 findFace(ux_uint32 id, ux_int32 start, const char* name)
	{
		for (ux_int32 face = start; face < UX_NUM_FONT_FACES; face++)
		{
			if (faceFits(id, face) && (!name || strcmp(UX_FONT_FACES[face].name, name) == 0))
				return face;
		}
		return -1;
	}

	bool bitSet(const ux_uint8* data, ux_uint32 bit)
	{
		// Bit 0 of each byte comes first; for example, bit 11 is byte 1, mask 8.
		return data[bit >> 3] & (1 << (bit & 7));
	}

	// Every pixel of the 8x8 face becomes a 2x2 block.
	void buildHugeFont(ux_int32 face)
	{
		const ux_uint8* source = UX_FONT_FACES[face].glyphs;
		memset(hugeFont, 0, sizeof(hugeFont));
		for (ux_uint32 c = 0; c < UxFont::NUM_GLYPHS; c++)
		{
			for (ux_uint32 i = 0; i < 16; i++)
			{
				for (ux_uint32 j = 0; j < 16; j++)
				{
					// Target pixel (row i, column j) reads source pixel (i / 2, j / 2) of the
					// 64-bit glyph; for example, row 5 column 3 reads row 2 column 1.
					if (bitSet(source, c * 64 + (i / 2) * 8 + j / 2))
					{
						ux_uint32 bit = c * 256 + i * 16 + j;
						hugeFont[bit >> 3] |= 1 << (bit & 7);
					}
				}
			}
		}
	}

	// The huge glyphs are rebuilt on every call, into the one buffer that all huge instances point
	// at.
	const ux_uint8* familyGlyphs(ux_uint32 id)
	{
		if (id == UxFont::FONT_HUGE)
		{
			buildHugeFont(families[id].selectedFace);
			return hugeFont;
		}
		return UX_FONT_FACES[families[id].selectedFace].glyphs;
	}

	const char* nextFaceName(ux_uint32 id, ux_int32 start)
	{
		FontFamily& family = families[id];
		family.enumPosition = findFace(id, start, nullptr);
		return family.enumPosition < 0 ? nullptr : UX_FONT_FACES[family.enumPosition].name;
	}
}

// An id of NUM_FAMILIES matches no family, so getFont and selectFontFace never find a
// free-standing font.
UxFont::UxFont(const ux_uint8* glyphs, ux_uint32 cellWidth, ux_uint32 cellHeight) :
	id(NUM_FAMILIES),
	data(glyphs),
	cellWidth(cellWidth),
	cellHeight(cellHeight),
	cellBits(cellWidth * cellHeight)
{
}

UxFont::UxFont(ux_uint32 id, const ux_uint8* glyphs, ux_uint32 cellWidth, ux_uint32 cellHeight) :
	UxFont(glyphs, cellWidth, cellHeight)
{
	this->id = id;
	// getFont checks the table's capacity before it calls this constructor.
	instances[instanceCount++] = this;
}

bool UxFont::getGlyphBit(unsigned char c, ux_uint32 column, ux_uint32 row) const
{
	// Coordinates outside the cell give false instead of reading bits from a neighbouring glyph.
	return column < cellWidth && row < cellHeight && bitSet(data, c * cellBits + row * cellWidth + column);
}

ux_uint32 UxFont::getStrWidth(const char* text) const
{
	return text ? (ux_uint32)strlen(text) * cellWidth : 0;
}

UxFont* UxFont::getFont(ux_uint32 id)
{
	if (id >= NUM_FAMILIES)
		return nullptr;
	for (ux_uint32 i = 0; i < instanceCount; i++)
	{
		if (instances[i]->id == id)
			return instances[i];
	}
	if (instanceCount == MAX_INSTANCES)
		return nullptr;
	return new UxFont(id, familyGlyphs(id), CELL_SIZES[id][0], CELL_SIZES[id][1]);
}

const char* UxFont::getFamilyInternalName(ux_uint32 id)
{
	return id < NUM_FAMILIES ? families[id].internalName : nullptr;
}

const char* UxFont::getFirstFontFamilyName()
{
	familyEnumPosition = 0;
	return families[0].displayName;
}

const char* UxFont::getNextFontFamilyName()
{
	// The cursor advances only while an enumeration is running; past the last family it stops at
	// -1 and returns null.
	if (familyEnumPosition < 0 || ++familyEnumPosition >= (ux_int32)NUM_FAMILIES)
	{
		familyEnumPosition = -1;
		return nullptr;
	}
	return families[familyEnumPosition].displayName;
}

const char* UxFont::getFirstFontEntryName(ux_uint32 id)
{
	return id < NUM_FAMILIES ? nextFaceName(id, 0) : nullptr;
}

const char* UxFont::getNextFontEntryName(ux_uint32 id)
{
	if (id >= NUM_FAMILIES || families[id].enumPosition < 0)
		return nullptr;
	// The search resumes one past the face returned last.
	return nextFaceName(id, families[id].enumPosition + 1);
}

const char* UxFont::getCurrentFontFace(ux_uint32 id)
{
	return id < NUM_FAMILIES ? UX_FONT_FACES[families[id].selectedFace].name : nullptr;
}

bool UxFont::selectFontFace(ux_uint32 id, const char* name)
{
	if (id >= NUM_FAMILIES)
		return false;
	ux_int32 face = findFace(id, 0, name);
	if (face < 0)
		return false;
	families[id].selectedFace = face;
	// For the huge family this rebuilds the shared buffer; every other family gets the face
	// table's own data. Either way, the instances found below switch faces without being
	// recreated.
	const ux_uint8* glyphs = familyGlyphs(id);
	for (ux_uint32 i = 0; i < instanceCount; i++)
	{
		if (instances[i]->id == id)
			instances[i]->data = glyphs;
	}
	return true;
}
