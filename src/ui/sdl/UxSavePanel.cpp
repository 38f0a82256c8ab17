/*
 * Runs the file selector in save mode: it may first enter the given folder, proposes the default
 * name, then leaves the types, the loop and the result to the open panel's runSelector.
 */
#include "ui/sdl/UxSavePanel.h"

#include "ui/DialogFileSelector.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/sdl/SDL_ModalLoop.h"

UxSavePanel::UxSavePanel(UxScreen* screen, const UxString& caption, const UxString& defaultFileName,
                         const UxString& directory) :
	UxOpenPanel(screen, caption),
	defaultFileName(defaultFileName),
	directory(directory)
{
}

ux_int32 UxSavePanel::runModal()
{
	DialogFileSelector selector(screen, nullptr, UxDialogBase::SYSTEM_DIALOG_ID, caption, true, true, false);
	// An empty folder leaves the selector where it opens.
	if (directory.length())
		selector.getFileBrowser()->gotoPath(directory, false);
	// The name goes in before the types, as the panel opens with it.
	selector.setCurrentEditFileName(defaultFileName);
	return runSelector(selector);
}
