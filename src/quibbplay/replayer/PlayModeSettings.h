// The replay rule set a player follows and its three switches. The UI
// thread changes them by plain stores that the audio thread reads at its
// next tick.
#ifndef QUIBBPLAY_PLAYMODESETTINGS_H
#define QUIBBPLAY_PLAYMODESETTINGS_H

#include <atomic>

class PlayModeSettings
{
public:
	enum PlayModes
	{
		// Chosen per song from the song header's flags.
		PlayModeAuto = 0,
		PlayModeProTracker2 = 1,
		PlayModeProTracker3 = 2,
		PlayModeScreamTracker3 = 3,
		PlayModeFastTracker2 = 4
	};

	enum PlayModeOptions
	{
		PlayModeOptionFirst = 0,
		// Effect 8xx sets the channel panning.
		PlayModeOptionPanning8xx = 0,
		// Effect E8x sets the channel panning.
		PlayModeOptionPanningE8x = 1,
		// In the ProTracker play modes, pitch slides keep periods within
		// 452 to 3424.
		PlayModeOptionForcePTPitchLimit = 2,
		// One past the last option.
		PlayModeOptionLast = 3
	};

protected:
	PlayModeSettings() : playMode(PlayModeAuto)
	{
		for (std::atomic<bool>& option : options)
			option.store(false, std::memory_order_relaxed);
	}

	std::atomic<bool> options[PlayModeOptionLast];
	std::atomic<PlayModes> playMode;
};

#endif
