/*
 * Writes a SoundFX module field by field through one ByteWriter, and lists where some of its count
 * and size fields sit in that output. build lays out 15 four-byte sample lengths, the "SONG" tag,
 * the delay and 14 zero bytes, which ends at offset 80. It then writes 15 instrument headers of 30
 * bytes each, the song length at 530, the restart byte, 128 orders, the patterns and the sample
 * data. sizeFields uses those same offsets.
 */
#include "SFXBuilder.h"

std::vector<uint8_t> SFXBuilder::build() const
{
	ByteWriter out;
	for (size_t i = 0; i < 15; i++)
		out.be32(i < samples.size() ? samples[i].length : 0);
	out.text("SONG", 4);
	out.be16(delay);
	out.zeros(14);
	for (size_t i = 0; i < 15; i++)
	{
		// Slots past the given samples get a default spec, which means an empty name and zero
		// length.
		const SFXSampleSpec sample = i < samples.size() ? samples[i] : SFXSampleSpec();
		out.text(sample.name, 22);
		// The header stores the length in 16-bit words, so a 1000-byte sample is written as 500.
		out.be16((uint16_t)(sample.length / 2));
		out.u8(sample.finetune);
		out.u8(sample.volume);
		out.be16(sample.loopStart);
		out.be16(sample.loopLengthWords);
	}
	out.u8(songLength);
	out.u8(restart);
	out.append(std::vector<uint8_t>(orders, orders + 128));
	out.append(patterns.bytes());
	// Only the given samples have data written, not all 15 slots.
	for (const SFXSampleSpec& sample : samples)
		out.sampleData(sample.data, sample.length);
	return out.bytes;
}

std::vector<FieldLocation> SFXBuilder::sizeFields() const
{
	// The last flag is true on exactly the multi-byte fields here, all of which build writes
	// big-endian.
	std::vector<FieldLocation> fields = {{"song length", 530, 1, false}, {"order 0", 532, 1, false}, {"order 127", 659, 1, false},
		{"delay", 64, 2, true}};
	for (size_t i = 0; i < 2; i++)
	{
		fields.push_back({"sample length", i * 4, 4, true});
		// Instrument header i starts at 80 + 30i. Loop start is 26 bytes into it (22 name, 2
		// length, finetune, volume), and loop length is at 28.
		fields.push_back({"loop start", 80 + i * 30 + 26, 2, true});
		fields.push_back({"loop length", 80 + i * 30 + 28, 2, true});
	}
	return fields;
}
