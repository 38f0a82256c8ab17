// A scrollbar's bar: a button face with a three-line grip in its middle
// once it is long enough to hold one.
#ifndef UI_SLIDERBARBUTTON_H
#define UI_SLIDERBARBUTTON_H

#include "ui/UxButton.h"

class UxSeperator;

class SliderBarButton : public UxButton
{
public:
	static constexpr ux_int32 GRIP_LINES = 3;
	static constexpr ux_int32 MIN_GRIP_BAR = 20;

	SliderBarButton(UxScreen* screen, EventListenerInterface* listener, const UxPoint& location, const UxSize& size,
	                bool horizontal);
	~SliderBarButton() override;

	void paint(UxGraphicsAbstract* graphics) override;

private:
	UxSeperator* grip[GRIP_LINES];
	bool horizontal;
};

#endif
