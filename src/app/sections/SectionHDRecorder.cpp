#include "app/sections/SectionHDRecorder.h"

#include "quibbplay/model/XModule.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"

namespace
{
	// 44100 Hz among the selectable rates.
	constexpr ux_int32 DEFAULT_FREQUENCY_CHOICE = 2;
	constexpr ux_int32 DEFAULT_MIXER_SHIFT = 1;
	constexpr ux_int32 LAST_MIXER_SHIFT = 2;
	constexpr ux_int32 DEFAULT_RESAMPLER = 1;
}

SectionHDRecorder::SectionHDRecorder(Tracker& tracker) :
	SectionUpperLeft(tracker),
	recorderMode(RecorderModeToFile),
	fromOrder(0),
	toOrder(0),
	mixerVolume(FULL_MIXER_VOLUME),
	resampler(DEFAULT_RESAMPLER),
	frequencyChoice(DEFAULT_FREQUENCY_CHOICE),
	mixerShift(DEFAULT_MIXER_SHIFT),
	ramping(true),
	allowMuting(false),
	currentFileName(TrackerConfig::untitledSong)
{
}

int SectionHDRecorder::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionHDRecorder::init(ux_int32 x, ux_int32 y)
{
	initEmptyPanel(CONTAINER_ID, x, y);
}

void SectionHDRecorder::update(bool repaint)
{
	paintPanel(repaint);
}

ux_int32 SectionHDRecorder::getSettingsFrequency() const
{
	return TrackerConfig::mixFrequencies[frequencyChoice];
}

void SectionHDRecorder::setSettingsFrequency(ux_int32 rate)
{
	for (ux_int32 choice = 0; choice < TrackerConfig::numMixFrequencies; choice++)
	{
		if (TrackerConfig::mixFrequencies[choice] == rate)
			frequencyChoice = choice;
	}
}

void SectionHDRecorder::setSettingsMixerShift(ux_int32 shift)
{
	if (shift >= 0 && shift <= LAST_MIXER_SHIFT)
		mixerShift = shift;
}

void SectionHDRecorder::adjustOrders()
{
	fromOrder = 0;
	toOrder = (ux_int32)tracker.getModuleEditor()->getModule()->header.orderCount - 1;
	update(false);
}

void SectionHDRecorder::setCurrentFileName(const UxString& name)
{
	currentFileName = name;
	update(false);
}

void SectionHDRecorder::resetCurrentFileName()
{
	setCurrentFileName(TrackerConfig::untitledSong);
}
