/*
 * Drives one PlayerSTD device in the master mixer for one document. Transport calls run inside a
 * TransportBracket, which pauses the mixer device for the change unless the critical section is
 * already open. stop records where playback stood so that continuePlaying, and the critical
 * section's leave, can resume there. The queued order or pattern reaches the audio thread as one
 * atomic word, which applyQueuedPosition consumes. Mute, record and panning per channel are kept
 * here and pushed to the replayer on attach and restart. The views' queries read the replayer's
 * records at the beat index that the driver's buffer position maps to.
 */
#include "editing/PlayerController.h"

#include "editing/ModuleEditor.h"
#include "editing/PlayerChannels.h"
#include "editing/PlayerCriticalSection.h"
#include "editing/PlayerStatusTracker.h"

#include "quibbplay/audio/AudioDriverInterface.h"
#include "quibbplay/audio/MasterMixer.h"
#include "quibbplay/mixer/ResamplerFactory.h"
#include "quibbplay/model/XModule.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <algorithm>
#include <cstring>

namespace
{
// The two ends of the 0..255 panning range. The constructor sets channels 0 and 3 of each group of
// four to PANNING_LEFT and channels 1 and 2 to PANNING_RIGHT.
const qb_ubyte PANNING_LEFT = 0;
const qb_ubyte PANNING_RIGHT = 255;
const int DEFAULT_BPM = 125;
const int DEFAULT_TICKS = 6;
// getSongMainVolume returns this when there is no song.
const int MAIN_VOLUME_NONE = 255;
const qb_uint32 PLAYING = ChannelMixer::TMixerChannel::FLAG_PLAYING;
}

// The pause a transport change runs in. It pauses only a device nobody
// else has paused, and resumes only what it paused itself; while the
// document's bracket is open it does nothing.
class PlayerController::TransportBracket
{
public:
	// If the section is already open, started stays false and this bracket neither pauses nor
	// resumes. Otherwise it opens the section and owns the pause only when the device was not
	// already suspended.
	explicit TransportBracket(PlayerController& controller) : controller(controller), started(false)
	{
		PlayerCriticalSection& section = *controller.criticalSection;
		if (section.entered)
			return;
		started = true;
		section.entered = true;
		section.owned = !controller.suspended;
		if (section.owned)
			controller.suspendPlayer(false, false);
	}

	// Resumes only a pause this bracket made, then closes the section so the next bracket can open
	// it.
	~TransportBracket()
	{
		if (!started)
			return;
		PlayerCriticalSection& section = *controller.criticalSection;
		if (section.owned)
			controller.resumePlayer(false);
		section.entered = false;
		section.owned = false;
	}

	TransportBracket(const TransportBracket&) = delete;
	TransportBracket& operator=(const TransportBracket&) = delete;

private:
	PlayerController& controller;
	bool started;
};

// Channel counts are copied from PlayerChannels here; after construction they change only through
// reallocateChannels. With noScopeBuffer the scope buffer is null and its size is 0.
PlayerController::PlayerController(MasterMixer* mixer, bool noScopeBuffer) :
	mixer(mixer),
	statusTracker(new PlayerStatusTracker(*this)),
	document(nullptr),
	module(nullptr),
	criticalSection(new PlayerCriticalSection()),
	patternPlay(false),
	rowOnly(false),
	currentPattern(-1),
	queued(QUEUE_NONE),
	continueOrder(-1),
	continueRow(-1),
	continuePatternPlay(false),
	suspended(false),
	firstRecord(true),
	playerChannels(PlayerChannels::numPlayerChannels),
	virtualChannels(PlayerChannels::numVirtualChannels),
	totalChannels(PlayerChannels::numPlayerChannels + PlayerChannels::numVirtualChannels + 2),
	useVirtualChannels(PlayerChannels::useVirtualChannels),
	multiChannelKeyJazz(true),
	multiChannelRecord(true),
	scopeBuffer(noScopeBuffer ? nullptr : new qb_sint32[SCOPE_BUFFER_SIZE]),
	scopeBufferSize(noScopeBuffer ? 0 : SCOPE_BUFFER_SIZE),
	scopeResamplerType(-1)
{
	criticalSection->controller = this;
	// With virtual channels the jam cursor starts at the first virtual channel, index
	// playerChannels; otherwise it starts at 0.
	jazzCursor = useVirtualChannels ? playerChannels : 0;
	for (int i = 0; i < MAX_CHANNELS; i++)
		panning[i] = (i & 3) == 0 || (i & 3) == 3 ? PANNING_LEFT : PANNING_RIGHT;
	std::fill(mutes, mutes + MAX_CHANNELS, false);
	std::fill(records, records + MAX_CHANNELS, false);
	// The replayer is built but not yet added to the mixer; attachModuleEditor adds it.
	player.reset(new PlayerSTD(mixer->getSampleRate(), statusTracker.get()));
	player->setPlayMode(PlayModeSettings::PlayModeFastTracker2);
	player->setResetMainVolumeOnStartPlay(false);
	player->setBufferSize(mixer->getBufferSize());
}

