/*
 * Handles Ok on the configuration screen's dialogs by dialog ID: the restore question restores the
 * palettes, and the driver and resampler lists store their choice only when the list returns an
 * item for the selected index.
 */
#include "app/configuration/DialogResponderSettings.h"

#include "app/dialogs/DialogListBox.h"
#include "app/configuration/SectionSettings.h"
#include "ui/UxListBox.h"

namespace
{
	// The list of a list dialog, null for any other dialog.
	UxListBox* listOf(UxDialogBase& dialog)
	{
		DialogListBox* choice = dynamic_cast<DialogListBox*>(&dialog);
		return choice ? choice->getListBox() : nullptr;
	}
}

// A list without a selection chooses nothing.
ux_int32 DialogResponderSettings::ActionOkay(UxObject* sender)
{
	UxDialogBase& dialog = *static_cast<UxDialogBase*>(sender);
	UxListBox* list = listOf(dialog);
	// The sender is taken to be the dialog itself; a dialog that is not a list gives -1, and any
	// dialog ID not named below does nothing and still returns 0.
	const ux_int32 selected = list ? list->getSelectedIndex() : -1;
	switch (dialog.getID())
	{
		case SectionSettings::DIALOG_RESTORE_PALETTES:
			screen.restorePalettes();
			break;
		case SectionSettings::DIALOG_AUDIO_DRIVER:
			if (list && list->getItem(selected))
				screen.storeAudioDriver(*list->getItem(selected));
			break;
		case SectionSettings::DIALOG_RESAMPLER:
			if (list && list->getItem(selected))
				screen.storeResampler(selected);
			break;
		default:
			break;
	}
	return 0;
}
