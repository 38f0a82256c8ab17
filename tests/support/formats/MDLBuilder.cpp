/*
 * Writes MDL files chunk by chunk. build() emits the signature and version, then, for each ID in
 * chunkOrder, asks chunkBody for the body and writes the ID, a 32-bit length and the body. When a
 * field list is passed, each step records where its count, length and size fields land, so
 * sizeFields() is a build whose bytes are discarded. packTrack, packSample and envelope produce
 * the bytes that tracks, sample data and envelope lists hold.
 */
#include "MDLBuilder.h"

#include "support/archives/BitWriter.h"

namespace
{
	// Records a field only when build was handed a list, so a plain build collects nothing.
	void mark(std::vector<FieldLocation>* fields, const char* name, size_t offset, int width)
	{
		if (fields)
			fields->push_back({name, offset, width, false});
	}

	// The sign bit comes first, and a negative delta is stored as its complement, so 0xFF becomes
	// magnitude 0 with sign 1. Magnitudes under 8 take a 1 bit and 3 bits. Larger ones take a 0
	// bit, one 0 bit per 16 above 8, then a 1 bit and the low 4 bits of v-8. For example, v=40
	// gives (40-8)>>4 = 2 zero bits, then 1 and 0000.
	void putDelta(BitWriter& bits, uint8_t delta)
	{
		const bool negative = delta & 0x80;
		const uint8_t v = negative ? (uint8_t)~delta : delta;
		bits.put(negative ? 1 : 0, 1);
		if (v < 8)
		{
			bits.put(1, 1).put(v, 3);
			return;
		}
		bits.put(0, 1);
		for (int i = 0; i < (v - 8) >> 4; i++)
			bits.put(0, 1);
		bits.put(1, 1).put((v - 8) & 15, 4);
	}
}

std::vector<uint8_t> mdlRange(uint8_t sample, uint8_t lastNote, uint8_t volume, uint8_t volumeEnvelope, uint8_t panning, uint8_t panningEnvelope)
{
	// The last 8 of the 14 bytes stay zero.
	std::vector<uint8_t> range(14, 0);
	range[0] = sample;
	range[1] = lastNote;
	range[2] = volume;
	range[3] = volumeEnvelope;
	range[4] = panning;
	range[5] = panningEnvelope;
	return range;
}

MDLBuilder::MDLBuilder()
{
	// Channels 5..32 switched off: 4 channels.
	for (int c = 4; c < 32; c++)
		channelSettings[c] = 0x80;
}

// Empty rows are counted and written as runs: one byte (run-1)<<2 with the low two bits clear, at
// most 64 rows per byte, so 70 empty rows become 0xFC then 0x14. A row with content gets control
// byte 3 with bit 2+f set for each nonzero field, followed by those fields in order. A field that
// is 0 is treated as absent.
std::vector<uint8_t> MDLBuilder::packTrack(const std::vector<MDLCell>& rows)
{
	std::vector<uint8_t> packed;
	size_t empty = 0;
	const auto flushEmpty = [&]() {
		while (empty > 0)
		{
			const size_t run = empty < 64 ? empty : 64;
			packed.push_back((uint8_t)((run - 1) << 2));
			empty -= run;
		}
	};
	for (const MDLCell& cell : rows)
	{
		const uint8_t fields[6] = {cell.note, cell.instrument, cell.volume, cell.effects, cell.operand1, cell.operand2};
		uint8_t control = 3;
		for (int f = 0; f < 6; f++)
			control = (uint8_t)(control | (fields[f] ? 0x04 << f : 0));
		if (control == 3)
		{
			empty++;
			continue;
		}
		flushEmpty();
		packed.push_back(control);
		for (int f = 0; f < 6; f++)
		{
			if (fields[f])
				packed.push_back(fields[f]);
		}
	}
	// Trailing empty rows are flushed too, so every row given is accounted for.
	flushEmpty();
	return packed;
}

// Each value is coded as the delta of its top byte (the whole value when 8-bit) from the previous
// top byte, wrapping mod 256. For 16-bit values the low byte goes in raw, 8 bits, before the
// delta. The bit stream's byte count is prepended as a little-endian 32-bit size.
std::vector<uint8_t> MDLBuilder::packSample(const std::vector<int>& values, bool sixteenBit)
{
	BitWriter bits;
	uint8_t previous = 0;
	for (int value : values)
	{
		const uint8_t coded = (uint8_t)(sixteenBit ? value >> 8 : value);
		if (sixteenBit)
			bits.put((uint8_t)value, 8);
		putDelta(bits, (uint8_t)(coded - previous));
		previous = coded;
	}
	ByteWriter out;
	out.le32((uint32_t)bits.bytes().size());
	out.append(bits.bytes());
	return out.bytes;
}

// At most 15 (step, y) pairs fit in bytes 1..30; any further pairs are dropped and unused pairs
// stay zero.
std::vector<uint8_t> MDLBuilder::envelope(uint8_t number, const std::vector<std::pair<uint8_t, uint8_t>>& points, uint8_t sustain, uint8_t loop)
{
	std::vector<uint8_t> record(33, 0);
	record[0] = number;
	for (size_t i = 0; i < points.size() && i < 15; i++)
	{
		record[1 + i * 2] = points[i].first;
		record[2 + i * 2] = points[i].second;
	}
	record[31] = sustain;
	record[32] = loop;
	return record;
}

