// Lifecycle of the replayer, the timer step and the tick: the flow of rows
// and orders, the end of the song, and the channel state handed to the
// mixer's voices.
#include "quibbplay/replayer/PlayerSTD.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

// The envelope record arrays live in envelopeRecordStore, which the player owns, so their pointers
// and counts are saved here and put back after the struct is zeroed. Without this the channel
// would lose its records until allocateStructures ran again.
void PlayerSTD::TModuleChannel::clear()
{
	TEnvelopeRecord* records[EnvelopeSlotCount];
	qb_sint32 recordCounts[EnvelopeSlotCount];
	for (qb_sint32 i = 0; i < EnvelopeSlotCount; i++)
	{
		records[i] = envelopes[i].records;
		recordCounts[i] = envelopes[i].recordCount;
	}
	// This wipes every field, including the record pointers saved above, so the order of save,
	// wipe, restore matters.
	std::memset(static_cast<void*>(this), 0, sizeof(*this));
	for (qb_sint32 i = 0; i < EnvelopeSlotCount; i++)
	{
		envelopes[i].records = records[i];
		envelopes[i].recordCount = recordCounts[i];
		// The pointers stay null until allocateStructures has laid out the store. The record
		// contents are zeroed so the envelope views see no running envelope.
		if (records[i])
			std::memset(static_cast<void*>(records[i]), 0, sizeof(TEnvelopeRecord) * (size_t)recordCounts[i]);
	}
}

// The trailing () value-initialises externalChannels to false. requestedPanning gets no
// initialiser here, so the loop below sets every slot to -1, meaning no request.
PlayerSTD::PlayerSTD(qb_uint32 frequency, StatusEventListener* listener) :
	PlayerBase(frequency),
	listener(listener),
	externalChannels(new std::atomic<bool>[MAX_PLAYER_CHANNELS]()),
	requestedPanning(new std::atomic<qb_sint32>[MAX_PLAYER_CHANNELS]),
	allocatedChannels(-1),
	currentPattern(0),
	effectColumns(0),
	channelsInUse(0),
	patternBreak(false),
	patternBreakRow(0),
	patternBreakSlot(0),
	positionJump(false),
	positionJumpOrder(0),
	positionJumpRow(0),
	positionJumpSlot(0),
	nextPatternStartRow(-1),
	patternDelayActive(false),
	delayedRowTicks(0),
	haltAfterRow(false),
	playModePT(false),
	playModeST3(false),
	playModePT2Swap(false),
	playModeKeepOffset(false),
	playModePTLimits(false),
	playModeFT2(false),
	playModeStrictOffset(false)
{
	for (qb_uint32 ch = 0; ch < MAX_PLAYER_CHANNELS; ch++)
		requestedPanning[ch].store(-1, std::memory_order_relaxed);
	tickCounter = 5;
	// Placeholder timing only; restart and resetAllSpeed replace speed and tempo with the module
	// header's values.
	speed = 6;
	tempo = 125;
	enable(PlayModeOptionPanning8xx, true);
	enable(PlayModeOptionPanningE8x, false);
	enable(PlayModeOptionForcePTPitchLimit, true);
	std::memset(visitedRows, 0, sizeof(visitedRows));
	writeAllTimeRecords();
}

PlayerSTD::~PlayerSTD()
{
	// The mixer must not call back into a half-destroyed replayer.
	closeDevice();
	// Runs after closeDevice, so no mix callback can still be reading the channel arrays or
	// envelope records.
	freeMemory();
}

// Lifecycle --------------------------------------------------------------------

