// The main thread's SDL event loop, the 20 ms timer and the translation of
// SDL input (keys, mouse buttons, motion, wheel and the handheld's
// joystick) into the toolkit's events, each delivered to the screen under
// the UI lock.
#ifndef TRACKER_SDL_SDLEVENTLOOP_H
#define TRACKER_SDL_SDLEVENTLOOP_H

#include "app/sdl/KeyTranslator.h"
#include "base/UxEvent.h"

#include <SDL.h>

// Delivers one event to the screen under the UI lock; dropped while the
// screen or the Tracker does not exist.
void RaiseEventSerialized(UxEvent* event);

// Runs until done is set, a wait for an SDL event fails or a TERM arrived.
void runSDLEventLoop();

// The toolkit's platform hooks processSDLEvents, processSDLUserEvents and
// UxGetTickCount are these.
void translateSDLEvent(const SDL_Event& event);
void translateSDLUserEvent(const SDL_UserEvent& event);
Uint32 inputTicks();
// The pointer, button and joystick state back to its start.
void resetInputState();
KeyTranslator& keyTranslator();

void translateKeyDownEvent(const SDL_Event& event);
void translateKeyUpEvent(const SDL_Event& event);
// Buttons 1 left, 2 right, 4 wheel up, 5 wheel down; motion takes the
// joystick's motion mode as its button.
void translateMouseDownEvent(int button, int x, int y);
void translateMouseUpEvent(int button, int x, int y);
void translateMouseMoveEvent(int button, int x, int y);
void caanooMouseEvent(const SDL_Event& event);
void caanooMouseMove();
// The 20 ms timer's work; the event wait runs it on the main thread. It
// returns the interval unchanged.
Uint32 timerCallback(Uint32 interval, void* parameter);

// The joystick pointer as the timer last left it.
struct JoystickPointer
{
	int x, y, moveCount, motionMode;
};
JoystickPointer joystickPointer();
// Timer ticks since start-up.
Uint32 timerTicks();

// For tests: sees every event handed to the screen, in the UI lock, before
// the screen; null for none.
using DeliveryObserver = void (*)(const UxEvent& event, void* context);
void setDeliveryObserver(DeliveryObserver observer, void* context);
// For tests: the clock of click timing and the toolkit (null: SDL's ticks).
void setInputClock(Uint32 (*clock)());

#endif
