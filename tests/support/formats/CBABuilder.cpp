/*
 * Writes a CBA module in a single pass. sizeFields gives fixed header offsets, plus the first
 * instrument's length and loop fields at HEADER_SIZE plus their place in the 48-byte record when
 * there is an instrument.
 */
#include "CBABuilder.h"

namespace
{
	const size_t HEADER_SIZE = 332;
}

std::vector<uint8_t> CBABuilder::build() const
{
	ByteWriter out;
	// After the 4-byte signature and 32-byte title, a zero sits at 36. The message length is at
	// 37–38, then channels at 39, pattern, order and instrument counts at 40–42, speed and tempo,
	// 32 pannings from 45 and 255 orders from 77, ending at 332.
	out.append({'C', 'B', 'A', 0xF9});
	out.text(title, 32);
	out.u8(0);
	out.le16((uint16_t)message.size());
	out.u8(channels);
	// The pattern count is stored as the count minus one.
	out.u8((uint8_t)(patterns.size() - 1));
	out.u8((uint8_t)orders.size());
	out.u8((uint8_t)instruments.size());
	out.u8(speed);
	out.u8(tempo);
	for (size_t c = 0; c < 32; c++)
		out.u8(c < pannings.size() ? pannings[c] : 128);
	for (size_t i = 0; i < 255; i++)
		out.u8(i < orders.size() ? orders[i] : 0xFF);
	for (const CBAInstrumentSpec& instrument : instruments)
	{
		out.text(instrument.name, 32);
		out.u8(instrument.flags);
		out.u8(instrument.volume);
		out.le16(instrument.rate);
		// A length of 0 stands for the number of values; a nonzero length is written as it is,
		// whatever the values.
		out.le32(instrument.length ? instrument.length : (uint32_t)instrument.values.size());
		out.le32(instrument.loopStart);
		out.le32(instrument.loopEnd);
	}
	for (const CBAPatternSpec& pattern : patterns)
	{
		for (const auto& cell : pattern.cells)
			out.append({cell[0], cell[1], cell[2], cell[3], cell[4]});
	}
	for (const CBAInstrumentSpec& instrument : instruments)
	{
		// Data are written only for instruments with bit 1 of their flags set and nonempty values,
		// so a set length with no values adds no bytes.
		if (!(instrument.flags & 0x02) || instrument.values.empty())
			continue;
		out.append(byteDeltas(instrument.values));
	}
	out.text(message, message.size());
	return out.bytes;
}

std::vector<FieldLocation> CBABuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"message length", 37, 2, false},
		{"channels", 39, 1, false},
		{"pattern count", 40, 1, false},
		{"order count", 41, 1, false},
		{"instrument count", 42, 1, false},
	};
	if (!instruments.empty())
	{
		fields.push_back({"sample length", HEADER_SIZE + 36, 4, false});
		fields.push_back({"loop start", HEADER_SIZE + 40, 4, false});
		fields.push_back({"loop end", HEADER_SIZE + 44, 4, false});
	}
	return fields;
}
