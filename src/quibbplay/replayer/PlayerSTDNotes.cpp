// Reading a pattern row into the channel records, starting and swapping
// voices, and live notes. The rules for notes, instruments and missing
// samples differ between the play modes.
#include "quibbplay/replayer/PlayerSTD.h"

#include "quibbplay/model/XModule.h"

// Song tables ------------------------------------------------------------------

const TModuleInstrument* PlayerSTD::instrumentAt(qb_sint32 instrument) const
{
	// Instrument numbers start at 1, so 0, negative numbers and numbers past either the song's
	// instrument count or the table size all give null.
	if (instrument < 1 || instrument > (qb_sint32)module->header.instrumentCount || instrument > (qb_sint32)XModule::MAX_INSTRUMENTS)
		return nullptr;
	return &module->instruments[instrument - 1];
}

qb_sint32 PlayerSTD::mappedSample(const TModuleInstrument& instrument, qb_sint32 note) const
{
	// Only notes 1..NOTE_LAST index the map, at note - 1; any other note, or a map entry outside
	// the sample table, gives -1, which every lookup below treats as no sample.
	if (note < 1 || note > XModule::NOTE_LAST)
		return -1;
	const qb_sint32 sample = instrument.sampleMap[note - 1];
	return sample >= 0 && sample < (qb_sint32)XModule::MAX_SAMPLES ? sample : -1;
}

const TXMSample* PlayerSTD::sampleRecord(qb_sint32 sample) const
{
	// A valid index gives the record even when it has no sample data; sampleAt below also requires
	// data.
	return sample >= 0 && sample < (qb_sint32)XModule::MAX_SAMPLES ? &module->samples[sample] : nullptr;
}

const TXMSample* PlayerSTD::sampleAt(qb_sint32 sample) const
{
	const TXMSample* record = sampleRecord(sample);
	return record && record->data ? record : nullptr;
}

qb_sint32 PlayerSTD::relativeNoteOf(const TXMSample& sample) const
{
	return sample.relativeNote + module->header.relativeNoteOffset;
}

bool PlayerSTD::instrumentMapsAnySample(const TModuleInstrument& instrument, qb_sint32 notes, bool withData) const
{
	// Scans notes 1..notes; withData chooses between needing a sample with data and needing only a
	// valid sample index.
	for (qb_sint32 note = 1; note <= notes; note++)
	{
		const qb_sint32 sample = mappedSample(instrument, note);
		if (withData ? sampleAt(sample) != nullptr : sample >= 0)
			return true;
	}
	return false;
}

// A note plays the instrument's sample for it when that sample has data.
bool PlayerSTD::isUsable(const TModuleInstrument* instrument, qb_sint32 note) const
{
	return instrument && instrument->sampleCount > 0 && sampleAt(mappedSample(*instrument, note));
}

bool PlayerSTD::volumeEnvelopeOn(const TModuleChannel& channel) const
{
	return envelopeIsOn(channel.envelopes[EnvelopeSlotVolume]);
}

void PlayerSTD::silence(TModuleChannel& chn)
{
	// Zeroes every copy of the volume and drops the temporary value, so no later tick can bring
	// the old level back.
	chn.volume = 0;
	chn.volumeBase = 0;
	chn.volumeSaved = 0;
	chn.volumeTemp = 0;
	chn.useVolumeTemp = 0;
}

void PlayerSTD::setVolume(TModuleChannel& chn, qb_sint32 volume)
{
	// The current, base and saved volumes move together and any temporary value is dropped.
	chn.volume = volume;
	chn.volumeBase = volume;
	chn.volumeSaved = volume;
	chn.volumeTemp = 0;
	chn.useVolumeTemp = 0;
}

// Reading a row ------------------------------------------------------------------

// A cell is read on the tick of its note delay, and never when that delay
// is not below the speed.
void PlayerSTD::progressRow()
{
	// Example: at speed 6 a cell with note delay 3 is read on tick 3; a delay of 6 or more never
	// matches a tick below the speed, so that cell is skipped for the row.
	const TXMPattern& pattern = module->patterns[currentPattern];
	for (qb_sint32 ch = 0; ch < channelsInUse; ch++)
	{
		if (tickCounter != noteDelays[ch] || noteDelays[ch] >= speed)
			continue;
		readCell(ch, rowCell(pattern, ch).view());
	}
}

