// Mixer settings as the configuration hands them to the player master;
// -1 (or a null driver name) leaves a setting as it is.
#ifndef TRACKER_EDITING_TMIXERSETTINGS_H
#define TRACKER_EDITING_TMIXERSETTINGS_H

struct TMixerSettings
{
	int mixFreq = -1;
	int bufferSize = -1;
	// 0..256.
	int mixerVolume = -1;
	int mixerShift = -1;
	int powerOfTwoCompensation = -1;
	// The menu index 0..9 of the resampler names.
	int resampler = -1;
	int ramping = -1;
	// Borrowed; the master keeps a copy of the last one applied.
	const char* audioDriverName = nullptr;
	int numVirtualChannels = -1;
};

#endif
