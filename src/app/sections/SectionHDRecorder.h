// The hard-disk recorder panel: renders a range of the order list offline
// into a WAV file or into a sample of the song, with its own output rate,
// amplification, mixer volume, resampler, ramping and muting. Its six
// settings, the order range, the targets and the output name are held
// here; the controls show and write them.
#ifndef TRACKER_SECTIONHDRECORDER_H
#define TRACKER_SECTIONHDRECORDER_H

#include "app/sections/SectionUpperLeft.h"
#include "base/UxString.h"

class UxContainer;

class SectionHDRecorder : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3048;
	static constexpr ux_int32 FULL_MIXER_VOLUME = 256;
	static constexpr ux_int32 DIALOG_RESAMPLER = 33025;

	enum RecorderModes
	{
		RecorderModeToFile = 0,
		RecorderModeToSample = 1
	};

	enum ControlIDs
	{
		BUTTON_EXIT = 33000,
		RADIOGROUP_FREQUENCY = 33001,
		BUTTON_RESAMPLER = 33002,
		CHECKBOX_RAMPING = 33003,
		CHECKBOX_ALLOW_MUTING = 33004,
		STATICTEXT_FROM = 33005,
		BUTTON_FROM_PLUS = 33006,
		BUTTON_FROM_MINUS = 33007,
		STATICTEXT_TO = 33008,
		BUTTON_TO_PLUS = 33009,
		BUTTON_TO_MINUS = 33010,
		BUTTON_RECORD = 33011,
		BUTTON_RECORD_AS = 33012,
		RADIOGROUP_AMPLIFY = 33013,
		SLIDER_MIXER_VOLUME = 33014,
		STATICTEXT_MIXER_VOLUME = 33015,
		BUTTON_MODE = 33016,
		STATICTEXT_FILE = 33017,
		STATICTEXT_INSTRUMENT = 33018,
		STATICTEXT_SAMPLE = 33019,
		BUTTON_INSTRUMENT_PLUS = 33020,
		BUTTON_INSTRUMENT_MINUS = 33021,
		BUTTON_SAMPLE_PLUS = 33022,
		BUTTON_SAMPLE_MINUS = 33023,
		BUTTON_AUTO = 33024
	};

	explicit SectionHDRecorder(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	// The range limited to the song, the mixer volume and the mode's
	// controls; in sample mode the targets limited too.
	void update(bool repaint) override;
	// 1-based.
	void notifyInstrumentSelect(ux_int32 instrument) override;
	// The instrument's 0-based slot.
	void notifySampleSelect(ux_int32 slot) override;

	// One of the selectable mixing rates; another rate changes nothing.
	ux_int32 getSettingsFrequency() const;
	void setSettingsFrequency(ux_int32 rate);
	// 0 full amplification, 1 half, 2 a quarter; another shift, which only
	// a hand-edited configuration holds, changes nothing.
	ux_int32 getSettingsMixerShift() const { return mixerShift; }
	void setSettingsMixerShift(ux_int32 shift);
	bool getSettingsRamping() const { return ramping; }
	void setSettingsRamping(bool on);
	bool getSettingsAllowMuting() const { return allowMuting; }
	void setSettingsAllowMuting(bool on);
	ux_int32 getSettingsResampler() const { return resampler; }
	void setSettingsResampler(ux_int32 number) { resampler = number; }
	void storeResampler(ux_int32 number) { resampler = number; }
	// 0 to 256 (full).
	ux_int32 getMixerVolume() const { return mixerVolume; }
	void setMixerVolume(ux_int32 volume) { mixerVolume = volume; }

	RecorderModes getRecorderMode() const { return recorderMode; }
	ux_int32 getFromOrder() const { return fromOrder; }
	ux_int32 getToOrder() const { return toOrder; }
	// The whole song: from order 0 to the last order.
	void adjustOrders();
	// 0-based.
	ux_int32 getTargetInstrument() const { return targetInstrument; }
	ux_int32 getTargetSample() const { return targetSample; }
	// The targets limited to the song's instruments and an instrument's
	// slots; with no instrument both stay 0.
	void validate();

	const UxString& getCurrentFileName() const { return currentFileName; }
	void setCurrentFileName(const UxString& name);
	// "Untitled": no name.
	void resetCurrentFileName();

	// The save panel (or the disk panel) for a file to render into, the
	// name proposed from this one.
	void exportWAVAs(const UxString& name);
	// Renders the range into the file and reports it; the frames written,
	// 0 or less when it failed.
	ux_int32 exportWAVAsFileName(const UxString& path);
	// Renders the range into the target sample (one undo step); false,
	// with a message, when nothing could be recorded.
	bool exportWAVAsSample();
	// The mixer volume that brings the rendering's peak to full scale.
	void setAutoMixerVolume();

private:
	RecorderModes recorderMode;
	ux_int32 fromOrder;
	ux_int32 toOrder;
	ux_int32 mixerVolume;
	ux_int32 resampler;
	ux_int32 targetInstrument;
	ux_int32 targetSample;
	ux_int32 frequencyChoice;
	ux_int32 mixerShift;
	bool ramping;
	bool allowMuting;
	UxString currentFileName;

	class Rendering;

	UxContainer& panel() const;
	UxControl& control(ux_int32 id) const;
	// The choices, boxes and slider as the fields hold them.
	void showSettings();
	void updateRange();
	void updateMixerVolume();
	void updateMode();
	bool hasNoFileName() const;
	void openResamplerList();
	void record();
	// A button's command or repeat; false for an id of no button here.
	bool runButton(ux_int32 id, bool repeat);
	void takeSelection(ux_int32 id, ux_int32 index);
};

#endif
