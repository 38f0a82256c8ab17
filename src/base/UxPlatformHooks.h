// The application's platform functions that the toolkit calls, through one
// table the application fills at start-up (and tests replace). Until then
// the defaults read the modifier keys and the tick count from SDL and do
// nothing for the rest. Also the two application locks, null until the
// application creates them.
#ifndef UI_BASE_UXPLATFORMHOOKS_H
#define UI_BASE_UXPLATFORMHOOKS_H

#include "base/UxTypes.h"

union SDL_Event;
struct SDL_UserEvent;
class UxMutex;

struct UxPlatformHooks
{
	// Sets or clears Shift, Ctrl and Alt in the current modifier set from
	// the keys now held.
	void (*queryKeyModifiers)();
	// Raises the quit event and asks the application to shut down.
	void (*exitSDLEventLoop)(bool callerHoldsLock);
	// Translates one platform event into toolkit events and delivers them.
	void (*processSDLEvents)(const SDL_Event& event);
	// Handles the application's own user events (timer, repeats, notes).
	void (*processSDLUserEvents)(const SDL_UserEvent& event);
	// Milliseconds since SDL started.
	ux_uint32 (*getTickCount)();
};

extern UxPlatformHooks uxPlatformHooks;
extern const UxPlatformHooks UX_DEFAULT_PLATFORM_HOOKS;

// The UI lock and the timer lock (timer lock first where both are taken).
extern UxMutex* globalMutex;
extern UxMutex* timerMutex;

inline void QueryKeyModifiers()
{
	uxPlatformHooks.queryKeyModifiers();
}

inline void exitSDLEventLoop(bool callerHoldsLock = true)
{
	uxPlatformHooks.exitSDLEventLoop(callerHoldsLock);
}

inline void processSDLEvents(const SDL_Event& event)
{
	uxPlatformHooks.processSDLEvents(event);
}

inline void processSDLUserEvents(const SDL_UserEvent& event)
{
	uxPlatformHooks.processSDLUserEvents(event);
}

inline ux_uint32 UxGetTickCount()
{
	return uxPlatformHooks.getTickCount();
}

#endif
