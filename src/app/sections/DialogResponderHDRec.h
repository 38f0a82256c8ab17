// Answers the hard-disk recorder's resampler list: Ok takes the list's
// selection as the recorder's resampler; Ok and Cancel close the list.
#ifndef TRACKER_DIALOGRESPONDERHDREC_H
#define TRACKER_DIALOGRESPONDERHDREC_H

#include "ui/DialogResponder.h"

class SectionHDRecorder;

class DialogResponderHDRec : public DialogResponder
{
public:
	explicit DialogResponderHDRec(SectionHDRecorder& section) : section(section) {}

	ux_int32 ActionOkay(UxObject* sender) override;

private:
	SectionHDRecorder& section;
};

#endif
