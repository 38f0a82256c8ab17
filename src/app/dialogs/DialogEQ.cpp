/*
 * Builds the equaliser dialog from the top down. The sliders start a fixed distance below the
 * message line and stretch to a fixed margin above the frame's bottom. Each band gets a slider, a
 * frequency label and nine ticks; the gain scale sits beside the first slider, and the Reset bar
 * goes below the scale's last label. Each slider is found again through its id, SLIDER_FIRST_BAND
 * plus the band, and reads back inverted, so the top of the track is the highest value.
 */
#include "app/dialogs/DialogEQ.h"

#include "editing/EQConstants.h"
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"
#include "base/UxEvent.h"

#include <string>

namespace
{
	constexpr ux_int32 MESSAGE_LINE_ID = 1;

	constexpr ux_int32 SLIDERS_BELOW_MESSAGE = 26;
	// The sliders end this far above the frame's bottom edge; the scale
	// takes all but this much of their length.
	constexpr ux_int32 SLIDERS_ABOVE_BOTTOM = 70;
	constexpr ux_int32 SLIDER_UNSCALED = 30;
	constexpr ux_int32 SCALE_STEPS = 8;
	constexpr ux_int32 FIRST_SLIDER_X = 50;
	// What the frame leaves beside the sliders.
	constexpr ux_int32 SLIDERS_MARGIN = 72;
	// 120 is the slider value for 0 dB, and it reads back as 0.5.
	constexpr ux_uint32 SLIDER_MIDDLE = DialogEQ::SLIDER_MAX / 2;
	// An eighth of the track.
	constexpr ux_int32 BAR_SIZE = 8192;
	// The middle of a track of 8 × BAR_SIZE = 65536.
	constexpr ux_int32 BAR_MIDDLE = 32768;

	constexpr ux_int32 LABEL_ABOVE_SLIDER = 8;
	constexpr ux_int32 LABEL_RIGHT_OF_CENTRE = 5;
	constexpr ux_int32 TICK_LEFT_OF_SLIDER = 5;
	constexpr ux_uint32 TICK_LENGTH = 4;
	constexpr ux_int32 FIRST_TICK_BELOW_TOP = 14;
	constexpr ux_int32 FIRST_SCALE_BELOW_TOP = 12;
	constexpr ux_int32 SCALE_RIGHT_OF_FRAME = 12;
	const char* const WIDEST_SCALE_TEXT = "+12 dB";
	constexpr ux_int32 TOP_GAIN = 12;
	constexpr ux_int32 GAIN_STEP = 3;
	constexpr ux_int32 KILO = 1000;

	constexpr ux_int32 SEPARATOR_INSET = 2;
	constexpr ux_int32 SEPARATOR_SHORTER = 5;
	constexpr ux_int32 FIRST_SEPARATOR_BELOW_SCALE = 16;
	constexpr ux_int32 RESET_BELOW_SCALE = 22;
	constexpr ux_int32 SECOND_SEPARATOR_BELOW_SCALE = 40;
	constexpr ux_int32 RESET_LEFT_OF_MIDDLE = 19;
	constexpr ux_int32 RESET_WIDTH = 50;
	constexpr ux_int32 RESET_HEIGHT = 14;

	UxFont* tinyFont()
	{
		return UxFont::getFont(UxFont::FONT_TINY);
	}

	ux_int32 tinyWidth(const std::string& text)
	{
		return (ux_int32)tinyFont()->getStrWidth(text.c_str());
	}

	// The centre frequency truncated to whole hertz, thousands as "k".
	std::string bandLabel(float frequency)
	{
		const ux_int32 hertz = (ux_int32)frequency;
		// For example, 1000.0 gives "1k", 2500.0 gives "2k" and 999.9 gives "999".
		return hertz < KILO ? std::to_string(hertz) : std::to_string(hertz / KILO) + "k";
	}

	std::string gainLabel(ux_int32 gain)
	{
		// std::to_string writes the minus itself, so -3 gives "-3 dB", 0 gives "0 dB" and 12 gives
		// "+12 dB".
		return (gain > 0 ? "+" : "") + std::to_string(gain) + " dB";
	}
}

