// The hard-disk recorder panel: renders a range of the order list offline
// into a WAV file or a sample. Its controls come with the panel itself;
// its six settings, the order range and the output name are held here.
#ifndef TRACKER_SECTIONHDRECORDER_H
#define TRACKER_SECTIONHDRECORDER_H

#include "app/sections/SectionUpperLeft.h"
#include "base/UxString.h"

class SectionHDRecorder : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3048;
	static constexpr ux_int32 FULL_MIXER_VOLUME = 256;

	enum RecorderModes
	{
		RecorderModeToFile = 0,
		RecorderModeToSample = 1
	};

	explicit SectionHDRecorder(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void update(bool repaint) override;

	// One of the selectable mixing rates; another rate changes nothing.
	ux_int32 getSettingsFrequency() const;
	void setSettingsFrequency(ux_int32 rate);
	// 0 full amplification, 1 half, 2 a quarter; another shift, which only
	// a hand-edited configuration holds, changes nothing.
	ux_int32 getSettingsMixerShift() const { return mixerShift; }
	void setSettingsMixerShift(ux_int32 shift);
	bool getSettingsRamping() const { return ramping; }
	void setSettingsRamping(bool on) { ramping = on; }
	bool getSettingsAllowMuting() const { return allowMuting; }
	void setSettingsAllowMuting(bool on) { allowMuting = on; }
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

	const UxString& getCurrentFileName() const { return currentFileName; }
	void setCurrentFileName(const UxString& name);
	// "Untitled": no name.
	void resetCurrentFileName();

private:
	RecorderModes recorderMode;
	ux_int32 fromOrder;
	ux_int32 toOrder;
	ux_int32 mixerVolume;
	ux_int32 resampler;
	ux_int32 frequencyChoice;
	ux_int32 mixerShift;
	bool ramping;
	bool allowMuting;
	UxString currentFileName;
};

#endif
