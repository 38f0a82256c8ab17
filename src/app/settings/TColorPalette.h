// A set of colours as the settings keep them: colour i is valid for i
// below count.
#ifndef TRACKER_TCOLORPALETTE_H
#define TRACKER_TCOLORPALETTE_H

#include "base/UxColor.h"

struct TColorPalette
{
	static constexpr int MAX_COLORS = 256;

	unsigned char count = 0;
	UxColor colors[MAX_COLORS];
};

#endif
