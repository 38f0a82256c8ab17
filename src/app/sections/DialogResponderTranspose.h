// Answers the transpose panel's own question: Yes to erasing notes by the
// song-wide transpose runs it.
#ifndef TRACKER_DIALOGRESPONDERTRANSPOSE_H
#define TRACKER_DIALOGRESPONDERTRANSPOSE_H

#include "ui/DialogResponder.h"

class SectionTranspose;

class DialogResponderTranspose : public DialogResponder
{
public:
	explicit DialogResponderTranspose(SectionTranspose& section) : section(section) {}

	ux_int32 ActionOkay(UxObject* sender) override;

private:
	SectionTranspose& section;
};

#endif
