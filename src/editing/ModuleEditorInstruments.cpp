// The document's instrument table: every instrument owns the 16 samples
// 16i..16i+15 of the song, one volume and one panning envelope.
#include "editing/ModuleEditor.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <bitset>
#include <cstring>

namespace
{
const qb_uword NO_FADEOUT_SAMPLE = 0xFFFF;
// An instrument holds half a sample's fadeout, so 0xFFFF halves to 0x7FFF.
const qb_uword NO_FADEOUT_INSTRUMENT = 0x7FFF;
const qb_ubyte EMPTY_SAMPLE_VOLUME = 255;
// Slots without data get these values, set in convertInstrument.
const qb_ubyte EMPTY_SAMPLE_PANNING = 128;
const qb_ubyte VALID_SAMPLE_FLAGS = TXMSample::FLAGS_DEFAULT;

qb_uword sampleEnvelopeNumber(const TXMSample& sample, int kind)
{
	return kind == XModule::EnvelopeVolume ? sample.volumeEnvelope : sample.panningEnvelope;
}
}

void ModuleEditor::resetInstrumentEntry(TEditorInstrument& entry)
{
	// The memset zeroes everything, including the instrument pointer. The fields that use -1 for
	// "none" are then set afterwards.
	std::memset(&entry, 0, sizeof(entry));
	std::fill(entry.usedSamples, entry.usedSamples + SLOTS_PER_INSTRUMENT, -1);
	entry.volumeEnvelope = -1;
	entry.panningEnvelope = -1;
}

void ModuleEditor::buildInstrumentTable()
{
	// All 255 entries are reset, so entries beyond the song's instrument count hold no stale data.
	for (int i = 0; i < NUM_INSTRUMENTS; i++)
		resetInstrumentEntry(instruments[i]);
	const int count = std::min<int>(module->header.instrumentCount, NUM_INSTRUMENTS);
	for (int i = 0; i < count; i++)
		convertInstrument(i);
	// Validation runs after conversion, because it sets every sampleCount to 16. convertInstrument
	// must see the song's own counts to tell an instrument without samples.
	validateInstruments();
}

// The envelope the first sample names; else the first one no sample of the
// song names; else a new empty one at the end of the list.
int ModuleEditor::findEnvelope(int kind, qb_uword firstSampleNumber)
{
	const XModule::EnvelopeKinds list = (XModule::EnvelopeKinds)kind;
	const qb_uint32 count = module->envelopeCount[list];
	// Sample envelope numbers are 1-based, and 0 means none. With three envelopes, a first sample
	// naming 2 gets index 1, while naming 0 or 5 starts the search.
	if (firstSampleNumber != 0 && firstSampleNumber <= count)
		return firstSampleNumber - 1;
	// The samples name at most MAX_SAMPLES envelopes, so one of the first
	// MAX_SAMPLES + 1 is unnamed when the list is longer. Marked without
	// allocating: a song being adopted has its table built once nothing
	// may fail.
	std::bitset<XModule::MAX_SAMPLES + 1> named;
	const qb_uint32 candidates = std::min<qb_uint32>(count, XModule::MAX_SAMPLES + 1);
	for (qb_uint32 s = 0; s < XModule::MAX_SAMPLES; s++)
	{
		const qb_uword number = sampleEnvelopeNumber(module->samples[s], kind);
		if (number != 0 && number <= candidates)
			named[number - 1] = true;
	}
	for (qb_uint32 e = 0; e < candidates; e++)
		if (!named[e])
			return (int)e;
	TEnvelope empty;
	std::memset(&empty, 0, sizeof(empty));
	// If the envelope cannot be added, the result is -1, which the entry keeps as "no envelope".
	if (!module->addEnvelope(list, empty))
		return -1;
	if (kind == XModule::EnvelopeVolume)
		module->header.volumeEnvelopeCount = (qb_uword)module->envelopeCount[list];
	else
		module->header.panningEnvelopeCount = (qb_uword)module->envelopeCount[list];
	return (int)module->envelopeCount[list] - 1;
}