PlayerController::~PlayerController()
{
	scopeBuffer.reset();
	// The device leaves the mixer before the replayer it points to is freed.
	if (player)
		mixer->removeDevice(player.get(), true);
	player.reset();
	statusTracker.reset();
	criticalSection.reset();
}

// Both pointers are stored even when null. Without a module the replayer is left untouched.
// Otherwise the device is taken out of the mixer, restarted on the new module with totalChannels
// channels and the panning table, muted from the mutes array and added back.
void PlayerController::attachModuleEditor(ModuleEditor* newDocument)
{
	document = newDocument;
	module = newDocument ? newDocument->getModule() : nullptr;
	if (!player || !module)
		return;
	if (!mixer->isDeviceRemoved(player.get()))
		mixer->removeDevice(player.get(), true);
	QB_ASSERT(totalChannels <= MAX_CHANNELS);
	player->startPlaying(module, true, 0, 0, totalChannels, panning, true, -1, false);
	applyMutes();
	mixer->addDevice(player.get(), false);
}

// For example, 32 song and 32 virtual channels give 66. 200 and 60 would give 262, which is above
// 256, so the call returns false with nothing changed. PlayerChannels is not updated here.
bool PlayerController::reallocateChannels(int newPlayerChannels, int newVirtualChannels)
{
	const int total = newPlayerChannels + newVirtualChannels + 2;
	if (newPlayerChannels < 0 || newVirtualChannels < 0 || total > MAX_CHANNELS)
		return false;
	playerChannels = newPlayerChannels;
	virtualChannels = newVirtualChannels;
	totalChannels = total;
	reallocChannels();
	return true;
}

void PlayerController::reallocChannels()
{
	if (!hasSong())
		return;
	// This is read before stop, because the reattach below restarts the replayer. stop also
	// records the continue position that continuePlaying resumes from on the rebuilt channels.
	const bool wasPaused = player->isPlayerPaused();
	stop(false);
	attachModuleEditor(document);
	if (wasPaused)
		player->pausePlaying();
	continuePlaying();
}

void PlayerController::setUseVirtualChannels(bool on)
{
	useVirtualChannels = on;
	// Moves the jam cursor to the start of the range the new mode hands out.
	jazzCursor = on ? playerChannels : 0;
}

bool PlayerController::isStarted() const
{
	return player && player->isPlaying();
}

void PlayerController::applyMutes()
{
	// Only song channels 0..playerChannels-1 are pushed; virtual and preview channels keep
	// whatever the replayer has.
	for (int i = 0; i < playerChannels; i++)
		player->muteChannel(i, mutes[i]);
}

void PlayerController::takeMutes(const qb_ubyte* newMutes)
{
	for (int i = 0; i < playerChannels; i++)
	{
		// A null array unmutes every song channel; otherwise any nonzero byte mutes its channel.
		mutes[i] = newMutes && newMutes[i] != 0;
		player->muteChannel(i, mutes[i]);
	}
}

