// The built-in font faces: name, the size pair that decides which family a
// face belongs to, and 256 glyphs of cell bits each. The tiny faces carry
// the pair 6, 5 while their glyphs are 5 wide and 6 high.
#ifndef UI_FONTS_UXFONTFACES_H
#define UI_FONTS_UXFONTFACES_H

#include "base/UxTypes.h"

struct UxFontFace
{
	const char* name;
	ux_int32 width;
	ux_int32 height;
	const ux_uint8* glyphs;
};

constexpr ux_int32 UX_NUM_FONT_FACES = 39;
extern const UxFontFace UX_FONT_FACES[UX_NUM_FONT_FACES];

#endif
