/*
 * Builds DigiTrakker-style chunk files in two shapes. DTM1Builder nests everything inside a SONG
 * chunk: INFO counts, optional INIT, the order list, the pattern table, optional JUNK, then the
 * INST, TRAK and SAMP containers, each holding one subchunk per sample or track. Its sizeFields
 * builds the bytes and walks the chunk tree, reading each 32-bit size with le32At to find the next
 * chunk. DTM2Builder writes a flat run of chunks, and its sizeFields computes offsets from the
 * field sizes that build writes, so the two must stay in step.
 */
#include "DTMBuilder.h"

#include "ChunkFileBuilder.h"

#include <map>
#include <set>

namespace
{
	const size_t CHUNK_HEAD = 8;
	// The D.T. body fields are type 2 + zero 4 + speed 2 + tempo 2 = 10 bytes, before the name.
	// The S.Q. fields are count 2 + restart 2 + zero 4 = 8.
	const size_t HEADER_FIELDS = 10;
	const size_t SEQUENCE_FIELDS = 8;
}

namespace
{
	// INFO follows the 8-byte SONG head, so its data starts at 16. Channels are at 16, the order
	// count at 18 and the pattern, track and instrument counts at 20, 22 and 24.
	const size_t INFO_AT = 8;
}

std::vector<uint8_t> DTM1Builder::build() const
{
	ChunkFileBuilder song(false);
	// trackCount of -1 announces the real track count, and any other value is written instead.
	const uint16_t announced = (uint16_t)(trackCount >= 0 ? trackCount : (int)tracks.size());
	song.chunk("INFO", song.values().u16(channels).u16((uint16_t)orders.size()).u16((uint16_t)patterns.size()).u16(announced)
		.u16((uint16_t)instruments.size()).bytes(), false);
	if (withInit)
	{
		ChunkFileBuilder init(false);
		init.chunk("NAME", ChunkFileBuilder::Bytes(title.begin(), title.end()), false);
		init.chunk("sped", init.values().u16(speed).u16(tempo).bytes(), false);
		song.chunk("INIT", init.bytes(), false);
	}
	song.chunk("PSEQ", orders, false);
	ChunkFileBuilder table(false);
	for (const auto& pattern : patterns)
	{
		// Track numbers of all patterns are written back to back as 16-bit values, with no
		// per-pattern count.
		for (uint16_t number : pattern)
			table.u16(number);
	}
	song.chunk("PATT", table.bytes(), false);
	if (!junk.empty())
		song.chunk("JUNK", junk, false);
	ChunkFileBuilder headers(false);
	for (const DTM1InstrumentSpec& instrument : instruments)
	{
		ByteWriter name;
		name.text(instrument.name, 32);
		ByteWriter file;
		file.text(instrument.fileName, 13);
		// Header: name 32, then length at 32, loop start at 36, loop end at 40, rate 2, volume,
		// bit width 8 or 16, and a 13-byte file name.
		headers.chunk("samp", headers.values().append(name.bytes).u32((uint32_t)instrument.data.size()).u32(instrument.loopStart)
			.u32(instrument.loopEnd).u16(instrument.rate).u8(instrument.volume).u8(instrument.sixteenBit ? 16 : 8).append(file.bytes).bytes(), false);
	}
	song.chunk("INST", headers.bytes(), false);
	ChunkFileBuilder trackChunks(false);
	for (const DTM1TrackSpec& track : tracks)
	{
		ChunkFileBuilder body(false);
		body.u16((uint16_t)track.rows.size());
		// Column-major: byte 0 of every row, then byte 1, and so on. Two rows give 2 + 12 bytes.
		for (size_t column = 0; column < 6; column++)
		{
			for (const auto& row : track.rows)
				body.u8(row[column]);
		}
		trackChunks.chunk("trak", body.bytes(), false);
	}
	song.chunk("TRAK", trackChunks.bytes(), false);
	ChunkFileBuilder data(false);
	// Every instrument gets a data subchunk, even one with no data.
	for (const DTM1InstrumentSpec& instrument : instruments)
		data.chunk("samp", instrument.data, false);
	song.chunk("SAMP", data.bytes(), false);
	ChunkFileBuilder out(false);
	out.chunk("SONG", song.bytes(), false);
	return out.bytes();
}

namespace
{
	const size_t SAMPLE_LENGTH_AT = 32;

	// A lasting copy of a field name made while listing (a field location
	// keeps a pointer to its name).
	const char* keptName(const std::string& name)
	{
		// Names live in a static set whose element pointers stay valid for the whole program. A
		// repeated name shares one copy.
		static std::set<std::string> names;
		return names.insert(name).first->c_str();
	}

	// The chunks of a list each hold a sample's header or data, or a track.
	std::string listedName(const std::string& list, const std::string& tag, size_t index)
	{
		const std::string number = std::to_string(index + 1);
		if (list == "TRAK" && tag == "trak")
			return "track " + number;
		if (list == "INST" && tag == "samp")
			return "sample " + number + " header";
		if (list == "SAMP" && tag == "samp")
			return "sample " + number + " data";
		// Any other chunk gets an empty name, and the caller falls back to its tag.
		return "";
	}

