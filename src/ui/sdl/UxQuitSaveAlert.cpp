/*
 * Asks whether to save in a system dialog with Yes, No and Cancel, and returns the nested modal
 * loop's answer.
 */
#include "ui/sdl/UxQuitSaveAlert.h"

#include "ui/UxDialogBase.h"
#include "ui/sdl/SDL_ModalLoop.h"

ux_int32 UxQuitSaveAlert::runModal()
{
	UxDialogBase dialog(screen, nullptr, UxDialogBase::SYSTEM_DIALOG_ID, "Save current changes?",
	                    UxDialogBase::MessageBox_YESNOCANCEL);
	return SDL_runModalLoop(screen, &dialog);
}