// pattern -1 plays the song from order, and pattern 0 or above plays that pattern.
// assureNotSuspended runs before the bracket, so the bracket sees a running device and owns its
// pause.
void PlayerController::startSong(int pattern, int order, int row, const qb_ubyte* newMutes, bool playRowOnly)
{
	assureNotSuspended();
	TransportBracket bracket(*this);
	readjustSpeed(true);
	player->reset();
	player->setPatternToPlay(pattern);
	// Any order or pattern queued during earlier playback is dropped.
	queued.store(QUEUE_NONE, std::memory_order_relaxed);
	takeMutes(newMutes);
	// Row -1 for a pattern keeps the live row if it fits. For example, live row 40 falls back to 0
	// in a 32-row pattern and stays 40 in a 64-row one.
	if (pattern >= 0 && row == -1)
	{
		qb_sint32 liveOrder, liveRow, tick;
		player->getLivePosition(liveOrder, liveRow, tick);
		row = liveRow >= 0 && liveRow < module->patterns[pattern].rows ? liveRow : 0;
	}
	// A negative order or row is clamped to 0.
	player->restart((qb_uint32)std::max(order, 0), (qb_uint32)std::max(row, 0), false, panning, playRowOnly);
	player->tickOnNextPacket();
	player->setIdle(false);
	patternPlay.store(pattern >= 0, std::memory_order_relaxed);
	rowOnly = playRowOnly;
	// Song play stores 0 here, not -1.
	currentPattern.store(pattern >= 0 ? pattern : 0, std::memory_order_relaxed);
}

void PlayerController::playSong(int startOrder, int startRow, const qb_ubyte* newMutes)
{
	if (!hasSong())
		return;
	startSong(-1, startOrder, startRow, newMutes, false);
}

void PlayerController::playPattern(int pattern, int order, int row, const qb_ubyte* newMutes, bool playRowOnly)
{
	// Pattern numbers outside 0..MAX_PATTERNS-1 are ignored.
	if (!hasSong() || pattern < 0 || pattern >= (int)XModule::MAX_PATTERNS)
		return;
	startSong(pattern, order, row, newMutes, playRowOnly);
}

void PlayerController::stop(bool resetMainVolumeToo)
{
	if (!hasSong())
		return;
	TransportBracket bracket(*this);
	// Only real playback is remembered. After row-only play, or when nothing plays, the continue
	// position is cleared and continuePlaying does nothing.
	if (isPlaying() && !rowOnly)
	{
		qb_sint32 tick;
		player->getLivePosition(continueOrder, continueRow, tick);
		continuePatternPlay = patternPlay.load(std::memory_order_relaxed);
	}
	else
	{
		continueOrder = continueRow = -1;
		continuePatternPlay = false;
	}
	patternPlay.store(false, std::memory_order_relaxed);
	rowOnly = false;
	readjustSpeed(true);
	player->setIdle(true);
	player->reset();
	player->resetChannelsFull();
	player->restart(0, 0, true, panning, false);
	// Mutes are pushed again after the channels are reset.
	applyMutes();
	if (resetMainVolumeToo)
		resetMainVolume();
	queued.store(QUEUE_NONE, std::memory_order_relaxed);
}

void PlayerController::continuePlaying(bool assureResumed)
{
	// Does nothing until stop or restartPlaying has set a continue position.
	if (continueOrder == -1 || continueRow == -1 || !hasSong())
		return;
	if (assureResumed)
		assureNotSuspended();
	TransportBracket bracket(*this);
	readjustSpeed(true);
	// Pattern play resumes on currentPattern; song play passes -1.
	player->setPatternToPlay(continuePatternPlay ? currentPattern.load(std::memory_order_relaxed) : -1);
	applyMutes();
	player->restart((qb_uint32)continueOrder, (qb_uint32)continueRow, false, panning, false);
	player->tickOnNextPacket();
	player->setIdle(false);
	rowOnly = false;
	patternPlay.store(continuePatternPlay, std::memory_order_relaxed);
}

