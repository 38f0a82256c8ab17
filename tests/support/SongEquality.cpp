/*
 * Compares two XModules field by field and collects one text line per difference through Report,
 * which stops adding lines once MAX_LINES are held. differences walks the header, the orders, the
 * message, the patterns, the instruments, the sample count and then the samples. Each loop takes
 * its bound from the first song's count, clamped to the size of its table. Cell, envelope-point
 * and sample-value comparisons run only where both songs agree on presence and shape, because the
 * shape lines have already reported any mismatch. describe joins the lines, one per row, for a
 * test failure message.
 */
#include "SongEquality.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace
{
	const size_t MAX_LINES = 40;

	class Report
	{
	public:
		explicit Report(std::vector<std::string>& lines) : lines(lines) {}

		template <typename T>
		void field(const std::string& where, const T& expected, const T& actual)
		{
			// Once 40 lines are held, further differences are dropped, so the samples that come
			// late in the walk may go unreported when the patterns differ a lot.
			if (expected == actual || lines.size() >= MAX_LINES)
				return;
			std::ostringstream line;
			// Unary plus promotes byte-sized values to int, so a qb_ubyte of 65 prints as 65
			// rather than as a character; bools print as 0 or 1.
			line << where << ": expected " << +expected << ", got " << +actual;
			lines.push_back(line.str());
		}

		void text(const std::string& where, const std::string& expected, const std::string& actual)
		{
			if (expected != actual && lines.size() < MAX_LINES)
				lines.push_back(where + ": expected \"" + expected + "\", got \"" + actual + "\"");
		}

	private:
		std::vector<std::string>& lines;
	};

	// A fixed-size name field may lack a terminator, and strnlen stops at the field length; a
	// 22-byte name that fills its field gives all 22 characters.
	std::string fixed(const char* field, size_t length)
	{
		return std::string(field, strnlen(field, length));
	}

	std::string message(const XModule& module)
	{
		// A null message compares as the empty string, so a null message and an empty message
		// count as equal.
		return module.message ? fixed(module.message, module.messageSize) : "";
	}

	void compareEnvelope(Report& report, const std::string& where, const TEnvelope* expected, const TEnvelope* actual)
	{
		// Presence is compared as bools, and the point and loop fields are compared only when both
		// envelopes exist.
		report.field(where + " present", expected != nullptr, actual != nullptr);
		if (!expected || !actual)
			return;
		report.field(where + " points", expected->pointCount, actual->pointCount);
		// All 12 points are compared whatever pointCount says, so differences in unused points are
		// reported too.
		for (qb_uint32 k = 0; k < 12; k++)
		{
			report.field(where + " point " + std::to_string(k) + " x", expected->points[k].x, actual->points[k].x);
			report.field(where + " point " + std::to_string(k) + " y", expected->points[k].y, actual->points[k].y);
		}
		report.field(where + " sustain", expected->sustainStart, actual->sustainStart);
		report.field(where + " loop start", expected->loopStart, actual->loopStart);
		report.field(where + " loop end", expected->loopEnd, actual->loopEnd);
		report.field(where + " type", expected->type, actual->type);
	}

	void compareSample(Report& report, const std::string& where, const XModule& a, const XModule& b, qb_uint32 index)
	{
		const TXMSample& x = a.samples[index];
		const TXMSample& y = b.samples[index];
		report.field(where + " length", x.length, y.length);
		report.field(where + " loop start", x.loopStart, y.loopStart);
		report.field(where + " loop length", x.loopLength, y.loopLength);
		report.field(where + " flags", x.flags, y.flags);
		report.field(where + " volume", x.volume, y.volume);
		report.field(where + " finetune", x.finetune, y.finetune);
		report.field(where + " type", x.type, y.type);
		report.field(where + " panning", x.panning, y.panning);
		report.field(where + " relative note", x.relativeNote, y.relativeNote);
		report.field(where + " vibrato type", x.vibratoType, y.vibratoType);
		report.field(where + " vibrato sweep", x.vibratoSweep, y.vibratoSweep);
		report.field(where + " vibrato depth", x.vibratoDepth, y.vibratoDepth);
		report.field(where + " vibrato rate", x.vibratoRate, y.vibratoRate);
		report.field(where + " fadeout", x.fadeout, y.fadeout);
		report.text(where + " name", fixed(x.name, 22), fixed(y.name, 22));
		// Each song resolves its own envelope index through getEnvelope, so envelopes are compared
		// by their contents, not by their index.
		compareEnvelope(report, where + " volume envelope", a.getEnvelope(XModule::EnvelopeVolume, x.volumeEnvelope),
			b.getEnvelope(XModule::EnvelopeVolume, y.volumeEnvelope));
		compareEnvelope(report, where + " panning envelope", a.getEnvelope(XModule::EnvelopePanning, x.panningEnvelope),
			b.getEnvelope(XModule::EnvelopePanning, y.panningEnvelope));
		report.field(where + " has data", x.data != nullptr, y.data != nullptr);
		// Values are compared only when both samples have data and the same length; the first
		// differing value gives one line, and the comparison stops there.
		if (!x.data || !y.data || x.length != y.length)
			return;
		for (qb_uint32 i = 0; i < x.length; i++)
		{
			if (x.getSampleValue(i) != y.getSampleValue(i))
			{
				report.field(where + " value " + std::to_string(i), x.getSampleValue(i), y.getSampleValue(i));
				return;
			}
		}
	}

	void comparePattern(Report& report, const XModule& a, const XModule& b, qb_uint32 index)
	{
		const TXMPattern& x = a.patterns[index];
		const TXMPattern& y = b.patterns[index];
		const std::string where = "pattern " + std::to_string(index);
		report.field(where + " rows", x.rows, y.rows);
		report.field(where + " channels", x.channels, y.channels);
		report.field(where + " effect columns", x.effectColumns, y.effectColumns);
		report.field(where + " has data", x.data != nullptr, y.data != nullptr);
		// Cells are compared only when presence and all three shape fields match; otherwise the
		// lines above have already reported the mismatch.
		if (!x.data || !y.data || x.rows != y.rows || x.channels != y.channels || x.effectColumns != y.effectColumns)
			return;
		for (qb_uint32 row = 0; row < x.rows; row++)
		{
			for (qb_uint32 channel = 0; channel < x.channels; channel++)
			{
				const qb_ubyte* p = x.cell(row, channel);
				const qb_ubyte* q = y.cell(row, channel);
				// Every byte of a cell is compared on its own, using the first song's cellSize,
				// which applies to both because their shapes match.
				for (qb_uint32 k = 0; k < x.cellSize(); k++)
					report.field(where + " row " + std::to_string(row) + " channel " + std::to_string(channel) + " byte " + std::to_string(k), p[k], q[k]);
			}
		}
	}
}

