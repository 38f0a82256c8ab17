/*
 * Wraps one replayer and one master mixer behind a single handle. Both are made lazily, and every
 * setting is stored in Settings, so values set before the first play reach the player through
 * applyTo when it is made. Live playback connects the player to the mixer as a device, and mixer
 * notifications feed the mixer's rate and buffer size back through adjustSettings. Position
 * queries translate the driver's buffer position into a beat index before asking the player.
 * exportToWAV builds its own mixer, player and writer, pulls buffers by advancing the driver until
 * the requested orders end or the frame limit is hit, and then writes a master volume back into
 * the settings.
 */
#include "quibbplay/PlayerGeneric.h"

#include "quibbplay/audio/AudioDriverBase.h"
#include "quibbplay/audio/AudioDriverManager.h"
#include "quibbplay/audio/PeakAutoAdjustFilter.h"
#include "quibbplay/replayer/PlayerSTD.h"
#include "quibbplay/audio/WAVWriter.h"
#include "quibbplay/model/ModuleLoadResults.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cmath>

namespace
{
	// The option bounds by the names the option assertions show, as the
	// player's own do.
	const PlayModeSettings::PlayModeOptions PlayModeOptionFirst = PlayModeSettings::PlayModeOptionFirst;
	const PlayModeSettings::PlayModeOptions PlayModeOptionLast = PlayModeSettings::PlayModeOptionLast;
}

// Every kind of notification takes the same path: the mixer's rate and size are re-read.
void PlayerGeneric::MixerNotificationListener::masterMixerNotification(MasterMixer::MasterMixerNotifications notification)
{
	owner.adjustSettings();
}

// No mixer or player exists yet. The rate is clamped once here, and the preferred driver's name is
// remembered for a mixer that is later made without a driver.
PlayerGeneric::PlayerGeneric(qb_sint32 mixFrequency, AudioDriverInterface* audioDriver) :
	mixerListener(new MixerNotificationListener(*this)),
	mixFrequency(ChannelMixer::clampFrequency((qb_uint32)mixFrequency)),
	audioDriver(audioDriver),
	bufferSize(0),
	sampleShift(0),
	powerOfTwoCompensation(false),
	paused(false),
	peakAutoAdjust(false),
	numMaxVirChannels(256),
	renderLimit(DEFAULT_RENDER_LIMIT),
	renderTruncated(false)
{
	AudioDriverManager manager;
	audioDriverName = manager.getPreferredAudioDriver()->getDriverID();
}

PlayerGeneric::~PlayerGeneric()
{
	// The mixer stops and closes its device first, so that no audio thread
	// pulls the player any more.
	mixer.reset();
	player.reset();
}

qb_sint32 PlayerGeneric::getPreferredPlayerType(const XModule* module)
{
	if (!module)
		return -1;
	// Any type from ModuleType_NONE through ModuleType_XM maps to the one player type 0.
	return module->type >= XModule::ModuleType_NONE && module->type <= XModule::ModuleType_XM ? 0 : -1;
}

PlayerBase* PlayerGeneric::getPreferredPlayer(const XModule* module) const
{
	if (getPreferredPlayerType(module) != 0)
		return nullptr;
	// The player is made at the facade's current rate, and the caller takes ownership.
	return new PlayerSTD(mixFrequency);
}

void PlayerGeneric::Settings::applyToRender(PlayerBase& p, qb_uint32 bufferSize) const
{
	p.setResetOnStop(resetOnStop);
	p.setBufferSize(bufferSize);
	p.setResamplerType(resamplerType);
	p.setDisableMixing(disableMixing);
	p.setMasterVolume(masterVolume);
	p.setPlayMode(playMode);
	p.setAllowFilters(allowFilters);
}

void PlayerGeneric::Settings::applyTo(PlayerBase& p, qb_uint32 bufferSize) const
{
	p.setResetMainVolumeOnStartPlay(resetMainVolumeOnStartPlay);
	// Options run from the first up to, but not including, PlayModeOptionLast, which also sizes
	// the options array.
	for (qb_sint32 i = PlayModeOptionFirst; i < PlayModeOptionLast; i++)
		p.enable((PlayModeSettings::PlayModeOptions)i, options[i]);
	p.setPanningSeparation(panningSeparation);
	applyToRender(p, bufferSize);
}

// Playing ------------------------------------------------------------------------

