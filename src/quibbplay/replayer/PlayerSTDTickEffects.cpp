// The tick pass of the effects, run on every tick of a row after the row's
// cells have been read: slides on the ticks after the first, and the
// modulators (vibrato, tremolo, tremor, arpeggio, retriggers) that set the
// voice's pitch or volume themselves on every tick.
#include "quibbplay/replayer/PlayerSTD.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

namespace
{
	// Vibrato and tremolo positions run through 64 steps, half a sine
	// each way.
	const qb_sint32 WAVE_STEPS = 64;
	// Positions with this bit set are in the negative half of the wave.
	const qb_sint32 WAVE_NEGATIVE = 32;

	// The volume after a multi retrigger action 0..15, before it is held
	// to 0..255.
	qb_sint32 retriggerVolume(qb_sint32 volume, qb_sint32 action)
	{
		// Actions 0..5 and 9..13 add or take away a fixed step, and the others scale. Volume 48
		// gives 44 for action 1, 32 for action 6 and 96 for action 15. The & 15 keeps the index
		// inside the table.
		static const qb_sint32 steps[16] = {0, -4, -8, -16, -32, -64, 0, 0, 0, 4, 8, 16, 32, 64, 0, 0};
		switch (action)
		{
		case 6:
			return volume * 2 / 3;
		case 7:
			return volume / 2;
		case 14:
			return volume * 3 / 2;
		case 15:
			return volume * 2;
		default:
			return volume + steps[action & 15];
		}
	}
}

qb_sint32 PlayerSTD::rowTickCount() const
{
	// While a pattern delay runs, a row lasts delayedRowTicks instead of speed ticks; vibrato uses
	// this to find the row's last tick.
	return patternDelayActive ? delayedRowTicks : speed;
}

void PlayerSTD::tonePortamento(TModuleChannel& chn, qb_sint32 memoryColumn)
{
	// Nothing happens on tick 0, when there is no target (0), or once the target is reached.
	if (tickCounter == 0 || chn.portamentoTarget == 0 || chn.period == chn.portamentoTarget)
		return;
	const qb_sint32 step = 4 * chn.memory[memoryColumn][MemoryTonePortamento];
	// Each tick moves four times the memory toward the target without passing it. Period 4608,
	// target 4500 and memory 16 step to 4544 and then stop at 4500.
	if (chn.period < chn.portamentoTarget)
		setPeriod(chn, std::min(chn.period + step, chn.portamentoTarget));
	else
		setPeriod(chn, std::max(chn.period - step, chn.portamentoTarget));
}

// The frequency is set at once from the period and the offset at the
// current position, which then moves on. Songs that ask for it keep the
// last offset of a volume-column vibrato in the period after the row.
void PlayerSTD::vibrato(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column, qb_sint32 shift)
{
	const qb_sint32 state = sharedColumn(column);
	// The state lives in sharedColumn(column). The offset uses the position from before this
	// tick's advance, so tick 0 plays the stored position.
	const qb_sint32 offset = vibratoOffset(chn, state, shift);
	if (tickCounter > 0)
		chn.vibratoPosition[state] = (chn.vibratoPosition[state] + chn.vibratoSpeed[state]) % WAVE_STEPS;
	if (chn.period != 0)
		applyFrequency(channel, chn.period + offset);
	// This runs only on the row's last tick. Column 0 keeps period plus offset as periodTemp, and
	// any other column clears it.
	if ((module->header.flags & TModuleHeader::FLAG_VIBRATO_KEEPS_OFFSET) && tickCounter == rowTickCount() - 1)
	{
		chn.usePeriodTemp = column == 0;
		chn.periodTemp = column == 0 ? chn.period + offset : 0;
	}
}

