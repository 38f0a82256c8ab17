/*
 * Builds S3M files byte by byte for the reader tests. pack encodes one 64-row pattern from events
 * sorted by row. build writes the header, channel settings and orders, then two zeroed pointer
 * tables. It then places instrument headers, patterns and sample data, each at a 16-byte boundary,
 * and patches their pointers in as they land. sizeFields rebuilds the file to find the header
 * counts and the first instrument's and pattern's pointer and length fields.
 */
#include "S3MBuilder.h"

#include <cstring>

S3MBuilder::S3MBuilder()
{
	std::memset(channelSettings, 255, sizeof(channelSettings));
	// The first four channels get settings 0, 1, 8 and 9 (c + 6 for c of 2 and 3); every other
	// channel keeps 255.
	for (int c = 0; c < 4; c++)
		channelSettings[c] = (uint8_t)(c < 2 ? c : c + 6);
}

std::vector<uint8_t> S3MBuilder::pack(const std::vector<S3MEvent>& events, uint8_t volumeBit, uint8_t effectBit)
{
	ByteWriter out;
	size_t next = 0;
	for (int row = 0; row < 64; row++)
	{
		// Events must be sorted by row. One out of order or past row 63 is never written, since
		// next only moves on while the row matches.
		for (; next < events.size() && events[next].row == row; next++)
		{
			const S3MEvent& event = events[next];
			// The channel number fills the low bits; 0x20 marks a following note and instrument.
			uint8_t what = (uint8_t)event.channel;
			if (event.note >= 0)
				what |= 0x20;
			if (event.volume >= 0)
				what |= volumeBit;
			if (event.effect >= 0)
				what |= effectBit;
			out.u8(what);
			if (event.note >= 0)
			{
				out.u8((uint8_t)event.note);
				out.u8((uint8_t)event.instrument);
			}
			// The bit walks 0x40, then 0x80, then wraps to 0 and stops. Volume and effect are
			// written in the order of their flag bits, so swapping the two bits also swaps their
			// bytes.
			for (uint8_t bit = 0x40; bit != 0; bit = (uint8_t)(bit << 1))
			{
				if (bit == volumeBit && event.volume >= 0)
					out.u8((uint8_t)event.volume);
				if (bit == effectBit && event.effect >= 0)
				{
					out.u8((uint8_t)event.effect);
					out.u8((uint8_t)event.operand);
				}
			}
		}
		// A zero byte ends each row, empty rows included.
		out.u8(0);
	}
	return out.bytes;
}

std::vector<uint8_t> S3MBuilder::build() const
{
	ByteWriter out;
	out.text(title, 28);
	out.u8(0x1A);
	out.u8(16);
	out.le16(0);
	out.le16((uint16_t)orders.size());
	out.le16((uint16_t)instruments.size());
	out.le16((uint16_t)patterns.size());
	out.le16(flags);
	out.le16(version);
	out.le16(sampleFormat);
	out.text("SCRM", 4);
	out.u8(globalVolume);
	out.u8(speed);
	out.u8(tempo);
	out.u8(0xB0);
	out.u8(0);
	out.u8(0);
	out.zeros(10);
	for (uint8_t setting : channelSettings)
		out.u8(setting);
	for (uint8_t order : orders)
		out.u8(order);
	// The pointer tables stay zero until each instrument or pattern is placed, so absent entries
	// keep pointer 0.
	const size_t instrumentTable = out.size();
	out.zeros(2 * instruments.size());
	const size_t patternTable = out.size();
	out.zeros(2 * patterns.size());

	std::vector<size_t> headerAt(instruments.size());
	for (size_t i = 0; i < instruments.size(); i++)
	{
		const S3MInstrumentSpec& in = instruments[i];
		if (!in.present)
			continue;
		out.alignTo(16);
		headerAt[i] = out.size();
		// Pointers count 16-byte paragraphs: a header at byte 0x320 is stored as 0x32.
		out.putLe16(instrumentTable + 2 * i, (uint16_t)(out.size() / 16));
		out.u8(in.type);
		out.text(in.dosName, 12);
		out.zeros(3);
		out.le32(in.length);
		out.le32(in.loopStart);
		out.le32(in.loopEnd);
		out.u8(in.volume);
		out.u8(0);
		out.u8(in.packing);
		out.u8(in.flags);
		out.le32(in.c4spd);
		out.zeros(12);
		out.text(in.name, 28);
		out.text(in.type >= 2 ? "SCRI" : "SCRS", 4);
	}
	for (size_t p = 0; p < patterns.size(); p++)
	{
		if (!patterns[p].present)
			continue;
		out.alignTo(16);
		out.putLe16(patternTable + 2 * p, (uint16_t)(out.size() / 16));
		// The stored length counts its own two bytes.
		out.le16((uint16_t)(patterns[p].packed.size() + 2));
		out.append(patterns[p].packed);
	}
	for (size_t i = 0; i < instruments.size(); i++)
	{
		const S3MInstrumentSpec& in = instruments[i];
		if (!in.present || in.data.empty())
			continue;
		out.alignTo(16);
		const uint32_t paragraph = (uint32_t)(out.size() / 16);
		// The data pointer spans three header bytes: the high byte at offset 13 and the low 16
		// bits at 14. For example, paragraph 0x12345 stores 0x01, then 0x2345. Only samples with
		// data get a pointer.
		out.bytes[headerAt[i] + 13] = (uint8_t)(paragraph >> 16);
		out.putLe16(headerAt[i] + 14, (uint16_t)paragraph);
		out.append(in.data);
	}
	return out.bytes;
}

std::vector<FieldLocation> S3MBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"order count", 32, 2, false},
		{"instrument count", 34, 2, false},
		{"pattern count", 36, 2, false},
		{"speed", 49, 1, false},
	};
	const std::vector<uint8_t> bytes = build();
	// The orders start at byte 96 in build's layout, so these offsets must change together with
	// build.
	const size_t instrumentTable = 96 + orders.size();
	const size_t patternTable = instrumentTable + 2 * instruments.size();
	if (!instruments.empty())
	{
		fields.push_back({"instrument pointer", instrumentTable, 2, false});
		// Only the first instrument and the first pattern add their fields. A first entry with
		// pointer 0 adds only its pointer field.
		const size_t header = (size_t)le16At(bytes, instrumentTable) * 16;
		if (header)
		{
			fields.push_back({"data pointer high", header + 13, 1, false});
			fields.push_back({"data pointer", header + 14, 2, false});
			fields.push_back({"sample length", header + 16, 4, false});
			fields.push_back({"loop start", header + 20, 4, false});
			fields.push_back({"loop end", header + 24, 4, false});
		}
	}
	if (!patterns.empty())
	{
		fields.push_back({"pattern pointer", patternTable, 2, false});
		const size_t pattern = (size_t)le16At(bytes, patternTable) * 16;
		if (pattern)
			fields.push_back({"packed length", pattern, 2, false});
	}
	return fields;
}