void PlayerSTD::readCell(qb_sint32 channel, TXMConstCell cell)
{
	TModuleChannel& chn = moduleChannels[channel];
	const qb_sint32 cellNote = cell.note();
	qb_sint32 cellInstrument = cell.instrument();
	// Kept so that FastTracker 2 can restore them in step 6 when the note does not start a new
	// sample.
	const qb_sint32 savedInstrument = chn.instrument;
	const qb_sint32 savedSample = chn.sample;
	chn.note = cellNote;

	// 1: the effects, and what they change about the note.
	bool tonePortamento = false;
	bool delayedNote = false;
	bool finetuneChosen = false;
	qb_sint32 chosenFinetune = 0;
	for (qb_sint32 col = 0; col < effectColumns; col++)
	{
		const qb_ubyte effect = cell.effect((qb_uint32)col);
		const qb_ubyte operand = cell.operand((qb_uint32)col);
		// Stored here because doEffect in step 8 and the tick pass read the effects and operands
		// from the channel record.
		chn.effects[col] = effect;
		chn.operands[col] = operand;
		switch (effect)
		{
		case EffectTonePortamento:
		case EffectTonePortamentoVolumeSlide:
			tonePortamento = true;
			break;
		case EffectKeyOff:
			// Turning the note into NOTE_OFF lets step 7 handle the key off like a note-off cell.
			if (operand == 0)
				chn.note = XModule::NOTE_OFF;
			break;
		case EffectSetFinetune:
			finetuneChosen = true;
			// Only the low four bits index the table; in FastTracker 2 mode the operand is shifted
			// by 8 first, so operand 0 becomes index 8 and operand 8 becomes index 0.
			chosenFinetune = XModule::modfinetunes[(playModeFT2 ? operand - 8 : operand) & 15];
			break;
		case EffectNoteDelay:
			if (operand)
			{
				delayedNote = true;
				if (playModeFT2 && chn.note == 0)
					chn.note = chn.previousNote;
			}
			break;
		default:
			break;
		}
	}

	// 2: the instrument number against the sample it would play.
	bool instrumentDropped = false;
	bool skipNote = false;
	// Cut and off notes lie above NOTE_LAST, so they skip the instrument check.
	if (cellInstrument && chn.note <= XModule::NOTE_LAST)
	{
		const TModuleInstrument* instrument = instrumentAt(cellInstrument);
		// With no note in the cell the last note decides; with no last note either, note 1 is
		// tried if the instrument maps any sample index.
		qb_sint32 lookNote = chn.note ? chn.note : chn.lastNote;
		if (!lookNote && instrument && instrumentMapsAnySample(*instrument, XModule::NOTE_LAST, false))
			lookNote = 1;
		const bool missing = !isUsable(instrument, lookNote);
		const bool noteGiven = chn.note != 0;
		// isUsable is true only for a non-null instrument, so the dereference below is reached
		// only with one.
		if (!missing)
			chn.instrument = cellInstrument;
		else if (noteGiven && !playModePT && !playModeST3 && !tonePortamento)
		{
			chn.instrument = 0;
			chn.sample = -1;
			stopVoice(channel);
		}
		if (playModePT && noteGiven && missing)
		{
			chn.sample = -1;
			chn.instrument = 0;
			silence(chn);
		}
		// An instrument-only row in ProTracker mode, or any such row in Scream Tracker 3 mode,
		// takes the sample mapped to note 1; skipNote keeps an instrument-only row from reaching
		// steps 3 to 5.
		if ((!noteGiven && playModePT) || playModeST3)
		{
			if (!missing)
				chn.sample = mappedSample(*instrument, 1);
			else if (playModePT)
			{
				chn.sample = -1;
				chn.instrument = 0;
				silence(chn);
			}
			else
				instrumentDropped = true;
			skipNote = !noteGiven;
		}
	}
	if (instrumentDropped)
		cellInstrument = 0;

	// 3 to 5: the note becomes a period, or a tone portamento's target.
	if (!skipNote)
	{
		// takeNote may clear this again when the transposed note is out of range; step 6 then
		// zeroes the note.
		chn.noteValid = 1;
		if (chn.note >= 1 && chn.note <= XModule::NOTE_LAST)
			takeNote(channel, tonePortamento, delayedNote, finetuneChosen, chosenFinetune, cellNote);
	}

	// 6: the instrument's defaults.
	if (!chn.noteValid)
		chn.note = 0;
	bool resetInstrumentNow;
	if (playModeFT2 && (tonePortamento || !chn.noteValid))
	{
		// The cell's instrument number resets the sample that goes on
		// playing; a cell without one resets nothing.
		chn.instrument = savedInstrument;
		chn.sample = savedSample;
		resetInstrumentNow = savedInstrument != 0 && cellInstrument != 0;
	}
	else
		resetInstrumentNow = cellInstrument != 0;
	// sampleRecord needs only a valid index, not sample data, and resetInstrument relies on this
	// check.
	if (resetInstrumentNow && chn.note <= XModule::NOTE_LAST && sampleRecord(chn.sample))
		resetInstrument(channel);

	// 7: key off and note cut.
	if (chn.note == XModule::NOTE_CUT)
	{
		// A running volume envelope keeps the voice going; without one the cut silences and stops
		// it.
		if (!volumeEnvelopeOn(chn))
		{
			silence(chn);
			stopVoice(channel);
		}
		chn.note = 0;
	}
	else if (chn.note == XModule::NOTE_OFF)
	{
		if (!volumeEnvelopeOn(chn))
			silence(chn);
		chn.keyOn = 0;
		chn.note = 0;
	}
	// Cleared before step 8 so that EffectSetVolume can mark it for multiRetriggerRow; since
	// columns run in order, a volume set in a later column than the multi retrigger is not seen.
	chn.volumeSetThisRow = 0;

	// 8: the row effects.
	for (qb_sint32 col = 0; col < effectColumns; col++)
	{
		// The MTM sample offset without a note restarts the last note, so step 9 starts the voice
		// at the offset.
		if (module->type == XModule::ModuleType_MTM && chn.effects[col] == EffectSampleOffset && chn.note == 0)
			chn.note = chn.lastNote;
		if (playModeFT2 && chn.effects[col] == EffectTonePortamento && delayedNote)
			chn.operands[col] = 0;
		doEffect(channel, chn, col);
	}

	// 9: the voice.
	const bool playable = chn.note >= 1 && chn.note <= XModule::NOTE_LAST;
	// Step 6 runs before step 8, so a sample offset set in this row survives resetInstrument's
	// clearing.
	if (playable && !tonePortamento)
		playInstrument(channel, false);
	else if (playModePT2Swap && playModePT && cellInstrument)
	{
		// ProTracker 2 swaps the sample under a playing note.
		if ((tonePortamento && playable && chn.sample >= 0 && chn.lastNote) || (chn.note == 0 && chn.lastNote && chn.period))
			playInstrument(channel, true);
	}
}

