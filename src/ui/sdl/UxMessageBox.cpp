/*
 * Shows the caption and message in a system dialog on the stack and returns the nested modal
 * loop's answer once the dialog is dismissed.
 */
#include "ui/sdl/UxMessageBox.h"

#include "ui/UxDialogBase.h"
#include "ui/sdl/SDL_ModalLoop.h"

UxMessageBox::UxMessageBox(UxScreen* screen, const UxString& caption, const UxString& message) :
	UxModalDialog(screen),
	caption(caption),
	message(message)
{
}

ux_int32 UxMessageBox::runModal()
{
	UxDialogBase dialog(screen, nullptr, UxDialogBase::SYSTEM_DIALOG_ID, caption, message);
	return SDL_runModalLoop(screen, &dialog);
}