qb_sint32 PlayerSTD::allocateStructures()
{
	// Channel arrays are rebuilt only when the channel count changes. The envelope store below is
	// rebuilt on every call, because the packet count can change on its own with the buffer size
	// or the rate.
	if (allocatedChannels != (qb_sint32)numChannels)
	{
		freeMemory();
		moduleChannels.reset(new TModuleChannel[numChannels]);
		// Zeroing leaves every record pointer null until the loop below fills it in.
		std::memset(static_cast<void*>(moduleChannels.get()), 0, sizeof(TModuleChannel) * numChannels);
		sampleOffsets.reset(new qb_sint32[numChannels]());
		noteDelays.reset(new qb_ubyte[numChannels]());
		allocatedChannels = (qb_sint32)numChannels;
	}
	const qb_uint32 recordCount = packetRecordCount();
	// Each envelope of each channel gets a consecutive run of recordCount records. For example, 32
	// channels × 4 slots × 8 records make 1024, and channel 1's volume envelope starts at record
	// 32. The previous store is released here, so every pointer must be reassigned, which the loop
	// does.
	envelopeRecordStore.reset(new TEnvelopeRecord[(size_t)numChannels * EnvelopeSlotCount * recordCount]());
	TEnvelopeRecord* next = envelopeRecordStore.get();
	for (qb_uint32 ch = 0; ch < numChannels; ch++)
	{
		for (TPrEnv& env : moduleChannels[ch].envelopes)
		{
			env.records = next;
			env.recordCount = (qb_sint32)recordCount;
			next += recordCount;
		}
	}
	return 0;
}

void PlayerSTD::freeMemory()
{
	envelopeRecordStore.reset();
	moduleChannels.reset();
	allocatedChannels = -1;
	sampleOffsets.reset();
	noteDelays.reset();
}

qb_sint32 PlayerSTD::setBufferSize(qb_uint32 frames)
{
	// The records are relaid only when the packet count changed and the channels already exist;
	// before allocation there is nothing to relay.
	const qb_uint32 before = packetRecordCount();
	const qb_sint32 result = PlayerBase::setBufferSize(frames);
	if (result < 0)
		return result;
	return packetRecordCount() != before && moduleChannels ? allocateStructures() : 0;
}

qb_sint32 PlayerSTD::adjustFrequency(qb_uint32 rate)
{
	const qb_uint32 before = packetRecordCount();
	const qb_sint32 result = PlayerBase::adjustFrequency(rate);
	if (result < 0)
		return result;
	return packetRecordCount() != before && moduleChannels ? allocateStructures() : 0;
}

qb_sint32 PlayerSTD::songChannels() const
{
	// The smaller of the song's channels and the player's channels. For example, a 40-channel song
	// on 32 player channels plays 32.
	return std::min<qb_sint32>(module->header.channelCount, (qb_sint32)numChannels);
}

void PlayerSTD::resetLoopStates(qb_sint32 loopOrder)
{
	for (qb_sint32 ch = 0; ch < songChannels(); ch++)
	{
		TModuleChannel& chn = moduleChannels[ch];
		chn.loopStartRow = 0;
		chn.loopPending = 0;
		chn.loopCounter = 0;
		chn.looping = 0;
		// Tags the loop state with the order it belongs to; isSongEnd only honours loops running
		// in the current order.
		chn.loopOrder = loopOrder;
	}
}

void PlayerSTD::reset()
{
	// Does nothing before allocation. Otherwise it clears all allocated channels, not only the
	// song's.
	if (!moduleChannels)
		return;
	for (qb_uint32 ch = 0; ch < numChannels; ch++)
	{
		moduleChannels[ch].clear();
		sampleOffsets[ch] = 0;
		noteDelays[ch] = 0;
	}
	if (module)
		resetLoopStates(position);
}