void PlayerController::restartPlaying()
{
	if (!hasSong())
		return;
	// Only moves the continue position to order 0, row 0. The next continuePlaying starts there
	// and keeps continuePatternPlay as stop left it.
	continueOrder = continueRow = 0;
}

void PlayerController::suspendPlayer(bool resetMainVolumeToo, bool stopPlayback)
{
	// Pauses the mixer device only once; a second call, or a call while the device is removed, is
	// ignored.
	if (!player || suspended || mixer->isDeviceRemoved(player.get()))
		return;
	mixer->pauseDevice(player.get(), true);
	suspended = true;
	if (!stopPlayback)
		return;
	stopSample();
	// stop runs with suspended already true, so its bracket does not pause a second time.
	stop(resetMainVolumeToo);
}

void PlayerController::resumePlayer(bool continuePlayback)
{
	if (!player)
		return;
	// When suspended, the continue is set up while the device still stands and the device is
	// resumed afterwards. When not suspended, continuePlaying itself resumes a device paused
	// elsewhere.
	if (continuePlayback)
		continuePlaying(!suspended);
	if (!suspended)
		return;
	mixer->resumeDevice(player.get());
	suspended = false;
}

void PlayerController::assureNotSuspended()
{
	// Asks the mixer rather than the suspended flag, so a device paused from elsewhere is resumed
	// too.
	if (!player || !mixer->isDevicePaused(player.get()))
		return;
	mixer->resumeDevice(player.get());
	suspended = false;
}

void PlayerController::enterCriticalSection()
{
	if (criticalSection->entered)
		return;
	// Entered first: the stop inside the suspension is a transport change
	// that must see the section open.
	criticalSection->owned = !suspended;
	criticalSection->entered = true;
	// With stopPlayback true, suspendPlayer also stops, and that records the continue position
	// leaveCriticalSection resumes from.
	if (criticalSection->owned)
		suspendPlayer(false, true);
}

void PlayerController::leaveCriticalSection()
{
	if (!criticalSection->entered)
		return;
	// resumePlayer(true) continues from the position the entering stop recorded, then restarts the
	// device.
	if (criticalSection->owned)
		resumePlayer(true);
	criticalSection->entered = false;
	criticalSection->owned = false;
}

void PlayerController::pause()
{
	// Pauses the replayer itself, not the mixer device as suspendPlayer does; isPaused reads this
	// state.
	if (player)
		player->pausePlaying();
}

void PlayerController::unpause()
{
	if (player)
		player->resumePlaying(true);
}

bool PlayerController::isPlaying() const
{
	// isActive differs only in also counting a halted song as active.
	return hasSong() && isStarted() && !player->isIdle() && !player->hasSongHalted();
}

bool PlayerController::isActive() const
{
	return hasSong() && isStarted() && !player->isIdle();
}

bool PlayerController::isPaused() const
{
	return player && player->isPlayerPaused();
}

bool PlayerController::isPlayingRowOnly() const
{
	return hasSong() && rowOnly;
}

bool PlayerController::isPlayingPattern(int pattern) const
{
	if (!player || !patternPlay.load(std::memory_order_relaxed))
		return false;
	const qb_sint32 playing = player->getPatternToPlay();
	// A replayer pattern of -1 never matches.
	return playing >= 0 && playing == pattern;
}

void PlayerController::setNextOrderToPlay(int order)
{
	// Any negative order clears the queue. Because one word holds both, a new order replaces a
	// queued pattern.
	queued.store(order < 0 ? QUEUE_NONE : order, std::memory_order_relaxed);
}

int PlayerController::getNextOrderToPlay() const
{
	const int word = queued.load(std::memory_order_relaxed);
	// A word with QUEUE_PATTERN set holds a pattern, so it reads as no order.
	return word != QUEUE_NONE && !(word & QUEUE_PATTERN) ? word : -1;
}

void PlayerController::setNextPatternToPlay(int pattern)
{
	// The pattern is tagged with bit 0x10000, so pattern 5 is stored as 0x10005.
	queued.store(pattern < 0 ? QUEUE_NONE : (pattern | QUEUE_PATTERN), std::memory_order_relaxed);
}

