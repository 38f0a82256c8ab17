// The play-mode flags, the row pass of the effects (run when a cell is
// read) and what both passes share: memories, slides and the voice changes
// of the loop and direction effects.
#include "quibbplay/replayer/PlayerSTD.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

namespace
{
	// ProTracker's period range, in units of four times the Amiga period.
	const qb_sint32 PT_PERIOD_HIGHEST = 452;
	const qb_sint32 PT_PERIOD_LOWEST = 3424;
	// Where upward slides stop without ProTracker's range.
	const qb_sint32 PERIOD_HIGHEST = 50;
	// Far below anything audible; keeps endless downward slides from
	// overflowing.
	const qb_sint32 PERIOD_CEILING = 1 << 22;
	// Note slides stay within these notes.
	const qb_sint32 NOTE_SLIDE_LOWEST = 36;
	const qb_sint32 NOTE_SLIDE_HIGHEST = 72;
	// Tempo slides stay within these tempos.
	const qb_sint32 TEMPO_SLIDE_LOWEST = 32;
	const qb_sint32 TEMPO_SLIDE_HIGHEST = 255;

	bool eitherNibbleIs(qb_ubyte operand, qb_ubyte value)
	{
		return (operand >> 4) == value || (operand & 0x0F) == value;
	}

	// Codes whose row pass runs again on each repeat of a ProTracker style
	// pattern delay.
	bool rerunsInPatternDelay(qb_ubyte effect)
	{
		return (effect >= EffectVolumeSlide && effect <= EffectFinePortamentoDown) ||
			(effect >= EffectRetrigger && effect <= EffectFineVolumeSlideDown);
	}
}

void PlayerSTD::updatePlayModeFlags()
{
	const qb_uint32 flags = module->header.flags;
	const PlayModes mode = getPlayMode();
	const bool automatic = mode == PlayModeAuto;
	const bool proTracker = mode == PlayModeProTracker2 || mode == PlayModeProTracker3;
	const bool autoPT = automatic && (flags & TModuleHeader::FLAG_PROTRACKER_RULES);
	const bool autoFT2 = automatic && (flags & TModuleHeader::FLAG_FASTTRACKER2_RULES);
	playModePT = proTracker || autoPT;
	playModeST3 = mode == PlayModeScreamTracker3 || (automatic && (flags & TModuleHeader::FLAG_SCREAM_TRACKER3_RULES));
	playModePT2Swap = mode == PlayModeProTracker2 || (automatic && (flags & TModuleHeader::FLAG_PROTRACKER2_SWAP));
	playModeKeepOffset = proTracker || (autoPT && loadSongField(module->header.channelCount) == 4);
	playModePTLimits = proTracker || autoPT;
	playModeFT2 = mode == PlayModeFastTracker2 || autoFT2;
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
		chn.flags |= CHANNEL_FLAG_PITCH_MODULATED;
		break;
	case EffectTremolo:
	case EffectTremor:
		chn.flags |= CHANNEL_FLAG_VOLUME_MODULATED;
		break;
	case EffectNoteDelay:
		noteDelays[channel] = operand;
		break;
	case EffectSetSpeedOrTempo:
		// The row about to start already runs at the new speed.
		if (operand >= 1 && operand <= 31)
			speed = operand;
		break;
	case EffectSetSpeed:
		if (operand)
			speed = operand;
		break;
	default:
		break;
	}
}

// Memories, limits and slides ------------------------------------------------

bool PlayerSTD::isFineRise(qb_ubyte operand)
{
	return (operand & 0x0F) == 0x0F && (operand >> 4) != 0;
}

bool PlayerSTD::isFineFall(qb_ubyte operand)
{
	return (operand >> 4) == 0x0F && (operand & 0x0F) != 0;
}

qb_ubyte PlayerSTD::recall(TModuleChannel& chn, qb_sint32 column, EffectMemorySlots slot, qb_ubyte operand)
{
	if (operand)
		chn.memory[column][slot] = operand;
	return chn.memory[column][slot];
}

qb_ubyte PlayerSTD::nextColumnOperand(const TModuleChannel& chn, qb_sint32 column) const
{
	return chn.operands[column + 1 < effectColumns ? column + 1 : 0];
}

qb_sint32 PlayerSTD::sharedColumn(qb_sint32 column) const
{
	return (module->header.flags & TModuleHeader::FLAG_SHARE_COLUMN_1) && effectColumns == 2 ? 1 : column;
}