void PlayerSTD::restart(qb_uint32 startPosition, qb_uint32 startRow, bool resetMixer, const qb_ubyte* customPanning, bool playOneRowOnly)
{
	if (!module || !moduleChannels)
		return;
	// Speed and tempo come from the header before the base restart; updateTickAdder then derives
	// the tick clock from them.
	tempo = module->header.tempo;
	speed = module->header.speed;
	tickCounter = 0;
	PlayerBase::restart(startPosition, startRow, resetMixer, customPanning, playOneRowOnly);
	// The gains assume a main volume within a byte.
	mainVolume = std::min<qb_sint32>(mainVolume, 255);
	updateTickAdder();
	nextPatternStartRow = -1;
	currentPattern = 0;
	effectColumns = 0;
	channelsInUse = 0;
	patternDelayActive = false;
	delayedRowTicks = 0;
	haltAfterRow = false;
	reset();
	for (qb_uint32 ch = 0; ch < numChannels; ch++)
		moduleChannels[ch].instrumentVolume = 255;
	for (qb_sint32 ch = 0; ch < songChannels(); ch++)
		moduleChannels[ch].panning = customPanning ? customPanning[ch] : module->header.panning[ch];
	// Every order before the start position counts as played, so returning to one of them ends the
	// song unless it repeats. For example, starting at order 3, row 5 marks all of orders 0–2 and
	// rows 0–4 of order 3.
	rebuildVisitedRows((qb_sint32)std::min<qb_uint32>(startPosition, XModule::MAX_ORDERS), (qb_sint32)startRow);
}

void PlayerSTD::clearEffectMemory()
{
	if (!module || !moduleChannels)
		return;
	// Position and row are kept; only tick, loop, delay and row-flow state start over, and the
	// visited rows are rebuilt from where play stands.
	tickCounter = 0;
	resetLoopStates(position);
	nextPatternStartRow = -1;
	patternDelayActive = false;
	delayedRowTicks = 0;
	haltAfterRow = false;
	rebuildVisitedRows(position, row);
}

void PlayerSTD::resetAllSpeed()
{
	if (!module)
		return;
	speed = module->header.speed;
	tempo = module->header.tempo;
	tickCounter = 0;
	updateTickAdder();
}

void PlayerSTD::halt()
{
	halted.store(true, std::memory_order_relaxed);
	// With bpmAdder at 0, timerStep's counter never wraps, so no tick runs until the adder is set
	// again.
	bpmCounter = 0;
	bpmAdder = 0;
	if (resetOnStop.load(std::memory_order_relaxed))
		resetChannelsWithoutMuting();
}

// Visited rows -------------------------------------------------------------------

bool PlayerSTD::isVisited(qb_sint32 position, qb_sint32 row) const
{
	// The bitmap covers 256 orders × 256 rows. Anything outside it counts as unvisited, so
	// isSongEnd never ends the song there.
	if (position < 0 || position >= 256 || row < 0 || row >= 256)
		return false;
	// Bit index = position × 256 + row. For example, order 2, row 10 gives bit 522, which is byte
	// 65, bit 2.
	const qb_uint32 bit = (qb_uint32)position * 256 + (qb_uint32)row;
	return (visitedRows[bit / 8] & (1 << (bit % 8))) != 0;
}

void PlayerSTD::markVisited(qb_sint32 position, qb_sint32 row)
{
	if (position < 0 || position >= 256 || row < 0 || row >= 256)
		return;
	const qb_uint32 bit = (qb_uint32)position * 256 + (qb_uint32)row;
	visitedRows[bit / 8] |= (qb_ubyte)(1 << (bit % 8));
}

// Every row of the orders before position, and the rows before row of
// position itself, count as played.
void PlayerSTD::rebuildVisitedRows(qb_sint32 position, qb_sint32 row)
{
	std::memset(visitedRows, 0, sizeof(visitedRows));
	const qb_sint32 whole = std::min<qb_sint32>(std::max<qb_sint32>(position, 0), 256);
	// 32 bytes are 256 bits, i.e. all rows of one order position.
	std::memset(visitedRows, 0xFF, (size_t)whole * 32);
	for (qb_sint32 r = 0; r < row && r < 256; r++)
		markVisited(position, r);
}

// The timer step and the tick ------------------------------------------------

