/*
 * Implements the parts of PlayerBase that do not depend on the replay rules: the tick clock
 * arithmetic, the ring of per-packet time records, the start, stop, pause and resume operations,
 * and moves of the play position. The audio thread fills one record per packet through
 * timerHandler. The UI thread reads the records through the getters, each of which unpacks one
 * 8-bit field. Every move made from outside ends in writeAllTimeRecords, so each record shows the
 * new position right away rather than once the ring has been rewritten packet by packet.
 */
#include "quibbplay/replayer/PlayerBase.h"

#include "quibbplay/model/XModule.h"

// Starts with no song, tempo and speed 0, main volume 255 and a neutral tempo scale. The mixer
// base is constructed first, so resizeTimeRecords can size the records from its buffer and packet
// sizes.
PlayerBase::PlayerBase(qb_uint32 frequency) :
	ChannelMixer(MIXER_CHANNELS, frequency),
	module(nullptr),
	timeRecordCount(0),
	paused(false),
	halted(false),
	repeat(false),
	idle(false),
	playOneRowOnly(false),
	resetOnStop(false),
	resetMainVolumeOnStartPlay(true),
	numChannels(8),
	mainVolume(255),
	speed(0),
	tempo(0),
	bpmScale(NEUTRAL_BPM_SCALE),
	tickCounter(0),
	row(0),
	position(0),
	heard(0),
	syncCount(0),
	lastUnvisitedPosition(0),
	bpmAdder(0),
	bpmCounter(0),
	patternToPlay(-1)
{
	resizeTimeRecords();
}

PlayerBase::~PlayerBase()
{
	closeDevice();
}

qb_uint32 PlayerBase::tickAdder(qb_uint32 tempo, qb_uint32 scale)
{
	// Example: tempo 125 and scale 125 give c = 4000000 / 32000 = 125 and an adder of 2^32 / 5, so
	// the 32-bit counter wraps and a tick plays every 5 packets. The value returned for c = 0 is
	// (1 << 32) / 625.
	const qb_uint64 c = (qb_uint64)tempo * scale * 256 / 32000;
	if (c == 0)
		return 0x68DB8B;
	const qb_uint64 adder = (c << 32) / 625;
	// Above 624 a tick would be due more than once per packet; one per
	// packet is the fastest the clock can go.
	return adder > 0xFFFFFFFFu ? 0xFFFFFFFFu : (qb_uint32)adder;
}

void PlayerBase::updateTickAdder()
{
	bpmAdder = tickAdder((qb_uint32)tempo, (qb_uint32)bpmScale);
}

void PlayerBase::resizeTimeRecords()
{
	const qb_uint32 count = packetRecordCount();
	// The records are kept when the count is unchanged.
	if (count == timeRecordCount && timeRecords)
		return;
	// A new array of these records is not initialized, so every record is written before any
	// reader can see it.
	timeRecords.reset(new TTimeRecord[count]);
	timeRecordCount = count;
	writeAllTimeRecords();
}

void PlayerBase::markHeard()
{
	// Example: position 3, row 10 and tick 2 pack to 0x020A03.
	heard = ((qb_uint32)position & 0xFF) | (((qb_uint32)row & 0xFF) << 8) | ((qb_uint32)tickCounter << 16);
}

void PlayerBase::writeTimeRecord(qb_uint32 index)
{
	QB_ASSERT(index < timeRecordCount);
	// Example: position 3, row 10, tempo 125 and speed 6 give 0x067D0A03. Each field is cut to 8
	// bits except the tick, which fills the second word from bit 8.
	const qb_uint32 first = ((qb_uint32)position & 0xFF) | (((qb_uint32)row & 0xFF) << 8) | (((qb_uint32)tempo & 0xFF) << 16) |
		(((qb_uint32)speed & 0xFF) << 24);
	const qb_uint32 second = ((qb_uint32)mainVolume & 0xFF) | ((qb_uint32)tickCounter << 8);
	// Read by the UI thread without a lock.
	__atomic_store_n(&timeRecords[index].positionRowTempoSpeed, first, __ATOMIC_RELAXED);
	__atomic_store_n(&timeRecords[index].mainVolumeTick, second, __ATOMIC_RELAXED);
}

void PlayerBase::writeHeardRecord(qb_uint32 index)
{
	QB_ASSERT(index < timeRecordCount);
	__atomic_store_n(&timeRecords[index].heardPositionRowTick, heard, __ATOMIC_RELAXED);
}

void PlayerBase::writeAllTimeRecords()
{
	markHeard();
	for (qb_uint32 i = 0; i < timeRecordCount; i++)
	{
		writeTimeRecord(i);
		writeHeardRecord(i);
	}
}

