/*
 * Builds the panning dialog by hand on a bare frame and keeps every channel's value in the panning
 * array, which also covers a channel without a slider. A slider move, a preset or setPanning
 * writes to the array. Slider moves and presets also report each changed channel to the listener
 * straight away, and Okay and Cancel report the answer and hide the dialog.
 */
#include "app/dialogs/DialogPanning.h"

#include "ui/UxButton.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxSlider.h"
#include "ui/UxStaticText.h"

#include <cstdio>

namespace
{
	const char* const CAPTION = "Global Panning";
	constexpr ux_int32 FIRST_ROW = 18;
	constexpr ux_int32 ROW_STEP = 12;
	constexpr ux_int32 LEFT_LABEL = 4;
	constexpr ux_int32 RIGHT_LABEL = 149;
	// The label's "L" ends just left of the slider, its "R" starts just
	// right of it.
	constexpr ux_int32 LABEL_TO_SLIDER = 57;
	constexpr ux_int32 SLIDER_LENGTH = 70;
	// 255 is the largest byte value, so a slider value always fits the ux_uint8 stored for it.
	constexpr ux_uint32 SLIDER_MAX = 255;
	// A quarter of the track.
	constexpr ux_int32 BAR_SIZE = 0x4000;

	constexpr ux_int32 BUTTON_ROW = 217;
	const UxPoint PREDEF_LABEL(7, 219);
	constexpr ux_int32 PRESET_LEFT = 57;
	constexpr ux_int32 PRESET_STEP = 33;
	const UxSize PRESET_BUTTON(32, 11);
	constexpr ux_int32 OKAY_LEFT = 173;
	constexpr ux_int32 CANCEL_LEFT = 230;
	const UxSize OKAY_BUTTON(54, 11);
	const UxPoint ACROSS_SEPARATOR(2, 211);
	constexpr ux_int32 ACROSS_SHORTER = 5;
	const UxPoint DOWN_SEPARATOR(162, 212);
	constexpr ux_uint32 DOWN_LENGTH = 18;

	// Amiga channels go left, right, right, left.
	constexpr ux_uint32 AMIGA_GROUP = 4;
	constexpr ux_uint8 QUIBB_LEFT = 64;
	constexpr ux_uint8 QUIBB_RIGHT = 192;
}

DialogPanning::DialogPanning(UxScreen* screen, EventListenerInterface* listener, ux_uint32 channels) :
	listener(listener),
	panning(new ux_uint8[channels]()),
	channels(channels)
{
	ux_int32 x, y;
	// The responder is null because this dialog answers through its listener instead.
	initFrame(screen, nullptr, FRAME_ID, CAPTION, WIDTH, HEIGHT, x, y);
	init();
}

void DialogPanning::init()
{
	UxMessageBoxContainer& frame = *getMessageBoxContainer();
	UxScreen* screen = getScreen();
	const ux_int32 x = frame.getLocation().x, y = frame.getLocation().y;
	// With 8 channels half is 4: channels 0 to 3 fill the left column and 4 to 7 the right, in
	// rows 0 to 3 each. With one channel half is 0, and the loop, with its modulo, never runs.
	const ux_uint32 half = channels / 2;
	for (ux_uint32 c = 0; c < 2 * half; c++)
	{
		const ux_int32 row = (ux_int32)(c % half);
		// Row 3 sits 18 + 12 × 3 = 54 below the frame's top.
		addSliderRow(c, x + (c < half ? LEFT_LABEL : RIGHT_LABEL), y + FIRST_ROW + ROW_STEP * row);
	}
	frame.addControl(new UxStaticText(0, screen, nullptr, UxPoint(x + PREDEF_LABEL.x, y + PREDEF_LABEL.y), "Predef", true));
	const char* const presets[] = {"Amiga", "Quibb", "Mono"};
	for (ux_int32 i = 0; i < 3; i++)
	{
		// The ids follow the order of the names, 1000 Amiga, 1001 Quibb and 1002 Mono, which is
		// what handleEvent switches on.
		UxButton* button = new UxButton(BUTTON_AMIGA + i, screen, this,
		                                UxPoint(x + PRESET_LEFT + PRESET_STEP * i, y + BUTTON_ROW), PRESET_BUTTON);
		button->setText(presets[i]);
		frame.addControl(button);
	}
	const std::pair<ux_int32, const char*> answers[] = {{OKAY_LEFT, "Okay"}, {CANCEL_LEFT, "Cancel"}};
	for (ux_int32 i = 0; i < 2; i++)
	{
		UxButton* button = new UxButton(MESSAGEBOX_BUTTON_YES + i, screen, this,
		                                UxPoint(x + answers[i].first, y + BUTTON_ROW), OKAY_BUTTON);
		button->setText(answers[i].second);
		frame.addControl(button);
	}
	const UxColor& colour = *frame.getColor();
	// One separator runs across the frame above the button row, and a short upright one stands at
	// x + 162 between the presets and Okay.
	frame.addControl(new UxSeperator(0, screen, UxPoint(x + ACROSS_SEPARATOR.x, y + ACROSS_SEPARATOR.y),
	                                 (ux_uint32)(WIDTH - ACROSS_SHORTER), colour, true));
	frame.addControl(new UxSeperator(0, screen, UxPoint(x + DOWN_SEPARATOR.x, y + DOWN_SEPARATOR.y), DOWN_LENGTH,
	                                 colour, false));
}

