// The program's logo for the about display: blue, green, red and alpha
// bytes (0 transparent, 255 opaque), row after row, transparent around the
// letters and half transparent in their shadow (drawn by
// tools/splash/generate-splash.py with the splash logo).
#ifndef TRACKER_LOGOSMALL_H
#define TRACKER_LOGOSMALL_H

#include "base/UxTypes.h"

struct LogoSmall
{
	static constexpr ux_uint32 width = 318;
	static constexpr ux_uint32 height = 116;
	static constexpr ux_uint32 bpp = 4;
	static constexpr ux_uint32 pitch = width * bpp;

	static const ux_uint8 rawData[height * pitch];
};

#endif
