// A scrollbar's end button: a button face with a black arrow pointing away
// from the bar.
#ifndef UI_SLIDERBUTTON_H
#define UI_SLIDERBUTTON_H

#include "ui/UxButton.h"

class SliderButton : public UxButton
{
public:
	SliderButton(UxScreen* screen, EventListenerInterface* listener, const UxPoint& location, const UxSize& size,
	             bool horizontal, bool upOrLeft);

	void paint(UxGraphicsAbstract* graphics) override;

private:
	bool horizontal;
	bool upOrLeft;
};

#endif
