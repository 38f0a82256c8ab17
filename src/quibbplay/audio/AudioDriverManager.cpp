/*
 * Registry of audio drivers, owning each one through a unique_ptr. Only the SDL driver is
 * registered, and it is the preferred one at index 0. Lookup by name compares driver identifiers,
 * and name iteration keeps its position in the manager itself, so two interleaved iterations
 * disturb each other.
 */
#include "quibbplay/audio/AudioDriverManager.h"

#include "quibbplay/audio/AudioDriver_SDL.h"

#include <cstring>

AudioDriverManager::AudioDriverManager() :
	preferredIndex(0),
	iterator(-1)
{
	std::unique_ptr<AudioDriverInterface> driver(new AudioDriver_SDL());
	items.push_back(std::move(driver));
}

AudioDriverManager::~AudioDriverManager()
{
}

AudioDriverInterface* AudioDriverManager::getPreferredAudioDriver()
{
	return items[(size_t)preferredIndex].get();
}

const char* AudioDriverManager::getFirstDriverName() const
{
	// Resets the shared position even when there are no drivers.
	iterator = 0;
	return items.empty() ? nullptr : items[0]->getDriverID();
}

const char* AudioDriverManager::getNextDriverName() const
{
	iterator++;
	if (iterator >= 0 && (size_t)iterator < items.size())
		return items[(size_t)iterator]->getDriverID();
	// After the end the position goes back to -1, so a further call starts again from the first
	// name.
	iterator = -1;
	return nullptr;
}

qb_sint32 AudioDriverManager::getPreferredAudioDriverSampleRate() const
{
	return items[(size_t)preferredIndex]->getPreferredSampleRate();
}

qb_sint32 AudioDriverManager::getPreferredAudioDriverBufferSize() const
{
	return items[(size_t)preferredIndex]->getPreferredBufferSize();
}

AudioDriverInterface* AudioDriverManager::getAudioDriverByName(const char* name)
{
	if (!name)
		return nullptr;
	for (auto& item : items)
	{
		// An exact, case-sensitive comparison of identifiers.
		if (std::strcmp(item->getDriverID(), name) == 0)
			return item.get();
	}
	return nullptr;
}
