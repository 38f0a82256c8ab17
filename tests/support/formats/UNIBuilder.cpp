/*
 * Builds a UNI module's bytes from the public fields and reports where its count and length fields
 * sit. Texts carry a two-byte length and no end byte, so every offset after the title moves with
 * the texts' lengths. sizeFields() adds those lengths to the fixed offsets that build() produces
 * and uses shift() for the restart field that only version 5 writes. Tracks arrive already packed,
 * as packTrack() makes them.
 */
#include "UNIBuilder.h"

namespace
{
	// The repeat is stored as run - 1 in the top three bits of an entry's first byte, so one entry
	// holds at most 8 rows.
	const size_t MAX_REPEAT = 8;

	void text(ByteWriter& out, const std::string& value)
	{
		out.le16((uint16_t)value.size());
		out.text(value, value.size());
	}

	void envelope(ByteWriter& out, const UNIEnvelopeSpec& envelope)
	{
		// The point count is written as given, apart from the points, and 12 points always follow,
		// so each envelope takes 53 bytes; points past 12 are dropped.
		out.append({envelope.flags, envelope.pointCount, envelope.sustain, envelope.loopStart, envelope.loopEnd});
		for (size_t p = 0; p < 12; p++)
		{
			out.le16(p < envelope.points.size() ? envelope.points[p].first : 0);
			out.le16(p < envelope.points.size() ? envelope.points[p].second : 0);
		}
	}

	// Offsets of the header's fields after the order count.
	size_t shift(char version)
	{
		return version == '5' ? 0 : 2;
	}
}

std::vector<uint8_t> UNIBuilder::packTrack(const std::vector<UNIRow>& rows)
{
	ByteWriter out;
	for (size_t row = 0; row < rows.size(); )
	{
		size_t run = 1;
		while (run < MAX_REPEAT && row + run < rows.size() && rows[row + run] == rows[row])
			run++;
		// The low five bits give the entry's length with this byte, one plus two a pair, so a row
		// holds at most 15 pairs; three equal rows of two pairs give 0x45 and four bytes.
		out.u8((uint8_t)((run - 1) << 5 | (1 + 2 * rows[row].size())));
		for (const auto& pair : rows[row])
			out.append({pair.first, pair.second});
		row += run;
	}
	out.u8(0);
	return out.bytes;
}

std::vector<uint8_t> UNIBuilder::build() const
{
	ByteWriter out;
	out.text("UN0", 3);
	out.u8((uint8_t)version);
	out.u8(channels);
	// The count states the whole list, while only the first 256 orders fit the table below.
	out.le16((uint16_t)orders.size());
	if (version == '5')
		out.le16(restart);
	out.le16((uint16_t)rowCounts.size());
	out.le16((uint16_t)tracks.size());
	out.le16((uint16_t)instruments.size());
	out.u8(speed);
	out.u8(tempo);
	for (size_t i = 0; i < 256; i++)
		out.u8(i < orders.size() ? orders[i] : 0);
	for (size_t c = 0; c < 32; c++)
		out.u8((uint8_t)(c % 2 ? 192 : 64));
	out.u8(flags);
	text(out, title);
	text(out, typeText);
	text(out, comment);
	for (const UNIInstrumentSpec& instrument : instruments)
	{
		out.u8((uint8_t)instrument.samples.size());
		for (size_t n = 0; n < 96; n++)
			out.u8(n < instrument.map.size() ? instrument.map[n] : 0);
		envelope(out, instrument.volume);
		envelope(out, instrument.panning);
		out.append({instrument.vibrato[0], instrument.vibrato[1], instrument.vibrato[2], instrument.vibrato[3]});
		out.le16(instrument.fadeout);
		text(out, instrument.name);
		for (const UNISampleSpec& sample : instrument.samples)
		{
			out.le16(sample.rate);
			out.append({(uint8_t)sample.transpose, sample.volume, sample.panning});
			out.le32(sample.length);
			out.le32(sample.loopStart);
			out.le32(sample.loopEnd);
			out.le16(sample.flags);
			text(out, sample.name);
		}
	}
	// The pattern count is the number of row counts; track numbers are written as given, with no
	// check against patterns times channels.
	for (uint16_t rows : rowCounts)
		out.le16(rows);
	for (uint16_t number : trackNumbers)
		out.le16(number);
	for (const std::vector<uint8_t>& track : tracks)
	{
		out.le16((uint16_t)track.size());
		out.append(track);
	}
	for (const UNIInstrumentSpec& instrument : instruments)
	{
		for (const UNISampleSpec& sample : instrument.samples)
			out.append(sample.data);
	}
	return out.bytes;
}

std::vector<FieldLocation> UNIBuilder::sizeFields() const
{
	const size_t s = shift(version);
	std::vector<FieldLocation> fields = {
		{"channel count", 4, 1, false},
		{"order count", 5, 2, false},
		{"pattern count", 9 - s, 2, false},
		{"track count", 11 - s, 2, false},
		{"instrument count", 13 - s, 2, false},
		{"title length", 306 - s, 2, false},
	};
	if (!instruments.empty())
	{
		// The three text lengths take 6 bytes after the title length's offset; version 4 with an
		// empty title and comment and the default type text gives 304 + 6 + 15 = 325.
		const size_t instrumentAt = 306 - s + 6 + title.size() + typeText.size() + comment.size();
		fields.push_back({"first sample count", instrumentAt, 1, false});
		// The sample count, 96 map bytes, two 53-byte envelopes, vibrato and fadeout take 209
		// bytes.
		fields.push_back({"first instrument name length", instrumentAt + 209, 2, false});
		if (!instruments[0].samples.empty())
		{
			const size_t sampleAt = instrumentAt + 211 + instruments[0].name.size();
			// The rate's 2 bytes and the transpose, volume and panning put the length 5 bytes in.
			fields.push_back({"first sample length", sampleAt + 5, 4, false});
			fields.push_back({"first sample loop start", sampleAt + 9, 4, false});
			fields.push_back({"first sample loop end", sampleAt + 13, 4, false});
		}
	}
	return fields;
}