// The heard part of the time record is written after the step: it tells
// the tick whose sound this packet holds.
void PlayerSTD::timerHandler(qb_sint32 beatIndex)
{
	// The base handler runs first. Ticks run only while playing, but the heard record is written
	// for every packet, even while paused.
	PlayerBase::timerHandler(beatIndex);
	if (!paused && module && moduleChannels)
		timerStep(beatIndex);
	writeHeardRecord((qb_uint32)beatIndex);
}

void PlayerSTD::timerStep(qb_sint32 beatIndex)
{
	if (listener)
		listener->timerTickStarted(*this, *module);

	// A tick is due whenever the unsigned addition wraps past 2^32. For example, an adder of
	// 0x40000000 makes every fourth timer step a tick.
	const qb_uint32 before = bpmCounter;
	bpmCounter += bpmAdder;
	if (bpmCounter < before)
	{
		setActiveChannels(numChannels);
		if (listener)
			listener->playerTickStarted(*this, *module);
		tickhandler();
		if (listener)
			listener->playerTickEnded(*this, *module);
	}

	// Envelopes with a clock of their own advance on every timer step; the others advance once per
	// tick in update.
	if (module->header.flags & TModuleHeader::FLAG_ENVELOPES_OWN_CLOCK)
		updateBPMIndependent();
	writeEnvelopeRecords((qb_uint32)beatIndex);
	if (listener)
		listener->timerTickEnded(*this, *module);
}

void PlayerSTD::getLivePosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick) const
{
	order = position;
	row = this->row;
	tick = tickCounter;
}

bool PlayerSTD::selectPattern()
{
	// -1 means song mode, where the pattern comes from the order list; any other value is a
	// pattern chosen directly. Returns false for an out-of-range order or pattern, or an empty
	// pattern, and tickhandler then halts.
	const qb_sint32 pattern = getPatternToPlay();
	if (pattern == -1)
	{
		if (position < 0 || position >= (qb_sint32)module->header.orderCount)
			return false;
		currentPattern = module->header.orders[position];
	}
	else
	{
		if (pattern < 0 || pattern >= (qb_sint32)XModule::MAX_PATTERNS)
			return false;
		currentPattern = pattern;
	}
	const TXMPattern& p = module->patterns[currentPattern];
	return p.data && p.rows > 0;
}

void PlayerSTD::tickhandler()
{
	// When idle, no row is read; only the voices are refreshed from the channel state, for example
	// for live notes.
	if (isIdle())
	{
		channelsInUse = songChannels();
		update();
		return;
	}
	updatePlayModeFlags();
	if (!selectPattern())
	{
		halt();
		return;
	}
	const bool songMode = getPatternToPlay() == -1;
	const TXMPattern& pattern = module->patterns[currentPattern];
	// A row beyond the pattern (the pattern shrank, or a break pointed past
	// it) ends the pattern in song mode without playing a row.
	bool rowPlayed = true;
	// In song mode the row is skipped and endPattern moves on to the next order. In pattern mode
	// play wraps to row 0 of the same pattern.
	if (row >= (qb_sint32)pattern.rows)
	{
		tickCounter = 0;
		if (songMode)
			rowPlayed = false;
		else
			row = 0;
	}

	if (rowPlayed)
	{
		effectColumns = std::min<qb_sint32>(pattern.effectColumns, MAX_EFFECT_COLUMNS);
		channelsInUse = std::min<qb_sint32>(songChannels(), pattern.channels);
		if (tickCounter == 0)
		{
			// The song-end test must come before markVisited; otherwise every row would look
			// already played.
			if (isSongEnd())
			{
				halt();
				return;
			}
			markVisited(position, row);
			startRow(pattern);
		}
		progressRow();
		doTickeffects();
		markHeard();

		// Speed 6 plays ticks 0 through 5 of a row; a pattern delay stretches the row to
		// delayedRowTicks.
		const qb_sint32 rowTicks = patternDelayActive ? delayedRowTicks : speed;
		tickCounter++;
		if (tickCounter < rowTicks)
		{
			update();
			return;
		}
		patternDelayActive = false;
		tickCounter = 0;
		// Stops the clock after the row's last tick without moving to the next row.
		if (playOneRowOnly)
		{
			bpmCounter = 0;
			bpmAdder = 0;
			return;
		}
		// Loops run after the breaks and jumps, so a pending loop's row wins. Both store the
		// target row minus one, and row++ turns it into the target. For example, a break to row 16
		// stores 15, and the increment makes it 16.
		applyRowFlow();
		applyPatternLoops();
		row++;
	}
	// Also reached for a skipped row; endPattern then sees row ≥ rows and moves on.
	syncCount++;
	endPattern();
	if (haltAfterRow)
		halt();
	update();
}

