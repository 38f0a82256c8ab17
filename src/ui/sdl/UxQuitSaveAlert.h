// The quit-time question whether to save the current changes: 0 Yes,
// 2 No, 1 Cancel.
#ifndef UI_SDL_UXQUITSAVEALERT_H
#define UI_SDL_UXQUITSAVEALERT_H

#include "ui/UxModalDialog.h"

class UxQuitSaveAlert : public UxModalDialog
{
public:
	explicit UxQuitSaveAlert(UxScreen* screen) : UxModalDialog(screen) {}

	ux_int32 runModal() override;
};

#endif
