/*
 * Both helpers give values in the surface's own pixel format, so a pixel read here compares
 * directly with a mapped colour.
 */
#include "SurfaceProbe.h"

Uint32 surfacePixel(const SDL_Surface* surface, int x, int y)
{
	const int bytes = surface->format->BytesPerPixel;
	// Rows are stepped by pitch, which can exceed width times bytes per pixel.
	const Uint8* p = (const Uint8*)surface->pixels + y * surface->pitch + x * bytes;
	Uint32 value = 0;
	for (int i = 0; i < bytes; i++)
		value |= (Uint32)p[i] << (8 * i);
	return value;
}

Uint32 sdlValue(const SDL_Surface* surface, const UxColor& color)
{
	return SDL_MapRGB(surface->format, (Uint8)color.r, (Uint8)color.g, (Uint8)color.b);
}