// Without repeat a row played before ends the song, unless a pattern loop
// is running in this order.
bool PlayerSTD::isSongEnd() const
{
	// A loop running in this order may replay rows, so it does not count as the song ending.
	if (!isVisited(position, row) || isRepeating())
		return false;
	for (qb_sint32 ch = 0; ch < channelsInUse; ch++)
	{
		const TModuleChannel& chn = moduleChannels[ch];
		if (chn.looping && chn.loopOrder == position)
			return false;
	}
	return true;
}

PlayerSTD::RowCell PlayerSTD::rowCell(const TXMPattern& pattern, qb_sint32 channel) const
{
	RowCell copy;
	const qb_ubyte* bytes = pattern.cell((qb_uint32)row, (qb_uint32)channel);
	// Only the bytes used by effectColumns columns are copied; each goes through loadCellByte.
	for (qb_uint32 i = 0; i < TXMCell::size((qb_uint32)effectColumns); i++)
		copy.bytes[i] = loadCellByte(bytes[i]);
	return copy;
}

void PlayerSTD::startRow(const TXMPattern& pattern)
{
	patternBreak = false;
	patternBreakRow = 0;
	patternBreakSlot = 0;
	positionJump = false;
	positionJumpOrder = 0;
	positionJumpRow = 0;
	positionJumpSlot = 0;
	// In keep-offset mode the sample offsets carry across rows; otherwise each row starts them at
	// 0.
	if (!playModeKeepOffset)
		std::fill(sampleOffsets.get(), sampleOffsets.get() + channelsInUse, 0);
	// Note delays are cleared on every allocated channel, not only those in use.
	std::fill(noteDelays.get(), noteDelays.get() + numChannels, 0);
	for (qb_sint32 ch = 0; ch < channelsInUse; ch++)
	{
		TModuleChannel& chn = moduleChannels[ch];
		chn.flags = 0;
		std::memset(chn.effects, 0, sizeof(chn.effects));
		std::memset(chn.operands, 0, sizeof(chn.operands));
		const RowCell copy = rowCell(pattern, ch);
		const TXMConstCell cell = copy.view();
		for (qb_sint32 col = 0; col < effectColumns; col++)
			markRowEffect(ch, cell.effect((qb_uint32)col), cell.operand((qb_uint32)col));
	}
}

qb_sint32 PlayerSTD::askNextPosition(qb_sint32 nextPosition)
{
	// The listener may rewrite nextPosition through its reference, and the returned value is what
	// play moves to.
	if (listener)
		listener->patternEndReached(*this, *module, nextPosition);
	return nextPosition;
}

// Past the order list the restart position follows; a new order starts
// with every pattern loop cleared.
void PlayerSTD::changePosition(qb_sint32 newPosition)
{
	// Any order outside the list falls back to the restart position. For example, with 10 orders,
	// order 10 becomes the restart position.
	if (newPosition < 0 || newPosition >= (qb_sint32)module->header.orderCount)
		newPosition = module->header.restartPosition;
	// Moving to the same order keeps its pattern-loop state.
	if (newPosition == position)
		return;
	resetLoopStates(newPosition);
	lastUnvisitedPosition = position;
	position = newPosition;
}

