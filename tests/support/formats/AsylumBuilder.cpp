/*
 * Writes an ASYLUM module in a single pass. sizeFields returns fixed offsets instead of building,
 * which works because the head and the sample records have fixed sizes and only the first two
 * records are named.
 */
#include "AsylumBuilder.h"

namespace
{
	const size_t SAMPLES_AT = 294;
	const size_t SAMPLE_SLOTS = 64;
	const size_t RECORD_SIZE = 37;
}

std::vector<uint8_t> AsylumBuilder::build() const
{
	ByteWriter out;
	// Speed and tempo follow at 32 and 33, the three counts at 34–36 and a zero at 37. The 256
	// order bytes then fill 38–293, so the records start at 294.
	out.text("ASYLUM Music Format V1.0", 32);
	out.u8(speed);
	out.u8(tempo);
	out.u8((uint8_t)samples.size());
	out.u8((uint8_t)patterns.size());
	out.u8((uint8_t)orders.size());
	out.u8(0);
	for (size_t i = 0; i < 256; i++)
		out.u8(i < orders.size() ? orders[i] : 0);
	// All 64 record slots are written, with default records for unused ones. Each record has a
	// 22-byte name, finetune, volume, a zero, and then the length, loop start and loop length at
	// 25, 29 and 33, 37 bytes in all.
	for (size_t s = 0; s < SAMPLE_SLOTS; s++)
	{
		const AsylumSampleSpec sample = s < samples.size() ? samples[s] : AsylumSampleSpec();
		out.text(sample.name, 22);
		out.u8(sample.finetune);
		out.u8(sample.volume);
		out.u8(0);
		out.le32((uint32_t)sample.data.size());
		out.le32(sample.loopStart);
		out.le32(sample.loopLength);
	}
	for (const AsylumPatternSpec& pattern : patterns)
	{
		for (const std::array<uint8_t, 4>& cell : pattern.cells)
			out.append(std::vector<uint8_t>(cell.begin(), cell.end()));
	}
	// Data follow only for the given samples, in record order.
	for (const AsylumSampleSpec& sample : samples)
		out.append(sample.data);
	return out.bytes;
}

std::vector<FieldLocation> AsylumBuilder::sizeFields() const
{
	return {
		{"sample count", 34, 1, false},
		{"pattern count", 35, 1, false},
		{"order count", 36, 1, false},
		{"first sample length", SAMPLES_AT + 25, 4, false},
		{"first loop start", SAMPLES_AT + 29, 4, false},
		{"first loop length", SAMPLES_AT + 33, 4, false},
		{"second sample length", SAMPLES_AT + RECORD_SIZE + 25, 4, false},
	};
}
