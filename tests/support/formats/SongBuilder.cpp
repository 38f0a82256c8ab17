/*
 * Builds songs in memory for replayer tests. The constructor makes an empty song and resets its
 * pattern and instrument counts. addPattern, note and effect fill patterns, and addInstrument
 * turns each SampleSpec into a sample with data and an instrument note map. Samples are numbered
 * across all instruments through nextSample, so instruments must be added in the order their
 * sample indices are expected. The free functions newSong and setOrders work on any XModule.
 */
#include "SongBuilder.h"

#include "SampleTesting.h"

#include <gtest/gtest.h>

#include <cstring>

SongBuilder::SongBuilder(qb_uword channels, qb_ubyte columns) :
	song(new XModule()),
	columns(columns),
	nextSample(0)
{
	// The counts are reset after createEmptySong so that addPattern and addInstrument number from
	// 0 and 1. sampleCount is set to the maximum so that every sample slot counts.
	song->createEmptySong(true, true, channels);
	song->header.patternCount = 0;
	song->header.instrumentCount = 0;
	song->header.sampleCount = XModule::MAX_SAMPLES;
}

qb_sint32 SongBuilder::addPattern(qb_uword rows)
{
	// Post-increment: the first pattern added is number 0.
	const qb_sint32 index = song->header.patternCount++;
	song->patterns[index].allocate(rows, (qb_ubyte)song->header.channelCount, columns);
	return index;
}

void SongBuilder::setOrders(const std::vector<qb_ubyte>& orders)
{
	::setOrders(*song, orders);
}

void newSong(XModule& module, int channels)
{
	module.createEmptySong(true, true, channels);
	// On failure, ASSERT_TRUE returns from this void function before the pattern count is set.
	ASSERT_TRUE(module.patterns[0].allocate(64, (qb_ubyte)channels, 2));
	module.header.patternCount = 1;
}

void setOrders(XModule& module, const std::vector<qb_ubyte>& orders)
{
	module.header.orderCount = (qb_uword)orders.size();
	// Clears every entry first so that entries of an earlier, longer list do not remain.
	std::memset(module.header.orders, 0, sizeof(module.header.orders));
	std::memcpy(module.header.orders, orders.data(), orders.size());
}

void SongBuilder::note(qb_sint32 pattern, qb_sint32 row, qb_sint32 channel, qb_ubyte note, qb_ubyte instrument)
{
	// The cell is a copy, but its accessors assign into the pattern's storage, so the writes below
	// land in the song.
	const TXMCell cell = song->patterns[pattern].cellAt((qb_uint32)row, (qb_uint32)channel);
	cell.note() = note;
	cell.instrument() = instrument;
}

void SongBuilder::effect(qb_sint32 pattern, qb_sint32 row, qb_sint32 channel, qb_sint32 column, qb_ubyte effect, qb_ubyte operand)
{
	const TXMCell cell = song->patterns[pattern].cellAt((qb_uint32)row, (qb_uint32)channel);
	cell.effect((qb_uint32)column) = effect;
	cell.operand((qb_uint32)column) = operand;
}

qb_sint32 SongBuilder::addInstrument(const SampleSpec& sample)
{
	// A 120-entry map of zeros sends every note to the instrument's one sample.
	return addInstrument(std::vector<SampleSpec>{sample}, std::vector<qb_sint32>(120, 0));
}

qb_sint32 SongBuilder::addInstrument(const std::vector<SampleSpec>& samples, const std::vector<qb_sint32>& map)
{
	// Pre-increment gives the 1-based number, and the instrument is stored in slot number - 1.
	const qb_sint32 number = ++song->header.instrumentCount;
	TModuleInstrument& instrument = song->instruments[number - 1];
	instrument.sampleCount = (qb_uword)samples.size();
	// Map entries are relative to this instrument's first sample. If one sample was added earlier,
	// first is 1, and a map entry 0 means sample 1.
	const qb_uint32 first = nextSample;
	for (qb_uint32 n = 0; n < 120; n++)
		instrument.sampleMap[n] = (qb_sword)(n < map.size() && map[n] >= 0 ? (qb_sint32)(first + (qb_uint32)map[n]) : -1);
	for (const SampleSpec& spec : samples)
	{
		const qb_uint32 index = nextSample++;
		TXMSample& sample = song->samples[index];
		// Zeroes the whole record so that fields the spec does not set, such as the name and data,
		// start empty.
		std::memset(&sample, 0, sizeof(sample));
		sample.loopStart = spec.loopStart;
		sample.loopLength = spec.loopLength;
		sample.type = (qb_ubyte)(spec.loopKind | (spec.sixteenBit ? TXMSample::TYPE_16BIT : 0));
		sample.flags = spec.flags;
		sample.volume = spec.volume;
		sample.panning = spec.panning;
		sample.finetune = spec.finetune;
		sample.relativeNote = spec.relativeNote;
		sample.fadeout = spec.fadeout;
		sample.volumeEnvelope = spec.volumeEnvelope;
		sample.panningEnvelope = spec.panningEnvelope;
		sample.vibratoType = spec.vibratoType;
		sample.vibratoSweep = spec.vibratoSweep;
		sample.vibratoDepth = spec.vibratoDepth;
		sample.vibratoRate = spec.vibratoRate;
		// A spec without values leaves the sample without data and skips postProcessSamples.
		if (spec.values.empty())
			continue;
		fillSample(*song, (qb_sint32)index, spec.values, spec.sixteenBit);
		sample.postProcessSamples();
	}
	return number;
}

TEnvelope SongBuilder::makeEnvelope(const std::vector<TEnvelopePoint>& points, qb_ubyte type, qb_ubyte sustain, qb_ubyte loopStart,
	qb_ubyte loopEnd, qb_ubyte speed)
{
	TEnvelope envelope;
	std::memset(&envelope, 0, sizeof(envelope));
	for (size_t i = 0; i < points.size() && i < XModule::MAX_ENVELOPE_POINTS; i++)
		envelope.points[i] = points[i];
	envelope.pointCount = (qb_ubyte)points.size();
	envelope.sustainStart = sustain;
	envelope.sustainEnd = sustain;
	envelope.loopStart = loopStart;
	envelope.loopEnd = loopEnd;
	envelope.type = type;
	envelope.speed = speed;
	return envelope;
}

qb_uword SongBuilder::addEnvelope(XModule::EnvelopeKinds kind, const std::vector<TEnvelopePoint>& points, qb_ubyte type, qb_ubyte sustain,
	qb_ubyte loopStart, qb_ubyte loopEnd, qb_ubyte speed)
{
	song->addEnvelope(kind, makeEnvelope(points, type, sustain, loopStart, loopEnd, speed));
	// Returns the envelope count after adding, which is the number returned to the caller.
	return (qb_uword)song->envelopeCount[kind];
}

SongBuilder::SampleSpec SongBuilder::loopedSquare(qb_uint32 length, qb_uint32 period)
{
	SampleSpec spec;
	spec.values.resize(length);
	for (qb_uint32 i = 0; i < length; i++)
		spec.values[i] = (i % period) < period / 2 ? 100 : -100;
	spec.loopKind = 1;
	spec.loopStart = 0;
	spec.loopLength = length;
	return spec;
}
