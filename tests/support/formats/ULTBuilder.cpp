/*
 * Builds an UltraTracker module's bytes from the public fields and finds the offsets of its count
 * and size fields. event() grows the tracks on demand, so a test can set single cells. build()
 * writes each track through packTrack() unless a raw track replaces it. sizeFields() recomputes
 * the offsets that build() writes at from the same version, text and sample count, so the two must
 * change together.
 */
#include "ULTBuilder.h"

ULTEvent& ULTBuilder::event(int channel, int pattern, int row)
{
	// Tracks are stored channel by channel: with 2 patterns, channel 1 pattern 0 is track 2. The
	// returned reference lasts only until a later call resizes tracks.
	const size_t index = (size_t)(channel * patterns + pattern);
	if (tracks.size() <= index)
		tracks.resize(index + 1);
	if (tracks[index].size() <= (size_t)row)
		tracks[index].resize((size_t)row + 1, ULTEvent{});
	return tracks[index][row];
}

std::vector<uint8_t> ULTBuilder::packTrack(const std::vector<ULTEvent>& events)
{
	std::vector<ULTEvent> rows = events;
	// Pads to 64 rows with empty events and cuts any rows past 64.
	rows.resize(64, ULTEvent{});
	ByteWriter out;
	for (size_t row = 0; row < rows.size();)
	{
		size_t run = 1;
		while (row + run < rows.size() && rows[row + run] == rows[row] && run < 255)
			run++;
		// A lone event whose first byte is 0xFC is still wrapped as a repeat of 1, or it would
		// read as a repeat marker; 64 empty rows give FC 40 and five zeros.
		if (run >= 2 || rows[row][0] == 0xFC)
		{
			out.u8(0xFC);
			out.u8((uint8_t)run);
		}
		else
			run = 1;
		out.append({rows[row][0], rows[row][1], rows[row][2], rows[row][3], rows[row][4]});
		row += run;
	}
	return out.bytes;
}

std::vector<uint8_t> ULTBuilder::build() const
{
	ByteWriter out;
	out.text("MAS_UTrack_V00", 14);
	out.u8((uint8_t)version);
	out.text(title, 32);
	out.u8((uint8_t)text.size());
	if (version >= '2')
	{
		for (const std::string& line : text)
			out.text(line, 32);
	}
	out.u8((uint8_t)samples.size());
	for (const ULTSampleSpec& sample : samples)
	{
		// Bit 2 (value 4) marks two bytes a value, so 200 data bytes give 100 values.
		const uint32_t values = (uint32_t)sample.data.size() / ((sample.flags & 4) ? 2 : 1);
		out.text(sample.name, 32);
		out.text(sample.fileName, 12);
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.le32(sample.sizeStart);
		out.le32(sample.sizeEnd >= 0 ? (uint32_t)sample.sizeEnd : sample.sizeStart + values);
		out.u8(sample.volume);
		out.u8(sample.flags);
		if (version >= '4')
			out.le16(sample.c4Rate);
		out.le16(sample.fineTune);
	}
	for (size_t i = 0; i < 256; i++)
		out.u8(i < orders.size() ? orders[i] : 255);
	out.u8((uint8_t)(channels - 1));
	out.u8((uint8_t)(patterns - 1));
	if (version >= '3')
	{
		for (int c = 0; c < channels; c++)
			out.u8(c < (int)pannings.size() ? pannings[c] : 7);
	}
	for (size_t t = 0; t < (size_t)(channels * patterns); t++)
	{
		if (t < rawTracks.size() && !rawTracks[t].empty())
			out.append(rawTracks[t]);
		else
			out.append(packTrack(t < tracks.size() ? tracks[t] : std::vector<ULTEvent>()));
	}
	for (const ULTSampleSpec& sample : samples)
		out.append(sample.data);
	return out.bytes;
}

std::vector<FieldLocation> ULTBuilder::sizeFields() const
{
	const size_t textBytes = version >= '2' ? text.size() * 32 : 0;
	// The sample count sits at 48 plus the text lines' bytes, and the sample headers start a byte
	// later.
	const size_t samplesAt = 48 + textBytes + 1;
	const size_t headerSize = version >= '4' ? 66 : 64;
	const size_t countsAt = samplesAt + samples.size() * headerSize + 256;
	std::vector<FieldLocation> fields = {
		{"text lines", 47, 1, false},
		{"instrument count", samplesAt - 1, 1, false},
		{"channels", countsAt, 1, false},
		{"patterns", countsAt + 1, 1, false},
	};
	if (!samples.empty())
	{
		fields.push_back({"loop start", samplesAt + 44, 4, false});
		fields.push_back({"loop end", samplesAt + 48, 4, false});
		fields.push_back({"size start", samplesAt + 52, 4, false});
		fields.push_back({"size end", samplesAt + 56, 4, false});
	}
	// Lands on the first track's second byte, a repeat count only when that track opens with a
	// repeat, as an empty track does: version 4, no text, one sample gives channels at 49 + 66 +
	// 256 = 371 and this at 371 + 2 + 4 + 1 = 378.
	fields.push_back({"first repeat count", countsAt + 2 + (version >= '3' ? channels : 0) + 1, 1, false});
	return fields;
}
