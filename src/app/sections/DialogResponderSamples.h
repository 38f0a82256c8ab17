// Answers the sample panel's questions: Yes converts the resolution (No
// reinterprets the bytes) or clears, minimises or crops the sample; No to
// the other questions and Cancel leave it as it is.
#ifndef TRACKER_DIALOGRESPONDERSAMPLES_H
#define TRACKER_DIALOGRESPONDERSAMPLES_H

#include "ui/DialogResponder.h"

class SectionSamples;

class DialogResponderSamples : public DialogResponder
{
public:
	explicit DialogResponderSamples(SectionSamples& section) : section(section) {}

	ux_int32 ActionOkay(UxObject* sender) override;
	ux_int32 ActionNo(UxObject* sender) override;

private:
	SectionSamples& section;
};

#endif
