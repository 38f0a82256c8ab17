// A fixed system message with an Okay button, answered in the nested loop.
#ifndef UI_SDL_UXMESSAGEBOX_H
#define UI_SDL_UXMESSAGEBOX_H

#include "ui/UxModalDialog.h"
#include "base/UxString.h"

class UxMessageBox : public UxModalDialog
{
public:
	UxMessageBox(UxScreen* screen, const UxString& caption, const UxString& message);

	// 0 once Okay is clicked.
	ux_int32 runModal() override;

private:
	UxString caption;
	UxString message;
};

#endif