int PlayerController::getNextPatternToPlay() const
{
	const int word = queued.load(std::memory_order_relaxed);
	return word != QUEUE_NONE && (word & QUEUE_PATTERN) ? word & ~QUEUE_PATTERN : -1;
}

void PlayerController::applyQueuedPosition(PlayerSTD& replayer, qb_sint32& nextPosition)
{
	// exchange reads and clears the word in one step, so each queued value is applied once. A
	// value the UI thread sets afterwards waits for the next call.
	const int word = queued.exchange(QUEUE_NONE, std::memory_order_relaxed);
	if (word == QUEUE_NONE)
		return;
	if (!(word & QUEUE_PATTERN))
	{
		// An order ends pattern play and goes out through nextPosition; a pattern switches the
		// replayer to it and leaves nextPosition alone.
		nextPosition = word;
		currentPattern.store(-1, std::memory_order_relaxed);
		patternPlay.store(false, std::memory_order_relaxed);
		replayer.setPatternToPlay(-1);
		return;
	}
	const int pattern = word & ~QUEUE_PATTERN;
	replayer.setPatternToPlay(pattern);
	patternPlay.store(true, std::memory_order_relaxed);
	currentPattern.store(pattern, std::memory_order_relaxed);
}

void PlayerController::setCurrentPatternIndex(int pattern)
{
	if (!player)
		return;
	player->setPatternToPlay(pattern);
	// Continuing and the views' questions follow the pattern now played.
	if (patternPlay.load(std::memory_order_relaxed) && pattern >= 0)
		currentPattern.store(pattern, std::memory_order_relaxed);
}

// The replayer's counters belong to the audio thread: they move while the
// device stands.
void PlayerController::setPatternPos(int order, int row)
{
	if (!player || order < 0 || row < 0)
		return;
	TransportBracket bracket(*this);
	player->setPatternPos((qb_uint32)order, (qb_uint32)row, false, false);
}

void PlayerController::getSpeed(int& bpm, int& ticksPerRow) const
{
	// While started, tempo and speed come from the replayer at the audible beat index, so they
	// match what is heard. Otherwise they come from the song header, or 125 and 6 without a song.
	if (isStarted())
	{
		const qb_uint32 index = (qb_uint32)audibleBeatIndex();
		bpm = player->getTempo(index);
		ticksPerRow = player->getSpeed(index);
	}
	else if (module)
	{
		bpm = module->header.tempo;
		ticksPerRow = module->header.speed;
	}
	else
	{
		bpm = DEFAULT_BPM;
		ticksPerRow = DEFAULT_TICKS;
	}
}

void PlayerController::setSpeed(int bpm, int ticksPerRow, bool storeInSong)
{
	if (!player)
		return;
	// Clamps into range; for example, setSpeed(300, 0) uses 255 and 1.
	bpm = std::max(MIN_BPM, std::min(bpm, MAX_BPM));
	ticksPerRow = std::max(MIN_TICKS, std::min(ticksPerRow, MAX_TICKS));
	if (isStarted())
	{
		player->setTempo(bpm);
		player->setSpeed(ticksPerRow);
		player->updateTickAdder();
	}
	// Without a started replayer only the song header changes.
	if (storeInSong && module)
	{
		module->header.tempo = (qb_uword)bpm;
		module->header.speed = (qb_uword)ticksPerRow;
	}
}

// Writes back the speed it reads, which clamps it into range and, with storeInSong, copies the
// audible speed into the header. Transport calls run this before restarting.
void PlayerController::readjustSpeed(bool storeInSong)
{
	int bpm, ticksPerRow;
	getSpeed(bpm, ticksPerRow);
	setSpeed(bpm, ticksPerRow, storeInSong);
}

int PlayerController::getSongMainVolume() const
{
	return hasSong() ? player->getCurrentMainVolume() : MAIN_VOLUME_NONE;
}

void PlayerController::resetMainVolume()
{
	if (hasSong())
		player->setCurrentMainVolume(module->header.mainVolume);
}

