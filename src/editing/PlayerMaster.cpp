/*
 * Builds the master mixer, owns the player controllers that play through it, and pushes mixer
 * settings to both. applyNewMixerSettings stores each field that is not negative in
 * currentSettings and hands the device-level ones to the mixer. It then runs adjustSettings and
 * applySettingsToPlayerController over every controller, so existing and newly created controllers
 * end up with the same resampler, volume and channel setup. The mixer's notification listener
 * calls adjustSettings, which copies the mixer's buffer size and rate into each replayer. The
 * static helpers query a temporary driver registry for preferred values.
 */
#include "editing/PlayerMaster.h"

#include "editing/PlayerChannels.h"
#include "editing/PlayerController.h"
#include "editing/ResamplerHelper.h"

#include "quibbplay/audio/AudioDriverInterface.h"
#include "quibbplay/audio/AudioDriverManager.h"
#include "quibbplay/mixer/ResamplerFactory.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <algorithm>
#include <cstring>

namespace
{
const unsigned char PANNING_LEFT = 0;
const unsigned char PANNING_RIGHT = 255;
// The low bit of a resampler type selects its ramping variant: applySettingsToPlayerController
// sets or clears it to turn ramping on or off, and the result decides which variant
// buildableResampler asks for.
const int RAMPING_BIT = 1;

// A resampler kind the mixer can build; -1 otherwise.
int buildableResampler(int index, bool ramping)
{
	if (index < 0 || index >= (int)ResamplerHelper::getNumResamplers())
		return -1;
	const int type = ResamplerHelper::getResamplerType((unsigned)index, ramping);
	// This resampler is built only to learn whether the factory can make this type; null means it
	// cannot, and the probe is freed on return.
	std::unique_ptr<ChannelMixer::ResamplerBase> probe(ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)type));
	return probe ? type : -1;
}
}

// Every notification kind is handled the same way: the buffer size and rate are re-read from the
// mixer.
void PlayerMaster::MasterMixerNotificationListener::masterMixerNotification(MasterMixer::MasterMixerNotifications)
{
	master.adjustSettings();
}

PlayerMaster::PlayerMaster(unsigned numDevices, AudioDriverInterface* driver) :
	requestedBufferSize((unsigned)getPreferredBufferSize()),
	powerOfTwoBuffers(false),
	multiChannelKeyJazz(true),
	multiChannelRecord(true)
{
	mixer.reset(new MasterMixer(SAMPLE_RATE, requestedBufferSize, numDevices, driver));
	mixer->setSampleShift(MIXER_SHIFT);
	listener.reset(new MasterMixerNotificationListener(*this));
	mixer->setMasterMixerNotificationListener(listener.get());
	// Indices whose low two bits are 0 or 3 pan left and the others pan right, so indices 0 to 7
	// give left, right, right, left, left, right, right, left.
	for (int i = 0; i < DEFAULT_PANNING_SIZE; i++)
		defaultPanning[i] = (i & 3) == 0 || (i & 3) == 3 ? PANNING_LEFT : PANNING_RIGHT;
}

PlayerMaster::~PlayerMaster()
{
	// Controllers are destroyed before the mixer they point at, and the mixer before the listener
	// it was given.
	controllers.clear();
	mixer.reset();
	listener.reset();
}

PlayerController* PlayerMaster::createPlayerController(bool noScopeBuffer)
{
	if ((int)controllers.size() >= MAX_CONTROLLERS)
		return nullptr;
	std::unique_ptr<PlayerController> controller(new PlayerController(mixer.get(), noScopeBuffer));
	applySettingsToPlayerController(*controller, currentSettings);
	controller->setMultiChannelKeyJazz(multiChannelKeyJazz);
	controller->setMultiChannelRecord(multiChannelRecord);
	// A value of -1 means no channel count has been applied yet; otherwise the new controller gets
	// the same virtual channels as the others.
	if (currentSettings.numVirtualChannels != -1)
	{
		controller->setUseVirtualChannels(currentSettings.numVirtualChannels != 0);
		controller->reallocateChannels(PLAYER_CHANNELS, currentSettings.numVirtualChannels);
	}
	controllers.push_back(std::move(controller));
	return controllers.back().get();
}

bool PlayerMaster::destroyPlayerController(PlayerController* controller)
{
	// Returns false for a pointer this master does not own, including null. On success the
	// controller is destroyed, so the caller's pointer must not be used again.
	const auto found = std::find_if(controllers.begin(), controllers.end(),
		[controller](const std::unique_ptr<PlayerController>& c) { return c.get() == controller; });
	if (found == controllers.end())
		return false;
	controllers.erase(found);
	return true;
}