// Breaks and jumps at the end of a row. With both in one row the order
// comes from the jump and the row from whichever has the later slot.
void PlayerSTD::applyRowFlow()
{
	if (getPatternToPlay() != -1)
	{
		// In pattern mode, any break or jump restarts the pattern at row 0: row becomes -1 here,
		// and row++ follows.
		if (patternBreak || positionJump)
		{
			nextPatternStartRow = -1;
			row = -1;
			changePosition(askNextPosition(position));
		}
		return;
	}
	const qb_sint32 orderCount = module->header.orderCount;
	if (patternBreak)
	{
		// The break advances the order alone or when its slot comes before the jump's; the later
		// jump then decides the order anyway. When both are present, the listener is asked once
		// for each.
		if (!positionJump || patternBreakSlot < positionJumpSlot)
		{
			// From the last order, play continues at the restart position.
			const qb_sint32 next = position >= orderCount - 1 ? (qb_sint32)module->header.restartPosition : position + 1;
			changePosition(askNextPosition(next));
		}
		row = patternBreakRow - 1;
		nextPatternStartRow = -1;
	}
	if (positionJump)
	{
		if (!patternBreak || patternBreakSlot < positionJumpSlot)
			row = positionJumpRow - 1;
		changePosition(askNextPosition(positionJumpOrder));
		nextPatternStartRow = -1;
	}
	if (position >= 0 && position < orderCount)
		currentPattern = module->header.orders[position];
}

void PlayerSTD::applyPatternLoops()
{
	for (qb_sint32 ch = 0; ch < channelsInUse; ch++)
	{
		TModuleChannel& chn = moduleChannels[ch];
		if (!chn.loopPending)
			continue;
		// Stores the loop start minus one for the following row++. When several channels have a
		// pending loop, the last one sets the row.
		row = chn.loopStartRow - 1;
		chn.loopPending = 0;
		chn.looping = 1;
	}
}

void PlayerSTD::endPattern()
{
	if (row < (qb_sint32)module->patterns[currentPattern].rows)
		return;
	// The row only starts at nextPatternStartRow when a row-flow request set it; otherwise it
	// starts at 0.
	row = nextPatternStartRow != -1 ? nextPatternStartRow : 0;
	nextPatternStartRow = -1;
	if (getPatternToPlay() == -1)
	{
		// An order past the list is turned into the restart position by changePosition.
		changePosition(askNextPosition(position + 1));
		return;
	}
	if (!isRepeating())
	{
		// Without repeat, a pattern played on its own stops at its end.
		halt();
		return;
	}
	row = 0;
	resetLoopStates(position);
	// The listener may leave the pattern for another order.
	changePosition(askNextPosition(position));
}

// Channel state to the voices --------------------------------------------------

bool PlayerSTD::linearFrequencies() const
{
	// Bit 0 of the frequency table flag chooses linear over Amiga periods.
	return (module->header.frequencyTable & 1) != 0;
}

void PlayerSTD::applyFrequency(qb_sint32 channel, qb_sint32 period)
{
	const TModuleChannel& chn = moduleChannels[channel];
	const qb_sint32 final = getfinalperiod(chn, period);
	qb_sint64 frequency = 0;
	// A final period below 1 gives frequency 0.
	if (final >= 1)
	{
		frequency = linearFrequencies() ? getlinfreq(final) : getlogfreq(final);
		// The frequency envelope is centred at 128, and each step adds 63 Hz. For example, 138
		// adds 630 Hz; the default of 128 adds nothing.
		frequency += 63 * (getenvval(chn.envelopes[EnvelopeSlotFrequency], 128) - 128) + chn.frequencyAdjust;
		// Clamped to the range of qb_sint32.
		frequency = std::min<qb_sint64>(std::max<qb_sint64>(frequency, 0), 0x7FFFFFFF);
	}
	setChannelFrequency(channel, (qb_sint32)frequency);
}

