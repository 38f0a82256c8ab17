/*
 * Assembles AMS module bytes for tests in either the Extreme Tracker layout or, when `velvet` is
 * set, the Velvet Studio layout. The private build(fields) is the single writer. build() passes
 * null, and sizeFields passes a list into which mark records each count or size field's offset and
 * width just before that field is written, so the offsets always match the bytes. events codes
 * pattern rows, pack makes a packed sample block, and encodeRuns serves both that block and the v2
 * message. Sample data go last, in the order their headers were collected into `samples`.
 */
#include "AMSBuilder.h"

#include <algorithm>

namespace
{
	const uint8_t SAMPLE_PACKED = 0x01;

	// Records nothing when no list was asked for; callers take the offset from out.size() before
	// writing, so each mark must come just before its own field.
	void mark(std::vector<FieldLocation>* fields, const char* name, size_t offset, int width)
	{
		if (fields)
			fields->push_back({name, offset, width, false});
	}

	// A length byte followed by the text unpadded, the form used for titles, names and channel
	// labels.
	void counted(ByteWriter& out, const std::string& text)
	{
		out.u8((uint8_t)text.size());
		out.text(text, text.size());
	}

	// Runs of 4 or more as the marker with count and value (the sample
	// packing) or value and count (the message packing); a lone marker as
	// the marker and 0, or as a run of one.
	std::vector<uint8_t> encodeRuns(const std::vector<uint8_t>& bytes, uint8_t marker, bool valueFirst)
	{
		std::vector<uint8_t> out;
		for (size_t i = 0; i < bytes.size();)
		{
			// The run is capped at 255 because its count is stored in one byte.
			size_t run = 1;
			while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 255)
				run++;
			// Runs shorter than 4 are not worth coding, so they are emitted one byte at a time.
			if (run < 4)
				run = 1;
			// Example: bytes 7,7,7,7,7 with marker 0xE5 in sample packing give E5,05,07. A lone
			// 0xE5 gives E5,00. In message packing a lone 0xFF gives FF,FF,01, a run of one.
			if (run >= 4 || (bytes[i] == marker && valueFirst))
				out.insert(out.end(), {marker, valueFirst ? bytes[i] : (uint8_t)run, valueFirst ? (uint8_t)run : bytes[i]});
			else if (bytes[i] == marker)
				out.insert(out.end(), {marker, 0});
			else
				out.push_back(bytes[i]);
			i += run;
		}
		return out;
	}

	std::vector<uint8_t> encodeRunsOfOne(const std::vector<uint8_t>& bytes, uint8_t marker)
	{
		std::vector<uint8_t> out;
		for (uint8_t byte : bytes)
			out.insert(out.end(), {marker, 1, byte});
		return out;
	}

	uint8_t rotateRight(uint8_t value, unsigned by)
	{
		by %= 8;
		// The `% 8` keeps the left shift at 0 rather than 8 when `by` is 0.
		return (uint8_t)((value >> by) | (value << ((8 - by) % 8)));
	}
}

// Each row scans the whole event list, so events need not be sorted by row, and events whose row
// is `rows` or more are dropped. Effects carry bit 7 on every one but the last, an operand byte is
// written only when it is 0 or more, and 0xFF closes each row, even an empty one.
std::vector<uint8_t> AMSBuilder::events(const std::vector<AMSEvent>& events, int rows)
{
	std::vector<uint8_t> out;
	for (int row = 0; row < rows; row++)
	{
		for (const AMSEvent& event : events)
		{
			if (event.row != row)
				continue;
			const bool effects = !event.effects.empty();
			// The channel is masked to 5 bits, and bit 6 flags an event without a note, which then
			// has no note or instrument byte.
			out.push_back((uint8_t)((event.channel & 0x1F) | (event.note < 0 ? 0x40 : 0)));
			if (event.note >= 0)
			{
				out.push_back((uint8_t)(event.note | (effects ? 0x80 : 0)));
				out.push_back((uint8_t)event.instrument);
			}
			for (size_t i = 0; i < event.effects.size(); i++)
			{
				const bool more = i + 1 < event.effects.size();
				out.push_back((uint8_t)(event.effects[i].first | (more ? 0x80 : 0)));
				if (event.effects[i].second >= 0)
					out.push_back((uint8_t)event.effects[i].second);
			}
		}
		out.push_back(0xFF);
	}
	return out;
}