float PlayerController::getPlayTime() const
{
	if (!player || player->getMixFrequency() <= 0)
		return 0.0f;
	// Samples mixed since the last reset divided by the mix rate: 88200 samples at 44100 Hz give
	// 2.0 seconds.
	return (float)player->getSampleCounter() / (float)player->getMixFrequency();
}

void PlayerController::resetPlayTimeCounter()
{
	if (player)
		player->resetSampleCounter();
}

void PlayerController::muteChannel(int channel, bool mute)
{
	if (channel < 0 || channel >= MAX_CHANNELS)
		return;
	// Any channel below 256 is stored, but applyMutes and takeMutes later push only song channels.
	mutes[channel] = mute;
	if (player)
		player->muteChannel(channel, mute);
}

bool PlayerController::isChannelMuted(int channel) const
{
	return channel >= 0 && channel < MAX_CHANNELS && mutes[channel];
}

void PlayerController::recordChannel(int channel, bool record)
{
	if (channel >= 0 && channel < MAX_CHANNELS)
		records[channel] = record;
}

bool PlayerController::isChannelRecording(int channel) const
{
	return channel >= 0 && channel < MAX_CHANNELS && records[channel];
}

// Stores one value. When started, it then pushes the panning of every song channel; other channels
// get the table at the next restart.
void PlayerController::setPanning(qb_ubyte channel, qb_ubyte pan)
{
	panning[channel] = pan;
	if (!isStarted())
		return;
	for (int i = 0; i < playerChannels; i++)
		player->setPanning((qb_ubyte)i, panning[i]);
}

// Puts the jam cursor on the lowest recording song channel; with none recording, the cursor stays
// where it is.
void PlayerController::resetFirstPlayingChannel()
{
	const int songChannels = module ? module->header.channelCount : 0;
	for (int i = 0; i < songChannels; i++)
	{
		if (records[i])
		{
			jazzCursor = i;
			return;
		}
	}
}

int PlayerController::getNextPlayingChannel(int cursorChannel)
{
	if (useVirtualChannels)
	{
		if (jazzCursor < playerChannels)
			jazzCursor = playerChannels;
		const int channel = jazzCursor;
		// With 32 song and 32 virtual channels the cursor cycles 32, 33, ..., 63, then back to 32.
		jazzCursor = jazzCursor + 1 >= playerChannels + virtualChannels ? playerChannels : jazzCursor + 1;
		return channel;
	}
	const int songChannels = module ? module->header.channelCount : 0;
	if (!multiChannelKeyJazz || songChannels == 0)
		return cursorChannel;
	// Returns the cursor, then moves it to the next recording channel after it. With channels 1
	// and 3 recording out of 4 and the cursor at 1, the call returns 1 and moves to 3; the next
	// call returns 3 and moves to 1. With nothing recording, cursorChannel is returned.
	for (int step = 1; step <= songChannels; step++)
	{
		const int candidate = (jazzCursor + step) % songChannels;
		if (records[candidate])
		{
			const int previous = jazzCursor;
			jazzCursor = candidate;
			return previous;
		}
	}
	return cursorChannel;
}

int PlayerController::getNextRecordingChannel(int channel)
{
	if (channel > MAX_CHANNELS - 1)
		return -1;
	// The first call after initRecording keeps a recording channel as it is; a channel that is not
	// recording leaves firstRecord set.
	if (firstRecord && channel >= 0 && records[channel])
	{
		firstRecord = false;
		return channel;
	}
	const int songChannels = module ? module->header.channelCount : 0;
	// Takes the next recording channel, wrapping. With channels 2 and 5 recording out of 8,
	// channel 5 reaches 2 at step 5, since 10 % 8 is 2. A negative channel can give negative
	// remainders, which are skipped. Without song channels the loop never runs.
	for (int step = 1; step <= songChannels; step++)
	{
		const int candidate = (channel + step) % songChannels;
		if (candidate >= 0 && records[candidate])
			return candidate;
	}
	return channel;
}