PlayerController* PlayerMaster::getPlayerController(int index) const
{
	return index >= 0 && index < (int)controllers.size() ? controllers[(size_t)index].get() : nullptr;
}

void PlayerMaster::resetQueuedPositions()
{
	for (const auto& controller : controllers)
	{
		// Setting -1 clears any queued order and pattern in every controller.
		controller->setNextOrderToPlay(-1);
		controller->setNextPatternToPlay(-1);
	}
}

bool PlayerMaster::start()
{
	return mixer->start() == 0;
}

bool PlayerMaster::stop(bool detachPlayers)
{
	// With detachPlayers set, each controller's replayer is removed from the mixer before the
	// mixer stops.
	if (detachPlayers)
		for (const auto& controller : controllers)
			if (controller->getPlayer())
				mixer->removeDevice(controller->getPlayer(), true);
	return mixer->stop() == 0;
}

unsigned PlayerMaster::bufferSizeFor(unsigned requested) const
{
	// With compensation on, a request of 1000 gives 1024.
	return powerOfTwoBuffers ? (unsigned)roundToNearestPowerOfTwo((int)requested) : requested;
}

bool PlayerMaster::applyNewMixerSettings(const TMixerSettings& settings, bool restartIfNeeded)
{
	// A negative field, or a null driver name, leaves that setting as it is. `changed` tracks only
	// driver, compensation, rate and buffer-size changes, which decide the restart at the end.
	bool changed = false;
	if (settings.audioDriverName)
	{
		const char* current = mixer->getCurrentAudioDriverName();
		if (!current || std::strcmp(current, settings.audioDriverName) != 0)
		{
			// The name is copied so that currentSettings does not point into the caller's struct.
			currentDriverName = settings.audioDriverName;
			currentSettings.audioDriverName = currentDriverName.c_str();
			mixer->setCurrentAudioDriverByName(settings.audioDriverName);
			changed = true;
		}
	}
	if (settings.mixerShift >= 0)
	{
		currentSettings.mixerShift = settings.mixerShift;
		mixer->setSampleShift(settings.mixerShift);
	}
	if (settings.powerOfTwoCompensation >= 0)
	{
		currentSettings.powerOfTwoCompensation = settings.powerOfTwoCompensation;
		powerOfTwoBuffers = settings.powerOfTwoCompensation != 0;
		// A change in compensation re-rounds the buffer size that was already requested.
		if (requestedBufferSize)
			mixer->setBufferSize(bufferSizeFor(requestedBufferSize));
		changed = true;
	}
	if (settings.mixFreq >= 0)
	{
		currentSettings.mixFreq = settings.mixFreq;
		mixer->setSampleRate((unsigned)settings.mixFreq);
		changed = true;
	}
	if (settings.bufferSize >= 0)
	{
		currentSettings.bufferSize = settings.bufferSize;
		requestedBufferSize = (unsigned)settings.bufferSize;
		mixer->setBufferSize(bufferSizeFor(requestedBufferSize));
		changed = true;
	}
	if (settings.mixerVolume >= 0)
		currentSettings.mixerVolume = std::min(settings.mixerVolume, MAX_MIXER_VOLUME);
	if (settings.ramping >= 0)
		currentSettings.ramping = settings.ramping;
	// An index the mixer cannot build keeps the resampler in use.
	if (settings.resampler >= 0 && buildableResampler(settings.resampler, false) >= 0)
		currentSettings.resampler = settings.resampler;

	// The new buffer size and rate reach the replayers before the volume and resampler settings
	// are applied to them.
	adjustSettings();
	for (const auto& controller : controllers)
		applySettingsToPlayerController(*controller, currentSettings);

	if (settings.numVirtualChannels >= 0)
	{
		// A count above 99 is cut to 99, and 0 turns virtual channels off.
		const int count = std::min(settings.numVirtualChannels, MAX_VIRTUAL_CHANNELS);
		currentSettings.numVirtualChannels = count;
		setUseVirtualChannels(count != 0);
		reallocateChannels(PLAYER_CHANNELS, count);
	}
	// The mixer is restarted only when a device setting changed and it is not running; in every
	// other case the result is true.
	if (restartIfNeeded && changed && !mixer->isStarted())
		return mixer->start() >= 0;
	return true;
}

