/*
 * Writes a big-endian DBM file: "DBM0", two 16-bit header values, and then one unpadded chunk per
 * tag in `chunkOrder`, with bodies from chunkBody. sizeFields builds the file and finds each chunk
 * with chunkData, so its offsets follow whatever order and contents were chosen. event makes the
 * masked byte entry for one channel.
 */
#include "DBMBuilder.h"

#include "ChunkFileBuilder.h"

#include <cstring>
#include <string>

namespace
{
	// A 16-bit count, then 136 bytes per envelope: instrument, flags, last point, sustain, loop
	// start, loop end and a zero, followed by exactly 32 point pairs of 16-bit values. Points past
	// 32 are dropped and missing ones are zero.
	std::vector<uint8_t> envelopeBodies(const std::vector<DBMEnvelopeSpec>& envelopes)
	{
		ChunkFileBuilder body(true);
		body.u16((uint16_t)envelopes.size());
		for (const DBMEnvelopeSpec& envelope : envelopes)
		{
			body.u16(envelope.instrument).u8(envelope.flags).u8(envelope.lastPoint).u8(envelope.sustain);
			body.u8(envelope.loopStart).u8(envelope.loopEnd).u8(0);
			for (size_t p = 0; p < 32; p++)
			{
				const bool given = p < envelope.points.size();
				body.u16(given ? envelope.points[p].first : 0).u16(given ? envelope.points[p].second : 0);
			}
		}
		return body.bytes();
	}
}

std::vector<uint8_t> DBMBuilder::chunkBody(const std::string& tag) const
{
	ChunkFileBuilder body(true);
	// A tag that no branch names gets an empty body.
	if (tag == "NAME")
	{
		ByteWriter text;
		text.text(title, 44);
		body.append(text.bytes);
	}
	else if (tag == "INFO")
		body.u16((uint16_t)instruments.size()).u16((uint16_t)samples.size()).u16((uint16_t)songs.size())
			.u16((uint16_t)patterns.size()).u16(channels);
	else if (tag == "SONG")
	{
		for (size_t s = 0; s < songs.size(); s++)
		{
			ByteWriter name;
			// Songs are named "song 0", "song 1" and so on in 44-byte fields, each followed by its
			// order count and orders.
			name.text("song " + std::to_string(s), 44);
			body.append(name.bytes).u16((uint16_t)songs[s].size());
			for (uint16_t order : songs[s])
				body.u16(order);
		}
	}
	else if (tag == "INST")
	{
		for (const DBMInstrumentSpec& instrument : instruments)
		{
			ByteWriter name;
			name.text(instrument.name, 30);
			// Each instrument record is 50 bytes: a 30-byte name, sample at 30, volume at 32, a
			// 32-bit rate at 34, loop start at 38, loop length at 42, then panning and flags.
			body.append(name.bytes).u16(instrument.sample).u16(instrument.volume).u32(instrument.rate);
			body.u32(instrument.loopStart).u32(instrument.loopLength).u16((uint16_t)instrument.panning).u16(instrument.flags);
		}
	}
	else if (tag == "VENV" || tag == "PENV")
		body.append(envelopeBodies(tag == "VENV" ? volumeEnvelopes : panningEnvelopes));
	else if (tag == "PATT")
	{
		for (const DBMPatternSpec& pattern : patterns)
			body.u16(pattern.rows).u32((uint32_t)pattern.packed.size()).append(pattern.packed);
	}
	else if (tag == "SMPL")
	{
		for (const DBMSampleSpec& sample : samples)
		{
			body.u32(sample.type).u32((uint32_t)sample.values.size());
			for (int32_t value : sample.values)
			{
				// Type 1 stores each value as a byte, type 2 as 16 bits and any other type as 32
				// bits, all big-endian.
				if (sample.type == 1)
					body.u8((uint8_t)value);
				else if (sample.type == 2)
					body.u16((uint16_t)value);
				else
					body.u32((uint32_t)value);
			}
		}
	}
	return body.bytes();
}