qb_sint32 PlayerGeneric::startPlaying(XModule* module, bool repeat, qb_uint32 startPosition, qb_uint32 startRow, qb_sint32 numChannels,
	const qb_ubyte* customPanning, bool idle, qb_sint32 patternIndex, bool playOneRowOnly)
{
	// Stored before any player exists, so they survive a failed start.
	settings.idle = idle;
	settings.repeat = repeat;

	if (!mixer)
	{
		// Made on the first play, with the buffer size and sample shift stored so far; the
		// listener lets later rate or size changes flow back.
		mixer.reset(new MasterMixer(mixFrequency, bufferSize, 1, audioDriver));
		mixer->setMasterMixerNotificationListener(mixerListener.get());
		mixer->setSampleShift(sampleShift);
		if (!audioDriver)
			mixer->setCurrentAudioDriverByName(audioDriverName.c_str());
	}

	// A player of another type is detached from the mixer before it is destroyed, so the mixer no
	// longer holds it. When the song has no player, 0 is returned without playing.
	if (!player || player->getType() != getPreferredPlayerType(module))
	{
		if (player && !mixer->isDeviceRemoved(player.get()))
			mixer->removeDevice(player.get(), true);
		player.reset(getPreferredPlayer(module));
		if (!player)
			return 0;
		settings.applyTo(*player, bufferSize);
	}

	// The device is removed while the song restarts and is added again afterwards, so the mixer
	// does not pull a half-started player.
	if (!mixer->isDeviceRemoved(player.get()))
		mixer->removeDevice(player.get(), true);
	player->startPlaying(module, repeat, startPosition, startRow, numChannels, customPanning, idle, patternIndex, playOneRowOnly);
	mixer->addDevice(player.get(), false);
	// A running mixer keeps running; otherwise the result of starting it is returned.
	return mixer->isStarted() ? 0 : mixer->start();
}

void PlayerGeneric::stopPlaying()
{
	if (player)
		player->stopPlaying();
	// The mixer is stopped but kept, so the next play reuses it and its driver.
	if (mixer)
		mixer->stop();
}

void PlayerGeneric::pausePlaying()
{
	// Remembered so that isPaused answers even without a mixer.
	paused = true;
	if (mixer)
		mixer->pause();
}

qb_sint32 PlayerGeneric::resumePlaying()
{
	if (player && !player->isPlaying())
		player->resumePlaying(true);
	if (!mixer)
		return 0;
	if (mixer->isPaused())
		return mixer->resume();
	// A paused mixer is resumed; one that was stopped is started again.
	return mixer->isStarted() ? 0 : mixer->start();
}

void PlayerGeneric::adjustSettings()
{
	// Needs a mixer; it is called only from that mixer's notification.
	mixFrequency = mixer->getSampleRate();
	bufferSize = mixer->getBufferSize();
	if (!player)
		return;
	// A new size or rate closes the player's device; a song that was playing
	// goes on playing in the new one.
	const bool wasPlaying = player->isPlaying();
	player->setBufferSize(bufferSize);
	player->adjustFrequency(mixFrequency);
	if (wasPlaying && !player->isPlaying())
		player->resumePlaying(false);
}

// Settings -------------------------------------------------------------------------

void PlayerGeneric::setResamplerType(bool interpolate, bool ramping)
{
	// Interpolation sets bit 1 and ramping sets bit 0, so both together give type 3.
	setResamplerType((MixerSettings::ResamplerTypes)((interpolate ? 2 : 0) | (ramping ? 1 : 0)));
}

void PlayerGeneric::enable(PlayModeSettings::PlayModeOptions option, bool on)
{
	QB_ASSERT(option>=PlayModeOptionFirst && option<PlayModeOptionLast);
	settings.options[option] = on;
	if (player)
		player->enable(option, on);
}

bool PlayerGeneric::isEnabled(PlayModeSettings::PlayModeOptions option) const
{
	QB_ASSERT(option>=PlayModeOptionFirst && option<PlayModeOptionLast);
	// The live player answers first; the stored value is used only without one.
	return player ? player->isEnabled(option) : settings.options[option];
}

void PlayerGeneric::setSampleShift(qb_sint32 shift)
{
	sampleShift = shift;
	if (mixer)
		mixer->setSampleShift(shift);
}

qb_sint32 PlayerGeneric::getSampleShift() const
{
	return mixer ? mixer->getSampleShift() : sampleShift;
}

qb_sint32 PlayerGeneric::getMixFrequency() const
{
	return player ? player->getMixFrequency() : (qb_sint32)mixFrequency;
}

