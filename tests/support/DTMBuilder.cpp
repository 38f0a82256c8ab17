/*
 * Builds a chunked module image in a fixed chunk order: header, order list, pattern layout,
 * instrument list, then one pattern chunk per pattern and one sample chunk per instrument that has
 * data. sizeFields computes from the same fields where each count and length field lies in that
 * image and how wide it is, so the two functions must change together.
 */
#include "support/DTMBuilder.h"

#include "support/ChunkFileBuilder.h"

namespace
{
	// A chunk opens with a 4-byte tag and a 4-byte length; the header and order chunks hold 10 and
	// 8 bytes of fixed fields before their variable parts.
	const size_t CHUNK_HEAD = 8;
	const size_t HEADER_FIELDS = 10;
	const size_t SEQUENCE_FIELDS = 8;
}

DTM2PatternSpec DTM2Builder::pattern(int number, int rows) const
{
	DTM2PatternSpec spec;
	spec.number = number;
	spec.rows = rows;
	// Every cell starts as four zero bytes, rows times channels cells in all.
	spec.cells.assign((size_t)rows * channels, std::array<uint8_t, 4>{0, 0, 0, 0});
	return spec;
}

std::vector<uint8_t> DTM2Builder::build() const
{
	ChunkFileBuilder out(true);
	out.chunk("D.T.", out.values().u16(type).u32(0).u16(speed).u16(tempo).append(ChunkFileBuilder::Bytes(name.begin(), name.end())).bytes(), false);
	ChunkFileBuilder sequence = out.values();
	sequence.u16((uint16_t)orders.size()).u16(restart).u32(0).append(orders);
	out.chunk("S.Q.", sequence.bytes(), false);
	ChunkFileBuilder layout = out.values();
	// A nonzero patternCount is written instead of the real number of patterns.
	layout.u16(channels).u16(patternCount ? patternCount : (uint16_t)patterns.size());
	if (cellFormat.empty())
		layout.u32(0);
	else
		layout.tag(cellFormat);
	out.chunk("PATT", layout.bytes(), false);
	ChunkFileBuilder list = out.values();
	list.u16((uint16_t)instruments.size());
	for (const DTM2InstrumentSpec& instrument : instruments)
	{
		list.u32(0).u32((uint32_t)instrument.data.size()).u8(instrument.finetune).u8(instrument.volume);
		list.u32(instrument.loopStart).u32(instrument.loopLength);
		ByteWriter name;
		name.text(instrument.name, 22);
		list.append(name.bytes).u16(instrument.sixteenBit ? 16 : 8).u32(0).u32(instrument.rate);
	}
	out.chunk("INST", list.bytes(), false);
	for (const DTM2PatternSpec& pattern : patterns)
	{
		ChunkFileBuilder cells = out.values();
		cells.u32(0).u16((uint16_t)pattern.number).u16((uint16_t)pattern.rows);
		for (const auto& cell : pattern.cells)
			cells.append({cell[0], cell[1], cell[2], cell[3]});
		out.chunk("DAPT", cells.bytes(), false);
	}
	for (size_t i = 0; i < instruments.size(); i++)
	{
		if (!instruments[i].data.empty())
			out.chunk("DAIT", out.values().u16((uint16_t)i).append(instruments[i].data).bytes(), false);
	}
	return out.bytes();
}

std::vector<FieldLocation> DTM2Builder::sizeFields() const
{
	// Offsets follow the chunk sizes in build: with a 20-byte name the order chunk starts at 8 +
	// 10 + 20 = 38.
	const size_t sequenceAt = CHUNK_HEAD + HEADER_FIELDS + name.size();
	const size_t layoutAt = sequenceAt + CHUNK_HEAD + SEQUENCE_FIELDS + orders.size();
	const size_t instrumentsAt = layoutAt + CHUNK_HEAD + 8;
	std::vector<FieldLocation> fields = {
		{"header chunk length", 4, 4, true},
		{"order count", sequenceAt + CHUNK_HEAD, 2, true},
		{"orders chunk length", sequenceAt + 4, 4, true},
		{"channels", layoutAt + CHUNK_HEAD, 2, true},
		{"pattern count", layoutAt + CHUNK_HEAD + 2, 2, true},
		{"instrument count", instrumentsAt + CHUNK_HEAD, 2, true},
	};
	if (!instruments.empty())
	{
		// Fields of the first instrument, whose 50-byte record is 4 + 4 + 1 + 1 + 4 + 4 + 22 + 2 +
		// 4 + 4 bytes; the loop start follows two u32s and two u8s, at 10.
		fields.push_back({"sample length", instrumentsAt + CHUNK_HEAD + 2 + 4, 4, true});
		fields.push_back({"loop start", instrumentsAt + CHUNK_HEAD + 2 + 10, 4, true});
		fields.push_back({"loop length", instrumentsAt + CHUNK_HEAD + 2 + 14, 4, true});
	}
	const size_t patternAt = instrumentsAt + CHUNK_HEAD + 2 + 50 * instruments.size();
	if (!patterns.empty())
	{
		fields.push_back({"pattern chunk length", patternAt + 4, 4, true});
		fields.push_back({"pattern rows", patternAt + CHUNK_HEAD + 6, 2, true});
	}
	return fields;
}