std::vector<std::string> SongEquality::differences(const XModule& a, const XModule& b)
{
	std::vector<std::string> lines;
	Report report(lines);
	const TModuleHeader& x = a.header;
	const TModuleHeader& y = b.header;
	report.text("title", fixed(x.title, 20), fixed(y.title, 20));
	report.field("order count", x.orderCount, y.orderCount);
	report.field("restart position", x.restartPosition, y.restartPosition);
	report.field("channels", x.channelCount, y.channelCount);
	report.field("patterns", x.patternCount, y.patternCount);
	report.field("instruments", x.instrumentCount, y.instrumentCount);
	report.field("frequency table", x.frequencyTable, y.frequencyTable);
	report.field("speed", x.speed, y.speed);
	report.field("tempo", x.tempo, y.tempo);
	// At most 256 orders are compared, even when orderCount is larger.
	for (qb_uint32 i = 0; i < std::min<qb_uint32>(x.orderCount, 256); i++)
		report.field("order " + std::to_string(i), x.orders[i], y.orders[i]);
	report.text("message", message(a), message(b));

	for (qb_uint32 p = 0; p < std::min<qb_uint32>(x.patternCount, XModule::MAX_PATTERNS); p++)
		comparePattern(report, a, b, p);

	for (qb_uint32 i = 0; i < std::min<qb_uint32>(x.instrumentCount, XModule::MAX_INSTRUMENTS); i++)
	{
		const TModuleInstrument& p = a.instruments[i];
		const TModuleInstrument& q = b.instruments[i];
		// Instruments and notes are numbered from 1 in the messages (note index 0 prints as note
		// 1), while patterns and samples are numbered from 0.
		const std::string where = "instrument " + std::to_string(i + 1);
		report.text(where + " name", fixed(p.name, 22), fixed(q.name, 22));
		report.field(where + " samples", p.sampleCount, q.sampleCount);
		for (qb_uint32 note = 0; note < 96; note++)
			report.field(where + " note " + std::to_string(note + 1), p.sampleMap[note], q.sampleMap[note]);
	}
	report.field("sample count", x.sampleCount, y.sampleCount);
	// Samples are compared up to the first song's sample count, clamped to MAX_SAMPLES.
	for (qb_uint32 s = 0; s < std::min<qb_uint32>(x.sampleCount, XModule::MAX_SAMPLES); s++)
		compareSample(report, "sample " + std::to_string(s), a, b, s);
	return lines;
}

std::string SongEquality::describe(const XModule& expected, const XModule& actual)
{
	std::string text;
	// The expected song is passed first, so it fills the "expected" side of every line.
	for (const std::string& line : differences(expected, actual))
		text += line + "\n";
	return text;
}
