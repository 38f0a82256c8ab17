// A message over a group of radio buttons, one per given text, with "Ok"
// and "Cancel". The choice starts at the first text, so Ok without a click
// answers 0.
#ifndef TRACKER_DIALOGGROUPSELECTION_H
#define TRACKER_DIALOGGROUPSELECTION_H

#include "ui/UxDialogBase.h"
#include "base/UxSimpleVector.h"

class DialogGroupSelection : public UxDialogBase
{
public:
	static constexpr ux_int32 RADIOGROUP = 500;
	static constexpr ux_int32 WIDTH = 290;

	DialogGroupSelection(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
	                     const UxSimpleVector<UxString>& texts);

	int handleEvent(UxObject* sender, UxEvent* event) override;

	ux_int32 getSelection() const { return selection; }

private:
	ux_int32 selection;
};

#endif