qb_sint32 PlayerGeneric::setBufferSize(qb_uint32 frames)
{
	bufferSize = frames;
	if (!mixer)
		return 0;
	qb_uint32 size = frames;
	// Frames up to 32768 are rounded up to a power of two, for example 1000 becomes 1024, and 0
	// becomes 1. Larger sizes pass unchanged.
	if (powerOfTwoCompensation && frames <= 32768)
	{
		size = 1;
		while (size < frames)
			size <<= 1;
	}
	const qb_sint32 result = mixer->setBufferSize(size);
	// The mixer's notification handed the rounded size to the player; the
	// facade keeps the size asked for.
	bufferSize = frames;
	return result;
}

qb_sint32 PlayerGeneric::setPowerOfTwoCompensationFlag(bool on)
{
	// Only a change of the flag with a mixer present re-sends the stored size, so that the
	// rounding is applied or dropped.
	if (mixer && on != powerOfTwoCompensation)
	{
		powerOfTwoCompensation = on;
		setBufferSize(bufferSize);
	}
	return 0;
}

qb_uint32 PlayerGeneric::beatPacketsToBufferSize(qb_uint32 packets) const
{
	// The frames per packet are computed first with integer division: 44100 Hz gives 176, so 10
	// packets give 1760 frames; 48000 Hz gives 192.
	return packets * ((qb_uint32)getMixFrequency() * 192 / 48000);
}

qb_sint32 PlayerGeneric::adjustBufferSize(qb_uint32 packets)
{
	return setBufferSize(beatPacketsToBufferSize(packets));
}

qb_sint32 PlayerGeneric::adjustFrequency(qb_uint32 rate)
{
	// The facade keeps the clamped rate, while the mixer is handed the rate as given.
	mixFrequency = ChannelMixer::clampFrequency(rate);
	return mixer ? mixer->setSampleRate(rate) : 0;
}

bool PlayerGeneric::setCurrentAudioDriverByName(const char* name)
{
	if (!name)
		return false;
	if (mixer)
	{
		// The stored name follows whatever driver the mixer reports after the attempt, whether or
		// not the switch succeeded.
		const bool result = mixer->setCurrentAudioDriverByName(name);
		const char* curDrvName = mixer->getCurrentAudioDriverName();
		QB_ASSERT(curDrvName);
		audioDriverName = curDrvName;
		return result;
	}
	AudioDriverManager manager;
	// Without a mixer, the name is only checked against the known drivers and kept for the mixer
	// made later.
	if (!manager.getAudioDriverByName(name))
		return false;
	audioDriverName = name;
	return true;
}

const char* PlayerGeneric::getCurrentAudioDriverName() const
{
	if (mixer && mixer->getCurrentAudioDriverName())
		return mixer->getCurrentAudioDriverName();
	return audioDriverName.c_str();
}

// Forwarding -----------------------------------------------------------------------

void PlayerGeneric::restart(qb_uint32 startPosition, qb_uint32 startRow, bool resetMixer, const qb_ubyte* customPanning, bool playOneRowOnly)
{
	if (player)
		player->restart(startPosition, startRow, resetMixer, customPanning, playOneRowOnly);
}

void PlayerGeneric::reset()
{
	if (player)
		player->reset();
}

void PlayerGeneric::resetAllSpeed()
{
	if (player)
		player->resetAllSpeed();
}

void PlayerGeneric::setPatternToPlay(qb_sint32 pattern)
{
	if (player)
		player->setPatternToPlay(pattern);
}

bool PlayerGeneric::hasSongHalted() const
{
	return player ? player->hasSongHalted() : true;
}

qb_sint32 PlayerGeneric::getLastUnvisitedPosition() const
{
	return player ? player->getLastUnvisitedPosition() : 0;
}

qb_sint64 PlayerGeneric::getSyncCount() const
{
	return player ? player->getSyncCount() : 0;
}

void PlayerGeneric::nextPattern()
{
	if (player)
		player->nextPattern();
}

void PlayerGeneric::lastPattern()
{
	if (player)
		player->lastPattern();
}

void PlayerGeneric::setPatternPos(qb_uint32 position, qb_uint32 row, bool resetChannels, bool resetFX)
{
	if (player)
		player->setPatternPos(position, row, resetChannels, resetFX);
}

bool PlayerGeneric::grabChannelInfo(qb_sint32 channel, TPlayerChannelInfo& channelInfo) const
{
	return player ? player->grabChannelInfo(channel, channelInfo) : false;
}

void PlayerGeneric::setPanning(qb_ubyte channel, qb_ubyte panning)
{
	if (player)
		player->setPanning(channel, panning);
}

qb_uint32 PlayerGeneric::getNumAllocatedChannels() const
{
	return player ? player->getNumAllocatedChannels() : 0;
}

