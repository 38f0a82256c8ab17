// The colour editor's preview: a flat button in the colour being edited,
// with that colour's components written over it ("R:%02X" and so on, one
// line each) in the tiny font and the inverse colour.
#ifndef TRACKER_UXCOLPREVBUTTON_H
#define TRACKER_UXCOLPREVBUTTON_H

#include "ui/UxButton.h"

class UxColPrevButton : public UxButton
{
public:
	// Made as a button, then given the colour it shows and a flat face.
	UxColPrevButton(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	                const UxSize& size, UxColor* shown);

	void paint(UxGraphicsAbstract* graphics) override;
};

#endif