void PlayerSTD::takeNote(qb_sint32 channel, bool& tonePortamento, bool delayedNote, bool finetuneChosen, qb_sint32 chosenFinetune,
	qb_sint32 cellNote)
{
	TModuleChannel& chn = moduleChannels[channel];
	const TXMSample* sample = nullptr;
	if (const TModuleInstrument* instrument = chn.instrument ? instrumentAt(chn.instrument) : nullptr)
	{
		// The sample is mapped from the note before the note map replaces it; for example entry 59
		// plays as note 60 with the sample mapped to the cell's note.
		chn.sample = mappedSample(*instrument, chn.note);
		if (instrument->flags & TModuleInstrument::FLAG_NOTE_MAP)
		{
			// Entries name a note 1..120 as that note - 1; 255 keeps the note.
			const qb_ubyte entry = instrument->noteMap[chn.note - 1];
			if (entry < XModule::NOTE_LAST)
				chn.note = entry + 1;
		}
		sample = sampleAt(chn.sample);
	}
	if (sample && !tonePortamento)
	{
		const qb_sint32 relativeNote = relativeNoteOf(*sample);
		const qb_sint32 n = chn.note + relativeNote;
		// Example: note 110 on a sample with relative note 12 gives 122, outside 1..119, so the
		// note is marked invalid and falls back to the last note.
		if (n >= 1 && n <= 119)
		{
			chn.finetune = finetuneChosen ? chosenFinetune : sample->finetune;
			chn.relativeNote = relativeNote;
			chn.frequencyAdjust = sample->rateAdjust;
		}
		else
		{
			chn.noteValid = 0;
			chn.note = chn.lastNote;
		}
	}

	// tonePortamento is a reference, so clearing it also makes readCell's steps 6 and 9 treat the
	// cell as a new note.
	if (tonePortamento && playModeFT2 && delayedNote)
	{
		// A delayed tone portamento plays as a new note.
		tonePortamento = false;
		startNotePeriod(chn);
		if (cellNote)
			chn.previousNote = cellNote;
	}
	else if (!tonePortamento)
		startNotePeriod(chn);
	else
	{
		// The period is left as it is; only the target moves, and the tick pass slides toward it.
		chn.previousNote = chn.lastNote;
		chn.lastNote = chn.note;
		chn.portamentoNote = chn.note;
		chn.portamentoTarget = notePeriod(chn.note, chn.relativeNote, chn.finetune);
	}
}