std::vector<uint8_t> DBMBuilder::build() const
{
	ChunkFileBuilder file(true);
	file.tag("DBM0").u16(0x0200).u16(0);
	for (const std::string& tag : chunkOrder)
	{
		const bool envelopes = tag == "VENV" || tag == "PENV";
		// An empty envelope list leaves its chunk out, even when its tag is in `chunkOrder`.
		if (envelopes && (tag == "VENV" ? volumeEnvelopes : panningEnvelopes).empty())
			continue;
		file.chunk(tag, chunkBody(tag), false);
	}
	return file.bytes();
}

// Walks the chunks from offset 8, just past the file header, using each chunk's big-endian size,
// and returns where the matching chunk's data begin. It returns 0 when the tag is not found or the
// walk runs past the end. 0 can never be a data offset because data start no earlier than 16.
size_t DBMBuilder::chunkData(const std::vector<uint8_t>& bytes, const char* tag)
{
	size_t at = 8;
	while (at + 8 <= bytes.size())
	{
		const size_t size = (size_t)bytes[at + 4] << 24 | (size_t)bytes[at + 5] << 16 | (size_t)bytes[at + 6] << 8 | bytes[at + 7];
		if (std::memcmp(bytes.data() + at, tag, 4) == 0)
			return at + 8;
		at += 8 + size;
	}
	return 0;
}

std::vector<FieldLocation> DBMBuilder::sizeFields() const
{
	const std::vector<uint8_t> bytes = build();
	const size_t info = chunkData(bytes, "INFO");
	const size_t song = chunkData(bytes, "SONG");
	const size_t pattern = chunkData(bytes, "PATT");
	const size_t sample = chunkData(bytes, "SMPL");
	const size_t instrument = chunkData(bytes, "INST");
	std::vector<FieldLocation> fields = {
		{"instrument count", info, 2, true},
		{"sample count", info + 2, 2, true},
		{"song count", info + 4, 2, true},
		{"pattern count", info + 6, 2, true},
		{"channel count", info + 8, 2, true},
		{"INFO size", info - 4, 4, true},
		{"order count", song + 44, 2, true},
		{"first pattern's rows", pattern, 2, true},
		{"first pattern's packed size", pattern + 2, 4, true},
		{"PATT size", pattern - 4, 4, true},
		{"first sample type", sample, 4, true},
		{"first sample length", sample + 4, 4, true},
		{"SMPL size", sample - 4, 4, true},
		{"first instrument's sample", instrument + 30, 2, true},
		{"first loop start", instrument + 38, 4, true},
		{"first loop length", instrument + 42, 4, true},
	};
	const size_t envelope = chunkData(bytes, "VENV");
	if (envelope)
	{
		fields.push_back({"volume envelope count", envelope, 2, true});
		fields.push_back({"first envelope's instrument", envelope + 2, 2, true});
		// The last point sits at byte 5: after the 2-byte count, the 2-byte instrument and the
		// flags byte.
		fields.push_back({"first envelope's last point", envelope + 5, 1, true});
	}
	for (const char* size : {"NAME size", "INST size", "SONG size", "VENV size", "PENV size"})
	{
		// The first four characters of each label ("NAME size" gives "NAME") are the chunk tag,
		// and its size field lies 4 bytes before the data.
		const size_t data = chunkData(bytes, std::string(size, 4).c_str());
		if (data)
			fields.push_back({size, data - 4, 4, true});
	}
	return fields;
}

// A channel byte and a mask byte whose bit f tells that field f follows; negative fields are left
// out. Example: event(1, 48, 2, -1, -1, -1, -1) gives 1, 0x03, 48, 2.
std::vector<uint8_t> DBMBuilder::event(int channel, int note, int instrument, int effect1, int operand1, int effect2, int operand2)
{
	const int fields[6] = {note, instrument, effect1, operand1, effect2, operand2};
	std::vector<uint8_t> bytes = {(uint8_t)channel, 0};
	for (int f = 0; f < 6; f++)
	{
		if (fields[f] < 0)
			continue;
		bytes[1] |= (uint8_t)(1 << f);
		bytes.push_back((uint8_t)fields[f]);
	}
	return bytes;
}
