/*
 * Default answers to the Tracker's questions: each method builds the real dialog or panel on the
 * given screen, runs it modally and turns the result into the value the caller wants.
 */
#include "app/dialogs/TrackerQuestions.h"

#include "app/dialogs/SystemMessage.h"
#include "ui/UxDialogBase.h"
#include "ui/UxModalDialog.h"
#include "ui/sdl/SDL_ModalLoop.h"
#include "ui/sdl/UxOpenPanel.h"
#include "ui/sdl/UxQuitSaveAlert.h"
#include "ui/sdl/UxSavePanel.h"

void TrackerQuestions::showSystemMessage(UxScreen& screen, int message)
{
	SystemMessage(screen, message).show();
}

ux_int32 TrackerQuestions::askSaveChanges(UxScreen& screen)
{
	return UxQuitSaveAlert(&screen).runModal();
}

UxString TrackerQuestions::askSavePath(UxScreen& screen, const UxString& caption, const UxString& directory,
                                       const UxString& proposedName, const char* extension, const char* description)
{
	UxSavePanel panel(&screen, caption, proposedName, directory);
	panel.addExtension(extension, description);
	// Any code other than OK, such as a cancel, yields the empty path, which callers read as no
	// file chosen.
	if (panel.runModal() != UxModalDialog::ReturnCodeOK)
		return UxString("");
	return panel.getFileName();
}

UxString TrackerQuestions::askOpenPath(UxScreen& screen, const UxString& caption, const char* const* extensions)
{
	UxOpenPanel panel(&screen, caption);
	panel.addExtensions(extensions);
	// The same rule as the save path: anything but OK gives the empty path.
	if (panel.runModal() != UxModalDialog::ReturnCodeOK)
		return UxString("");
	return panel.getFileName();
}

UxSavePanel* TrackerQuestions::makeSavePanel(UxScreen& screen, const UxString& caption, const UxString& directory,
                                             const UxString& proposedName)
{
	// The caller owns the returned panel and runs it later; unlike askSavePath, no extension is
	// added here.
	return new UxSavePanel(&screen, caption, proposedName, directory);
}

bool TrackerQuestions::askOverwrite(UxScreen& screen)
{
	// No responder is passed, so only the modal loop's return code decides the answer.
	UxDialogBase question(&screen, nullptr, UxDialogBase::SYSTEM_DIALOG_ID, "Overwrite existing file?",
	                      UxDialogBase::MessageBox_YESNO);
	return SDL_runModalLoop(&screen, &question) == UxModalDialog::ReturnCodeOK;
}