bool PlayerSTD::proTrackerLimits() const
{
	return playModePTLimits && isEnabled(PlayModeOptionForcePTPitchLimit);
}

void PlayerSTD::setPeriod(TModuleChannel& chn, qb_sint32 period)
{
	chn.period = period;
	chn.usePeriodTemp = 0;
	chn.periodTemp = 0;
}

void PlayerSTD::slidePeriodUp(TModuleChannel& chn, qb_sint32 amount)
{
	setPeriod(chn, std::max(chn.period - amount, proTrackerLimits() ? PT_PERIOD_HIGHEST : PERIOD_HIGHEST));
}

void PlayerSTD::slidePeriodDown(TModuleChannel& chn, qb_sint32 amount)
{
	setPeriod(chn, std::min(chn.period + amount, proTrackerLimits() ? PT_PERIOD_LOWEST : PERIOD_CEILING));
}

void PlayerSTD::slidePeriodFree(qb_sint32 channel, TModuleChannel& chn, qb_sint32 amount)
{
	setPeriod(chn, std::min(std::max(chn.period + amount, -PERIOD_CEILING), PERIOD_CEILING));
	if (chn.period < 1)
		stopVoice(channel);
}

void PlayerSTD::changeVolume(TModuleChannel& chn, qb_sint32 delta)
{
	setVolume(chn, clampToByte(chn.volume + delta));
}

void PlayerSTD::volumeSlide(TModuleChannel& chn, qb_ubyte operand)
{
	// With both nibbles set only the rise applies.
	if (operand >> 4)
		changeVolume(chn, 4 * (operand >> 4));
	else
		changeVolume(chn, -4 * (operand & 0x0F));
}

void PlayerSTD::changeMainVolume(qb_sint32 delta)
{
	mainVolume = clampToByte(mainVolume + delta);
}

bool PlayerSTD::slidesTempo() const
{
	return module->type == XModule::ModuleType_IT;
}

void PlayerSTD::slideTempo(qb_ubyte memory)
{
	if (!memory)
		return;
	const qb_sint32 amount = memory & 0x0F;
	tempo = std::clamp<qb_sint32>((memory >> 4) ? tempo + amount : tempo - amount, TEMPO_SLIDE_LOWEST, TEMPO_SLIDE_HIGHEST);
	updateTickAdder();
}

void PlayerSTD::changePanning(TModuleChannel& chn, qb_sint32 delta)
{
	chn.panning = clampToByte(chn.panning + delta);
}

bool PlayerSTD::volumeSlidesNow() const
{
	return tickCounter > 0 || (module->header.flags & TModuleHeader::FLAG_SLIDES_ON_FIRST_TICK);
}

// Row effects --------------------------------------------------------------------

