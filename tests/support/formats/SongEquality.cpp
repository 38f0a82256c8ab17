/*
 * Compares two songs by passing pairs of fields to a Differences report labelled "expected" and
 * "got". describe walks the header, the orders and message, then each pattern, instrument and
 * sample. Loop bounds come from the first song's counts, capped by the model's array sizes.
 * comparePattern and compareSample compare contents only when both sides have data of the same
 * shape, so that indexing one song by the other's sizes stays within bounds. Fixed-size text
 * fields become strings cut at the first NUL or at their width.
 */
#include "SongEquality.h"

#include "Differences.h"

#include <algorithm>
#include <cstring>

namespace
{
	std::string fixed(const char* field, size_t length)
	{
		// Fixed fields need not end in NUL. strnlen stops at the width, so a full 20-byte title is
		// read as 20 characters.
		return std::string(field, strnlen(field, length));
	}

	std::string message(const XModule& module)
	{
		// A song with no message compares equal to one with an empty message.
		return module.message ? fixed(module.message, module.messageSize) : "";
	}

	void compareEnvelope(Differences& report, const std::string& where, const TEnvelope* expected, const TEnvelope* actual)
	{
		// Presence is always checked, and the details are compared only when both envelopes exist.
		report.check(where + " present", expected != nullptr, actual != nullptr);
		if (!expected || !actual)
			return;
		report.check(where + " points", expected->pointCount, actual->pointCount);
		// All 12 point slots are compared whatever pointCount says, so differing points past the
		// count are reported too.
		for (qb_uint32 k = 0; k < 12; k++)
		{
			report.check(where + " point " + std::to_string(k) + " x", expected->points[k].x, actual->points[k].x);
			report.check(where + " point " + std::to_string(k) + " y", expected->points[k].y, actual->points[k].y);
		}
		// Only sustainStart is compared, not sustainEnd or speed.
		report.check(where + " sustain", expected->sustainStart, actual->sustainStart);
		report.check(where + " loop start", expected->loopStart, actual->loopStart);
		report.check(where + " loop end", expected->loopEnd, actual->loopEnd);
		report.check(where + " type", expected->type, actual->type);
	}

	void compareSample(Differences& report, const std::string& where, const XModule& a, const XModule& b, qb_uint32 index)
	{
		const TXMSample& x = a.samples[index];
		const TXMSample& y = b.samples[index];
		report.check(where + " length", x.length, y.length);
		report.check(where + " loop start", x.loopStart, y.loopStart);
		report.check(where + " loop length", x.loopLength, y.loopLength);
		report.check(where + " flags", x.flags, y.flags);
		report.check(where + " volume", x.volume, y.volume);
		report.check(where + " finetune", x.finetune, y.finetune);
		report.check(where + " type", x.type, y.type);
		report.check(where + " panning", x.panning, y.panning);
		report.check(where + " relative note", x.relativeNote, y.relativeNote);
		report.check(where + " vibrato type", x.vibratoType, y.vibratoType);
		report.check(where + " vibrato sweep", x.vibratoSweep, y.vibratoSweep);
		report.check(where + " vibrato depth", x.vibratoDepth, y.vibratoDepth);
		report.check(where + " vibrato rate", x.vibratoRate, y.vibratoRate);
		report.check(where + " fadeout", x.fadeout, y.fadeout);
		report.check(where + " name", fixed(x.name, 22), fixed(y.name, 22));
		compareEnvelope(report, where + " volume envelope", a.getEnvelope(XModule::EnvelopeVolume, x.volumeEnvelope),
			b.getEnvelope(XModule::EnvelopeVolume, y.volumeEnvelope));
		compareEnvelope(report, where + " panning envelope", a.getEnvelope(XModule::EnvelopePanning, x.panningEnvelope),
			b.getEnvelope(XModule::EnvelopePanning, y.panningEnvelope));
		report.check(where + " has data", x.data != nullptr, y.data != nullptr);
		// Values are read only when both samples have data of the same length. A length mismatch
		// has already been reported above.
		if (!x.data || !y.data || x.length != y.length)
			return;
		for (qb_uint32 i = 0; i < x.length; i++)
		{
			if (x.getSampleValue(i) != y.getSampleValue(i))
			{
				// Only the first differing value is reported, which keeps the report short for
				// long samples.
				report.check(where + " value " + std::to_string(i), x.getSampleValue(i), y.getSampleValue(i));
				return;
			}
		}
	}