qb_sint32 PlayerGeneric::getNumActiveChannels() const
{
	return player ? player->getNumActiveChannels() : 0;
}

void PlayerGeneric::resetChannels()
{
	if (player)
		player->resetChannelsFull();
}

qb_sint64 PlayerGeneric::getSampleCounter() const
{
	return player ? player->getSampleCounter() : 0;
}

void PlayerGeneric::resetSampleCounter()
{
	if (player)
		player->resetSampleCounter();
}

qb_uint32 PlayerGeneric::audibleBeatIndex() const
{
	// Requires a player; each caller checks for one first. The sample position is 0 without a
	// mixer or driver.
	return (qb_uint32)player->getBeatIndexFromSamplePos(getCurrentSamplePosition());
}

qb_sint32 PlayerGeneric::getOrder() const
{
	return player ? player->getOrder(audibleBeatIndex()) : 0;
}

qb_sint32 PlayerGeneric::getRow() const
{
	return player ? player->getRow(audibleBeatIndex()) : 0;
}

qb_sint32 PlayerGeneric::getSpeed() const
{
	return player ? player->getSpeed(audibleBeatIndex()) : 0;
}

qb_sint32 PlayerGeneric::getTempo() const
{
	return player ? player->getTempo(audibleBeatIndex()) : 0;
}

void PlayerGeneric::getPosition(qb_sint32& order, qb_sint32& row) const
{
	// Callers get zeros when there is no player.
	order = 0;
	row = 0;
	if (player)
		player->getPosition(order, row, audibleBeatIndex());
}

void PlayerGeneric::getPosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick) const
{
	order = 0;
	row = 0;
	tick = 0;
	if (player)
		player->getPosition(order, row, tick, audibleBeatIndex());
}

qb_sint32 PlayerGeneric::getSongMainVolume() const
{
	return player ? player->getMainVolume(audibleBeatIndex()) : 255;
}

qb_sint32 PlayerGeneric::getCurrentBeatIndex() const
{
	return player ? (qb_sint32)audibleBeatIndex() : 0;
}

qb_sint32 PlayerGeneric::getCurrentSamplePosition() const
{
	return mixer && mixer->getAudioDriver() ? mixer->getAudioDriver()->getBufferPos() : 0;
}

qb_sint32 PlayerGeneric::getCurrentSample(qb_sint32 position, qb_sint32 channel) const
{
	return mixer ? mixer->getCurrentSample(position, channel) : 0;
}

qb_sint32 PlayerGeneric::getCurrentSamplePeak(qb_sint32 position, qb_sint32 channel) const
{
	return mixer ? mixer->getCurrentSamplePeak(position, channel) : 0;
}

bool PlayerGeneric::isPlaying() const
{
	return mixer ? mixer->isStarted() : false;
}

bool PlayerGeneric::isPaused() const
{
	return mixer ? mixer->isPaused() : paused;
}

bool PlayerGeneric::isInitialized() const
{
	return mixer ? mixer->isInitialized() : false;
}

// Offline rendering ----------------------------------------------------------------

qb_sint32 PlayerGeneric::masterVolumeForPeak(qb_sint32 peak, qb_sint32 sampleShift)
{
	// With shift 1 and a peak of 131072, 256 × (2 × 32768 / 131072) gives 128. Any peak at or
	// below full scale gives 256.
	if (peak <= 0)
		return 256;
	const float proposed = 256.0f * ((float)(1 << sampleShift) * 32768.0f / (float)peak);
	return proposed >= 256.0f ? 256 : (qb_sint32)proposed;
}

qb_uint32 PlayerGeneric::renderLimitFrames() const
{
	// The drivers count frames in 32 bits.
	const qb_uint64 frames = (qb_uint64)renderLimit * mixFrequency / 1000;
	return (qb_uint32)std::min<qb_uint64>(frames, 0x7FFFFFFF);
}