void PlayerSTD::tremolo(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	// Unlike vibrato, tremolo keeps its speed, depth and position in its own column.
	const qb_ubyte operand = chn.operands[column];
	if (operand >> 4)
		chn.tremoloSpeed[column] = operand >> 4;
	if (operand & 0x0F)
		chn.tremoloDepth[column] = operand & 0x0F;
	qb_sint32 volume;
	if (tickCounter > 0)
	{
		const qb_sint32 position = chn.tremoloPosition[column];
		// Depth 8 at position 16 gives (255 * 8) >> 4 = 127, added to volumeBase and then held to
		// a byte.
		qb_sint32 delta = (vibtab[position & 31] * chn.tremoloDepth[column]) >> 4;
		if (position & WAVE_NEGATIVE)
			delta = -delta;
		volume = clampToByte(chn.volumeBase + delta);
		chn.tremoloPosition[column] = (position + chn.tremoloSpeed[column]) % WAVE_STEPS;
	}
	else
		volume = chn.useVolumeTemp ? chn.volumeTemp : chn.volume;
	// The row's last tremolo volume stays after the row.
	if (tickCounter == speed - 1)
	{
		chn.volumeTemp = volume;
		chn.useVolumeTemp = 1;
	}
	applyVolume(channel, volume);
}

// On for high nibble + 1 ticks, off for low nibble + 1; the row ends with
// the volume where tremor left it.
void PlayerSTD::tremor(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	qb_sint32 volume = chn.volume;
	if (tickCounter > 0)
	{
		const qb_ubyte memory = chn.memory[column][MemoryTremor];
		const qb_sint32 on = (memory >> 4) + 1;
		const qb_sint32 off = (memory & 0x0F) + 1;
		// Memory 0x21 gives on 3 and off 2. Counter values 0..2 play volumeSaved and 3..4 are
		// silent, repeating every 5 ticks.
		volume = chn.tremorCounter[column] % (on + off) < on ? chn.volumeSaved : 0;
		chn.tremorCounter[column]++;
	}
	if (tickCounter == speed - 1)
	{
		// The result becomes the channel's real volume and base, and any held temporary volume is
		// dropped.
		chn.volume = volume;
		chn.volumeBase = volume;
		chn.volumeTemp = 0;
		chn.useVolumeTemp = 0;
	}
	applyVolume(channel, volume);
}

void PlayerSTD::playArpeggioNote(qb_sint32 channel, TModuleChannel& chn, qb_sint32 note)
{
	const qb_sint32 period = notePeriod(note, chn.relativeNote, chn.finetune);
	// Shifts the current period by the period distance between the arpeggio note and the last
	// note, so a slid period stays slid; chn.period itself is unchanged.
	applyFrequency(channel, chn.period + period - notePeriod(chn.lastNote, chn.relativeNote, chn.finetune));
}

// Base note, + high nibble, + low nibble by tick. FastTracker 2 counts the
// ticks from the row's end, which turns the order round after the first.
void PlayerSTD::arpeggio(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	if (!chn.lastNote)
		return;
	qb_sint32 step = tickCounter % 3;
	if (playModeFT2)
	{
		static const qb_sint32 order[3] = {0, 2, 1};
		// The plain order is base, high, low for ticks 0, 1, 2 and onward. In FT2 mode with speed
		// 6, ticks 0..5 give steps 0, 2, 1, 0, 2, 1.
		step = tickCounter == 0 ? 0 : order[((tickCounter - speed) % 3 + 3) % 3];
	}
	const qb_ubyte memory = chn.memory[column][MemoryArpeggio];
	qb_sint32 note = chn.lastNote + (step == 1 ? memory >> 4 : step == 2 ? memory & 0x0F : 0);
	// With the cap flag, a note above 96 after the relative note is pinned so that note plus
	// relative note is 97.
	if ((module->header.flags & TModuleHeader::FLAG_ARPEGGIO_NOTE_CAP) && note + chn.relativeNote > 96)
		note = 97 - chn.relativeNote;
	if (module->header.flags & TModuleHeader::FLAG_ARPEGGIO_SETS_PERIOD)
	{
		// With this flag the arpeggio note overwrites chn.period, so later ticks and slides start
		// from it.
		setPeriod(chn, notePeriod(note, chn.relativeNote, chn.finetune));
		applyFrequency(channel, chn.period);
	}
	else
		playArpeggioNote(channel, chn, note);
}

void PlayerSTD::arpeggioVariant(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	if (!chn.lastNote)
		return;
	const qb_sint32 down = chn.operands[column] >> 4;
	const qb_sint32 up = chn.operands[column] & 0x0F;
	qb_sint32 offset = 0;
	// Variant 1 cycles down, base, up over three ticks. Variant 2 goes base, up, base, down over
	// four. Every other effect, variant 3 included, plays up, up, base.
	switch (chn.effects[column])
	{
	case EffectArpeggioVariant1:
	{
		const qb_sint32 offsets[3] = {-down, 0, up};
		offset = offsets[tickCounter % 3];
		break;
	}
	case EffectArpeggioVariant2:
	{
		const qb_sint32 offsets[4] = {0, up, 0, -down};
		offset = offsets[tickCounter % 4];
		break;
	}
	default:
	{
		const qb_sint32 offsets[3] = {up, up, 0};
		offset = offsets[tickCounter % 3];
		break;
	}
	}
	playArpeggioNote(channel, chn, chn.lastNote + offset);
}

