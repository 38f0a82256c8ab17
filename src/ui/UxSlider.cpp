/*
 * Keeps an unsigned value between minValue and maxValue and ties it to the base class's bar
 * position, which runs from 0 to ONE. positionOf maps a value to a position and takeValueFromBar
 * maps back. Steps move the value by one and then place the bar, while drags and pages read the
 * value from the bar. Each of these repaints and sends EventValueEdited; setCurrentValue sends
 * nothing.
 */
#include "ui/UxSlider.h"

#include "ui/UxButton.h"

#include <cmath>

namespace
{
const UxColor SLIDER_TRACK(64, 64, 64);
const UxSize SLIDER_END(12, 10);
constexpr ux_uint32 DEFAULT_MAX = 255;
}

UxSlider::UxSlider(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                   ux_int32 length, bool horizontal, bool swapButtons) :
	UxTrackControl(id, screen, listener, location, length, horizontal, SLIDER_TRACK, SLIDER_END),
	swappedLabels(swapButtons),
	minValue(0),
	maxValue(DEFAULT_MAX),
	currentValue(0)
{
	initButtons();
}

UxButton* UxSlider::makeEndButton(bool first, const UxPoint& at, const UxSize& buttonSize)
{
	UxButton* button = new UxButton(0, screen, this, at, buttonSize, false, true, true);
	// The first button shows "-" unless the labels are swapped.
	button->setText(first != swappedLabels ? "-" : "+");
	return button;
}

UxButton* UxSlider::makeBar(const UxPoint& at, const UxSize& barSize)
{
	return new UxButton(0, screen, this, at, barSize, false, false, true);
}

// An empty or inverted range has no fraction: the bar rests at 0.
ux_int32 UxSlider::positionOf(ux_uint32 value) const
{
	if (maxValue <= minValue)
		return 0;
	// Example: range 0 to 255 and value 51 give a fifth of ONE. Values outside the range are
	// clamped to 0 or ONE below.
	float position = ((float)value - (float)minValue) / ((float)maxValue - (float)minValue) * (float)ONE;
	if (!std::isfinite(position) || position < 0.0f)
		return 0;
	return position > (float)ONE ? ONE : (ux_int32)position;
}

void UxSlider::setCurrentValue(ux_uint32 value)
{
	currentValue = value;
	setBarPosition(positionOf(value), false);
}

void UxSlider::changed()
{
	repaint();
	send(EventValueEdited);
}

void UxSlider::stepped(bool first)
{
	// A step at a limit leaves the value unchanged but still repaints and reports.
	if (first && currentValue != minValue)
		currentValue--;
	else if (!first && currentValue != maxValue)
		currentValue++;
	setBarPosition(positionOf(currentValue), false);
	changed();
}

void UxSlider::takeValueFromBar()
{
	if (maxValue <= minValue)
	{
		currentValue = minValue;
		return;
	}
	// Truncates toward the minimum. The value is set to maxValue once the result reaches it, with
	// the comparison done in double.
	float value = (float)(maxValue - minValue) * (float)getBarPosition() / (float)ONE + (float)minValue;
	if (!std::isfinite(value) || value < (float)minValue)
		currentValue = minValue;
	else if ((double)value >= (double)maxValue)
		currentValue = maxValue;
	else
		currentValue = (ux_uint32)value;
}

void UxSlider::barDragged()
{
	takeValueFromBar();
	changed();
}

void UxSlider::paged(bool)
{
	takeValueFromBar();
	changed();
}
