/*
 * Maps the save warning's answers onto the Tracker: Yes tries the save, while No and Cancel both
 * call handleSaveCancel.
 */
#include "app/dialogs/SaveProceedHandler.h"

#include "app/screen/Tracker.h"

ux_int32 SaveProceedHandler::ActionOkay(UxObject*)
{
	return tracker.handleSaveProceed() ? 0 : 1;
}

ux_int32 SaveProceedHandler::ActionNo(UxObject*)
{
	tracker.handleSaveCancel();
	return 0;
}

ux_int32 SaveProceedHandler::ActionCancel(UxObject*)
{
	tracker.handleSaveCancel();
	return 0;
}
