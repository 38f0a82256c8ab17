#include "app/sections/DialogResponderDisk.h"

#include "app/sections/SectionDiskMenu.h"
#include "ui/UxDialogBase.h"

ux_int32 DialogResponderDisk::ActionOkay(UxObject* sender)
{
	switch (static_cast<UxDialogBase*>(sender)->getID())
	{
		case SectionDiskMenu::MESSAGEBOX_OVERWRITE:
			panel.saveCurrent();
			return 1;
		case SectionDiskMenu::MESSAGEBOX_DELETE:
			panel.deleteCurrent();
			// Closing would end the modal layer a failure box now holds.
			return panel.isOwnQuestionShown() ? 0 : 1;
		default:
			return 0;
	}
}
