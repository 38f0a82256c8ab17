// A fixed number of palette slots (the configuration screen's predefined
// palettes), and the text form of a palette: two hexadecimal digits of the
// count, then six per colour (red, green, blue), upper case.
#ifndef TRACKER_COLORPALETTECONTAINER_H
#define TRACKER_COLORPALETTECONTAINER_H

#include "app/settings/TColorPalette.h"
#include "base/UxString.h"

#include <vector>

class ColorPaletteContainer
{
public:
	explicit ColorPaletteContainer(ux_int32 numSlots);

	// Both ignore indices outside the slots (restore gives null).
	void store(ux_int32 index, const TColorPalette& palette);
	TColorPalette* restore(ux_int32 index);

	// Components are written as their low 8 bits.
	static UxString encodePalette(const TColorPalette& palette);
	// The declared count, but never more colours than the text holds;
	// characters that are no hexadecimal digits read as 0.
	static TColorPalette decodePalette(const UxString& text);

private:
	std::vector<TColorPalette> slots;
};

#endif
