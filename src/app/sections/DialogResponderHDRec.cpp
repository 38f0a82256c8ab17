#include "app/sections/DialogResponderHDRec.h"

#include "app/dialogs/DialogListBox.h"
#include "app/sections/SectionHDRecorder.h"
#include "ui/UxListBox.h"

// The recorder answers only its own dialogs; the list is the one of that id.
ux_int32 DialogResponderHDRec::ActionOkay(UxObject* sender)
{
	UxDialogBase* dialog = static_cast<UxDialogBase*>(sender);
	if (dialog->getID() == SectionHDRecorder::DIALOG_RESAMPLER)
		section.storeResampler(static_cast<DialogListBox*>(dialog)->getListBox()->getSelectedIndex());
	return 0;
}
