// The program's entry: the command line, the two locks, start-up of SDL,
// the Tracker, the display and the screen, the file named on the command
// line, the event loop and the teardown. Each call starts from a clean
// state, so a process may run it more than once.
#ifndef TRACKER_SDL_APPMAIN_H
#define TRACKER_SDL_APPMAIN_H

#include "ui/sdl/UxDisplayDevice.h"

int appMain(int argc, char** argv);

void initTracker(ux_int32 bpp, UxDisplayDevice::Orientations orientation, bool swapRedBlue, bool fullScreen,
                 bool noSplash);
// Delivers a file name to the screen as an opened file (event 21), marked
// when it was named on the command line.
void SendFile(const char* name, bool namedOnCommandLine = false);

#endif
