// Plays the application's part of the platform hooks for nested loops in
// tests and in the smoke program: SDL's pointer and key events become the
// toolkit's and are raised on one screen under the UI lock (when there is
// one), the wheel's buttons become wheel events, the application's user
// event 0 becomes the timer tick. A second
// left press on the same point within DOUBLE_CLICK_TICKS is followed by a
// double click. Pointer positions go through a display device's transform
// when one is given.
#ifndef QUIBBTEST_UI_SDLEVENTROUTER_H
#define QUIBBTEST_UI_SDLEVENTROUTER_H

#include "base/UxEvent.h"

#include <SDL.h>

#include <vector>

class UxDisplayDevice;
class UxScreen;

class SDLEventRouter
{
public:
	static constexpr Uint32 DOUBLE_CLICK_TICKS = 500;

	// Fills the hook table; uninstall puts the defaults back.
	static void install(UxScreen* screen, const UxDisplayDevice* device = nullptr);
	static void uninstall();

	// The hooks themselves, for tests that wrap them.
	static void processSDLEvents(const SDL_Event& event);
	static void processSDLUserEvents(const SDL_UserEvent& event);

	// The toolkit events of one SDL event (none for the ones it ignores).
	static std::vector<UxEvent> translate(const SDL_Event& event, const UxDisplayDevice* device);
	// A left press at this point (logical) now: whether it makes a double
	// click with the one before.
	static bool isDoubleClick(const UxPoint& point);

	// SDL's own events as the platform makes them: a button press or
	// release (SDL_MOUSEBUTTONDOWN or UP), a move with buttons held (the
	// SDL_BUTTON mask).
	static SDL_Event buttonEvent(Uint8 type, Uint8 button, const UxPoint& point);
	static SDL_Event motionEvent(const UxPoint& point, Uint8 buttons = 0);

	// Queues SDL events as the platform would.
	static void pushClick(const UxPoint& point);
	static void pushDoubleClick(const UxPoint& point);
	static void pushMotion(const UxPoint& point);
	static void pushKey(SDLKey key, ux_uint16 character);
	static void pushTimerTick();
};

#endif