void ModuleEditor::convertInstrument(int index)
{
	if (index < 0 || index >= NUM_INSTRUMENTS)
		return;
	TEditorInstrument& entry = instruments[index];
	TModuleInstrument& instrument = module->instruments[index];
	const int first = index * SLOTS_PER_INSTRUMENT;
	entry.instrument = &instrument;
	entry.numUsedSamples = SLOTS_PER_INSTRUMENT;
	for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
		entry.usedSamples[slot] = first + slot;

	const bool hasSamples = instrument.sampleCount > 0;
	for (int note = 0; note < NUM_NOTES; note++)
	{
		const qb_sint32 sample = instrument.sampleMap[note];
		// A note of another instrument's sample (or of none) plays slot 0.
		if (!hasSamples || sample < first || sample >= first + SLOTS_PER_INSTRUMENT)
		{
			entry.noteMap[note] = 0;
			instrument.sampleMap[note] = (qb_sword)first;
		}
		else
			entry.noteMap[note] = (qb_ubyte)(sample - first);
	}

	TXMSample* samples = module->samples + first;
	if (hasSamples)
	{
		const TXMSample& lead = samples[0];
		entry.volumeEnvelope = findEnvelope(XModule::EnvelopeVolume, lead.volumeEnvelope);
		entry.panningEnvelope = findEnvelope(XModule::EnvelopePanning, lead.panningEnvelope);
		// The first slot's sample supplies the instrument's values. Fadeout and vibrato depth are
		// halved into instrument units, so a fadeout of 400 becomes 200.
		entry.fadeout = lead.fadeout / 2;
		entry.vibratoType = lead.vibratoType;
		entry.vibratoSweep = lead.vibratoSweep;
		entry.vibratoDepth = lead.vibratoDepth / 2;
		entry.vibratoRate = lead.vibratoRate;
	}
	else
	{
		entry.volumeEnvelope = findEnvelope(XModule::EnvelopeVolume, 0);
		entry.panningEnvelope = findEnvelope(XModule::EnvelopePanning, 0);
		for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
		{
			samples[slot].fadeout = NO_FADEOUT_SAMPLE;
			// Envelope indices are stored in the samples as 1-based numbers. An index of -1
			// becomes 0, meaning none.
			samples[slot].volumeEnvelope = (qb_uword)(entry.volumeEnvelope + 1);
			samples[slot].panningEnvelope = (qb_uword)(entry.panningEnvelope + 1);
		}
		entry.vibratoType = entry.vibratoSweep = entry.vibratoDepth = entry.vibratoRate = 0;
		entry.fadeout = NO_FADEOUT_INSTRUMENT;
	}
	// This runs whether or not the instrument had samples, so every empty slot is given the same
	// volume and panning.
	for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
	{
		if (samples[slot].data)
			continue;
		samples[slot].volume = EMPTY_SAMPLE_VOLUME;
		samples[slot].panning = EMPTY_SAMPLE_PANNING;
	}
}

void ModuleEditor::validateInstruments()
{
	const int count = std::min<int>(module->header.instrumentCount, NUM_INSTRUMENTS);
	for (int i = 0; i < count; i++)
	{
		for (int slot = 0; slot < SLOTS_PER_INSTRUMENT; slot++)
			module->samples[i * SLOTS_PER_INSTRUMENT + slot].flags = VALID_SAMPLE_FLAGS;
		// After this every instrument within the count reads as having samples.
		module->instruments[i].sampleCount = SLOTS_PER_INSTRUMENT;
	}
}

qb_ubyte* ModuleEditor::getSampleTable(int index)
{
	// Null outside the song's instrument count. Otherwise the pointer is into the entry itself, so
	// writes change the entry's note map directly.
	if (index < 0 || index >= std::min<int>(module->header.instrumentCount, NUM_INSTRUMENTS))
		return nullptr;
	return instruments[index].noteMap;
}

void ModuleEditor::finishSamples()
{
	// The song processes its samples, with false passed as the argument.
	module->postProcessSamples(false);
}
