/*
 * Lays out a module in one pass: the 96-byte header, 4-byte placements, then one 32-bit offset per
 * pattern and per sample, pointing into a data area appended after both tables. An item whose
 * `stored` is false gets offset 0 and no bytes. sizeFields lists the header counts and table slots
 * at derived positions, and builds the file to find the first sample, whose place depends on every
 * pattern before it.
 */
#include "PLMBuilder.h"

namespace
{
	const size_t HEADER_SIZE = 96;
	const PLMCell EMPTY_CELL = {0, 0, 255, 0, 0};

	std::vector<uint8_t> patternBytes(const PLMPatternSpec& pattern)
	{
		ByteWriter out;
		const size_t cells = (size_t)pattern.rows * pattern.channels;
		// The size counts itself: 4 size bytes, the rows and channels bytes and 26 zeros make 28,
		// plus 5 per cell, so 64 rows of 4 channels give 28 + 256 × 5 = 1308.
		out.le32((uint32_t)(28 + cells * 5));
		out.u8(pattern.rows);
		out.u8(pattern.channels);
		out.zeros(26);
		for (size_t i = 0; i < cells; i++)
		{
			// Missing cells are written as EMPTY_CELL; cells past rows × channels are left out.
			const PLMCell& cell = i < pattern.cells.size() ? pattern.cells[i] : EMPTY_CELL;
			out.append(std::vector<uint8_t>(cell.begin(), cell.end()));
		}
		return out.bytes;
	}

	std::vector<uint8_t> sampleBytes(const PLMSampleSpec& sample)
	{
		ByteWriter out;
		// 0x1B in place of 0x1A breaks the tag. The header runs 71 bytes, so loop start lands at
		// 59, loop end at 63 and the length, the data's size, at 67.
		out.append({'P', 'L', 'S', (uint8_t)(sample.tagged ? 0x1A : 0x1B)});
		out.zeros(2);
		out.text(sample.name, 32);
		out.text(sample.fileName, 12);
		out.append({sample.panning, sample.volume, sample.flags});
		out.le16(sample.rate);
		out.zeros(4);
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.le32((uint32_t)sample.data.size());
		out.append(sample.data);
		return out.bytes;
	}
}

void PLMPatternSpec::set(int row, int channel, const PLMCell& cell)
{
	// Resizing on each call keeps the vector at exactly rows × channels; row and channel are not
	// bounds-checked.
	cells.resize((size_t)rows * channels, EMPTY_CELL);
	cells[(size_t)row * channels + channel] = cell;
}

std::vector<uint8_t> PLMBuilder::build() const
{
	ByteWriter out;
	// Channel count lands at 54, tempo and speed at 58 and 59, 32 pannings from 60, sample and
	// pattern counts at 92 and 93, the placement count at 94, ending at HEADER_SIZE.
	out.append({'P', 'L', 'M', 0x1A, (uint8_t)HEADER_SIZE, version});
	out.text(title, 32);
	out.zeros(16);
	out.u8(channels);
	out.zeros(3);
	out.u8(tempo);
	out.u8(speed);
	for (size_t c = 0; c < 32; c++)
		out.u8(c < pannings.size() ? pannings[c] : 7);
	out.u8((uint8_t)samples.size());
	out.u8((uint8_t)patterns.size());
	out.le16((uint16_t)placements.size());
	for (const PLMPlacement& placement : placements)
	{
		out.le16(placement.start);
		out.u8(placement.channel);
		out.u8(placement.pattern);
	}
	// The data area starts after both offset tables; each stored item's offset is that start plus
	// the bytes appended before it.
	size_t at = out.size() + (patterns.size() + samples.size()) * 4;
	ByteWriter data;
	for (const PLMPatternSpec& pattern : patterns)
	{
		out.le32(pattern.stored ? (uint32_t)(at + data.size()) : 0);
		if (pattern.stored)
			data.append(patternBytes(pattern));
	}
	for (const PLMSampleSpec& sample : samples)
	{
		out.le32(sample.stored ? (uint32_t)(at + data.size()) : 0);
		if (sample.stored)
			data.append(sampleBytes(sample));
	}
	out.append(data.bytes);
	return out.bytes;
}

std::vector<FieldLocation> PLMBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"header size", 4, 1, false},
		{"channel count", 54, 1, false},
		{"sample count", 92, 1, false},
		{"pattern count", 93, 1, false},
		{"placement count", 94, 2, false},
	};
	const size_t tables = HEADER_SIZE + placements.size() * 4;
	if (!placements.empty())
		fields.push_back({"first placement start", HEADER_SIZE, 2, false});
	if (!patterns.empty())
	{
		fields.push_back({"first pattern offset", tables, 4, false});
		// The start of the data area, which holds the first pattern when it is stored.
		const size_t patternAt = tables + (patterns.size() + samples.size()) * 4;
		fields.push_back({"first pattern size", patternAt, 4, false});
		fields.push_back({"first pattern rows", patternAt + 4, 1, false});
		fields.push_back({"first pattern channels", patternAt + 5, 1, false});
	}
	if (!samples.empty())
	{
		const size_t offsetAt = tables + patterns.size() * 4;
		fields.push_back({"first sample offset", offsetAt, 4, false});
		// The offset is read from the built bytes; 0 means the sample is not stored and gets no
		// header fields.
		const std::vector<uint8_t> bytes = build();
		const size_t sampleAt = le32At(bytes, offsetAt);
		if (sampleAt)
		{
			fields.push_back({"first sample loop start", sampleAt + 59, 4, false});
			fields.push_back({"first sample loop end", sampleAt + 63, 4, false});
			fields.push_back({"first sample length", sampleAt + 67, 4, false});
		}
	}
	return fields;
}
