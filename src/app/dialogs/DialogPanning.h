// The default panning of the player channels: a slider a channel in two
// columns and the presets "Amiga", "Quibb" and "Mono". Every change of a
// channel goes to the listener at once (event 33 with the channel index),
// so that it is heard while the dialog is open; "Okay" and "Cancel" go as
// events 36 and 37, and the listener puts the old panning back on Cancel.
#ifndef TRACKER_DIALOGPANNING_H
#define TRACKER_DIALOGPANNING_H

#include "ui/UxDialogBase.h"

#include <memory>

class EventListenerInterface;
class UxSlider;

class DialogPanning : public UxDialogBase
{
public:
	static constexpr ux_int32 FRAME_ID = 30009;
	static constexpr ux_int32 WIDTH = 290;
	static constexpr ux_int32 HEIGHT = 234;

	enum ControlIDs
	{
		BUTTON_AMIGA = 1000,
		BUTTON_QUIBB = 1001,
		BUTTON_MONO = 1002,
		// The channels' sliders, channel 0 first.
		SLIDER_FIRST = 1003
	};

	// 0 full left, 128 centre, 255 full right.
	static constexpr ux_uint8 PANNING_LEFT = 0;
	static constexpr ux_uint8 PANNING_CENTRE = 128;
	static constexpr ux_uint8 PANNING_RIGHT = 255;

	// Half the channels in each column; with an odd count the last channel
	// has no slider.
	DialogPanning(UxScreen* screen, EventListenerInterface* listener, ux_uint32 channels);

	// Never hands an event on to the base: the keypad's ids are the
	// presets' and the sliders' here.
	int handleEvent(UxObject* sender, UxEvent* event) override;

	// A channel at or beyond the count changes nothing; its slider, when
	// it has one, moves without repainting unless asked to.
	void setPanning(ux_uint32 channel, ux_uint8 value, bool repaint);
	// 0 for a channel at or beyond the count.
	ux_uint8 getPanning(ux_uint32 channel) const;
	ux_uint32 getNumChannels() const { return channels; }
	// The slider of a channel; null for one without.
	UxSlider* getSlider(ux_uint32 channel) const;

	void applyPanningAmiga();
	void applyPanningQuibb();
	void applyPanningMono();

private:
	EventListenerInterface* listener;
	std::unique_ptr<ux_uint8[]> panning;
	ux_uint32 channels;

	void init();
	void addSliderRow(ux_uint32 channel, ux_int32 x, ux_int32 y);
	// Every channel in order, each told to the listener; then the frame
	// is repainted.
	template<class Value>
	void applyPreset(Value value);
	void tellChannel(ux_uint32 channel);
	void tell(EEventDescriptor id);
};

#endif
