/*
 * Modal questions the tracker asks through the screen: a system message, the save-changes alert on
 * quit, and a save-path panel. Each builds its dialog on the stack, runs it modally and returns
 * only the outcome, so no dialog outlives its call.
 */
#include "tracker/TrackerQuestions.h"

#include "tracker/SystemMessage.h"
#include "ui/UxModalDialog.h"
#include "ui/sdl/UxQuitSaveAlert.h"
#include "ui/sdl/UxSavePanel.h"

void TrackerQuestions::showSystemMessage(UxScreen& screen, int message)
{
	// The message object is a temporary that lives only for its show call.
	SystemMessage(screen, message).show();
}

ux_int32 TrackerQuestions::askSaveChanges(UxScreen& screen)
{
	// Returns the alert's modal code unchanged; the caller interprets which button was chosen.
	return UxQuitSaveAlert(&screen).runModal();
}

UxString TrackerQuestions::askSavePath(UxScreen& screen, const UxString& caption, const UxString& proposedName,
                                       const char* extension, const char* description)
{
	UxSavePanel panel(&screen, caption, proposedName);
	panel.addExtension(extension, description);
	// Any result other than OK, including cancel, yields an empty string, which callers treat as
	// no path chosen.
	if (panel.runModal() != UxModalDialog::ReturnCodeOK)
		return UxString("");
	return panel.getFileName();
}
