// The play-mode flags and the two effect passes: the row effect when a cell
// is read, and the tick effect on every tick of its row.
#include "PlayerSTD.h"

#include "XModule.h"

// Derives the behaviour flags from the chosen play mode; in automatic mode they come from bits of
// the module header's flags instead. For example, PlayModeProTracker2 sets playModePT,
// playModePT2Swap, playModeKeepOffset and playModePTLimits whatever the header says, and leaves
// playModeST3 and playModeFT2 false.
void PlayerSTD::updatePlayModeFlags()
{
	const qb_uint32 flags = module->header.flags;
	const PlayModes mode = getPlayMode();
	const bool automatic = mode == PlayModeAuto;
	const bool proTracker = mode == PlayModeProTracker2 || mode == PlayModeProTracker3;
	const bool autoPT = automatic && (flags & 0x200);
	const bool autoFT2 = automatic && (flags & 0x10);
	playModePT = proTracker || autoPT;
	playModeST3 = mode == PlayModeScreamTracker3 || (automatic && (flags & 0x400));
	playModePT2Swap = mode == PlayModeProTracker2 || (automatic && (flags & 0x800));
	// In automatic mode, keeping the offset also needs exactly four channels in the header.
	playModeKeepOffset = proTracker || (autoPT && module->header.channelCount == 4);
	playModePTLimits = proTracker || autoPT;
	playModeFT2 = mode == PlayModeFastTracker2 || autoFT2;
	// The automatic case reuses the same header bit as playModeFT2, so an automatic FastTracker 2
	// module gets both flags.
	playModeStrictOffset = mode == PlayModeFastTracker2 || mode == PlayModeProTracker3 || autoFT2;
}

// What a row's effects change before any cell of the row is read.
void PlayerSTD::markRowEffect(qb_sint32 channel, qb_ubyte effect, qb_ubyte operand)
{
	TModuleChannel& chn = moduleChannels[channel];
	switch (effect)
	{
	case EffectVibrato:
	case EffectVibratoVolumeSlide:
	case EffectArpeggio:
	case EffectFineVibrato:
	case EffectArpeggioVariant1:
	case EffectArpeggioVariant2:
	case EffectArpeggioVariant3:
		// The modulation flags are only ORed in here; nothing in this pass clears them.
		chn.flags |= CHANNEL_FLAG_PITCH_MODULATED;
		break;
	case EffectTremolo:
	case EffectTremor:
		chn.flags |= CHANNEL_FLAG_VOLUME_MODULATED;
		break;
	case EffectNoteDelay:
		// The raw operand is stored as is, zero included.
		noteDelays[channel] = operand;
		break;
	// Only speeds 1 to 31 are taken here; doEffect treats 0 as a halt and 32 and above as a tempo
	// for the same effect.
	case EffectSetSpeedOrTempo:
		// The row about to start already runs at the new speed.
		if (operand >= 1 && operand <= 31)
			speed = operand;
		break;
	case EffectSetSpeed:
		// A zero operand leaves the speed unchanged.
		if (operand)
			speed = operand;
		break;
	default:
		break;
	}
}

// A nonzero operand is stored in the channel's slot for this column and returned; zero returns the
// last stored value. For example, 0x10 and then 0 both yield 0x10.
qb_ubyte PlayerSTD::recall(TModuleChannel& chn, qb_sint32 column, EffectMemorySlots slot, qb_ubyte operand)
{
	if (operand)
		chn.memory[column][slot] = operand;
	return chn.memory[column][slot];
}

qb_ubyte PlayerSTD::nextColumnOperand(const TModuleChannel& chn, qb_sint32 column) const
{
	// The neighbour wraps to column 0 after the last column, so with a single column the cell's
	// own operand is read.
	return chn.operands[column + 1 < effectColumns ? column + 1 : 0];
}

void PlayerSTD::requestBreak(qb_sint32 slot, qb_sint32 row)
{
	// Plain assignment, so a later request in the same row replaces an earlier one.
	patternBreak = true;
	patternBreakRow = row;
	patternBreakSlot = slot;
}

