// The nested event loop of questions that must be answered before the
// asking code goes on: shows a dialog as the modal layer, lets the
// application's event translation drive the screen until one of the
// dialog's standard buttons is clicked, and returns which one (the codes
// of UxModalDialog). Only timer events reach the application meanwhile.
#ifndef UI_SDL_SDL_MODALLOOP_H
#define UI_SDL_SDL_MODALLOOP_H

#include "base/UxTypes.h"

class UxDialogBase;
class UxScreen;

// The caller holds the UI lock and keeps owning the dialog; the dialog's
// responder is the loop's own for the run and the caller's again after.
ux_int32 SDL_runModalLoop(UxScreen* screen, UxDialogBase* dialog);

#endif
