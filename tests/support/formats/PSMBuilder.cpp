/*
 * Writes both PSM layouts. PSMBuilder::build gathers SDFT, TITL, one PBOD per body, one SONG per
 * song and one DSMP per sample, then wraps them behind "PSM ", a size and "FILE"; its sizeFields
 * builds the file and walks the chunks to find each size field. PSMOldBuilder::build packs the
 * pattern blocks first, since the header's table offsets depend on their size, and its sizeFields
 * reads two of those offsets back from the built header. eventBytes packs one event in either
 * layout's flag scheme.
 */
#include "PSMBuilder.h"

#include "ChunkFileBuilder.h"

#include <algorithm>

namespace
{
	const size_t SAMPLE_HEADER = 96;
	const size_t OLD_HEADER = 146;
	const size_t OLD_SAMPLE_HEADER = 64;

	// A chunk-sized piece of text.
	ChunkFileBuilder::Bytes textBytes(const std::string& text, size_t width)
	{
		ByteWriter out;
		out.text(text, width);
		return out.bytes;
	}

	// Chunked layout: a flag byte (0x80 note, 0x40 instrument, 0x20 volume, 0x10 effect), then the
	// channel. Older layout: one byte with the channel in its low bits beside 0x80 note, 0x40
	// volume and 0x20 effect, so the channel must stay below 0x20 to set no flag.
	std::vector<uint8_t> eventBytes(const PackedEventSpec& event, bool oldFormat)
	{
		ByteWriter out;
		if (oldFormat)
			out.u8((uint8_t)(event.channel | (event.note >= 0 ? 0x80 : 0) | (event.volume >= 0 ? 0x40 : 0) | (event.effect >= 0 ? 0x20 : 0)));
		else
		{
			out.u8((uint8_t)((event.note >= 0 ? 0x80 : 0) | (event.instrument >= 0 ? 0x40 : 0) | (event.volume >= 0 ? 0x20 : 0)
				| (event.effect >= 0 ? 0x10 : 0)));
			out.u8(event.channel);
		}
		if (event.note >= 0)
			out.u8((uint8_t)event.note);
		// In the older layout an instrument byte goes with every note, 0 when none is given.
		if (event.instrument >= 0 || (oldFormat && event.note >= 0))
			out.u8((uint8_t)std::max(event.instrument, 0));
		if (event.volume >= 0)
			out.u8((uint8_t)event.volume);
		if (event.effect >= 0)
		{
			out.u8((uint8_t)event.effect);
			// An effect without parameters gets one 0 byte: a chunked note 48 with effect 0x0A
			// packs as 0x90, channel, 48, 0x0A, 0.
			out.append(event.parameters.empty() ? std::vector<uint8_t>{0} : event.parameters);
		}
		return out.bytes;
	}
}

std::vector<uint8_t> PSMBuilder::rowBytes(const PSMBodySpec& body)
{
	// Raw bytes are used as given, and `rows` is not checked against them.
	if (!body.raw.empty())
		return body.raw;
	ByteWriter out;
	for (int row = 0; row < body.rows; row++)
	{
		ByteWriter events;
		// Events go out in list order under the row they name; each row scans the whole list, and
		// events with a row outside 0 to rows - 1 are dropped.
		for (const PackedEventSpec& event : body.events)
		{
			if (event.row == row)
				events.append(eventBytes(event, false));
		}
		// A row's length counts its own two bytes, so an empty row is 02 00.
		out.le16((uint16_t)(2 + events.size()));
		out.append(events.bytes);
	}
	return out.bytes;
}

