// A fixed-width one-bit bitmap font of 256 glyphs. Glyph c occupies bits
// c * w * h .. c * w * h + w * h - 1 of the data, row by row from the top,
// each row w bits from the left, least significant bit of a byte first.
//
// The built-in faces are grouped into four families (tiny, system, large,
// huge); each family has a selected face the user can change, and the huge
// family doubles the selected 8x8 face in both directions. Family fonts are
// made on first use and never deleted: a face change re-points them, so a
// font pointer a control keeps stays valid.
#ifndef UI_UXFONT_H
#define UI_UXFONT_H

#include "base/UxTypes.h"

class UxFont
{
public:
	enum FontID
	{
		FONT_TINY = 0,
		FONT_SYSTEM = 1,
		FONT_LARGE = 2,
		FONT_HUGE = 3
	};

	static constexpr ux_uint32 NUM_FAMILIES = 4;
	static constexpr ux_uint32 MAX_INSTANCES = 256;
	static constexpr ux_uint32 NUM_GLYPHS = 256;

	// A free-standing font over glyph data the caller keeps (not one of the
	// families, not cached).
	UxFont(const ux_uint8* glyphs, ux_uint32 cellWidth, ux_uint32 cellHeight);

	ux_uint32 getCharWidth() const { return cellWidth; }
	ux_uint32 getCharHeight() const { return cellHeight; }
	const ux_uint8* getGlyphData() const { return data; }
	bool getGlyphBit(unsigned char c, ux_uint32 column, ux_uint32 row) const;
	// The text's length in bytes times the cell width; 0 for null.
	ux_uint32 getStrWidth(const char* text) const;

	// The family's cached instance, made from its selected face on first
	// use; null above FONT_HUGE or when the cache is full.
	static UxFont* getFont(ux_uint32 id);

	static const char* getFamilyInternalName(ux_uint32 id);
	// The four display names in id order, then null (the enumeration ends).
	static const char* getFirstFontFamilyName();
	static const char* getNextFontFamilyName();
	// The names of the faces that fit a family, in table order, then null.
	static const char* getFirstFontEntryName(ux_uint32 id);
	static const char* getNextFontEntryName(ux_uint32 id);
	static const char* getCurrentFontFace(ux_uint32 id);
	// Selects the first face of that exact name whose size fits the family;
	// cached instances switch at once. False (nothing changes) when none fits.
	static bool selectFontFace(ux_uint32 id, const char* name);

private:
	ux_uint32 id;
	const ux_uint8* data;
	ux_uint32 cellWidth;
	ux_uint32 cellHeight;
	ux_uint32 cellBits;

	UxFont(ux_uint32 id, const ux_uint8* glyphs, ux_uint32 cellWidth, ux_uint32 cellHeight);
};

#endif