void PlayerMaster::applySettingsToPlayerController(PlayerController& controller, const TMixerSettings& settings)
{
	PlayerSTD* player = controller.getPlayer();
	if (!player)
		return;
	if (settings.mixerVolume >= 0)
		player->setMasterVolume(std::min(settings.mixerVolume, MAX_MIXER_VOLUME));
	const bool wasStarted = player->isPlaying();

	const int current = player->getResamplerType();
	// The type is built in two steps. For example, type 4 with ramping on becomes 5, and a valid
	// resampler index then picks that index's ramping variant.
	int type = current;
	if (settings.ramping >= 0)
		type = settings.ramping ? (type | RAMPING_BIT) : (type & ~RAMPING_BIT);
	if (settings.resampler >= 0)
	{
		const int wanted = buildableResampler(settings.resampler, (type & RAMPING_BIT) != 0);
		if (wanted >= 0)
			type = wanted;
	}
	if (type != current)
	{
		// The type is changed inside the controller's critical section, so the audio thread does
		// not read the song during the switch.
		controller.enterCriticalSection();
		player->setResamplerType((MixerSettings::ResamplerTypes)type);
		controller.leaveCriticalSection();
	}
	// A replayer that was playing before the change and has stopped since is resumed.
	if (wasStarted && !player->isPlaying())
		player->resumePlaying(false);
}

void PlayerMaster::adjustSettings()
{
	for (const auto& controller : controllers)
	{
		PlayerSTD* player = controller->getPlayer();
		if (!player)
			continue;
		player->setBufferSize(mixer->getBufferSize());
		player->adjustFrequency(mixer->getSampleRate());
		// Each replayer that is not playing is resumed, whether called from a notification or from
		// applyNewMixerSettings.
		if (!player->isPlaying())
			player->resumePlaying(false);
	}
}

void PlayerMaster::setUseVirtualChannels(bool on)
{
	PlayerChannels::useVirtualChannels = on;
	for (const auto& controller : controllers)
		controller->setUseVirtualChannels(on);
}

void PlayerMaster::reallocateChannels(int playerChannels, int virtualChannels)
{
	// The total reserves 2 channels beyond the player and virtual ones: 32 player and 8 virtual
	// channels give 42.
	PlayerChannels::totalPlayerChannels = playerChannels + virtualChannels + 2;
	PlayerChannels::numPlayerChannels = playerChannels;
	PlayerChannels::numVirtualChannels = virtualChannels;
	for (const auto& controller : controllers)
		controller->reallocateChannels(playerChannels, virtualChannels);
}

void PlayerMaster::setMultiChannelKeyJazz(bool on)
{
	multiChannelKeyJazz = on;
	for (const auto& controller : controllers)
		controller->setMultiChannelKeyJazz(on);
}

void PlayerMaster::setMultiChannelRecord(bool on)
{
	multiChannelRecord = on;
	for (const auto& controller : controllers)
		controller->setMultiChannelRecord(on);
}

void PlayerMaster::getCurrentSamplePeak(int& left, int& right) const
{
	left = right = 0;
	AudioDriverInterface* driver = mixer->getAudioDriver();
	if (!mixer->isStarted() || mixer->isPaused() || !driver)
		return;
	// Both channel peaks are read at the driver's current buffer position: 0 is left and 1 is
	// right.
	const int position = driver->getBufferPos();
	left = mixer->getCurrentSamplePeak(position, 0);
	right = mixer->getCurrentSamplePeak(position, 1);
}

const char* PlayerMaster::getCurrentDriverName() const
{
	return mixer->getCurrentAudioDriverName();
}

const char* PlayerMaster::getFirstDriverName() const
{
	return mixer->getAudioDriverManager()->getFirstDriverName();
}

const char* PlayerMaster::getNextDriverName() const
{
	return mixer->getAudioDriverManager()->getNextDriverName();
}

int PlayerMaster::getPreferredBufferSize()
{
	// Each static query builds and drops its own driver registry.
	AudioDriverManager registry;
	return registry.getPreferredAudioDriverBufferSize();
}

int PlayerMaster::getPreferredSampleRate()
{
	AudioDriverManager registry;
	return registry.getPreferredAudioDriverSampleRate();
}

const char* PlayerMaster::getPreferredAudioDriverID()
{
	// The returned pointer outlives the registry, but the next call overwrites its text.
	static std::string id;
	AudioDriverManager registry;
	AudioDriverInterface* driver = registry.getPreferredAudioDriver();
	id = driver ? driver->getDriverID() : "";
	return id.c_str();
}

int PlayerMaster::roundToNearestPowerOfTwo(int n)
{
	// Returns the smallest power of two not below n: 1000 gives 1024, and 0 or a negative value
	// gives 1.
	for (int i = 0; i < 31; i++)
		if ((1 << i) >= n)
			return 1 << i;
	// 2^31 does not fit an int: n itself.
	return n;
}

float PlayerMaster::convertBufferSizeToMillis(unsigned sampleRate, unsigned bufferSize)
{
	// 1024 frames at 44100 Hz gives about 23.2 ms; a rate of 0 gives 0.
	return sampleRate ? (float)bufferSize / (float)sampleRate * 1000.0f : 0.0f;
}