std::vector<uint8_t> PSMBuilder::build() const
{
	ChunkFileBuilder chunks(false);
	chunks.chunk("SDFT", textBytes("MAINSONG", 8), false);
	chunks.chunk("TITL", ChunkFileBuilder::Bytes(title.begin(), title.end()), false);
	for (const PSMBodySpec& body : bodies)
	{
		ChunkFileBuilder data(false);
		const std::vector<uint8_t> rows = rowBytes(body);
		// The body's leading length counts its own 4 bytes, the name at its own width, the 2-byte
		// row count and the row bytes.
		data.u32((uint32_t)(4 + body.name.size() + 2 + rows.size())).append(textBytes(body.name, body.name.size()));
		data.u16((uint16_t)body.rows).append(rows);
		chunks.chunk("PBOD", data.bytes(), false);
	}
	for (const PSMSongSpec& song : songs)
	{
		// The entry count takes in the speed and tempo codes beside one per order, but not the end
		// code: three orders give 5.
		ChunkFileBuilder orders(false);
		// The count of entries, the speed pair, then each pattern name
		// behind its code 0x01, and the end code.
		orders.u16((uint16_t)(song.orders.size() + 2)).u8(0x07).u8(song.speed).u8(0x08).u8(song.tempo);
		for (const std::string& name : song.orders)
			orders.u8(0x01).append(textBytes(name, name.size()));
		orders.u8(0x00);
		ChunkFileBuilder sub(false);
		// The 9-byte name, the 1 and the channel count make the 11 bytes that sizeFields steps
		// over to reach DATE and OPLH.
		sub.append(textBytes(song.name, 9)).u8(1).u8(song.channels);
		sub.chunk("DATE", textBytes("941223", 6), false);
		sub.chunk("OPLH", orders.bytes(), false);
		chunks.chunk("SONG", sub.bytes(), false);
	}
	for (size_t i = 0; i < samples.size(); i++)
	{
		const PSMSampleSpec& sample = samples[i];
		ByteWriter header;
		header.u8(sample.flags);
		header.text("SMP" + std::to_string(i), 8);
		header.text("INS" + std::to_string(i), longNames ? 8 : 4);
		header.text(sample.name, 33);
		header.zeros(6);
		header.le16((uint16_t)i);
		// Within the chunk data the length lands at 54 with 4-byte instrument names and at 58 with
		// 8-byte ones, loop end at 62 or 66; sizeFields relies on these offsets.
		header.le32((uint32_t)(sample.length >= 0 ? sample.length : (int)sample.values.size()));
		header.le32(sample.loopStart);
		header.le32(sample.loopEnd);
		if (longNames)
		{
			header.zeros(2);
			header.u8(sample.finetune);
			header.u8(sample.volume);
			header.zeros(4);
			header.le16(sample.rate);
		}
		else
		{
			header.zeros(2);
			header.u8(sample.volume);
			header.zeros(4);
			header.le16(sample.rate);
		}
		// The fixed part is padded to 96 bytes before the delta-coded values; a non-negative
		// `size` then cuts or zero-pads the whole chunk data, header included.
		header.zeros(SAMPLE_HEADER - header.size());
		header.append(byteDeltas(sample.values));
		if (sample.size >= 0)
			header.bytes.resize((size_t)sample.size, 0);
		chunks.chunk("DSMP", header.bytes, false);
	}
	ChunkFileBuilder file(false);
	// The size at offset 4 counts the "FILE" tag and every chunk; the SDFT size therefore sits at
	// 16.
	file.tag("PSM ").u32((uint32_t)(chunks.bytes().size() + 4)).tag("FILE").append(chunks.bytes());
	return file.bytes();
}

std::vector<FieldLocation> PSMBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {{"file size", 4, 4, false}, {"SDFT size", 16, 4, false}};
	const std::vector<uint8_t> bytes = build();
	// Every chunk size and, in the bodies, the row counts and first row lengths.
	for (size_t at = 12; at + 8 <= bytes.size();)
	{
		const std::string tag(bytes.begin() + at, bytes.begin() + at + 4);
		const uint32_t size = le32At(bytes, at + 4);
		if (tag == "PBOD")
		{
			fields.push_back({"body size", at + 4, 4, false});
			// A PBOD's data opens with its 4-byte length, so the name starts at at + 12; an 'A' as
			// its second byte marks an 8-byte "PATT" name, otherwise 4 bytes, whatever longNames
			// says.
			const size_t name = bytes[at + 12 + 1] == 'A' ? 8 : 4;
			fields.push_back({"body rows", at + 12 + name, 2, false});
			fields.push_back({"first row length", at + 14 + name, 2, false});
		}
		else if (tag == "OPLH")
			fields.push_back({"order data size", at + 4, 4, false});
		else if (tag == "TITL")
			fields.push_back({"title size", at + 4, 4, false});
		else if (tag == "DATE")
			fields.push_back({"date size", at + 4, 4, false});
		else if (tag == "DSMP")
		{
			fields.push_back({"sample chunk size", at + 4, 4, false});
			fields.push_back({"sample length", at + 8 + (longNames ? 58 : 54), 4, false});
			fields.push_back({"loop end", at + 8 + (longNames ? 66 : 62), 4, false});
		}
		else if (tag == "SONG")
		{
			// Only the SONG head and its 11 bytes are stepped over, so DATE and OPLH are walked
			// next as if top-level, and whatever follows them after.
			fields.push_back({"song size", at + 4, 4, false});
			// Into the song's sub-chunks.
			at += 8 + 11;
			continue;
		}
		// Other tags, SDFT among them, are passed over by their stored size; the walk ends once
		// fewer than 8 bytes remain.
		at += 8 + size;
	}
	return fields;
}

