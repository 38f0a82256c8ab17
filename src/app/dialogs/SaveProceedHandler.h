// Answers the warning before a song is written as a Protracker module: Yes
// goes on with the save, No and Escape drop it.
#ifndef TRACKER_SAVEPROCEEDHANDLER_H
#define TRACKER_SAVEPROCEEDHANDLER_H

#include "ui/DialogResponder.h"

class Tracker;

class SaveProceedHandler : public DialogResponder
{
public:
	explicit SaveProceedHandler(Tracker& tracker) : tracker(tracker) {}

	// 1 when the save failed: the failure box shown meanwhile keeps the
	// modal layer, which closing the warning would take from it.
	ux_int32 ActionOkay(UxObject* sender) override;
	ux_int32 ActionNo(UxObject* sender) override;
	ux_int32 ActionCancel(UxObject* sender) override;

private:
	Tracker& tracker;
};

#endif
