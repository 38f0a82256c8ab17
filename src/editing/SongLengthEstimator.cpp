/*
 * Measures play time by rendering the module through a null audio driver with a player that does
 * not mix. The player is built lazily, and the frame count is divided by the mix frequency. Copies
 * share the module pointer but never the player.
 */
#include "editing/SongLengthEstimator.h"

#include "quibbplay/PlayerGeneric.h"
#include "quibbplay/audio/AudioDriver_NULL.h"

#include <new>

SongLengthEstimator::SongLengthEstimator(XModule* module) :
	module(module)
{
}

SongLengthEstimator::SongLengthEstimator(const SongLengthEstimator& other) :
	module(other.module)
{
}

SongLengthEstimator& SongLengthEstimator::operator=(const SongLengthEstimator& other)
{
	module = other.module;
	return *this;
}

SongLengthEstimator::~SongLengthEstimator() = default;

int SongLengthEstimator::estimateSongLengthInSeconds()
{
	// The player is built on the first call and reused after that.
	if (!player)
	{
		player.reset(new (std::nothrow) PlayerGeneric(RATE));
		if (!player)
			return -1;
		player->setBufferSize(BUFFER_SIZE);
		player->setResamplerType(MixerSettings::ResamplerNearest);
		player->setMasterVolume(256);
		player->setDisableMixing(true);
	}
	AudioDriver_NULL driver;
	const int frames = player->exportToWAV(nullptr, module, 0, -1, nullptr, 0, nullptr, &driver);
	// A negative frame count from the render is passed on as it is.
	if (frames < 0)
		return frames;
	// Integer division rounds down: 2,205,000 frames at 44100 Hz give 50.
	return frames / player->getMixFrequency();
}