void PlayerSTD::applyVolume(qb_sint32 channel, qb_sint32 volume)
{
	const TModuleChannel& chn = moduleChannels[channel];
	const qb_sint32 envelope = getenvval(chn.envelopes[EnvelopeSlotVolume], 256);
	// With volume 255, envelope 256, fade-out 65536, instrument volume 255 and main volume 255,
	// the voice volume is (255 × 256) >> 7 = 510, unchanged by the fade, then 508, then 506.
	const qb_sint32 faded = (chn.fadeoutVolume * ((volume * envelope) >> 7)) >> 16;
	getChannels()[channel].volume = (mainVolume * ((chn.instrumentVolume * faded) >> 8)) >> 8;
}

void PlayerSTD::applyPanning(qb_sint32 channel)
{
	const TModuleChannel& chn = moduleChannels[channel];
	const qb_sint32 envelope = getenvval(chn.envelopes[EnvelopeSlotPanning], 128);
	// The envelope's swing shrinks near the edges. For example, panning 192 with envelope 160
	// gives 192 + 32 × 64 / 128 = 208; at panning 128 it swings fully.
	const qb_sint32 panning = chn.panning + (envelope - 128) * (128 - std::abs(chn.panning - 128)) / 128;
	getChannels()[channel].panning = clampToByte(panning);
}

void PlayerSTD::stopVoice(qb_sint32 channel)
{
	TMixerChannel& voice = getChannels()[channel];
	// Only a playing voice is asked to stop.
	if (voice.isPlaying())
		voice.request(TMixerChannel::FLAG_STOP);
}

void PlayerSTD::setChannelExternal(qb_uint32 channel, bool external)
{
	// Channels beyond MAX_PLAYER_CHANNELS are ignored, and for them isChannelExternal reports
	// false.
	if (channel < MAX_PLAYER_CHANNELS)
		externalChannels[channel].store(external, std::memory_order_relaxed);
}

bool PlayerSTD::isChannelExternal(qb_uint32 channel) const
{
	return channel < MAX_PLAYER_CHANNELS && externalChannels[channel].load(std::memory_order_relaxed);
}

const PlayerSTD::TModuleChannel* PlayerSTD::getModuleChannel(qb_sint32 channel) const
{
	return channel >= 0 && channel < allocatedChannels ? &moduleChannels[channel] : nullptr;
}

void PlayerSTD::update()
{
	for (qb_uint32 ch = 0; ch < numChannels; ch++)
	{
		// External channels are skipped entirely: no panning request, no pitch or volume, and no
		// envelope, fade-out or auto-vibrato advance.
		if (isChannelExternal(ch))
			continue;
		TModuleChannel& chn = moduleChannels[ch];
		if (requestedPanning[ch].load(std::memory_order_relaxed) >= 0)
			chn.panning = requestedPanning[ch].exchange(-1, std::memory_order_relaxed);
		// When a modulator set the voice's pitch or volume this row, that value is left in place.
		if (chn.period != 0 && !(chn.flags & CHANNEL_FLAG_PITCH_MODULATED))
			applyFrequency((qb_sint32)ch, chn.usePeriodTemp ? chn.periodTemp : chn.period);
		if (!(chn.flags & CHANNEL_FLAG_VOLUME_MODULATED))
			applyVolume((qb_sint32)ch, chn.useVolumeTemp ? chn.volumeTemp : chn.volume);
		applyPanning((qb_sint32)ch);
		for (TPrEnv& env : chn.envelopes)
		{
			// Envelopes without a clock of their own advance once per tick here; the others
			// advance in updateBPMIndependent.
			if (!env.envelope || env.envelope->speed == 0)
				prenvelope(env, chn.keyOn != 0);
		}
		if (!chn.keyOn)
			chn.fadeoutVolume = std::max(chn.fadeoutVolume - chn.fadeoutSpeed, 0);
		if (chn.autoVibratoType)
		{
			// The position wraps around as a byte. The sweep counter climbs by one per tick until
			// it reaches the sweep.
			chn.autoVibratoPosition = (qb_ubyte)(chn.autoVibratoPosition + chn.autoVibratoRate);
			if (chn.autoVibratoSweepCounter < chn.autoVibratoSweep)
				chn.autoVibratoSweepCounter++;
		}
	}
}

