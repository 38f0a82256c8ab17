// The SDL front end's process-wide objects, created by the program's entry
// and read by the event loop, the timer and the crash handler.
#ifndef TRACKER_SDL_FRONTEND_H
#define TRACKER_SDL_FRONTEND_H

#include <atomic>

class Tracker;
class UxScreen;
class UxDisplayDeviceFB;
struct SDL_Surface;

extern Tracker* myTracker;
extern UxScreen* myTrackerScreen;
extern UxDisplayDeviceFB* myDisplayDevice;
extern SDL_Surface* screen;
// Ends the event loop; false while it runs.
extern std::atomic<bool> done;
// The timer does its work only while this is set (under the timer lock).
extern bool ticking;

#endif
