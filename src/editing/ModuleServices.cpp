#include "editing/ModuleServices.h"

#include "editing/BufferWriter.h"
#include "editing/SongLengthEstimator.h"

#include "quibbplay/PlayerGeneric.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/audio/AudioDriver_NULL.h"
#include "quibbplay/model/XModule.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
constexpr int FULL_VOLUME = 256;
constexpr int OUT_OF_MEMORY = -7;
}

void ModuleServices::splitExtension(const UxString& fileName, UxString& base, UxString& extension)
{
	const char* name = fileName.getStrBuffer();
	int dot = -1;
	for (int i = (int)std::strlen(name) - 1; i >= 0; i--)
	{
		if (name[i] == '/' || name[i] == '\\')
			break;
		if (name[i] == '.')
		{
			dot = i;
			break;
		}
	}
	if (dot <= 0)
	{
		base = fileName;
		extension = "";
		return;
	}
	base = fileName.subString(0, (ux_uint32)dot);
	extension = fileName.subString((ux_uint32)dot, fileName.length() - (ux_uint32)dot);
}

std::unique_ptr<PlayerGeneric> ModuleServices::createPlayer(const WAVWriterParameters& parameters) const
{
	std::unique_ptr<PlayerGeneric> player(new PlayerGeneric(parameters.sampleRate));
	player->setBufferSize(BUFFER_SIZE);
	player->setPlayMode((PlayModeSettings::PlayModes)parameters.playMode);
	player->setResamplerType((MixerSettings::ResamplerTypes)parameters.resamplerType);
	player->setSampleShift(parameters.mixerShift);
	return player;
}

// The facade mutes a channel whose entry is exactly 1.
int ModuleServices::render(const WAVWriterParameters& parameters, PlayerGeneric& player, const SYSCHAR* fileName,
	const qb_ubyte* muting, AudioDriverBase* driver)
{
	const qb_uint32 channels = module->header.channelCount;
	std::vector<qb_ubyte> mutes(channels, 0);
	if (muting)
		for (qb_uint32 i = 0; i < channels; i++)
			mutes[i] = muting[i] ? 1 : 0;
	return player.exportToWAV(fileName, module, parameters.fromOrder, parameters.toOrder, mutes.data(), channels, parameters.panning,
		driver);
}

int ModuleServices::exportToWAV(const UxString& fileName, WAVWriterParameters& parameters)
{
	return OutOfMemory::failingWith(OUT_OF_MEMORY, [&] {
		if (parameters.multiTrack)
			return exportChannels(fileName, parameters);
		std::unique_ptr<PlayerGeneric> player = createPlayer(parameters);
		player->setMasterVolume(parameters.mixerVolume);
		return render(parameters, *player, fileName.getStrBuffer(), parameters.muting, nullptr);
	});
}

int ModuleServices::exportChannels(const UxString& fileName, WAVWriterParameters& parameters)
{
	UxString base, extension;
	splitExtension(fileName, base, extension);
	const qb_uint32 channels = module->header.channelCount;
	int frames = 0;
	bool failed = false;
	for (qb_uint32 channel = 0; channel < channels; channel++)
	{
		if (parameters.muting && parameters.muting[channel])
			continue;
		std::vector<qb_ubyte> solo(channels, 1);
		solo[channel] = 0;
		char number[16];
		std::snprintf(number, sizeof(number), "_%02u", channel + 1);
		UxString name(base);
		name.append(number);
		name.append(extension);
		std::unique_ptr<PlayerGeneric> player = createPlayer(parameters);
		player->setMasterVolume(parameters.mixerVolume);
		frames = render(parameters, *player, name.getStrBuffer(), solo.data(), nullptr);
		failed = failed || frames < 0;
	}
	return failed ? -1 : frames;
}

int ModuleServices::exportToBuffer16Bit(WAVWriterParameters& parameters, qb_sword* buffer, unsigned length, bool mono)
{
	return OutOfMemory::failingWith(OUT_OF_MEMORY, [&] {
		std::unique_ptr<PlayerGeneric> player = createPlayer(parameters);
		player->setMasterVolume(parameters.mixerVolume);
		BufferWriter writer(buffer, length, mono);
		return render(parameters, *player, nullptr, parameters.muting, &writer);
	});
}

int ModuleServices::estimateWaveLengthInSamples(WAVWriterParameters& parameters)
{
	return OutOfMemory::failingWith(OUT_OF_MEMORY, [&] {
		std::unique_ptr<PlayerGeneric> player = createPlayer(parameters);
		player->setMasterVolume(FULL_VOLUME);
		player->setPeakAutoAdjust(false);
		AudioDriver_NULL driver;
		return render(parameters, *player, nullptr, parameters.muting, &driver);
	});
}

int ModuleServices::estimateMixerVolume(WAVWriterParameters& parameters, int* length)
{
	if (length)
		*length = OUT_OF_MEMORY;
	return OutOfMemory::failingWith(parameters.mixerVolume, [&] {
		std::unique_ptr<PlayerGeneric> player = createPlayer(parameters);
		player->setMasterVolume(FULL_VOLUME);
		player->setPeakAutoAdjust(true);
		AudioDriver_NULL driver;
		const int frames = render(parameters, *player, nullptr, parameters.muting, &driver);
		if (length)
			*length = frames;
		return player->getMasterVolume();
	});
}

void ModuleServices::estimateSongLength()
{
	estimatedSongLength = SongLengthEstimator(module).estimateSongLengthInSeconds();
}