// Where the volume and panning envelopes stand at the start of the packet,
// for the envelope views.
void PlayerSTD::writeEnvelopeRecords(qb_uint32 beatIndex)
{
	for (qb_uint32 ch = 0; ch < numChannels; ch++)
	{
		for (qb_sint32 slot : {EnvelopeSlotVolume, EnvelopeSlotPanning})
		{
			TPrEnv& env = moduleChannels[ch].envelopes[slot];
			// An index beyond this envelope's records writes nothing.
			if (beatIndex >= (qb_uint32)env.recordCount)
				continue;
			// The UI thread reads the records while the next buffer mixes.
			TEnvelopeRecord& record = env.records[beatIndex];
			const TEnvelope* e = env.envelope;
			// An envelope counts as running only when it is on, has points and has not reached its
			// last point's x; otherwise a null envelope and position 0 are recorded.
			const bool running = envelopeIsOn(env) && e->pointCount >= 1 && env.position < e->points[e->pointCount - 1].x;
			__atomic_store_n(&record.envelope, running ? e : nullptr, __ATOMIC_RELAXED);
			__atomic_store_n(&record.position, running ? (qb_uword)env.position : (qb_uword)0, __ATOMIC_RELAXED);
		}
	}
}

PlayerSTD::TEnvelopeRecord PlayerSTD::readEnvelopeRecord(qb_sint32 channel, EnvelopeSlots slot, qb_uint32 index) const
{
	TEnvelopeRecord copy = {nullptr, 0};
	if (const TEnvelopeRecord* record = getEnvelopeRecord(channel, slot, index))
	{
		copy.envelope = __atomic_load_n(&record->envelope, __ATOMIC_RELAXED);
		copy.position = __atomic_load_n(&record->position, __ATOMIC_RELAXED);
	}
	return copy;
}

const PlayerSTD::TEnvelopeRecord* PlayerSTD::getEnvelopeRecord(qb_sint32 channel, EnvelopeSlots slot, qb_uint32 index) const
{
	if (channel < 0 || channel >= allocatedChannels || slot < 0 || slot >= EnvelopeSlotCount)
		return nullptr;
	const TPrEnv& env = moduleChannels[channel].envelopes[slot];
	return index < (qb_uint32)env.recordCount ? &env.records[index] : nullptr;
}

bool PlayerSTD::grabChannelInfo(qb_sint32 channel, TPlayerChannelInfo& channelInfo) const
{
	// The info is reset first, so a false return leaves it at its defaults.
	channelInfo = TPlayerChannelInfo();
	if (channel < 0 || channel >= allocatedChannels)
		return false;
	const TModuleChannel& chn = moduleChannels[channel];
	channelInfo.note = (qb_ubyte)chn.note;
	channelInfo.instrument = (qb_ubyte)chn.instrument;
	channelInfo.volume = (qb_ubyte)chn.volume;
	channelInfo.panning = (qb_ubyte)chn.panning;
	channelInfo.numEffects = (qb_ubyte)effectColumns;
	std::memcpy(channelInfo.effects, chn.effects, sizeof(chn.effects));
	std::memcpy(channelInfo.operands, chn.operands, sizeof(chn.operands));
	return true;
}

// Taken over at the next tick: the UI thread calls this while the audio
// thread plays.
void PlayerSTD::setPanning(qb_ubyte channel, qb_ubyte panning)
{
	// Only stored here; update applies it to the channel on the audio thread's next tick.
	requestedPanning[channel].store(panning, std::memory_order_relaxed);
}