void DialogPanning::addSliderRow(ux_uint32 channel, ux_int32 x, ux_int32 y)
{
	UxMessageBoxContainer& frame = *getMessageBoxContainer();
	// The id SLIDER_FIRST + channel lets getSlider and handleEvent map the slider back to its
	// channel.
	UxSlider* slider = new UxSlider(SLIDER_FIRST + (ux_int32)channel, getScreen(), this,
	                                UxPoint(x + LABEL_TO_SLIDER, y), SLIDER_LENGTH, true);
	slider->setMinValue(0);
	slider->setMaxValue(SLIDER_MAX);
	slider->setBarSize(BAR_SIZE, false);
	frame.addControl(slider);
	// The label spans the slider: made after it, it leaves the slider the
	// clicks.
	char text[32];
	// Channels are shown counting from 1, so channel 0 reads "Ch:01".
	std::snprintf(text, sizeof(text), "Ch:%02u L         R", channel + 1);
	frame.addControl(new UxStaticText(0, getScreen(), nullptr, UxPoint(x, y), text, true));
}

UxSlider* DialogPanning::getSlider(ux_uint32 channel) const
{
	if (channel >= channels)
		return nullptr;
	return static_cast<UxSlider*>(getMessageBoxContainer()->getControlByID(SLIDER_FIRST + (ux_int32)channel));
}

void DialogPanning::setPanning(ux_uint32 channel, ux_uint8 value, bool repaint)
{
	if (!panning || channel >= channels)
		return;
	// The array is written even for a channel that has no slider.
	panning[channel] = value;
	UxSlider* slider = getSlider(channel);
	if (!slider)
		return;
	slider->setCurrentValue(value);
	// The slider is painted only when asked and visible, so a hidden dialog can be filled without
	// any repaint.
	if (repaint && slider->isVisible())
		getScreen()->paintControl(slider);
}

ux_uint8 DialogPanning::getPanning(ux_uint32 channel) const
{
	return panning && channel < channels ? panning[channel] : 0;
}

template<class Value>
void DialogPanning::applyPreset(Value value)
{
	for (ux_uint32 c = 0; c < channels; c++)
	{
		// Each channel is set without a repaint; the single frame repaint below covers them all.
		setPanning(c, value(c), false);
		tellChannel(c);
	}
	getScreen()->paintControl(getMessageBoxContainer());
}

void DialogPanning::applyPanningAmiga()
{
	applyPreset([](ux_uint32 c) {
		// Channels repeat in fours: places 0 and 3 go left and places 1 and 2 go right, so channel
		// 5 (place 1) goes right.
		const ux_uint32 place = c % AMIGA_GROUP;
		return place == 0 || place == AMIGA_GROUP - 1 ? PANNING_LEFT : PANNING_RIGHT;
	});
}

void DialogPanning::applyPanningQuibb()
{
	// Even channels go part way left at 64 and odd ones part way right at 192.
	applyPreset([](ux_uint32 c) { return c % 2 == 0 ? QUIBB_LEFT : QUIBB_RIGHT; });
}

void DialogPanning::applyPanningMono()
{
	applyPreset([](ux_uint32) { return PANNING_CENTRE; });
}

void DialogPanning::tellChannel(ux_uint32 channel)
{
	if (!listener)
		return;
	UxEvent event = UxEvent::withInt(EventValueEdited, (ux_int32)channel);
	listener->handleEvent(this, &event);
}

void DialogPanning::tell(EEventDescriptor id)
{
	if (!listener)
		return;
	UxEvent event(id);
	listener->handleEvent(this, &event);
}

int DialogPanning::handleEvent(UxObject* sender, UxEvent* event)
{
	// Null and screen senders stop here, before the cast to a control.
	if (!sender || sender == static_cast<UxObject*>(getScreen()))
		return 0;
	const ux_int32 id = static_cast<UxControl*>(sender)->getID();
	if (event->getID() == EventValueEdited)
	{
		// Buttons give a negative or out-of-range channel and are ignored: id 1005 gives channel
		// 2, while id 1000 gives -3.
		const ux_int32 channel = id - SLIDER_FIRST;
		if (channel >= 0 && (ux_uint32)channel < channels)
		{
			panning[channel] = (ux_uint8)static_cast<UxSlider*>(sender)->getCurrentValue();
			tellChannel((ux_uint32)channel);
		}
		return 0;
	}
	if (event->getID() != EventAction)
		return 0;
	switch (id)
	{
		case BUTTON_AMIGA:
			applyPanningAmiga();
			break;
		case BUTTON_QUIBB:
			applyPanningQuibb();
			break;
		case BUTTON_MONO:
			applyPanningMono();
			break;
		case MESSAGEBOX_BUTTON_YES:
			// The listener hears the answer before the dialog hides.
			tell(EventConfirm);
			show(false);
			break;
		case MESSAGEBOX_BUTTON_NO:
			tell(EventCancel);
			show(false);
			break;
		default:
			break;
	}
	return 0;
}
