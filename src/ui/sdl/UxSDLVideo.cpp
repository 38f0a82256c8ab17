#include "ui/sdl/UxSDLVideo.h"

namespace
{
	void updateRect(SDL_Surface* surface, Sint32 x, Sint32 y, Uint32 width, Uint32 height)
	{
		SDL_UpdateRect(surface, x, y, width, height);
	}

	void setCaption(const char* title, const char* iconTitle)
	{
		SDL_WM_SetCaption(title, iconTitle);
	}
}

// constexpr so that the table below is filled before any constructor runs.
constexpr UxSDLVideo UX_SDL_VIDEO = {
	SDL_SetVideoMode,
	SDL_GetVideoInfo,
	SDL_LockSurface,
	SDL_UnlockSurface,
	updateRect,
	SDL_GetVideoSurface,
	SDL_WM_ToggleFullScreen,
	setCaption,
	SDL_CreateCursor,
	SDL_GetCursor,
	SDL_SetCursor,
	SDL_FreeCursor,
};

UxSDLVideo uxSDLVideo = UX_SDL_VIDEO;