std::vector<uint8_t> AMSBuilder::pack(const std::vector<uint8_t>& values, uint8_t marker, bool runsOfOne)
{
	const size_t d = values.size();
	// Sign-and-magnitude differences that the decoder subtracts.
	std::vector<uint8_t> planes(d);
	uint8_t previous = 0;
	for (size_t k = 0; k < d; k++)
	{
		// The difference is previous minus value, modulo 256. Values up to 0x80 are kept as they
		// are, and larger ones become 0x80 plus the magnitude. Example: previous 0 and value 3
		// give 253, which is stored as 0x83. Previous 10 and value 4 give 6.
		const uint8_t difference = (uint8_t)(previous - values[k]);
		planes[k] = difference <= 0x80 ? difference : (uint8_t)(0x80 | (256 - difference));
		previous = values[k];
	}
	// Bit n of the stream is bit 7 − n / d of byte n % d.
	std::vector<uint8_t> stream(d, 0);
	// Transposes into bit planes: n / d picks the bit, counting down from bit 7, and n % d picks
	// the byte. With d = 2, stream bits 0 and 1 are bit 7 of planes[0] and of planes[1].
	for (size_t n = 0; n < 8 * d; n++)
	{
		if (planes[n % d] & (0x80 >> (n / d)))
			stream[n / 8] = (uint8_t)(stream[n / 8] | (0x80 >> (n % 8)));
	}
	// Byte j is rotated by 8·j/d, so with d = 4 the bytes turn by 0, 2, 4 and 6.
	for (size_t j = 0; j < d; j++)
		stream[j] = rotateRight(stream[j], (unsigned)(8 * j / d));
	const std::vector<uint8_t> packed = runsOfOne ? encodeRunsOfOne(stream, marker) : encodeRuns(stream, marker, false);
	ByteWriter out;
	// The block head is the value count d, then the packed length, then the marker. build marks
	// these first two fields when it writes a packed sample.
	out.le32((uint32_t)d);
	out.le32((uint32_t)packed.size());
	out.u8(marker);
	out.append(packed);
	return out.bytes;
}

std::vector<uint8_t> AMSBuilder::build() const
{
	return build(nullptr);
}

std::vector<FieldLocation> AMSBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields;
	build(&fields);
	return fields;
}

