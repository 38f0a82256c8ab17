// The program's logo for the start-up splash: red, green, blue and alpha
// bytes, row after row (drawn by tools/splash/generate-splash.py).
#ifndef TRACKER_SPLASHLOGO_H
#define TRACKER_SPLASHLOGO_H

#include "base/UxTypes.h"

constexpr ux_uint32 SPLASH_LOGO_WIDTH = 318;
constexpr ux_uint32 SPLASH_LOGO_HEIGHT = 116;
constexpr ux_uint32 SPLASH_LOGO_BPP = 4;
constexpr ux_uint32 SPLASH_LOGO_PITCH = SPLASH_LOGO_WIDTH * SPLASH_LOGO_BPP;

extern const ux_uint8 SPLASH_LOGO[SPLASH_LOGO_HEIGHT * SPLASH_LOGO_PITCH];

#endif
