/*
 * Writes DIGI Booster 1.x module bytes from the builder's fields. The output is a fixed header
 * with the version byte, channel count and packed flag, then pattern and order counts stored minus
 * one, a 128-byte order table, three 31-entry tables of big-endian sample sizes, volumes,
 * finetunes, the title and sample names, and finally each pattern and the sample data. build and
 * sizeFields share one private pass; given a field list, that pass records where each count or
 * length lands, so the reported offsets match the bytes. event writes into the last pattern, so
 * addPattern must be called before it.
 */
#include "DIGIBuilder.h"

#include "AmigaPatterns.h"

#include <algorithm>

namespace
{
	const uint8_t* eventAt(const std::vector<uint8_t>& pattern, int row, int channel, int channels)
	{
		// Patterns are stored row-major. For example, row 3, channel 2 with 8 channels is at (3 *
		// 8 + 2) * 4 = 104.
		return &pattern[((size_t)row * channels + channel) * 4];
	}

	bool isEmpty(const uint8_t* event)
	{
		return std::all_of(event, event + 4, [](uint8_t b) { return b == 0; });
	}
}

DIGIBuilder& DIGIBuilder::addPattern()
{
	// Each new pattern is 64 rows × channels × 4 zero bytes, and an all-zero event counts as empty
	// when packing.
	patterns.push_back(std::vector<uint8_t>((size_t)64 * channels * 4, 0));
	return *this;
}

DIGIBuilder& DIGIBuilder::event(int row, int channel, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand)
{
	// Uses the same row-major offset as eventAt. The channel count must not change after patterns
	// are added, or the offsets shift.
	putAmigaCell(&patterns.back()[((size_t)row * channels + channel) * 4], period, instrument, effect, operand);
	return *this;
}

std::vector<uint8_t> DIGIBuilder::build() const
{
	return build(nullptr);
}

std::vector<FieldLocation> DIGIBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields;
	build(&fields);
	return fields;
}

void DIGIBuilder::writePattern(ByteWriter& out, size_t index, std::vector<FieldLocation>* fields) const
{
	const std::vector<uint8_t>& pattern = patterns[index];
	if (!packed)
	{
		// Unpacked patterns are written channel by channel: all 64 rows of channel 0, then channel
		// 1, which transposes the row-major storage.
		for (int channel = 0; channel < channels; channel++)
		{
			for (int row = 0; row < 64; row++)
				out.append(std::vector<uint8_t>(eventAt(pattern, row, channel, channels), eventAt(pattern, row, channel, channels) + 4));
		}
		return;
	}
	// Packed form is one mask byte per row, then the non-empty events in row and channel order.
	// Only channels 0 to 7 fit the 8 mask bits, so events of higher channels are left out.
	std::vector<uint8_t> masks(64, 0);
	std::vector<uint8_t> events;
	for (int row = 0; row < 64; row++)
	{
		for (int channel = 0; channel < std::min<int>(channels, 8); channel++)
		{
			const uint8_t* event = eventAt(pattern, row, channel, channels);
			if (isEmpty(event))
				continue;
			// Channel 0 sets bit 7 and channel 2 sets 0x20.
			masks[row] |= (uint8_t)(0x80 >> channel);
			events.insert(events.end(), event, event + 4);
		}
	}
	const bool empty = events.empty();
	// Three events give 64 + 12 = 76. A pattern with no events gets length 0 but still writes its
	// 64 zero mask bytes.
	int length = empty ? 0 : (int)(64 + events.size());
	if (index < packedLengths.size() && packedLengths[index] >= 0)
		length = packedLengths[index];
	if (fields)
		fields->push_back({"packed length", out.size(), 2, true});
	out.be16((uint16_t)length);
	out.append(masks);
	out.append(events);
}

std::vector<uint8_t> DIGIBuilder::build(std::vector<FieldLocation>* fields) const
{
	ByteWriter out;
	out.text("DIGI Booster module", 20);
	out.text("V1.7", 4);
	out.u8(version);
	if (fields)
		fields->push_back({"channels", out.size(), 1, true});
	out.u8(channels);
	out.u8(packed ? 1 : 0);
	out.zeros(19);
	if (fields)
	{
		fields->push_back({"patterns - 1", out.size(), 1, true});
		fields->push_back({"orders - 1", out.size() + 1, 1, true});
	}
	// Stored minus one, so an empty pattern or order list wraps to 255.
	out.u8((uint8_t)(patterns.size() - 1));
	out.u8((uint8_t)(orders.size() - 1));
	std::vector<uint8_t> orderTable(orders);
	// resize pads short order lists with zeros and cuts longer ones to 128 entries.
	orderTable.resize(128, 0);
	out.append(orderTable);
	// Table 0 holds sizes, table 1 loop starts and table 2 loop lengths. Missing samples become
	// zeros, and only real samples get a field entry.
	for (int table = 0; table < 3; table++)
	{
		for (size_t i = 0; i < 31; i++)
		{
			const DIGISampleSpec spec = i < samples.size() ? samples[i] : DIGISampleSpec();
			if (fields && i < samples.size())
				fields->push_back({table == 0 ? "sample length" : table == 1 ? "loop start" : "loop length", out.size(), 4, true});
			out.be32(table == 0 ? spec.length : table == 1 ? spec.loopStart : spec.loopLength);
		}
	}
	for (size_t i = 0; i < 31; i++)
		out.u8(i < samples.size() ? samples[i].volume : 0);
	for (size_t i = 0; i < 31; i++)
		out.u8(i < samples.size() ? samples[i].finetune : 0);
	out.text(title, 32);
	for (size_t i = 0; i < 31; i++)
		out.text(i < samples.size() ? samples[i].name : "", 30);
	for (size_t p = 0; p < patterns.size(); p++)
		writePattern(out, p, fields);
	for (const DIGISampleSpec& spec : samples)
		out.sampleData(spec.data, spec.length);
	return out.bytes;
}