DialogEQ::DialogEQ(UxScreen* screen, DialogResponder* responder, ux_int32 id, EQNumBands numBands) :
	bandKind(numBands),
	numBands(numBands == EQNumBands10 ? EQConstants::EQ10_BANDS : EQConstants::EQ3_BANDS)
{
	const std::string message = std::to_string(this->numBands) + " Band Equalizer\xef";
	initDialog(screen, responder, id, message.c_str(), WIDTH, HEIGHT, BUTTON_Y_OFFSET, "Ok", "Cancel");
	const UxMessageBoxContainer* frame = getMessageBoxContainer();
	const ux_int32 x = frame->getLocation().x;
	const ux_int32 y = frame->getLocation().y;
	// The message line, looked up as control 1, must exist here; the sliders begin 26 below it.
	const ux_int32 top = frame->getControlByID(MESSAGE_LINE_ID)->getLocation().y + SLIDERS_BELOW_MESSAGE;
	const ux_int32 length = y + HEIGHT - SLIDERS_ABOVE_BOTTOM - top;
	// The eight scale steps share the length less 30: a 110-pixel slider gives steps of 10, with
	// nine ticks and nine labels 80 apart in all.
	const float tickStep = (float)(length - SLIDER_UNSCALED) / (float)SCALE_STEPS;
	// The spacing between slider centres is an integer: 228 / 9 = 25 for ten bands and 228 / 2 =
	// 114 for three.
	const ux_uint32 spacing = (ux_uint32)(WIDTH - SLIDERS_MARGIN) / (this->numBands - 1);
	for (ux_uint32 band = 0; band < this->numBands; band++)
		addBand(band, x + FIRST_SLIDER_X + (ux_int32)(band * spacing), top, length, tickStep);
	// The Reset bar is placed from the y that addScale returns, so it follows whatever height the
	// scale turns out to have.
	addResetBar(addScale(top, tickStep));
}

void DialogEQ::addText(const UxPoint& at, const char* text)
{
	UxStaticText* label = new UxStaticText(0, getScreen(), this, at, text, true);
	label->setFont(tinyFont());
	// The extent is measured after the tiny font is set, so it matches the text as drawn.
	label->calcExtent();
	getMessageBoxContainer()->addControl(label);
}

// The slider at the middle, its frequency above it and its ticks beside
// it, one at each scale step.
void DialogEQ::addBand(ux_uint32 band, ux_int32 x, ux_int32 top, ux_int32 length, float tickStep)
{
	UxMessageBoxContainer* frame = getMessageBoxContainer();
	// The id SLIDER_FIRST_BAND + band is how slider() finds this control later.
	UxSlider* slider = new UxSlider(SLIDER_FIRST_BAND + (ux_int32)band, getScreen(), this, UxPoint(x, top), length, false);
	slider->setMinValue(0);
	slider->setMaxValue(SLIDER_MAX);
	slider->setBarSize(BAR_SIZE, false);
	slider->setCurrentValue(SLIDER_MIDDLE);
	frame->addControl(slider);

	const float frequency = bandKind == EQNumBands10 ? EQConstants::EQ10bands[band] : EQConstants::EQ3bands[band];
	const std::string label = bandLabel(frequency);
	// The label is centred on x and nudged 5 to the right: a label 8 pixels wide starts at x + 1.
	addText(UxPoint(x - tinyWidth(label) / 2 + LABEL_RIGHT_OF_CENTRE, top - LABEL_ABOVE_SLIDER), label.c_str());

	float tickY = (float)(top + FIRST_TICK_BELOW_TOP);
	for (ux_int32 i = 0; i <= SCALE_STEPS; i++)
	{
		frame->addControl(new UxSeperator(0, getScreen(), UxPoint(x - TICK_LEFT_OF_SLIDER, (ux_int32)tickY),
		                                  TICK_LENGTH, *frame->getColor(), true));
		tickY += tickStep;
	}
}