const TTimeRecord& PlayerBase::timeRecord(qb_uint32 index) const
{
	QB_ASSERT(index < timeRecordCount);
	return timeRecords[index];
}

qb_sint32 PlayerBase::adjustFrequency(qb_uint32 rate)
{
	// A failure passes through with the records untouched. On success the packets per buffer may
	// have changed, so the records are resized.
	const qb_sint32 result = ChannelMixer::adjustFrequency(rate);
	if (result < 0)
		return result;
	resizeTimeRecords();
	return 0;
}

qb_sint32 PlayerBase::setBufferSize(qb_uint32 frames)
{
	const qb_sint32 result = ChannelMixer::setBufferSize(frames);
	if (result < 0)
		return result;
	resizeTimeRecords();
	return 0;
}

void PlayerBase::timerHandler(qb_sint32 beatIndex)
{
	writeTimeRecord((qb_uint32)beatIndex);
}

void PlayerBase::restart(qb_uint32 startPosition, qb_uint32 startRow, bool resetMixer, const qb_ubyte* customPanning, bool playOneRowOnly)
{
	if (!module)
		return;
	if (resetMixer)
		resetChannelsWithoutMuting();
	// Resets the row, the position, the tempo scale and the sync count. The main volume is taken
	// from the song header only when resetMainVolumeOnStartPlay is set; the tempo and speed stay
	// as they are.
	row = (qb_sint32)startRow;
	bpmScale = NEUTRAL_BPM_SCALE;
	syncCount = 0;
	if (resetMainVolumeOnStartPlay)
		mainVolume = module->header.mainVolume;
	lastUnvisitedPosition = (qb_sint32)startPosition;
	position = (qb_sint32)startPosition;
	this->playOneRowOnly = playOneRowOnly;
	halted.store(false, std::memory_order_relaxed);
	writeAllTimeRecords();
}

qb_sint32 PlayerBase::startPlaying(XModule* module, bool repeat, qb_uint32 startPosition, qb_uint32 startRow, qb_sint32 numChannels,
	const qb_ubyte* customPanning, bool idle, qb_sint32 patternIndex, bool playOneRowOnly)
{
	if (!module)
		return -1;
	// -1 takes the header's channel count, any other negative value gives 0, and anything above
	// 256 is cut to 256.
	qb_uint32 channels = numChannels == -1 ? module->header.channelCount : (qb_uint32)(numChannels < 0 ? 0 : numChannels);
	if (channels > MAX_PLAYER_CHANNELS)
		channels = MAX_PLAYER_CHANNELS;
	this->numChannels = channels;
	this->module = module;
	setNumChannels(channels);
	this->idle.store(idle, std::memory_order_relaxed);
	this->repeat.store(repeat, std::memory_order_relaxed);
	// A nonzero result returns before restart and kick, with module and the channel count already
	// set.
	const qb_sint32 result = allocateStructures();
	if (result != 0)
		return result;
	patternToPlay.store(patternIndex, std::memory_order_relaxed);
	restart(startPosition, startRow, true, customPanning, playOneRowOnly);
	return kick();
}

qb_sint32 PlayerBase::kick()
{
	// The device is opened on first use. A failure to open it is returned and leaves the mixer
	// stopped.
	if (!initialized)
	{
		const qb_sint32 result = initDevice();
		if (result != 0)
			return result;
	}
	paused = false;
	halted.store(false, std::memory_order_relaxed);
	// Also drops the rest of a packet mixed ahead.
	resetChannelsWithoutMuting();
	resetSampleCounter();
	mixerPlaying = true;
	return 0;
}

qb_sint32 PlayerBase::stopPlaying()
{
	// With module cleared, restart, the position moves and resumePlaying without unpause do
	// nothing until the next startPlaying.
	stop();
	const qb_sint32 result = closeDevice();
	module = nullptr;
	return result;
}

qb_sint32 PlayerBase::pausePlaying()
{
	if (!paused)
	{
		pause();
		paused = true;
	}
	return 0;
}

qb_sint32 PlayerBase::resumePlaying(bool unpause)
{
	// Only a pause made by pausePlaying is undone here. Otherwise, with a song loaded, it makes
	// sure the device is open and restarts mixing from a fresh packet.
	if (paused && unpause)
	{
		paused = false;
		resume();
		return 0;
	}
	if (!module)
		return 0;
	if (!initialized)
	{
		const qb_sint32 result = initDevice();
		if (result != 0)
			return result;
	}
	mixerPlaying = true;
	lastBeatRemainingSize = 0;
	return 0;
}

bool PlayerBase::isEnabled(PlayModeOptions option) const
{
	QB_ASSERT(option>=PlayModeOptionFirst && option<PlayModeOptionLast);
	return options[option].load(std::memory_order_relaxed);
}

