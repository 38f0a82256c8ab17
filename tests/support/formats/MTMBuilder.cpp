/*
 * Lays out an MTM file in one pass. sizeFields returns the offsets of the header counts, the first
 * sample header's length fields and the first pattern's first track number, derived from the same
 * fixed sizes that build writes.
 */
#include "MTMBuilder.h"

namespace
{
	const size_t HEADER_SIZE = 66;
	const size_t SAMPLE_HEADER_SIZE = 37;
}

std::vector<uint8_t> MTMBuilder::build() const
{
	ByteWriter out;
	out.text("MTM", 3);
	out.u8(version);
	out.text(title, 20);
	out.le16((uint16_t)tracks.size());
	// The header stores the last pattern's index, not a count; with no patterns this wraps to 255.
	out.u8((uint8_t)(patterns.size() - 1));
	out.u8((uint8_t)(lastOrder >= 0 ? lastOrder : (int)orders.size() - 1));
	out.le16((uint16_t)comment.size());
	out.u8((uint8_t)samples.size());
	out.u8(0);
	out.u8(rows);
	out.u8(channels);
	// 32 fixed pan positions, alternating 3 and 12.
	for (int c = 0; c < 32; c++)
		out.u8((uint8_t)(c % 2 ? 12 : 3));
	for (const MTMSampleSpec& sample : samples)
	{
		out.text(sample.name, 22);
		// A negative length means the data's size is used; setting it lets the header disagree
		// with the bytes.
		out.le32(sample.length >= 0 ? (uint32_t)sample.length : (uint32_t)sample.data.size());
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.u8(sample.finetune);
		out.u8(sample.volume);
		out.u8(0);
	}
	for (size_t i = 0; i < 128; i++)
		out.u8(i < orders.size() ? orders[i] : 0);
	for (const auto& track : tracks)
	{
		// Tracks shorter than `rows` are padded with empty cells, and longer ones are cut to
		// `rows`.
		for (size_t row = 0; row < rows; row++)
		{
			const std::array<uint8_t, 3> cell = row < track.size() ? track[row] : std::array<uint8_t, 3>{0, 0, 0};
			out.append({cell[0], cell[1], cell[2]});
		}
	}
	for (const auto& pattern : patterns)
	{
		for (size_t c = 0; c < 32; c++)
			out.le16(c < pattern.size() ? pattern[c] : 0);
	}
	out.text(comment, comment.size());
	for (const MTMSampleSpec& sample : samples)
		out.append(sample.data);
	return out.bytes;
}

std::vector<FieldLocation> MTMBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"track count", 24, 2, false},
		{"last pattern", 26, 1, false},
		{"last order", 27, 1, false},
		{"comment length", 28, 2, false},
		{"sample count", 30, 1, false},
		{"rows per track", 32, 1, false},
		{"channels", 33, 1, false},
	};
	if (!samples.empty())
	{
		fields.push_back({"sample length", HEADER_SIZE + 22, 4, false});
		fields.push_back({"loop start", HEADER_SIZE + 26, 4, false});
		fields.push_back({"loop end", HEADER_SIZE + 30, 4, false});
	}
	// Header 66 bytes, 37 per sample, 128 of orders and 3 per cell. For example, 1 sample and 2
	// tracks of 64 rows give 66+37+128+384 = 615.
	const size_t numbers = HEADER_SIZE + samples.size() * SAMPLE_HEADER_SIZE + 128 + tracks.size() * rows * 3;
	fields.push_back({"track number", numbers, 2, false});
	return fields;
}
