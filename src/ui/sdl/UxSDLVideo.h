// The SDL 1.2 video functions the display devices call, through one table
// that tests replace to fail a video mode, a lock or a toggle, or to record
// the rectangles pushed to the display.
#ifndef UI_SDL_UXSDLVIDEO_H
#define UI_SDL_UXSDLVIDEO_H

#include <SDL.h>

struct UxSDLVideo
{
	SDL_Surface* (*setVideoMode)(int width, int height, int bpp, Uint32 flags);
	const SDL_VideoInfo* (*getVideoInfo)();
	int (*lockSurface)(SDL_Surface* surface);
	void (*unlockSurface)(SDL_Surface* surface);
	void (*updateRect)(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 width, Uint32 height);
	SDL_Surface* (*getVideoSurface)();
	int (*toggleFullScreen)(SDL_Surface* surface);
	void (*setCaption)(const char* title, const char* iconTitle);
	SDL_Cursor* (*createCursor)(Uint8* data, Uint8* mask, int width, int height, int hotX, int hotY);
	SDL_Cursor* (*getCursor)();
	void (*setCursor)(SDL_Cursor* cursor);
	void (*freeCursor)(SDL_Cursor* cursor);
};

extern UxSDLVideo uxSDLVideo;
extern const UxSDLVideo UX_SDL_VIDEO;

#endif