std::vector<uint8_t> AMSBuilder::build(std::vector<FieldLocation>* fields) const
{
	ByteWriter out;
	// Writes one sample header and marks its three 32-bit fields. The v1 form returns early with
	// finetune/panning, rate, volume and flags. The v2 form puts two zero bytes first and adds the
	// relative note before the volume.
	const auto sampleHeader = [&](const AMSSampleSpec& s) {
		mark(fields, "sample length", out.size(), 4);
		out.le32(s.length);
		mark(fields, "loop start", out.size(), 4);
		out.le32(s.loopStart);
		mark(fields, "loop end", out.size(), 4);
		out.le32(s.loopEnd);
		if (velvet)
			out.le16(0);
		else
		{
			out.u8(s.finetuneAndPanning);
			out.le16(s.rate);
			out.u8(s.volume);
			out.u8(s.flags);
			return;
		}
		out.u8(s.finetuneAndPanning);
		out.le16(s.rate);
		out.u8((uint8_t)s.relativeNote);
		out.u8(s.volume);
		out.u8(s.flags);
	};
	// Samples whose data follow the patterns, in header order; the pointers refer into
	// `instruments`, which this const build does not change.
	std::vector<const AMSSampleSpec*> samples;
	if (!velvet)
	{
		out.text("Extreme", 7);
		out.le16(version ? version : 0x130);
		mark(fields, "channels and columns", out.size(), 1);
		out.u8(shape);
		mark(fields, "instrument count", out.size(), 1);
		out.u8((uint8_t)instruments.size());
		mark(fields, "pattern count", out.size(), 2);
		out.le16((uint16_t)patterns.size());
		mark(fields, "order count", out.size(), 2);
		out.le16((uint16_t)orders.size());
		out.u8(0);
		mark(fields, "extra header", out.size(), 2);
		out.le16(0);
		for (const AMSInstrumentSpec& instrument : instruments)
		{
			// An instrument without samples still takes a header, built from a default spec, but
			// adds no data.
			const AMSSampleSpec none;
			const AMSSampleSpec& s = instrument.samples.empty() ? none : instrument.samples[0];
			sampleHeader(s);
			if (!instrument.samples.empty())
				samples.push_back(&s);
		}
		counted(out, title);
		for (const AMSInstrumentSpec& instrument : instruments)
			counted(out, instrument.name);
		// One label per channel: (shape & 0x1F) + 1 of them.
		for (int c = 0; c <= (shape & 0x1F); c++)
			counted(out, "channel");
		for (const AMSPatternSpec& pattern : patterns)
			counted(out, pattern.name);
		mark(fields, "message length", out.size(), 2);
		out.le16((uint16_t)message.size());
		out.text(message, message.size());
	}
	else
	{
		out.text("AMShdr\x1A", 7);
		counted(out, title);
		out.le16(version ? version : 0x202);
		mark(fields, "instrument count", out.size(), 1);
		out.u8((uint8_t)instruments.size());
		mark(fields, "pattern count", out.size(), 2);
		out.le16((uint16_t)patterns.size());
		mark(fields, "order count", out.size(), 2);
		out.le16((uint16_t)orders.size());
		// Only version 0x202 puts the tempo in the high byte of a 16-bit field and follows the
		// speed with three zero bytes and 16-bit flags. Other versions use one byte for each.
		if ((version ? version : 0x202) == 0x202)
		{
			out.le16((uint16_t)(tempo << 8));
			out.u8(speed);
			out.zeros(3);
			out.le16(flags);
		}
		else
		{
			out.u8(tempo);
			out.u8(speed);
			out.u8((uint8_t)flags);
		}
		for (const AMSInstrumentSpec& instrument : instruments)
		{
			counted(out, instrument.name);
			mark(fields, "sample count", out.size(), 1);
			out.u8((uint8_t)instrument.samples.size());
			// An instrument with no samples ends after its sample count, with no note map,
			// envelopes or headers.
			if (instrument.samples.empty())
				continue;
			out.append(instrument.noteMap);
			for (const AMSEnvelopeSpec& envelope : instrument.envelopes)
			{
				out.u8(envelope.speed);
				out.u8(envelope.sustain);
				out.u8(envelope.loopStart);
				out.u8(envelope.loopEnd);
				mark(fields, "envelope points", out.size(), 1);
				out.u8((uint8_t)envelope.points.size());
				for (const std::pair<int, int>& point : envelope.points)
				{
					out.u8((uint8_t)point.first);
					// x is written as two bytes, low first, and y as one.
					out.u8((uint8_t)(point.first >> 8));
					out.u8((uint8_t)point.second);
				}
			}
			out.u8(instrument.shadow);
			out.le16(instrument.fadeout);
			out.le16(instrument.flags);
			for (const AMSSampleSpec& s : instrument.samples)
			{
				counted(out, s.name);
				sampleHeader(s);
				// Samples of an instrument with a nonzero `shadow` get a header but no data.
				if (!instrument.shadow)
					samples.push_back(&s);
			}
		}
		for (int i = 0; i < 33; i++)
			counted(out, "");
		const std::vector<uint8_t> packed = encodeRuns(std::vector<uint8_t>(message.begin(), message.end()), 0xFF, true);
		mark(fields, "message size", out.size(), 4);
		// The size counts itself (4), the length field (4), three zero bytes and the packed text:
		// 11 plus the packed length.
		out.le32((uint32_t)(packed.size() + 11));
		mark(fields, "message length", out.size(), 4);
		out.le32((uint32_t)message.size());
		out.zeros(3);
		out.append(packed);
	}
	for (uint16_t order : orders)
		out.le16(order);
	for (const AMSPatternSpec& pattern : patterns)
	{
		// v1 patterns are always 64 rows; v2 patterns run to lastRow + 1.
		const int rows = velvet ? pattern.lastRow + 1 : 64;
		const std::vector<uint8_t> bytes = events(pattern.events, rows);
		mark(fields, "pattern length", out.size(), 4);
		if (!velvet)
		{
			out.le32((uint32_t)bytes.size());
			out.append(bytes);
			continue;
		}
		// By default it covers the last-row byte, the shape byte, the name's length byte (3 in
		// all), the name and the events. A `length` of 0 or more replaces it.
		out.le32(pattern.length >= 0 ? (uint32_t)pattern.length : (uint32_t)(3 + pattern.name.size() + bytes.size()));
		out.u8(pattern.lastRow);
		out.u8(pattern.shape);
		counted(out, pattern.name);
		out.append(bytes);
	}
	for (const AMSSampleSpec* s : samples)
	{
		// A packed block starts with d and the packed length, so both are marked, but only when
		// data are actually given.
		if ((s->flags & SAMPLE_PACKED) && !s->data.empty())
		{
			mark(fields, "unpacked size", out.size(), 4);
			mark(fields, "packed size", out.size() + 4, 4);
		}
		// Without data, `length` filler bytes are written, doubled when the flag bit is set (0x80
		// in v1, 0x04 in v2).
		out.sampleData(s->data, s->length * ((s->flags & (velvet ? 0x04 : 0x80)) ? 2u : 1u));
	}
	return out.bytes;
}