// The gains from +12 dB down to -12 dB, right-aligned beside the first
// slider; the y that would follow the last.
ux_int32 DialogEQ::addScale(ux_int32 top, float tickStep)
{
	// The right edge for every label is measured from the widest text, "+12 dB", so each label
	// right-aligned to it starts at least 12 right of the frame's edge.
	const ux_int32 right = getMessageBoxContainer()->getLocation().x + SCALE_RIGHT_OF_FRAME + tinyWidth(WIDEST_SCALE_TEXT);
	float labelY = (float)(top + FIRST_SCALE_BELOW_TOP);
	for (ux_int32 i = 0; i <= SCALE_STEPS; i++)
	{
		// Step 0 is +12 dB, step 4 is 0 dB and step 8 is -12 dB.
		const std::string label = gainLabel(TOP_GAIN - GAIN_STEP * i);
		addText(UxPoint(right - tinyWidth(label), (ux_int32)labelY), label.c_str());
		labelY += tickStep;
	}
	// After nine steps this is top + 12 + 9 × tickStep.
	return (ux_int32)labelY;
}

// "Reset" between two separators across the frame.
void DialogEQ::addResetBar(ux_int32 below)
{
	UxMessageBoxContainer* frame = getMessageBoxContainer();
	const ux_int32 x = frame->getLocation().x;
	const ux_int32 width = WIDTH - SEPARATOR_SHORTER;
	for (ux_int32 offset : { FIRST_SEPARATOR_BELOW_SCALE, SECOND_SEPARATOR_BELOW_SCALE })
		frame->addControl(new UxSeperator(0, getScreen(), UxPoint(x + SEPARATOR_INSET, below + offset), (ux_uint32)width,
		                                  *frame->getColor(), true));
	// The button is placed from the separators' width: 295 / 2 - 19 puts its left edge at x + 128.
	UxButton* reset = new UxButton(BUTTON_RESET, getScreen(), this,
	                               UxPoint(x + width / 2 - RESET_LEFT_OF_MIDDLE, below + RESET_BELOW_SCALE),
	                               UxSize(RESET_WIDTH, RESET_HEIGHT));
	reset->setText("Reset");
	frame->addControl(reset);
}

UxSlider* DialogEQ::slider(ux_uint32 band) const
{
	// The cast holds only for a band below numBands; every caller here checks for that or loops
	// within it.
	return static_cast<UxSlider*>(getMessageBoxContainer()->getControlByID(SLIDER_FIRST_BAND + (ux_int32)band));
}

float DialogEQ::getBandParam(ux_uint32 band) const
{
	if (band >= numBands)
		return 0.0f;
	// The value is inverted so that the top reads high: a value of 60 gives 1 - 60/240 = 0.75.
	return 1.0f - (float)slider(band)->getCurrentValue() / (float)SLIDER_MAX;
}

// A value outside 0..1 ends at the slider's ends.
void DialogEQ::setBandParam(ux_uint32 band, float param)
{
	if (band >= numBands)
		return;
	float value = (1.0f - param) * (float)SLIDER_MAX;
	// Written as !(value > 0) so that a NaN param also ends at 0.
	if (!(value > 0.0f))
		value = 0.0f;
	else if (value > (float)SLIDER_MAX)
		value = (float)SLIDER_MAX;
	// Any fraction is dropped, not rounded.
	slider(band)->setCurrentValue((ux_uint32)value);
}

void DialogEQ::resetSliders()
{
	for (ux_uint32 band = 0; band < numBands; band++)
	{
		slider(band)->setCurrentValue(SLIDER_MIDDLE);
		// The thumb is put back at the middle of the track as well as the value.
		slider(band)->setBarPosition(BAR_MIDDLE, false);
	}
}

void DialogEQ::update()
{
	getScreen()->paintControl(getMessageBoxContainer());
}

int DialogEQ::handleEvent(UxObject* sender, UxEvent* event)
{
	// Events from the screen itself are skipped before sender is cast to a control.
	if (event->getID() == EventAction && sender != static_cast<UxObject*>(getScreen()) &&
	    static_cast<UxControl*>(sender)->getID() == BUTTON_RESET)
	{
		resetSliders();
		update();
	}
	// Every event, Reset's included, still goes on to the base dialog.
	return UxDialogBase::handleEvent(sender, event);
}