void PlayerSTD::retriggerNote(qb_sint32 channel, TModuleChannel& chn)
{
	// Envelopes restart and the key goes on again, but the sample is replayed only when the
	// channel has a valid note.
	triggerEnvelopes(channel);
	chn.keyOn = 1;
	if (chn.noteValid)
		playInstrument(channel, false);
}

void PlayerSTD::multiRetrigger(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	const qb_sint32 interval = chn.retriggerLimit[column];
	if (!interval)
		return;
	// Fires once the counter reaches the interval and then counts on from 1, so interval 3
	// retriggers every third call. The high nibble of the memory chooses the volume action.
	if (chn.retriggerCounter[column] >= interval)
	{
		chn.retriggerCounter[column] = 0;
		setVolume(chn, clampToByte(retriggerVolume(chn.volume, chn.memory[column][MemoryMultiRetrigger] >> 4)));
		if (chn.noteValid)
			playInstrument(channel, false);
	}
	chn.retriggerCounter[column]++;
}

void PlayerSTD::noteRetrigger(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	// With a zero operand or on the first tick there is no retrigger, and the counter stays put.
	if (!chn.operands[column] || tickCounter == 0)
		return;
	if (chn.noteRetriggerCounter[column] >= chn.noteRetriggerInterval[column])
	{
		chn.noteRetriggerCounter[column] = 0;
		retriggerNote(channel, chn);
	}
	chn.noteRetriggerCounter[column]++;
}