qb_sint32 PlayerGeneric::exportToWAV(const SYSCHAR* fileName, XModule* module, qb_sint32 startOrder, qb_sint32 endOrder,
	const qb_ubyte* mutingArray, qb_uint32 mutingNumChannels, const qb_ubyte* customPanning, AudioDriverBase* preferredDriver,
	qb_sint32* timestampArray)
{
	// Cleared on every call, so the flag describes only the latest render.
	renderTruncated = false;
	// A device-less driver has no size of its own: a buffer of 0 frames
	// would never advance.
	if (getPreferredPlayerType(module) != 0 || bufferSize == 0)
		return -1;
	// A null song already returned -1 above, so module is valid here.
	const qb_sint32 orderCount = module->header.orderCount;
	if (startOrder < 0 || startOrder >= orderCount)
		return -1;

	// Declared before the mixer, so the writer, and with it the driver, outlives the mixer on
	// every return path.
	std::unique_ptr<WAVWriter> writer;
	AudioDriverBase* driver = preferredDriver;
	if (!driver)
	{
		writer.reset(new WAVWriter(fileName));
		if (!writer->hasFile())
			return -1;
		driver = writer.get();
	}

	// Declared before the mixer, so the hooked filter stays alive as long as the mixer uses it.
	PeakAutoAdjustFilter filter;
	std::unique_ptr<MasterMixer> renderMixer(new MasterMixer(mixFrequency, bufferSize, 1, driver));
	renderMixer->setSampleShift(sampleShift);
	renderMixer->setDisableMixing(settings.disableMixing);
	if (peakAutoAdjust)
		renderMixer->setFilterHook(&filter);

	// Never null: the song's type was checked above.
	std::unique_ptr<PlayerBase> renderPlayer(getPreferredPlayer(module));
	renderPlayer->adjustFrequency(mixFrequency);
	settings.applyToRender(*renderPlayer, bufferSize);
	// Silence is no rendering of the song.
	if (renderPlayer->lacksResampler())
		return MODULE_LOAD_OUT_OF_MEMORY;
	renderMixer->addDevice(renderPlayer.get(), false);

	// A render never repeats, starts at row 0 and uses the song's own channel count.
	renderPlayer->startPlaying(module, false, (qb_uint32)startOrder, 0, -1, customPanning, false, -1, false);
	// Muted after the start, which sizes the voices to the song's channels.
	if (mutingArray && mutingNumChannels > 0 && mutingNumChannels <= module->header.channelCount)
	{
		// Bounded by the player's channels as well. An entry of 1 mutes its channel; any other
		// value unmutes it.
		for (qb_uint32 i = 0; i < mutingNumChannels && i < renderPlayer->getNumChannels(); i++)
			renderPlayer->muteChannel((qb_sint32)i, mutingArray[i] == 1);
	}
	qb_sint32 result = renderMixer->start();
	if (result == 0)
	{
		const qb_sint32 lastOrder = orderCount - 1;
		// With 10 orders, starting at 2, an end of 20 becomes 9, and an end of 1 or -1 also
		// becomes 9.
		const qb_sint32 end = endOrder == -1 || endOrder < startOrder ? lastOrder : std::min(endOrder, lastOrder);
		if (timestampArray)
		{
			// The array must hold orderCount entries. The start order is stamped at frame 0.
			std::fill(timestampArray, timestampArray + orderCount, -1);
			timestampArray[startOrder] = 0;
		}

		// The limit counts the buffers asked for, whatever the driver counts.
		const qb_uint64 limit = renderLimitFrames();
		const qb_uint32 frames = renderMixer->getBufferSize();
		qb_uint64 requested = 0;
		qb_sint32 lastSeen = startOrder;
		while (!renderPlayer->hasSongHalted() && renderPlayer->getOrder(0) <= end)
		{
			// Checked before advancing, so the frames requested never pass the limit.
			if (requested + frames > limit)
			{
				renderTruncated = true;
				break;
			}
			// Each advance renders one buffer. The order is then read at beat index 0, the
			// player's latest state.
			driver->advance();
			requested += frames;
			const qb_sint32 order = renderPlayer->getOrder(0);
			if (order == lastSeen)
				continue;
			// An order is stamped with the frame count after the buffer in which it first
			// appeared; returning to an order later keeps its first stamp.
			lastSeen = order;
			if (timestampArray && order < orderCount && timestampArray[order] == -1)
				timestampArray[order] = driver->getNumPlayedSamples();
		}
	}

	// The player stops before the mixer, and the device is closed last.
	renderPlayer->stopPlaying();
	renderMixer->stop();
	// The WAV writer completes its file here, or reports that it could not.
	const qb_sint32 closed = renderMixer->closeAudioDevice();

	// Stored only in the settings, so the live player keeps its volume until a new player is made.
	settings.masterVolume = masterVolumeForPeak(filter.peak, renderMixer->getSampleShift());

	// Read before the mixer is destroyed.
	const qb_sint32 rendered = driver->getNumPlayedSamples();
	renderMixer.reset();
	renderPlayer.reset();
	// Frames are reported only when both the start and the close succeeded.
	return result == 0 && closed == 0 ? rendered : -1;
}
