// Answers the channel question of a multi-channel sample load: Ok loads the
// channel selected in the list, Mix all channels mixed into one, Cancel
// nothing; each then finishes the Tracker's pending load.
#ifndef TRACKER_SAMPLELOADCHANNELSELECTIONHANDLER_H
#define TRACKER_SAMPLELOADCHANNELSELECTIONHANDLER_H

#include "ui/DialogResponder.h"
#include "base/UxString.h"

class Tracker;

class SampleLoadChannelSelectionHandler : public DialogResponder
{
public:
	explicit SampleLoadChannelSelectionHandler(Tracker& tracker) : tracker(tracker) {}

	// The sample file to read.
	void setCurrentFileName(const UxString& path) { currentFileName = path; }
	// The name the loaded sample takes; empty keeps the file's own.
	void setPreferredFileName(const UxString& name) { preferredFileName = name; }

	ux_int32 ActionOkay(UxObject* sender) override;
	ux_int32 ActionUser1(UxObject* sender) override;
	ux_int32 ActionCancel(UxObject* sender) override;

private:
	Tracker& tracker;
	UxString currentFileName;
	UxString preferredFileName;

	// 0 closes the dialog; 1 leaves the modal layer to the failure box.
	ux_int32 loadChannel(ux_int32 channel);
};

#endif