void PlayerSTD::startNotePeriod(TModuleChannel& chn)
{
	// Setting the period directly drops any temporary period, as setPeriod does.
	chn.previousNote = chn.note;
	chn.lastNote = chn.note;
	chn.period = notePeriod(chn.note, chn.relativeNote, chn.finetune);
	chn.usePeriodTemp = 0;
	chn.periodTemp = 0;
	if (playModeST3)
	{
		chn.portamentoNote = 0;
		chn.portamentoTarget = 0;
	}
}

void PlayerSTD::applySampleDefaults(qb_sint32 channel, const TXMSample& sample, qb_sint32 volume, bool setPanning)
{
	TModuleChannel& chn = moduleChannels[channel];
	if (sample.flags & TXMSample::FLAG_SET_VOLUME)
		setVolume(chn, volume);
	if (setPanning && (sample.flags & TXMSample::FLAG_SET_PANNING))
		chn.panning = sample.panning;
	if (sample.flags & TXMSample::FLAG_SET_INSTRUMENT_VOLUME)
		chn.instrumentVolume = sample.volume;
	triggerInstrumentFX(channel);
	// Covers all MAX_EFFECT_COLUMNS, not just the song's effectColumns.
	for (qb_sint32 col = 0; col < MAX_EFFECT_COLUMNS; col++)
	{
		chn.vibratoPosition[col] = 0;
		chn.tremoloPosition[col] = 0;
		chn.tremorCounter[col] = 0;
	}
	// Set last so that a note-off handled after this call can clear it again.
	chn.keyOn = 1;
}

// A row's instrument number: the sample's defaults, and the multi
// retrigger count and (where offsets are kept) the sample offset start over.
void PlayerSTD::resetInstrument(qb_sint32 channel)
{
	TModuleChannel& chn = moduleChannels[channel];
	// readCell calls this only after sampleRecord returned a record for this sample.
	const TXMSample& sample = *sampleRecord(chn.sample);
	// Only FastTracker 2 mode takes the sample's panning on an instrument number.
	applySampleDefaults(channel, sample, sample.volume, playModeFT2);
	for (qb_sint32 col = 0; col < MAX_EFFECT_COLUMNS; col++)
		chn.retriggerCounter[col] = 0;
	if (playModeKeepOffset)
		sampleOffsets[channel] = 0;
}

// Voices -------------------------------------------------------------------------

