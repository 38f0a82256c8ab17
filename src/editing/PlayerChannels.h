// The program-wide channel counts every document's player is built with:
// the song's channels, the virtual (jam) channels added to them, and
// whether jam notes use those. The player master changes them when it
// reallocates channels or applies mixer settings.
#ifndef TRACKER_EDITING_PLAYERCHANNELS_H
#define TRACKER_EDITING_PLAYERCHANNELS_H

struct PlayerChannels
{
	static int numPlayerChannels;
	static int numVirtualChannels;
	// numPlayerChannels + numVirtualChannels + 2.
	static int totalPlayerChannels;
	static bool useVirtualChannels;
};

#endif