	void comparePattern(Differences& report, const XModule& a, const XModule& b, qb_uint32 index)
	{
		const TXMPattern& x = a.patterns[index];
		const TXMPattern& y = b.patterns[index];
		const std::string where = "pattern " + std::to_string(index);
		report.check(where + " rows", x.rows, y.rows);
		report.check(where + " channels", x.channels, y.channels);
		report.check(where + " effect columns", x.effectColumns, y.effectColumns);
		report.check(where + " has data", x.data != nullptr, y.data != nullptr);
		// Bytes are compared only when rows, channels and columns agree, because x's sizes and
		// cellSize index both patterns.
		if (!x.data || !y.data || x.rows != y.rows || x.channels != y.channels || x.effectColumns != y.effectColumns)
			return;
		for (qb_uint32 row = 0; row < x.rows; row++)
		{
			for (qb_uint32 channel = 0; channel < x.channels; channel++)
			{
				const qb_ubyte* p = x.cell(row, channel);
				const qb_ubyte* q = y.cell(row, channel);
				for (qb_uint32 k = 0; k < x.cellSize(); k++)
					report.check(where + " row " + std::to_string(row) + " channel " + std::to_string(channel) + " byte " + std::to_string(k), p[k], q[k]);
			}
		}
	}
}

std::string SongEquality::describe(const XModule& a, const XModule& b)
{
	Differences report("expected", "got");
	const TModuleHeader& x = a.header;
	const TModuleHeader& y = b.header;
	report.check("title", fixed(x.title, 20), fixed(y.title, 20));
	report.check("order count", x.orderCount, y.orderCount);
	report.check("restart position", x.restartPosition, y.restartPosition);
	report.check("channels", x.channelCount, y.channelCount);
	report.check("patterns", x.patternCount, y.patternCount);
	report.check("instruments", x.instrumentCount, y.instrumentCount);
	report.check("frequency table", x.frequencyTable, y.frequencyTable);
	report.check("speed", x.speed, y.speed);
	report.check("tempo", x.tempo, y.tempo);
	// The order entries are bounded by the expected song's count, capped at 256. A different count
	// in the other song is already reported.
	for (qb_uint32 i = 0; i < std::min<qb_uint32>(x.orderCount, 256); i++)
		report.check("order " + std::to_string(i), x.orders[i], y.orders[i]);
	report.check("message", message(a), message(b));

	for (qb_uint32 p = 0; p < std::min<qb_uint32>(x.patternCount, XModule::MAX_PATTERNS); p++)
		comparePattern(report, a, b, p);

	for (qb_uint32 i = 0; i < std::min<qb_uint32>(x.instrumentCount, XModule::MAX_INSTRUMENTS); i++)
	{
		const TModuleInstrument& p = a.instruments[i];
		const TModuleInstrument& q = b.instruments[i];
		const std::string where = "instrument " + std::to_string(i + 1);
		report.check(where + " name", fixed(p.name, 22), fixed(q.name, 22));
		report.check(where + " samples", p.sampleCount, q.sampleCount);
		// Only the first 96 note-map entries are compared, and they are labelled 1-based.
		for (qb_uint32 note = 0; note < 96; note++)
			report.check(where + " note " + std::to_string(note + 1), p.sampleMap[note], q.sampleMap[note]);
	}
	report.check("sample count", x.sampleCount, y.sampleCount);
	// The sample count is checked, but the loop runs over the expected song's count, capped at
	// MAX_SAMPLES.
	for (qb_uint32 s = 0; s < std::min<qb_uint32>(x.sampleCount, XModule::MAX_SAMPLES); s++)
		compareSample(report, "sample " + std::to_string(s), a, b, s);
	return report.text();
}
