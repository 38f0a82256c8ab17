// A scrollbar: arrows that report steps (at their release and on every
// repeat) and a bar whose moves it reports; the scrolling is the owner's.
#ifndef UI_UXSCROLLBAR_H
#define UI_UXSCROLLBAR_H

#include "ui/UxTrackControl.h"

class UxScrollbar : public UxTrackControl
{
public:
	static constexpr ux_int32 END_SIZE = 10;

	UxScrollbar(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	            ux_int32 length, bool horizontal);

protected:
	UxButton* makeEndButton(bool first, const UxPoint& at, const UxSize& buttonSize) override;
	UxButton* makeBar(const UxPoint& at, const UxSize& barSize) override;
	void stepped(bool first) override;
	void barDragged() override;
	void paged(bool moved) override;
};

#endif
