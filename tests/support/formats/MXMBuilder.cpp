/*
 * Builds an MXM file in two passes. The first totals the instrument records and the two sample
 * areas to find where patterns and sample data start. The second writes the header, orders,
 * pattern offsets, the optional position table, instruments, patterns, then every 8-bit sample
 * followed by every 16-bit one. sizeFields lists fixed header offsets plus the first instrument's
 * sample count.
 */
#include "MXMBuilder.h"

namespace
{
	const size_t HEADER_SIZE = 1872;
	const size_t TABLE_SIZE = 2048 * 4;
	const size_t INSTRUMENT_SIZE = 256;
	const size_t SAMPLE_HEADER_SIZE = 16;

	// Three little-endian bytes; a value above 0xFFFFFF loses its top byte.
	void le24(ByteWriter& out, uint32_t value)
	{
		out.le16((uint16_t)value);
		out.u8((uint8_t)(value >> 16));
	}
}

std::vector<uint8_t> MXMBuilder::build() const
{
	size_t instrumentBytes = 0;
	size_t bytes8 = 0;
	size_t values16 = 0;
	for (const MXMInstrumentSpec& instrument : instruments)
	{
		instrumentBytes += INSTRUMENT_SIZE + instrument.samples.size() * SAMPLE_HEADER_SIZE;
		for (const MXMSampleSpec& sample : instrument.samples)
			(sample.wide ? values16 : bytes8) += sample.values.size();
	}
	// Patterns start after the header, the optional 8192-byte table and every instrument with its
	// sample headers. Each pattern takes 4 bytes of row count plus its packed rows, so dataOffset
	// ends where sample data begins. For example, with no table and one instrument of two samples,
	// patterns start at 1872+256+32 = 2160.
	size_t patternsAt = HEADER_SIZE + (withTable ? TABLE_SIZE : 0) + instrumentBytes;
	std::vector<uint32_t> patternOffsets;
	size_t dataOffset = patternsAt;
	for (const auto& pattern : patterns)
	{
		patternOffsets.push_back((uint32_t)dataOffset);
		dataOffset += 4 + pattern.second.size();
	}

	ByteWriter out;
	out.text("MXM", 4);
	out.le32((uint32_t)orders.size());
	out.le32(0);
	out.le32(channels);
	out.le32((uint32_t)patterns.size());
	out.le32((uint32_t)instruments.size());
	out.u8(speed);
	out.u8(tempo);
	out.le16(options);
	out.le32((uint32_t)dataOffset);
	out.le32((uint32_t)bytes8);
	out.le32((uint32_t)values16);
	out.zeros(40);
	for (size_t i = 0; i < 256; i++)
		out.u8(i < orders.size() ? orders[i] : 0);
	// After the 80 bytes of fields and padding and the 256 orders, these 512 zeros put the pattern
	// offsets at 848, the offset sizeFields names; 256 offsets then end at 1872.
	out.zeros(512);
	for (size_t i = 0; i < 256; i++)
		out.le32(i < patternOffsets.size() ? patternOffsets[i] : 0);

	// Sample starts: 8-bit ones in bytes of their area, 16-bit ones in
	// values of theirs.
	std::vector<uint32_t> starts;
	std::vector<uint32_t> tablePositions;
	size_t next8 = 0;
	size_t next16 = 0;
	for (const MXMInstrumentSpec& instrument : instruments)
	{
		for (const MXMSampleSpec& sample : instrument.samples)
		{
			size_t& next = sample.wide ? next16 : next8;
			starts.push_back((uint32_t)next);
			// Without the table, a start counts within its own area (bytes for 8-bit, values for
			// 16-bit). The table instead holds file offsets, with 16-bit samples placed after the
			// whole 8-bit area at two bytes per value.
			tablePositions.push_back((uint32_t)(sample.wide ? dataOffset + bytes8 + next * 2 : dataOffset + next));
			next += sample.values.size();
		}
	}
	if (withTable)
	{
		for (size_t i = 0; i < 2048; i++)
			out.le32(i < tablePositions.size() ? tablePositions[i] : 0);
	}

	size_t s = 0;
	for (const MXMInstrumentSpec& instrument : instruments)
	{
		// 0xFFFFFFFF writes the real number of samples; any other value is written as given, even
		// if it disagrees.
		out.le32(instrument.sampleCount == 0xFFFFFFFF ? (uint32_t)instrument.samples.size() : instrument.sampleCount);
		for (size_t n = 0; n < 96; n++)
			out.u8(n < instrument.map.size() ? instrument.map[n] : 0);
		out.le16(instrument.fadeout);
		for (uint8_t value : instrument.vibrato)
			out.u8(value);
		for (uint8_t value : instrument.volumeSettings)
			out.u8(value);
		for (size_t p = 0; p < 12; p++)
		{
			out.le16(p < instrument.volumePoints.size() ? instrument.volumePoints[p].first : 0);
			out.le16(p < instrument.volumePoints.size() ? instrument.volumePoints[p].second : 0);
		}
		out.u8(0);
		out.u8(0xFF);
		out.u8(0);
		out.u8(0xFF);
		// The record totals 256 bytes: 4 count, 96 map, 2 fadeout, 4 vibrato, 4 settings, 48 of
		// points, the 4 bytes above and these 94.
		out.zeros(48 + 46);
		for (const MXMSampleSpec& sample : instrument.samples)
		{
			const uint8_t flags = (uint8_t)(sample.loopFlags | (sample.wide ? 0x04 : 0));
			// With the table, a header holds the loop start and end relative to the sample plus 3
			// padding bytes. Without it, a header holds three 24-bit area positions plus 2 padding
			// bytes. Either way it is 16 bytes.
			if (withTable)
			{
				out.le32(sample.loopStart);
				out.le32(sample.loopEnd);
			}
			else
			{
				le24(out, starts[s]);
				le24(out, starts[s] + sample.loopStart);
				le24(out, starts[s] + sample.loopEnd);
			}
			out.u8(flags);
			out.u8(sample.volume);
			out.u8(sample.panning);
			out.le16(sample.pitch);
			out.zeros(withTable ? 3 : 2);
			s++;
		}
	}
	for (const auto& pattern : patterns)
	{
		out.le32(pattern.first);
		out.append(pattern.second);
	}
	// Every 8-bit sample comes first, then every 16-bit one, each group in instrument order,
	// matching the starts counted above.
	for (bool wide : {false, true})
	{
		for (const MXMInstrumentSpec& instrument : instruments)
		{
			for (const MXMSampleSpec& sample : instrument.samples)
			{
				if (sample.wide != wide)
					continue;
				for (int16_t value : sample.values)
					wide ? out.le16((uint16_t)value) : out.u8((uint8_t)value);
			}
		}
	}
	return out.bytes;
}

std::vector<FieldLocation> MXMBuilder::sizeFields() const
{
	return {
		{"order count", 4, 4, false},
		{"channel count", 12, 4, false},
		{"pattern count", 16, 4, false},
		{"instrument count", 20, 4, false},
		{"sample data offset", 28, 4, false},
		{"8-bit area size", 32, 4, false},
		{"16-bit area size", 36, 4, false},
		{"first pattern offset", 848, 4, false},
		{"first sample count", withTable ? HEADER_SIZE + TABLE_SIZE : HEADER_SIZE, 4, false},
	};
}