int PlayerController::getAllNumPlayingChannels() const
{
	return player ? (int)player->getNumChannels() : 0;
}

int PlayerController::getPlayerNumPlayingChannels() const
{
	return player ? (int)player->getPlayerNumChannels() : 0;
}

void PlayerController::playNote(qb_ubyte channel, int note, int instrument, int volume)
{
	if (!player)
		return;
	assureNotSuspended();
	// The note goes through the status tracker for the audio thread to play.
	statusTracker->queueNote(channel, note, instrument, volume);
}

void PlayerController::playSample(const TXMSample& sample, int note, int start, int end)
{
	if (!player)
		return;
	assureNotSuspended();
	if (!isStarted())
		return;
	// Needs a started replayer, and always plays on the preview channel.
	statusTracker->queueSample(getPreviewChannel(), sample, note, start, end);
}

void PlayerController::stopVoice(int channel)
{
	// The caller must ensure that a replayer exists and that the channel is within its channel
	// count.
	ChannelMixer::TMixerChannel& voice = player->getChannels()[channel];
	// Requests a stop through the voice's flags, then clears the channel's external mark.
	voice.request(ChannelMixer::TMixerChannel::FLAG_STOP);
	player->setChannelExternal((qb_uint32)channel, false);
}

void PlayerController::stopSample()
{
	if (isStarted() && getPreviewChannel() < (int)player->getNumChannels())
		stopVoice(getPreviewChannel());
}

void PlayerController::stopInstrument(int instrument)
{
	if (!isStarted())
		return;
	// Covers song and virtual channels, never the spare or preview one.
	const int channels = std::min<int>(playerChannels + virtualChannels, (int)player->getNumChannels());
	for (int i = 0; i < channels; i++)
	{
		const PlayerSTD::TModuleChannel* channel = player->getModuleChannel(i);
		if (channel && channel->instrument == instrument)
			stopVoice(i);
	}
}

void PlayerController::switchPlayMode(PlayModes mode, bool setDefaultOptions)
{
	QB_ASSERT(mode == PlayModeProTracker2 || mode == PlayModeProTracker3 || mode == PlayModeFastTracker2);
	if (!player)
		return;
	player->setPlayMode((PlayModeSettings::PlayModes)mode);
	if (!setDefaultOptions)
		return;
	// With defaults, FastTracker 2 mode turns on 8xx panning and leaves the pitch limit off, and
	// both ProTracker modes do the opposite. E8x panning is off in every mode.
	const bool fastTracker = mode == PlayModeFastTracker2;
	player->enable(PlayModeSettings::PlayModeOptionPanning8xx, fastTracker);
	player->enable(PlayModeSettings::PlayModeOptionPanningE8x, false);
	player->enable(PlayModeSettings::PlayModeOptionForcePTPitchLimit, !fastTracker);
}

PlayerController::PlayModes PlayerController::getPlayMode() const
{
	// 0 is none of the modes.
	if (!player)
		return (PlayModes)0;
	const int mode = player->getPlayMode();
	QB_ASSERT(mode == PlayModeProTracker2 || mode == PlayModeProTracker3 || mode == PlayModeFastTracker2);
	return (PlayModes)mode;
}

namespace
{
// Any value other than the first two maps to the pitch-limit option.
PlayModeSettings::PlayModeOptions toReplayerOption(PlayerController::PlayModeOptions option)
{
	switch (option)
	{
		case PlayerController::PlayModeOptionPanning8xx:
			return PlayModeSettings::PlayModeOptionPanning8xx;
		case PlayerController::PlayModeOptionPanningE8x:
			return PlayModeSettings::PlayModeOptionPanningE8x;
		default:
			QB_ASSERT(option == PlayerController::PlayModeOptionForcePTPitchLimit);
			return PlayModeSettings::PlayModeOptionForcePTPitchLimit;
	}
}
}

void PlayerController::enablePlayModeOption(PlayModeOptions option, bool on)
{
	if (player)
		player->enable(toReplayerOption(option), on);
}

