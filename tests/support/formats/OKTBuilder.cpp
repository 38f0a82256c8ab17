/*
 * Lays out an Oktalyzer song as the tags "OKTA" and "SONG", then CMOD, SAMP, SPEE, SLEN, PLEN and
 * PATT chunks, any raw `between` bytes, one PBOD per pattern and one SBOD per sample with a body.
 * build() and sizeFields() share the private build, which records each size or count field's
 * offset while writing, so the offsets match the bytes. Set channelFlags before addPattern, since
 * each pattern's buffer is sized from the channel count at that moment.
 */
#include "OKTBuilder.h"

#include "ChunkFileBuilder.h"

// A nonzero flag counts a channel pair and a zero flag one channel, so {0, 1, 1, 0} gives 6.
int OKTBuilder::channels() const
{
	int count = 0;
	for (uint16_t flag : channelFlags)
		count += flag ? 2 : 1;
	return count;
}

OKTBuilder& OKTBuilder::addPattern(uint16_t rows)
{
	patterns.push_back({rows, std::vector<uint8_t>((size_t)rows * channels() * 4, 0)});
	return *this;
}

OKTBuilder& OKTBuilder::cell(int row, int channel, uint8_t note, uint8_t instrument, uint8_t effect, uint8_t operand)
{
	// Cells are row after row at 4 bytes each, with no bounds check; with 6 channels, row 1
	// channel 2 starts at (6 + 2) × 4 = 32.
	uint8_t* at = &patterns.back().cells[((size_t)row * channels() + channel) * 4];
	at[0] = note;
	at[1] = instrument;
	at[2] = effect;
	at[3] = operand;
	return *this;
}

std::vector<uint8_t> OKTBuilder::build() const
{
	return build(nullptr);
}

std::vector<FieldLocation> OKTBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields;
	build(&fields);
	return fields;
}

std::vector<uint8_t> OKTBuilder::build(std::vector<FieldLocation>* fields) const
{
	ChunkFileBuilder file(true);
	const auto mark = [&](const char* name, size_t offset, int width) {
		if (fields)
			fields->push_back({name, offset, width, true});
	};
	const auto chunk = [&](const char* tag, const ChunkFileBuilder& data, const char* sizeName) {
		if (sizeName)
			mark(sizeName, file.bytes().size() + 4, 4);
		file.chunk(tag, data.bytes(), false);
	};
	file.tag("OKTA").tag("SONG");
	if (withChannels)
	{
		ChunkFileBuilder flags = file.values();
		for (uint16_t flag : channelFlags)
			flags.u16(flag);
		chunk("CMOD", flags, nullptr);
	}
	ChunkFileBuilder entries = file.values();
	for (size_t i = 0; i < samples.size(); i++)
	{
		const OKTSampleSpec& s = samples[i];
		// Nothing reaches the file before SAMP, so entry i lies past the 8-byte chunk head at 32
		// bytes apiece: 20-byte name, length at 20, loop start at 24, loop length at 26.
		const size_t entry = file.bytes().size() + 8 + i * 32;
		mark("sample length", entry + 20, 4);
		mark("loop start", entry + 24, 2);
		mark("loop length", entry + 26, 2);
		ByteWriter name;
		name.text(s.name, 20);
		entries.append(name.bytes).u32(s.length).u16(s.loopStartWords).u16(s.loopLengthWords).u8(0).u8(s.volume).u16(0);
	}
	chunk("SAMP", entries, "SAMP length");
	chunk("SPEE", file.values().u16(speed), nullptr);
	mark("pattern count", file.bytes().size() + 8, 2);
	chunk("SLEN", file.values().u16((uint16_t)patterns.size()), nullptr);
	mark("order count", file.bytes().size() + 8, 2);
	chunk("PLEN", file.values().u16((uint16_t)orders.size()), nullptr);
	chunk("PATT", file.values().append(orders), "PATT length");
	// These bytes sit outside every chunk and count in no size field.
	file.append(between);
	for (const OKTPatternSpec& pattern : patterns)
	{
		mark("PBOD rows", file.bytes().size() + 8, 2);
		chunk("PBOD", file.values().u16(pattern.rows).append(pattern.cells), "PBOD length");
	}
	for (const OKTSampleSpec& s : samples)
	{
		// A sample without a body keeps its SAMP entry.
		if (s.hasBody)
			chunk("SBOD", file.values().append(s.body), "SBOD length");
	}
	return file.bytes();
}
