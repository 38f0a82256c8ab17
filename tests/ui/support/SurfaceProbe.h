// Reading SDL surfaces in tests: the raw pixel value at a position (2, 3
// or 4 bytes, little-endian) and the value SDL itself packs for a colour.
#ifndef QUIBBTEST_UI_SURFACEPROBE_H
#define QUIBBTEST_UI_SURFACEPROBE_H

#include "base/UxColor.h"

#include <SDL.h>

Uint32 surfacePixel(const SDL_Surface* surface, int x, int y);
Uint32 sdlValue(const SDL_Surface* surface, const UxColor& color);

#endif
