/*
 * Defines the hook table with SDL-backed defaults for the modifier query and tick count, empty
 * handlers for exit and events, and the two lock pointers left null.
 */
#include "base/UxPlatformHooks.h"

#include "base/KeyModifiers.h"

#include <SDL.h>

namespace
{
	void updateModifier(bool held, ux_uint32 bit)
	{
		if (held)
			setKeyModifier(bit);
		else
			clearKeyModifier(bit);
	}

	void queryModifiersFromSDL()
	{
		SDLMod held = SDL_GetModState();
		// Every query sets or clears each bit, so a released key drops out of the current set.
		updateModifier(held & KMOD_SHIFT, KeyModifierShift);
		updateModifier(held & KMOD_CTRL, KeyModifierCtrl);
		updateModifier(held & KMOD_ALT, KeyModifierAlt);
	}

	void ignoreExit(bool) {}
	void ignoreEvent(const SDL_Event&) {}
	void ignoreUserEvent(const SDL_UserEvent&) {}

	ux_uint32 ticksFromSDL()
	{
		return SDL_GetTicks();
	}
}

// constexpr so that the table below is filled before any constructor runs.
constexpr UxPlatformHooks UX_DEFAULT_PLATFORM_HOOKS = {
	queryModifiersFromSDL,
	ignoreExit,
	ignoreEvent,
	ignoreUserEvent,
	ticksFromSDL,
};

UxPlatformHooks uxPlatformHooks = UX_DEFAULT_PLATFORM_HOOKS;

UxMutex* globalMutex = nullptr;
UxMutex* timerMutex = nullptr;
