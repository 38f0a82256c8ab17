// Answers the disk panel's two questions: Yes to "Overwrite existing
// file?" saves, Yes to "Delete selected file?" deletes; No closes them.
#ifndef TRACKER_DIALOGRESPONDERDISK_H
#define TRACKER_DIALOGRESPONDERDISK_H

#include "ui/DialogResponder.h"

class SectionDiskMenu;

class DialogResponderDisk : public DialogResponder
{
public:
	explicit DialogResponderDisk(SectionDiskMenu& panel) : panel(panel) {}

	// The overwrite question does not close itself: the save ends it while
	// it is still the modal layer. The delete question closes unless a
	// failure box has taken its place.
	ux_int32 ActionOkay(UxObject* sender) override;

private:
	SectionDiskMenu& panel;
};

#endif
