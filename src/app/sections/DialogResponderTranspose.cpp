/*
 * Runs the song-wide transpose when Yes answers the transpose panel's erase question; other ids
 * are ignored.
 */
#include "app/sections/DialogResponderTranspose.h"

#include "app/sections/SectionTranspose.h"
#include "ui/UxDialogBase.h"

ux_int32 DialogResponderTranspose::ActionOkay(UxObject* sender)
{
	if (static_cast<UxDialogBase*>(sender)->getID() == SectionTranspose::MESSAGEBOX_ERASE_SONG)
		section.transposeSong();
	return 0;
}
