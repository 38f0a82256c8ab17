// The main screen's "Zap": the question what to clear, answered by the
// zaps themselves.
#include "app/screen/Tracker.h"

#include "app/dialogs/DialogZap.h"
#include "app/dialogs/ZapHandler.h"
#include "app/play/Zapper.h"

void Tracker::openZapDialog()
{
	ZapHandler* handler = new ZapHandler(Zapper(getServices()));
	DialogZap* dialog = new DialogZap(trackerScreen, handler, UxDialogBase::SYSTEM_DIALOG_ID);
	replaceTrackerDialog(dialog, handler);
	dialog->show(true);
}