void PlayerSTD::doTickEffect(qb_sint32 channel, TModuleChannel& chn, qb_sint32 column)
{
	const qb_ubyte operand = chn.operands[column];
	const qb_ubyte effect = chn.effects[column];
	// Slides act only on the ticks after the first, while modulators run on every tick.
	const bool later = tickCounter > 0;
	switch (effect)
	{
	case EffectPortamentoUp:
		// Each tick slides by four times the remembered value.
		if (later)
			slidePeriodUp(chn, 4 * chn.memory[column][MemoryPortamentoUp]);
		break;
	case EffectPortamentoDown:
		if (later)
			slidePeriodDown(chn, 4 * chn.memory[column][MemoryPortamentoDown]);
		break;
	case EffectTonePortamento:
		tonePortamento(chn, sharedColumn(column));
		break;
	case EffectVibrato:
	case EffectFineVibrato:
		if (operand >> 4)
			chn.vibratoSpeed[sharedColumn(column)] = operand >> 4;
		if (operand & 0x0F)
			chn.vibratoDepth[sharedColumn(column)] = operand & 0x0F;
		// Fine vibrato shifts by 7 instead of 5, which is a quarter of the swing.
		vibrato(channel, chn, column, effect == EffectVibrato ? 5 : 7);
		break;
	case EffectTonePortamentoVolumeSlide:
		// With FLAG_SHARE_COLUMN_1, the tone portamento memory of column 1 drives the slide.
		tonePortamento(chn, (module->header.flags & TModuleHeader::FLAG_SHARE_COLUMN_1) ? 1 : column);
		if (volumeSlidesNow())
			volumeSlide(chn, chn.memory[column][MemoryVolumeSlide]);
		break;
	case EffectVibratoVolumeSlide:
		vibrato(channel, chn, column, 5);
		if (volumeSlidesNow())
			volumeSlide(chn, chn.memory[column][MemoryVolumeSlide]);
		break;
	case EffectTremolo:
		tremolo(channel, chn, column);
		break;
	case EffectVolumeSlide:
		if (volumeSlidesNow())
			volumeSlide(chn, chn.memory[column][MemoryVolumeSlide]);
		break;
	case EffectGlobalVolumeSlide:
	case EffectGlobalVolumeSlideFine:
	{
		const qb_ubyte memory = chn.memory[column][MemoryGlobalVolumeSlide];
		if (!later || (effect == EffectGlobalVolumeSlideFine && (isFineRise(memory) || isFineFall(memory))))
			break;
		// A high nibble raises the volume by 4 per unit; otherwise the low nibble lowers it. Fine
		// values of the fine variant are left out of the tick pass.
		changeMainVolume((memory >> 4) ? 4 * (memory >> 4) : -4 * (memory & 0x0F));
		break;
	}
	case EffectKeyOff:
		// Key-off with operand 0 never fires here, while the at-tick form fires on tick 0 for
		// operand 0.
		if (operand > 0 && tickCounter == operand)
			keyOffNow(chn);
		break;
	case EffectKeyOffAtTick:
		if (tickCounter == operand)
			keyOffNow(chn);
		break;
	case EffectPanningSlide:
	{
		// Panning slides step by 1, not 4.
		const qb_ubyte memory = chn.memory[column][MemoryPanningSlide];
		if (later)
			changePanning(chn, (memory >> 4) ? memory >> 4 : -(memory & 0x0F));
		break;
	}
	case EffectSetTempo:
		// Operands below FIRST_TEMPO slide the tempo instead of setting it.
		if (later && operand < FIRST_TEMPO && slidesTempo())
			slideTempo(chn.memory[column][MemoryTempoSlide]);
		break;
	case EffectMultiRetrigger:
		multiRetrigger(channel, chn, column);
		break;
	case EffectTremor:
		tremor(channel, chn, column);
		break;
	case EffectExtendedCommand:
		if (!later)
			break;
		switch (operand >> 4)
		{
		case 1:
			changePanning(chn, -(operand & 0x0F));
			break;
		case 2:
			changePanning(chn, operand & 0x0F);
			break;
		case 10:
			changeMainVolume(operand & 0x0F);
			break;
		case 11:
			changeMainVolume(-(operand & 0x0F));
			break;
		default:
			break;
		}
		break;
	case EffectArpeggio:
		arpeggio(channel, chn, column);
		break;
	case EffectArpeggioVariant1:
	case EffectArpeggioVariant2:
	case EffectArpeggioVariant3:
		arpeggioVariant(channel, chn, column);
		break;
	case EffectRetrigger:
		noteRetrigger(channel, chn, column);
		break;
	case EffectNoteCut:
		// Cuts by setting volume 0 on the given tick, and the flag skips a cut on tick 0.
		if (tickCounter == operand && !(operand == 0 && (module->header.flags & TModuleHeader::FLAG_NO_CUT_AT_FIRST_TICK)))
			setVolume(chn, 0);
		break;
	case EffectST3PortamentoUp:
	case EffectST3PortamentoDown:
	case EffectFinePortamentoCapableUp:
	case EffectFinePortamentoCapableDown:
	{
		const qb_ubyte memory = chn.memory[column][MemoryPortamentoUp];
		// Memory values at or above FINE_FORMS are skipped in the tick pass.
		if (!later || memory >= FINE_FORMS)
			break;
		if (effect == EffectST3PortamentoUp)
			slidePeriodUp(chn, 4 * memory);
		else if (effect == EffectST3PortamentoDown)
			slidePeriodDown(chn, 4 * memory);
		else
			slidePeriodFree(channel, chn, effect == EffectFinePortamentoCapableUp ? -4 * memory : 4 * memory);
		break;
	}
	case EffectVolumeSlideUp:
	case EffectVolumeSlideDown:
	{
		const qb_ubyte memory = chn.memory[column][MemoryVolumeSlide];
		if (later && memory < FINE_FORMS)
			changeVolume(chn, effect == EffectVolumeSlideUp ? memory : -memory);
		break;
	}
	case EffectST3VolumeSlide:
	{
		const qb_ubyte memory = chn.memory[column][MemoryVolumeSlide];
		if (volumeSlidesNow() && !(isFineRise(memory) || isFineFall(memory)))
			volumeSlide(chn, memory);
		break;
	}
	case EffectPortamentoUpPeriodUnits:
		// The period-unit forms slide by the memory itself rather than four times it.
		if (later)
			slidePeriodUp(chn, chn.memory[column][MemoryPortamentoUp]);
		break;
	case EffectPortamentoDownPeriodUnits:
		if (later)
			slidePeriodDown(chn, chn.memory[column][MemoryPortamentoUp]);
		break;
	default:
		break;
	}
}