std::vector<uint8_t> MDLBuilder::build() const
{
	return build(nullptr);
}

std::vector<FieldLocation> MDLBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields;
	build(&fields);
	return fields;
}

std::vector<uint8_t> MDLBuilder::chunkBody(const std::string& id, size_t at, std::vector<FieldLocation>* fields) const
{
	ByteWriter body;
	// A version byte of 0x00..0x0F selects the older layouts: patterns without the channel and row
	// header, 32 track numbers each, and 16-bit sample rates.
	const bool version0 = (version >> 4) == 0;
	if (id == "IN")
	{
		body.text(title, 32);
		body.zeros(20);
		mark(fields, "order count", at + body.size(), 2);
		body.le16((uint16_t)orders.size());
		body.le16(restart);
		body.u8(mainVolume);
		body.u8(speed);
		body.u8(tempo);
		body.append(std::vector<uint8_t>(channelSettings, channelSettings + 32));
		body.append(orders);
		// Trailing channels with bit 0x80 set are dropped, and each remaining channel gets 8 zero
		// bytes. With the constructor's defaults that is 4 channels, 32 bytes.
		int channels = 32;
		while (channels > 0 && (channelSettings[channels - 1] & 0x80))
			channels--;
		body.zeros((size_t)channels * 8);
	}
	else if (id == "PA")
	{
		mark(fields, "pattern count", at, 1);
		body.u8((uint8_t)patterns.size());
		for (const MDLPatternSpec& pattern : patterns)
		{
			if (!version0)
			{
				mark(fields, "pattern channels", at + body.size(), 1);
				body.u8((uint8_t)pattern.tracks.size());
				body.u8(pattern.lastRow);
				body.zeros(16);
			}
			// Version 0 always writes 32 numbers, padding with track 0.
			for (size_t t = 0; t < (version0 ? 32 : pattern.tracks.size()); t++)
				body.le16(t < pattern.tracks.size() ? pattern.tracks[t] : 0);
		}
	}
	else if (id == "TR")
	{
		mark(fields, "track count", at, 2);
		body.le16((uint16_t)tracks.size());
		for (const std::vector<uint8_t>& track : tracks)
		{
			mark(fields, "track length", at + body.size(), 2);
			body.le16((uint16_t)track.size());
			body.append(track);
		}
	}
	else if (id == "II")
	{
		mark(fields, "instrument count", at, 1);
		body.u8((uint8_t)instruments.size());
		for (const MDLInstrumentSpec& instrument : instruments)
		{
			body.u8(instrument.number);
			mark(fields, "range count", at + body.size(), 1);
			body.u8((uint8_t)instrument.ranges.size());
			body.text(instrument.name, 32);
			for (const std::vector<uint8_t>& range : instrument.ranges)
				body.append(range);
		}
	}
	else if (id == "IS")
	{
		mark(fields, "sample count", at, 1);
		body.u8((uint8_t)samples.size());
		for (const MDLSampleSpec& sample : samples)
		{
			body.u8(sample.number);
			body.text(sample.name, 32);
			body.text(sample.fileName, 8);
			version0 ? body.le16((uint16_t)sample.rate) : body.le32(sample.rate);
			mark(fields, "sample length", at + body.size(), 4);
			body.le32(sample.length);
			mark(fields, "loop start", at + body.size(), 4);
			body.le32(sample.loopStart);
			mark(fields, "loop length", at + body.size(), 4);
			body.le32(sample.loopLength);
			body.u8(sample.volume);
			body.u8(sample.flags);
		}
	}
	else if (id == "SA")
	{
		for (const MDLSampleSpec& sample : samples)
		{
			// Flags 0x04 or 0x08 mark packed data, whose first 4 bytes are the packed size that
			// packSample writes.
			if (sample.flags & 0x0C)
				mark(fields, "packed size", at + body.size(), 4);
			body.append(sample.data);
		}
	}
	else if (id == "VE" || id == "PE" || id == "FE")
	{
		// Index 0, 1 or 2 for volume, panning or frequency, the same choice build makes when it
		// skips empty lists.
		const std::vector<std::vector<uint8_t>>& list = envelopes[id == "VE" ? 0 : id == "PE" ? 1 : 2];
		mark(fields, "envelope count", at, 1);
		body.u8((uint8_t)list.size());
		for (const std::vector<uint8_t>& record : list)
			body.append(record);
	}
	else if (id == "ME")
		body.text(message, message.size());
	return body.bytes;
}

// chunkBody gets out.size()+6, where its body will start after the 2-byte ID and 4-byte length, so
// the fields it marks hold absolute file offsets. An ME chunk with no message and an envelope
// chunk with an empty list are left out entirely; every other listed chunk is written even when
// empty.
std::vector<uint8_t> MDLBuilder::build(std::vector<FieldLocation>* fields) const
{
	ByteWriter out;
	out.text("DMDL", 4);
	out.u8(version);
	for (const std::string& id : chunkOrder)
	{
		const bool envelopes = id == "VE" || id == "PE" || id == "FE";
		if ((id == "ME" && message.empty()) || (envelopes && this->envelopes[id == "VE" ? 0 : id == "PE" ? 1 : 2].empty()))
			continue;
		const std::vector<uint8_t> body = chunkBody(id, out.size() + 6, fields);
		out.text(id, 2);
		mark(fields, "chunk length", out.size(), 4);
		out.le32((uint32_t)body.size());
		out.append(body);
	}
	return out.bytes;
}