void PlayerSTD::requestBreak(qb_sint32 slot, qb_sint32 row)
{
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
	if (count == 0)
	{
		chn.loopStartRow = row;
		chn.loopOrder = position;
		chn.loopPending = 0;
		return;
	}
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

// The first point pair that brackets the position becomes the current
// segment; a position outside every segment parks the envelope on its last
// point. A position on the loop end wraps to the loop start.
void PlayerSTD::setEnvelopePosition(TModuleChannel& chn, qb_ubyte position)
{
	TPrEnv& env = chn.envelopes[EnvelopeSlotVolume];
	if (!env.envelope || env.envelope->pointCount < 1)
		return;
	const TEnvelope& e = *env.envelope;
	const qb_sint32 count = e.pointCount;
	env.currentPoint = count - 1;
	env.nextPoint = count;
	env.position = e.points[count - 1].x;
	for (qb_sint32 i = 1; i < count; i++)
	{
		if (e.points[i - 1].x <= position && position < e.points[i].x)
		{
			env.currentPoint = i - 1;
			env.nextPoint = i;
			env.position = position;
			break;
		}
	}
	if ((e.type & TEnvelope::TYPE_LOOP) && env.position == e.points[e.loopEnd].x)
	{
		env.currentPoint = e.loopStart;
		env.nextPoint = e.loopStart + 1;
		env.position = e.points[e.loopStart].x;
	}
}

void PlayerSTD::keyOffNow(TModuleChannel& chn)
{
	if (!volumeEnvelopeOn(chn))
		chn.volume = 0;
	chn.keyOn = 0;
	setVolume(chn, chn.volume);
}

// The memory keeps the interval in its low nibble and the volume action in
// its high nibble; each is replaced only by a nonzero nibble.
void PlayerSTD::multiRetriggerRow(TModuleChannel& chn, qb_sint32 column, qb_ubyte operand)
{
	qb_ubyte& memory = chn.memory[column][MemoryMultiRetrigger];
	if (operand & 0x0F)
		memory = (qb_ubyte)((memory & 0xF0) | (operand & 0x0F));
	if (operand & 0xF0)
		memory = (qb_ubyte)((operand & 0xF0) | (memory & 0x0F));
	chn.retriggerLimit[column] = memory & 0x0F;
	// FastTracker 2 retriggers a tick later after a volume set in the row.
	if (playModeFT2 && chn.volumeSetThisRow)
	{
		chn.retriggerCounter[column] = -1;
		chn.volumeSetThisRow = 0;
	}
	if (chn.note >= 1 && chn.note <= XModule::NOTE_LAST)
		chn.retriggerCounter[column]++;
}

void PlayerSTD::noteRetriggerRow(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column, qb_ubyte operand)
{
	chn.noteRetriggerCounter[column] = 0;
	if (operand)
	{
		chn.noteRetriggerInterval[column] = operand;
		if (chn.note >= 1 && chn.note <= XModule::NOTE_LAST)
			chn.noteRetriggerCounter[column] = 1;
	}
	else if (chn.note == 0)
		retriggerNote(channel, chn);
}

void PlayerSTD::noteSlide(TModuleChannel& chn, qb_sint32 note)
{
	chn.lastNote = note;
	setPeriod(chn, notePeriod(note, chn.relativeNote, chn.finetune));
}

void PlayerSTD::loopControl(qb_sint32 channel, TModuleChannel& chn, qb_ubyte operand)
{
	if (eitherNibbleIs(operand, 1) || eitherNibbleIs(operand, 12))
		switchVoiceLoopOff(channel);
	if (eitherNibbleIs(operand, 2))
	{
		chn.flags |= CHANNEL_FLAG_BACKWARD;
		turnVoice(channel, true);
	}
}

void PlayerSTD::playDirection(qb_sint32 channel, TModuleChannel& chn, qb_ubyte operand)
{
	switch (operand)
	{
	case 0:
		chn.flags |= CHANNEL_FLAG_FORWARD;
		turnVoice(channel, false);
		break;
	case 1:
		chn.flags |= CHANNEL_FLAG_BACKWARD;
		turnVoice(channel, true);
		break;
	case 2:
		chn.flags |= CHANNEL_FLAG_PINGPONG;
		break;
	case 3:
		switchVoiceLoopOff(channel);
		break;
	default:
		break;
	}
}

// A voice turned around outside its loop comes back in at the far end, so
// that it does not run off the sample.
void PlayerSTD::turnVoice(qb_sint32 channel, bool backward)
{
	TMixerChannel& voice = getChannels()[channel];
	if (!voice.isPlaying())
		return;
	if (backward)
	{
		voice.setFlags(TMixerChannel::FLAG_BACKWARD);
		if (voice.position < voice.loopStart)
			voice.position = voice.loopEnd;
	}
	else
	{
		voice.clearFlags(TMixerChannel::FLAG_BACKWARD);
		if (voice.position >= voice.loopEnd)
			voice.position = voice.loopStart;
	}
}

void PlayerSTD::switchVoiceLoopOff(qb_sint32 channel)
{
	TMixerChannel& voice = getChannels()[channel];
	if (!voice.isPlaying())
		return;
	voice.clearFlags(TMixerChannel::FLAG_LOOP_MASK | TMixerChannel::FLAG_ONCE_THEN_LOOP);
	voice.loopEnd = voice.sampleLength;
}

void PlayerSTD::doEffect(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	const qb_ubyte operand = chn.operands[column];
	const qb_sint32 slot = channel * MAX_EFFECT_COLUMNS + column;
	switch (chn.effects[column])
	{
	case EffectPortamentoUp:
	case EffectPortamentoUpPeriodUnits:
	case EffectPortamentoDownPeriodUnits:
		recall(chn, column, MemoryPortamentoUp, operand);
		break;
	case EffectPortamentoDown:
		recall(chn, column, MemoryPortamentoDown, operand);
		break;
	case EffectTonePortamento:
		// Songs that share column 1's memory have two columns; a song whose
		// header claims the sharing without them keeps the memory per column.
		if ((module->header.flags & TModuleHeader::FLAG_SHARE_COLUMN_1) && effectColumns >= 2)
			recall(chn, 1, MemoryTonePortamento, operand);
		else
			recall(chn, column, MemoryTonePortamento, operand);
		break;
	case EffectTonePortamentoVolumeSlide:
	case EffectVibratoVolumeSlide:
	case EffectVolumeSlide:
		recall(chn, column, MemoryVolumeSlide, operand);
		break;
	case EffectSetPanning:
		if (isEnabled(PlayModeOptionPanning8xx))
			chn.panning = operand;
		break;
	case EffectSampleOffset:
		sampleOffsets[channel] = recall(chn, column, MemorySampleOffset, operand) * 256;
		break;
	case EffectLongSampleOffset:
		sampleOffsets[channel] = nextColumnOperand(chn, column) * 65536 + operand * 256;
		break;
	case EffectSampleOffset1024:
		sampleOffsets[channel] = operand * 1024;
		break;
	case EffectFineSampleOffset:
		sampleOffsets[channel] = (operand * 256 + nextColumnOperand(chn, column)) * 4;
		break;
	case EffectPositionJump:
		requestJump(slot, operand, 0);
		break;
	case EffectPositionJumpWithRow:
		requestJump(slot, operand, nextColumnOperand(chn, column));
		break;
	case EffectSetVolume:
		setVolume(chn, operand);
		chn.volumeSetThisRow = 1;
		break;
	case EffectPatternBreak:
	{
		// The operand is decimal in its two nibbles.
		const qb_sint32 breakRow = (operand >> 4) * 10 + (operand & 15);
		requestBreak(slot, breakRow > 63 ? 0 : breakRow);
		break;
	}
	case EffectSetSpeedOrTempo:
		if (operand == 0)
			haltAfterRow = true;
		else if (operand >= 32)
		{
			tempo = operand;
			updateTickAdder();
		}
		break;
	case EffectSetGlobalVolume:
		mainVolume = operand;
		break;
	case EffectGlobalVolumeSlide:
		recall(chn, column, MemoryGlobalVolumeSlide, operand);
		break;
	case EffectSetEnvelopePosition:
		setEnvelopePosition(chn, operand);
		break;
	case EffectSetTempo:
		if (operand >= FIRST_TEMPO)
		{
			tempo = operand;
			updateTickAdder();
		}
		else if (slidesTempo())
			recall(chn, column, MemoryTempoSlide, operand);
		break;
	case EffectPanningSlide:
		recall(chn, column, MemoryPanningSlide, operand);
		break;
	case EffectMultiRetrigger:
		multiRetriggerRow(chn, column, operand);
		break;
	case EffectTremor:
		recall(chn, column, MemoryTremor, operand);
		break;
	case EffectArpeggio:
		recall(chn, column, MemoryArpeggio, operand);
		break;
	case EffectLoopControl:
		loopControl(channel, chn, operand);
		break;
	case EffectFinePortamentoUp:
		slidePeriodUp(chn, 4 * recall(chn, column, MemoryFinePortamentoUp, operand));
		break;
	case EffectFinePortamentoDown:
		slidePeriodDown(chn, 4 * recall(chn, column, MemoryFinePortamentoDown, operand));
		break;
	case EffectPatternLoop:
		patternLoop(chn, operand);
		break;
	case EffectSetCoarsePanning:
		if (isEnabled(PlayModeOptionPanningE8x))
			chn.panning = operand < 15 ? operand * 16 : 255;
		break;
	case EffectRetrigger:
		noteRetriggerRow(channel, chn, column, operand);
		break;
	case EffectFineVolumeSlideUp:
		changeVolume(chn, 4 * recall(chn, column, MemoryFineVolumeSlide, operand));
		break;
	case EffectFineVolumeSlideDown:
		changeVolume(chn, -4 * recall(chn, column, MemoryFineVolumeSlide, operand));
		break;
	case EffectNoteDelay:
		// The cell itself is read on the delay's tick.
		triggerEnvelopes(channel);
		chn.keyOn = 1;
		break;
	case EffectPatternDelay:
		delayedRowTicks = speed * (operand + 1);
		patternDelayActive = true;
		break;
	case EffectExtraFinePortamentoUp:
		slidePeriodUp(chn, recall(chn, column, MemoryExtraFinePortamentoUp, operand));
		break;
	case EffectExtraFinePortamentoDown:
		slidePeriodDown(chn, recall(chn, column, MemoryExtraFinePortamentoDown, operand));
		break;
	case EffectST3PortamentoUp:
	case EffectST3PortamentoDown:
	{
		const qb_ubyte memory = recall(chn, column, MemoryPortamentoUp, operand);
		if (memory < FINE_FORMS)
			break;
		// Extra fine slides move half a unit per step.
		const qb_sint32 amount = (memory >> 4) == 0x0E ? (memory & 0x0F) / 2 : 4 * (memory & 0x0F);
		if (chn.effects[column] == EffectST3PortamentoUp)
			slidePeriodUp(chn, amount);
		else
			slidePeriodDown(chn, amount);
		break;
	}
	case EffectVolumeSlideUp:
	case EffectVolumeSlideDown:
	{
		const qb_ubyte memory = recall(chn, column, MemoryVolumeSlide, operand);
		if (memory < FINE_FORMS)
			break;
		const qb_sint32 amount = (memory >> 4) == 0x0E ? (memory & 0x0F) : 4 * (memory & 0x0F);
		changeVolume(chn, chn.effects[column] == EffectVolumeSlideUp ? amount : -amount);
		break;
	}
	case EffectFinePortamentoCapableUp:
	case EffectFinePortamentoCapableDown:
	{
		const qb_ubyte memory = recall(chn, column, MemoryPortamentoUp, operand);
		if (memory < FINE_FORMS)
			break;
		const qb_sint32 amount = (memory >> 4) == 0x0E ? (memory & 0x0F) : 4 * (memory & 0x0F);
		if (chn.effects[column] == EffectFinePortamentoCapableUp)
			slidePeriodFree(channel, chn, -amount);
		else
			slidePeriodDown(chn, amount);
		break;
	}
	case EffectST3VolumeSlide:
	{
		const qb_ubyte memory = recall(chn, column, MemoryVolumeSlide, operand);
		if (isFineRise(memory))
			changeVolume(chn, 4 * (memory >> 4));
		else if (isFineFall(memory))
			changeVolume(chn, -4 * (memory & 0x0F));
		break;
	}
	case EffectFineVolumeSlideUp255:
		changeVolume(chn, recall(chn, column, MemoryFineVolumeSlide, operand));
		break;
	case EffectFineVolumeSlideDown255:
		changeVolume(chn, -recall(chn, column, MemoryFineVolumeSlide, operand));
		break;
	case EffectPlayDirection:
		playDirection(channel, chn, operand);
		break;
	case EffectSetInstrumentVolume:
		chn.instrumentVolume = operand;
		break;
	case EffectSetTempoScale:
		if (operand)
		{
			bpmScale = std::max<qb_sint32>(operand, 32);
			updateTickAdder();
		}
		break;
	case EffectNoteSlideDown:
		if (operand < chn.lastNote)
			noteSlide(chn, std::max(chn.lastNote - operand, NOTE_SLIDE_LOWEST));
		break;
	case EffectNoteSlideUp:
		if (chn.lastNote + operand < XModule::NOTE_LAST)
			noteSlide(chn, std::min(chn.lastNote + operand, NOTE_SLIDE_HIGHEST));
		break;
	case EffectGlobalVolumeSlideFine:
	{
		const qb_ubyte memory = recall(chn, column, MemoryGlobalVolumeSlide, operand);
		if (isFineRise(memory))
			changeMainVolume(4 * (memory >> 4));
		else if (isFineFall(memory))
			changeMainVolume(-4 * (memory & 0x0F));
		break;
	}
	default:
		break;
	}
}

// The tick pass in channel and column order. While a ProTracker style
// pattern delay repeats a row, the first tick of each repeat runs the row
// pass of the slide and retrigger codes again; codes 0x33 to 0x38 have no
// tick pass, so they do nothing on the repeats.
void PlayerSTD::doTickeffects()
{
	const bool repeatStarts = playModeKeepOffset && patternDelayActive && tickCounter > 0 && speed > 0 && tickCounter % speed == 0;
	for (qb_sint32 ch = 0; ch < channelsInUse; ch++)
	{
		TModuleChannel& chn = moduleChannels[ch];
		for (qb_sint32 col = 0; col < effectColumns; col++)
		{
			if (repeatStarts && rerunsInPatternDelay(chn.effects[col]))
				doEffect(ch, chn, col);
			doTickEffect(ch, chn, col);
		}
	}
}