void PlayerSTD::playInstrument(qb_sint32 channel, bool swap)
{
	TModuleChannel& chn = moduleChannels[channel];
	const TModuleInstrument* instrument = instrumentAt(chn.instrument);
	// Without a usable instrument the voice is left as it is; a missing sample stops it instead.
	if (!instrument || instrument->sampleCount == 0)
		return;
	const TXMSample* sample = sampleAt(chn.sample);
	if (!sample)
	{
		stopVoice(channel);
		return;
	}

	qb_uint32 flags = sample->type & (TMixerChannel::FLAG_LOOP_MASK | TMixerChannel::FLAG_ONCE_THEN_LOOP_REQUEST | TMixerChannel::FLAG_BACKWARD);
	if (sample->is16Bit())
		flags |= TMixerChannel::FLAG_16BIT;
	// The channel's direction flags from the loop and direction effects override the sample's own
	// direction.
	if (chn.flags & CHANNEL_FLAG_FORWARD)
		flags &= ~TMixerChannel::FLAG_BACKWARD;
	if (chn.flags & CHANNEL_FLAG_BACKWARD)
		flags |= TMixerChannel::FLAG_BACKWARD;
	if (sample->hasLoop() && (chn.flags & CHANNEL_FLAG_PINGPONG))
		flags = (flags & ~TMixerChannel::FLAG_LOOP_MASK) | TMixerChannel::FLAG_LOOP_PINGPONG;

	const qb_sint32 length = (qb_sint32)sample->length;
	qb_sint32 start = sampleOffsets[channel];
	qb_sint32 startFraction = 0;
	// Strict offset modes pass false, leaving an offset past the loop end to playSample; a swap
	// always passes true.
	bool wrapIntoLoop = !playModeStrictOffset;
	if (swap)
	{
		if (start == 0)
		{
			// The new sample takes over where the voice stands.
			const TMixerChannel& voice = getChannels()[channel];
			// A backward voice is mirrored: with length 1000 and position 300 the new sample
			// starts at 700.
			start = (flags & TMixerChannel::FLAG_BACKWARD) ? length - voice.position : voice.position;
			startFraction = voice.positionFraction;
		}
		wrapIntoLoop = true;
	}
	const qb_sint32 loopStart = sample->hasLoop() ? (qb_sint32)sample->loopStart : 0;
	// A sample without a loop gets the span 0..length as its loop bounds.
	const qb_sint32 loopEnd = sample->hasLoop() ? (qb_sint32)sample->loopEnd() : length;
	playSample(channel, reinterpret_cast<const qb_sbyte*>(sample->data), length, start, startFraction, wrapIntoLoop, loopStart, loopEnd,
		(qb_sint32)flags, true);
}

void PlayerSTD::playNote(qb_ubyte channel, qb_sint32 note, qb_sint32 instrument, qb_sint32 volume)
{
	// Instrument 0 or a channel past the allocated ones plays nothing.
	if (!module || (qb_sint32)channel >= allocatedChannels || !instrument)
		return;
	TModuleChannel& chn = moduleChannels[channel];
	sampleOffsets[channel] = 0;
	const TModuleInstrument* ins = instrumentAt(instrument);
	// Live notes look at the notes of the keyboard's range only.
	if (!ins || !instrumentMapsAnySample(*ins, 96, true))
		return;
	chn.instrument = instrument;

	if (note >= 1 && note <= XModule::NOTE_LAST)
	{
		// Channels beyond the song's channel count play centred.
		if ((qb_sint32)channel >= (qb_sint32)module->header.channelCount)
			chn.panning = 128;
		chn.sample = mappedSample(*ins, note);
		const TXMSample* sample = sampleAt(chn.sample);
		if (!sample)
		{
			chn.instrument = 0;
			return;
		}
		const qb_sint32 relativeNote = relativeNoteOf(*sample);
		const qb_sint32 n = note + relativeNote;
		// Out of range notes return with the instrument and sample already set, but nothing plays
		// and the period is unchanged.
		if (n < 1 || n > 119)
			return;
		chn.finetune = sample->finetune;
		chn.relativeNote = relativeNote;
		chn.lastNote = note;
		chn.period = notePeriod(note, chn.relativeNote, chn.finetune);
	}

	// Live notes follow the play mode as set, not as derived from the song.
	if (const TXMSample* sample = sampleAt(chn.sample))
		applySampleDefaults(channel, *sample, volume == -1 ? sample->volume : clampToByte(volume), getPlayMode() == PlayModeFastTracker2);

	if (note == XModule::NOTE_CUT)
	{
		if (!volumeEnvelopeOn(chn))
			stopVoice(channel);
	}
	else if (note == XModule::NOTE_OFF)
	{
		if (!volumeEnvelopeOn(chn))
			chn.volume = 0;
		chn.keyOn = 0;
	}
	else if (note >= 1 && note <= XModule::NOTE_LAST)
		playInstrument(channel, false);
}