void PlayerBase::enable(PlayModeOptions option, bool on)
{
	QB_ASSERT(option>=PlayModeOptionFirst && option<PlayModeOptionLast);
	options[option].store(on, std::memory_order_relaxed);
}

bool PlayerBase::canSetPosition() const
{
	// Position moves need a song, a mixer that is running and no pause.
	return module && mixerPlaying && !paused;
}

void PlayerBase::setPatternPos(qb_uint32 position, qb_uint32 row, bool resetChannels, bool resetFX)
{
	// Positions past the order list are ignored. The row is not checked against the pattern.
	if (!canSetPosition() || position >= module->header.orderCount)
		return;
	if (resetChannels)
		resetChannelsWithoutMuting();
	this->row = (qb_sint32)row;
	this->position = (qb_sint32)position;
	lastUnvisitedPosition = (qb_sint32)position;
	writeAllTimeRecords();
	if (resetFX)
		clearEffectMemory();
}

void PlayerBase::nextPattern()
{
	// Does nothing at the last order entry.
	if (!canSetPosition() || position + 1 >= (qb_sint32)module->header.orderCount)
		return;
	resetChannelsWithoutMuting();
	row = 0;
	position++;
	lastUnvisitedPosition = position;
	clearEffectMemory();
}

void PlayerBase::lastPattern()
{
	// Does nothing at order entry 0.
	if (!canSetPosition() || position <= 0)
		return;
	resetChannelsWithoutMuting();
	row = 0;
	position--;
	lastUnvisitedPosition = position;
	clearEffectMemory();
}

void PlayerBase::setTempo(qb_sint32 bpm)
{
	tempo = bpm;
	writeAllTimeRecords();
}

void PlayerBase::setSpeed(qb_sint32 ticks)
{
	if (ticks == speed)
		return;
	speed = ticks;
	// Keeps the tick counter below the new speed. Example: speed 6 at tick 4, set to 3, restarts
	// at tick 0.
	if (speed <= tickCounter)
		tickCounter = 0;
	writeAllTimeRecords();
}

qb_sint32 PlayerBase::getTempo(qb_uint32 index) const
{
	// While not mixing, or while idle, the records may be stale, so the live value is returned.
	if (!mixerPlaying || isIdle())
		return tempo;
	return (qb_sint32)((__atomic_load_n(&timeRecord(index).positionRowTempoSpeed, __ATOMIC_RELAXED) >> 16) & 0xFF);
}

qb_sint32 PlayerBase::getSpeed(qb_uint32 index) const
{
	if (!mixerPlaying || isIdle())
		return speed;
	// The speed is the record's top byte, so no mask is needed.
	return (qb_sint32)(__atomic_load_n(&timeRecord(index).positionRowTempoSpeed, __ATOMIC_RELAXED) >> 24);
}

qb_sint32 PlayerBase::getOrder(qb_uint32 index) const
{
	return (qb_sint32)(__atomic_load_n(&timeRecord(index).positionRowTempoSpeed, __ATOMIC_RELAXED) & 0xFF);
}

qb_sint32 PlayerBase::getRow(qb_uint32 index) const
{
	return (qb_sint32)((__atomic_load_n(&timeRecord(index).positionRowTempoSpeed, __ATOMIC_RELAXED) >> 8) & 0xFF);
}

void PlayerBase::getPosition(qb_sint32& order, qb_sint32& row, qb_uint32 index) const
{
	order = getOrder(index);
	row = getRow(index);
}

void PlayerBase::getPosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick, qb_uint32 index) const
{
	getPosition(order, row, index);
	// The tick sits in bits 8 to 15 of the second word, masked to 8 bits.
	tick = (qb_sint32)((__atomic_load_n(&timeRecord(index).mainVolumeTick, __ATOMIC_RELAXED) >> 8) & 0xFF);
}

void PlayerBase::getHeardPosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick, qb_uint32 index) const
{
	const qb_uint32 word = __atomic_load_n(&timeRecord(index).heardPositionRowTick, __ATOMIC_RELAXED);
	order = (qb_sint32)(word & 0xFF);
	row = (qb_sint32)((word >> 8) & 0xFF);
	// The heard tick sits in bits 16 to 23 of the third word.
	tick = (qb_sint32)((word >> 16) & 0xFF);
}

qb_sint32 PlayerBase::getMainVolume(qb_uint32 index) const
{
	return (qb_sint32)(__atomic_load_n(&timeRecord(index).mainVolumeTick, __ATOMIC_RELAXED) & 0xFF);
}

bool PlayerBase::grabChannelInfo(qb_sint32 channel, TPlayerChannelInfo& channelInfo) const
{
	// This player has no channels to read out: the info is zeroed and the result is false.
	channelInfo = TPlayerChannelInfo();
	return false;
}