	// The size field of every chunk from `at` to `end`, walking into the
	// containers; the fields a sample header and a track hold beside.
	void listChunkSizes(const std::vector<uint8_t>& bytes, size_t at, size_t end, const std::string& list,
		std::vector<FieldLocation>& fields)
	{
		static const std::map<std::string, const char*> NAMES = {{"SONG", "song length"}, {"INFO", "info length"},
			{"INIT", "init length"}, {"NAME", "name length"}, {"sped", "speed length"}, {"PSEQ", "order list length"},
			{"PATT", "pattern table length"}, {"INST", "header list length"}, {"TRAK", "track list length"},
			{"SAMP", "data list length"}};
		// Walks while a full 8-byte head fits. The index restarts at 0 in each list, so names
		// count from 1.
		for (size_t index = 0; at + CHUNK_HEAD <= end; index++)
		{
			const std::string tag(bytes.begin() + (std::ptrdiff_t)at, bytes.begin() + (std::ptrdiff_t)at + 4);
			const size_t data = at + CHUNK_HEAD;
			const std::string listed = listedName(list, tag, index);
			const auto known = NAMES.find(tag);
			// A JUNK chunk is named "JUNK length", and the third chunk in TRAK "track 3 length".
			const char* name = known != NAMES.end() ? known->second : keptName(listed.empty() ? tag + " length" : listed + " length");
			fields.push_back({name, at + 4, 4, false});
			if (list == "INST")
			{
				const std::string sample = "sample " + std::to_string(index + 1);
				fields.push_back({keptName(sample + " length"), data + SAMPLE_LENGTH_AT, 4, false});
				fields.push_back({keptName(sample + " loop start"), data + SAMPLE_LENGTH_AT + 4, 4, false});
				fields.push_back({keptName(sample + " loop end"), data + SAMPLE_LENGTH_AT + 8, 4, false});
			}
			else if (list == "TRAK")
				fields.push_back({keptName(listed + " rows"), data, 2, false});
			if (tag == "SONG" || tag == "INIT" || tag == "INST" || tag == "TRAK" || tag == "SAMP")
				listChunkSizes(bytes, data, data + le32At(bytes, at + 4), tag, fields);
			// The next chunk starts right after the data, with no pad byte.
			at = data + le32At(bytes, at + 4);
		}
	}
}

// The counts of the song's head; every chunk's size.
std::vector<FieldLocation> DTM1Builder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"channels", INFO_AT + 8, 2, false},
		{"pattern count", INFO_AT + 12, 2, false},
		{"track count", INFO_AT + 14, 2, false},
		{"instrument count", INFO_AT + 16, 2, false},
	};
	const std::vector<uint8_t> bytes = build();
	// The walk starts with an empty list name, so the top-level SONG chunk gets its fixed name.
	listChunkSizes(bytes, 0, bytes.size(), "", fields);
	return fields;
}

DTM2PatternSpec DTM2Builder::pattern(int number, int rows) const
{
	DTM2PatternSpec spec;
	spec.number = number;
	spec.rows = rows;
	// Cells are sized by the builder's current channel count, so channels must be set before
	// patterns are made.
	spec.cells.assign((size_t)rows * channels, std::array<uint8_t, 4>{0, 0, 0, 0});
	return spec;
}

std::vector<uint8_t> DTM2Builder::build() const
{
	ChunkFileBuilder out(true);
	// The name is written raw, without length or padding, which is why sizeFields adds
	// name.size().
	out.chunk("D.T.", out.values().u16(type).u32(0).u16(speed).u16(tempo).append(ChunkFileBuilder::Bytes(name.begin(), name.end())).bytes(), false);
	ChunkFileBuilder sequence = out.values();
	sequence.u16((uint16_t)orders.size()).u16(restart).u32(0).append(orders);
	out.chunk("S.Q.", sequence.bytes(), false);
	ChunkFileBuilder layout = out.values();
	// A patternCount of 0 writes the real number of patterns.
	layout.u16(channels).u16(patternCount ? patternCount : (uint16_t)patterns.size());
	// sizeFields assumes this body is 8 bytes, so the cell format tag must take 4 bytes like the
	// zero it replaces.
	if (cellFormat.empty())
		layout.u32(0);
	else
		layout.tag(cellFormat);
	out.chunk("PATT", layout.bytes(), false);
	ChunkFileBuilder list = out.values();
	list.u16((uint16_t)instruments.size());
	for (const DTM2InstrumentSpec& instrument : instruments)
	{
		// Each record is 50 bytes: zero 4, length 4, finetune, volume, loop start 4, loop length
		// 4, name 22, bit width 2, zero 4 and rate 4.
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
		// The row count sits 6 bytes into the body, after the zero and the pattern number.
		cells.u32(0).u16((uint16_t)pattern.number).u16((uint16_t)pattern.rows);
		for (const auto& cell : pattern.cells)
			cells.append({cell[0], cell[1], cell[2], cell[3]});
		out.chunk("DAPT", cells.bytes(), false);
	}
	for (size_t i = 0; i < instruments.size(); i++)
	{
		// Instruments without data get no DAIT chunk. Each chunk starts with the instrument's
		// index, counted from 0.
		if (!instruments[i].data.empty())
			out.chunk("DAIT", out.values().u16((uint16_t)i).append(instruments[i].data).bytes(), false);
	}
	return out.bytes();
}

std::vector<FieldLocation> DTM2Builder::sizeFields() const
{
	// A 3-byte name puts the S.Q. chunk at 8 + 10 + 3 = 21.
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
