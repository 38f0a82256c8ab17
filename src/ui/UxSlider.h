// A slider: an integer value in a range, stepped by its "-" and "+"
// buttons, set by dragging or paging its bar; every change (also a step
// at a limit) is reported as EventValueEdited.
#ifndef UI_UXSLIDER_H
#define UI_UXSLIDER_H

#include "ui/UxTrackControl.h"

class UxSlider : public UxTrackControl
{
public:
	UxSlider(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
	         ux_int32 length, bool horizontal, bool swapButtons = false);

	void setMinValue(ux_uint32 value) { minValue = value; }
	void setMaxValue(ux_uint32 value) { maxValue = value; }
	ux_uint32 getMinValue() const { return minValue; }
	ux_uint32 getMaxValue() const { return maxValue; }
	ux_uint32 getCurrentValue() const { return currentValue; }
	// Places the bar; no event.
	void setCurrentValue(ux_uint32 value);

protected:
	UxButton* makeEndButton(bool first, const UxPoint& at, const UxSize& buttonSize) override;
	UxButton* makeBar(const UxPoint& at, const UxSize& barSize) override;
	void stepped(bool first) override;
	void barDragged() override;
	void paged(bool moved) override;

private:
	bool swappedLabels;
	ux_uint32 minValue;
	ux_uint32 maxValue;
	ux_uint32 currentValue;

	ux_int32 positionOf(ux_uint32 value) const;
	void takeValueFromBar();
	void changed();
};

#endif