std::vector<uint8_t> PSMOldBuilder::build() const
{
	ByteWriter patternBytes;
	for (const PSMOldPatternSpec& pattern : patterns)
	{
		ByteWriter events;
		for (int row = 0; row < pattern.rows; row++)
		{
			for (const PackedEventSpec& event : pattern.events)
			{
				if (event.row == row)
					events.append(eventBytes(event, true));
			}
			events.u8(0);
		}
		// Pads the 4-byte block head plus the events to a multiple of 16: 64 empty rows give 64
		// terminator bytes, padded by 12 to an 80-byte block.
		while ((events.size() + 4) % 16)
			events.u8(0);
		// A non-negative `size` replaces only the stored size; the block's bytes stay as built.
		patternBytes.le16((uint16_t)(pattern.size >= 0 ? pattern.size : (int)(4 + events.size())));
		patternBytes.u8((uint8_t)pattern.rows);
		patternBytes.u8(pattern.channels);
		patternBytes.append(events.bytes);
	}
	// Each table behind its 4-byte tag, which the offsets pass over.
	uint8_t channels = 1;
	// The widest pattern's channel count, at least 1, sizes the pan table and fills both header
	// channel fields.
	for (const PSMOldPatternSpec& pattern : patterns)
		channels = std::max(channels, pattern.channels);
	// With one order, one channel and one 80-byte block, orders start at 150, pans at 155, pattern
	// blocks at 160 and sample headers at 244.
	const size_t orderAt = OLD_HEADER + 4;
	const size_t panAt = orderAt + orders.size() + 4;
	const size_t patternAt = panAt + channels + 4;
	const size_t sampleAt = patternAt + patternBytes.size() + 4;
	size_t dataAt = sampleAt + samples.size() * OLD_SAMPLE_HEADER;

	ByteWriter out;
	out.append({'P', 'S', 'M', 0xFE});
	out.text(title, 59);
	out.u8(0x1A);
	out.u8(0);
	out.u8(0x10);
	out.u8(0);
	out.u8(speed);
	out.u8(tempo);
	out.u8(64);
	// The order count goes in twice, at 70 and 72, the channel count at 78 and 80, then the four
	// table offsets at 82, 86, 90 and 94.
	out.le16((uint16_t)orders.size());
	out.le16((uint16_t)orders.size());
	out.le16((uint16_t)patterns.size());
	out.le16((uint16_t)samples.size());
	out.le16(channels);
	out.le16(channels);
	out.le32((uint32_t)orderAt);
	out.le32((uint32_t)panAt);
	out.le32((uint32_t)patternAt);
	out.le32((uint32_t)sampleAt);
	out.le32(0);
	out.le32(0);
	out.zeros(OLD_HEADER - out.size());
	out.append({'P', 'O', 'R', 'D'});
	out.append(orders);
	out.append({'P', 'P', 'A', 'N'});
	for (uint8_t c = 0; c < channels; c++)
		out.u8(c % 2 ? 12 : 3);
	out.append({'P', 'P', 'A', 'T'});
	out.append(patternBytes.bytes);
	out.append({'P', 'S', 'A', 'H'});
	for (size_t i = 0; i < samples.size(); i++)
	{
		const PSMSampleSpec& sample = samples[i];
		out.text("SMP" + std::to_string(i) + ".SMP", 13);
		out.text(sample.name, 24);
		// In the 64-byte header the data offset lands at 37, the length at 48 and loop end at 56.
		out.le32((uint32_t)dataAt);
		out.le32(0);
		out.le16((uint16_t)(sample.number >= 0 ? sample.number : (int)i + 1));
		out.u8(sample.flags);
		out.le32((uint32_t)(sample.length >= 0 ? sample.length : (int)sample.values.size()));
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.u8(sample.finetune);
		out.u8(sample.volume);
		out.le16(sample.rate);
		// Offsets advance by the values' count, not the length field, so an overridden length
		// leaves later offsets on their real data.
		dataAt += sample.values.size();
	}
	for (const PSMSampleSpec& sample : samples)
		out.append(byteDeltas(sample.values));
	return out.bytes;
}

std::vector<FieldLocation> PSMOldBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"order count", 72, 2, false},
		{"pattern count", 74, 2, false},
		{"sample count", 76, 2, false},
		{"order offset", 82, 4, false},
		{"pattern offset", 90, 4, false},
		{"sample offset", 94, 4, false},
	};
	const std::vector<uint8_t> bytes = build();
	// The table offsets are read from the built header, not recomputed.
	const size_t patternAt = le32At(bytes, 90);
	if (!patterns.empty())
	{
		fields.push_back({"first block size", patternAt, 2, false});
		fields.push_back({"first block rows", patternAt + 2, 1, false});
		fields.push_back({"first block channels", patternAt + 3, 1, false});
	}
	const size_t sampleAt = le32At(bytes, 94);
	if (!samples.empty())
	{
		fields.push_back({"sample data offset", sampleAt + 37, 4, false});
		fields.push_back({"sample length", sampleAt + 48, 4, false});
		fields.push_back({"loop end", sampleAt + 56, 4, false});
	}
	return fields;
}
