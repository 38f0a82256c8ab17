/*
 * Writes a Composer 669 module in a single pass. sizeFields returns fixed offsets taken from the
 * fixed layout: marker 0–1, message 2–109, counts and restart at 110–112, orders from 113, tempos
 * from 241 and break rows from 369, with the sample headers at 497.
 */
#include "Composer669Builder.h"

namespace
{
	const size_t HEADER_SIZE = 497;
}

std::vector<uint8_t> Composer669Builder::build() const
{
	ByteWriter out;
	out.text(marker, 2);
	out.text(message, 108);
	out.u8((uint8_t)samples.size());
	out.u8((uint8_t)patterns.size());
	out.u8(restart);
	for (size_t i = 0; i < 128; i++)
		out.u8(i < orders.size() ? orders[i] : 255);
	for (size_t i = 0; i < 128; i++)
		out.u8(i < patterns.size() ? patterns[i].tempo : 0);
	for (size_t i = 0; i < 128; i++)
		out.u8(i < patterns.size() ? patterns[i].breakRow : 0);
	// Each sample header is 25 bytes: a 13-byte name, then the length, loop start and loop end at
	// 13, 17 and 21.
	for (const Composer669SampleSpec& sample : samples)
	{
		out.text(sample.name, 13);
		out.le32((uint32_t)sample.data.size());
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
	}
	// Each pattern adds 512 events of 3 bytes in row-major order, eight tracks per row.
	for (const Composer669Pattern& pattern : patterns)
	{
		for (const auto& event : pattern.events)
			out.append({event[0], event[1], event[2]});
	}
	for (const Composer669SampleSpec& sample : samples)
		out.append(sample.data);
	return out.bytes;
}

std::vector<FieldLocation> Composer669Builder::sizeFields() const
{
	return {
		{"sample count", 110, 1, false},
		{"pattern count", 111, 1, false},
		{"restart", 112, 1, false},
		{"first break row", 369, 1, false},
		{"sample length", HEADER_SIZE + 13, 4, false},
		{"loop start", HEADER_SIZE + 17, 4, false},
		{"loop end", HEADER_SIZE + 21, 4, false},
	};
}
