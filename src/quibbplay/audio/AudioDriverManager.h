// The registry through which the master mixer finds audio drivers by
// identifier. It owns the drivers it creates; the SDL driver is the one
// registered and the preferred one. The device-less drivers ("NULL",
// "WAVWriter") are created by their users, who hand them to a mixer.
#ifndef QUIBBPLAY_AUDIODRIVERMANAGER_H
#define QUIBBPLAY_AUDIODRIVERMANAGER_H

#include "quibbplay/core/BasicTypes.h"

#include <memory>
#include <vector>

class AudioDriverInterface;

class AudioDriverManager
{
public:
	AudioDriverManager();
	~AudioDriverManager();

	AudioDriverManager(const AudioDriverManager&) = delete;
	AudioDriverManager& operator=(const AudioDriverManager&) = delete;

	AudioDriverInterface* getPreferredAudioDriver();
	// Iteration over the identifiers; it is state of the manager.
	const char* getFirstDriverName() const;
	const char* getNextDriverName() const;
	qb_sint32 getPreferredAudioDriverSampleRate() const;
	qb_sint32 getPreferredAudioDriverBufferSize() const;
	// Null for a null or unregistered name.
	AudioDriverInterface* getAudioDriverByName(const char* name);

private:
	std::vector<std::unique_ptr<AudioDriverInterface>> items;
	qb_sint32 preferredIndex;
	mutable qb_sint32 iterator;
};

#endif