void PlayerSTD::requestJump(qb_sint32 slot, qb_sint32 order, qb_sint32 row)
{
	positionJump = true;
	positionJumpOrder = order;
	positionJumpRow = row;
	positionJumpSlot = slot;
}

void PlayerSTD::patternLoop(TModuleChannel& chn, qb_ubyte count)
{
	// Zero marks the current row and order as the loop start.
	if (count == 0)
	{
		chn.loopStartRow = row;
		chn.loopOrder = position;
		chn.loopPending = 0;
		return;
	}
	// With count 2 the counter goes 0 to 1 and 1 to 2, and then ends the loop, so the loop body
	// plays three times in all.
	if (chn.loopCounter == count)
	{
		// FastTracker 2 starts the next pattern at the loop's start row.
		if (playModeFT2)
			nextPatternStartRow = chn.loopStartRow;
		chn.loopCounter = 0;
		chn.loopStartRow = 0;
		chn.looping = 0;
		return;
	}
	chn.loopCounter++;
	chn.loopPending = 1;
}

void PlayerSTD::doEffect(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	const qb_ubyte operand = chn.operands[column];
	// Identifies the channel and column that made a break or jump request.
	const qb_sint32 slot = channel * MAX_EFFECT_COLUMNS + column;
	switch (chn.effects[column])
	{
	case EffectSampleOffset:
		// A remembered operand of 0x10 gives 0x10 * 256 = 4096.
		sampleOffsets[channel] = recall(chn, column, MemorySampleOffset, operand) * 256;
		break;
	case EffectLongSampleOffset:
		// The next column's operand is the high byte; next 0x01 with operand 0x20 gives 65536 +
		// 8192 = 73728.
		sampleOffsets[channel] = nextColumnOperand(chn, column) * 65536 + operand * 256;
		break;
	case EffectSampleOffset1024:
		sampleOffsets[channel] = operand * 1024;
		break;
	case EffectFineSampleOffset:
		// Operand 1 with next operand 2 gives (256 + 2) * 4 = 1032.
		sampleOffsets[channel] = (operand * 256 + nextColumnOperand(chn, column)) * 4;
		break;
	case EffectPositionJump:
		requestJump(slot, operand, 0);
		break;
	case EffectPositionJumpWithRow:
		requestJump(slot, operand, nextColumnOperand(chn, column));
		break;
	case EffectPatternBreak:
	{
		// The operand is decimal in its two nibbles.
		const qb_sint32 breakRow = (operand >> 4) * 10 + (operand & 15);
		// 0x25 gives row 25; 0x70 gives 70, which is above 63 and becomes row 0. Nibbles above 9
		// still add up, so 0x1F gives 25.
		requestBreak(slot, breakRow > 63 ? 0 : breakRow);
		break;
	}
	case EffectSetSpeedOrTempo:
		if (operand == 0)
			haltAfterRow = true;
		else if (operand >= 32)
		{
			tempo = operand;
			// The tick adder is recomputed because it depends on the tempo just set.
			updateTickAdder();
		}
		break;
	case EffectPatternLoop:
		patternLoop(chn, operand);
		break;
	case EffectNoteDelay:
		// The cell itself is read on the delay's tick.
		triggerEnvelopes(channel);
		// Together with the envelope trigger, this starts the note on the delay's tick.
		chn.keyOn = 1;
		break;
	case EffectPatternDelay:
		// The speed may already have been changed by markRowEffect for the same row; speed 6 with
		// operand 2 gives 18 ticks.
		delayedRowTicks = speed * (operand + 1);
		patternDelayActive = true;
		break;
	default:
		break;
	}
}

void PlayerSTD::doTickEffect(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	// Every effect handled here acts on the row only.
	switch (chn.effects[column])
	{
	default:
		break;
	}
}

void PlayerSTD::doTickeffects()
{
	// Runs doTickEffect once for every effect column of every channel in use.
	for (qb_sint32 ch = 0; ch < channelsInUse; ch++)
	{
		TModuleChannel& chn = moduleChannels[ch];
		for (qb_sint32 col = 0; col < effectColumns; col++)
			doTickEffect(ch, chn, col);
	}
}
