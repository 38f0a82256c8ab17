// Waiting for the next SDL event without SDL's own wait, which looks at
// the queue every 10 ms while SDL's timer thread wakes every millisecond:
// this wait sleeps in poll() on the X server's connection and on a wake-up
// pipe until input arrives, a signal wakes it or the ticker is due, which
// it then runs on the waiting thread. A video driver without such a
// connection (the dummy one) is looked at every 10 ms, as SDL's wait does.
#ifndef UI_SDL_SDL_EVENTWAIT_H
#define UI_SDL_SDL_EVENTWAIT_H

#include <SDL.h>

// The next event; false when the waits were ended or SDL's queue is gone
// (SDL_WaitEvent's failure).
bool SDL_waitForEvent(SDL_Event& event);
// Every period from now on, the waits run the tick before they look at the
// queue; a tick missed while the thread was busy elsewhere is dropped, not
// made up. A zero period or a null tick: none. Set on the waiting thread.
void SDL_setEventWaitTicker(Uint32 period, void (*tick)());
// Wakes the wait, after an event was pushed from another thread. Safe in a
// signal handler.
void SDL_wakeEventWait();
// Ends the wait under way and every later one: they return false. Safe in
// a signal handler.
void SDL_endEventWaits();
// Waits block again, for a new run of the event loop.
void SDL_resumeEventWaits();

#endif