bool PlayerController::isPlayModeOptionEnabled(PlayModeOptions option) const
{
	return player && player->isEnabled(toReplayerOption(option));
}

int PlayerController::getCurrentSamplePosition() const
{
	const AudioDriverInterface* driver = mixer ? mixer->getAudioDriver() : nullptr;
	// 0 without a mixer or audio driver.
	return driver ? driver->getBufferPos() : 0;
}

int PlayerController::audibleBeatIndex() const
{
	// Every query below reads the replayer's records at this index.
	return player ? player->getBeatIndexFromSamplePos(getCurrentSamplePosition()) : 0;
}

int PlayerController::getCurrentBeatIndex() const
{
	return audibleBeatIndex();
}

void PlayerController::getPosition(int& order, int& row) const
{
	int tick;
	getPosition(order, row, tick);
}

// What is heard, not where the replayer already points.
void PlayerController::getPosition(int& order, int& row, int& tick) const
{
	order = row = tick = 0;
	if (player)
		player->getHeardPosition(order, row, tick, (qb_uint32)audibleBeatIndex());
}

bool PlayerController::hasSampleData(unsigned channel) const
{
	if (!player)
		return false;
	const ChannelMixer::TMixerChannelRecord record = player->readChannelRecord(channel, (qb_uint32)audibleBeatIndex());
	// True only when the voice at the audible beat was playing and had sample data.
	return (record.flags & PLAYING) && record.sampleData;
}

bool PlayerController::isNotePlaying(int instrument, int channel, int& note, bool& muted) const
{
	if (!player || channel < 0 || channel >= (int)player->getNumChannels())
		return false;
	const ChannelMixer::TMixerChannel& voice = player->getChannels()[channel];
	const PlayerSTD::TModuleChannel* state = player->getModuleChannel(channel);
	if (!voice.isPlaying() || !state || state->instrument != instrument || !state->keyOn || !state->note)
		return false;
	note = state->note;
	muted = (voice.loadFlags() & ChannelMixer::TMixerChannel::FLAG_MUTED) != 0;
	return true;
}

bool PlayerController::isSamplePlaying(const TXMSample& sample, int channel, int& position, int& volume, int& pan) const
{
	if (!player || channel < 0)
		return false;
	const ChannelMixer::TMixerChannelRecord record = player->readChannelRecord((qb_uint32)channel, (qb_uint32)audibleBeatIndex());
	// The outputs are written even when false is returned.
	position = record.position;
	// volPan holds volume in its low 16 bits, halved here, and panning in its high 16: 0x00800100
	// gives volume 128 and pan 128.
	volume = (record.volPan & 0xFFFF) / 2;
	pan = (qb_sint32)((qb_uint32)record.volPan >> 16);
	return position >= 0 && record.sampleData && (const qb_ubyte*)record.sampleData == sample.data;
}

bool PlayerController::isEnvelopePlaying(const TEnvelope& envelope, int type, int channel, int& position) const
{
	// type 0 selects the volume envelope and 1 the panning envelope; any other type returns false.
	if (!player || (type != 0 && type != 1))
		return false;
	const qb_uint32 index = (qb_uint32)audibleBeatIndex();
	const PlayerSTD::EnvelopeSlots slot = type == 0 ? PlayerSTD::EnvelopeSlotVolume : PlayerSTD::EnvelopeSlotPanning;
	const PlayerSTD::TEnvelopeRecord record = player->readEnvelopeRecord(channel, slot, index);
	// Matches by address, so the record must point at this very envelope.
	if (record.envelope != &envelope)
		return false;
	position = record.position;
	// Position becomes -1 once a non-looping envelope has passed its last point, or when the voice
	// has no sample data; true is still returned.
	const bool ended = envelope.pointCount > 0 && !(envelope.type & TEnvelope::TYPE_LOOP) &&
		position >= envelope.points[envelope.pointCount - 1].x;
	const ChannelMixer::TMixerChannelRecord voice = player->readChannelRecord((qb_uint32)channel, index);
	if (ended || !voice.sampleData)
		position = -1;
	return true;
}
