/*
 * Builds Farandole Composer bytes in one pass, and sizeFields lists where the counts, lengths and
 * sizes land. The pattern-size table is computed before any pattern body is written, and those
 * sizes then decide which bodies appear and how long each one is. sizeFields calls build and reads
 * the stored sizes back to find the sample map.
 */
#include "FARBuilder.h"

namespace
{
	const size_t HEADER_SIZE = 98;
	const size_t TABLES_SIZE = 256 + 3 + 512;
}

std::vector<uint8_t> FARBuilder::build() const
{
	ByteWriter out;
	out.append({'F', 'A', 'R', 0xFE});
	out.text(title, 40);
	out.append({0x0D, 0x0A, 0x1A});
	// 869 is the 98 header bytes plus the 771 bytes of orders, counts and sizes. For example, a
	// 10-byte message and no headerExtra give 879.
	out.le16((uint16_t)(headerLength >= 0 ? headerLength : (int)(869 + message.size() + headerExtra.size())));
	// Version 1.0, every channel on, default speed 4, pannings.
	out.u8(0x10);
	for (int c = 0; c < 16; c++)
		out.u8(1);
	out.zeros(9);
	out.u8(4);
	for (int c = 0; c < 16; c++)
		out.u8((uint8_t)(c % 2 ? 12 : 3));
	out.zeros(4);
	out.le16((uint16_t)message.size());
	out.text(message, message.size());
	for (size_t i = 0; i < 256; i++)
		out.u8(i < orders.size() ? orders[i] : 0xFF);
	out.u8((uint8_t)patterns.size());
	out.u8((uint8_t)orders.size());
	out.u8(restart);
	std::vector<uint16_t> sizes;
	for (size_t p = 0; p < 256; p++)
	{
		// An index is present only when it lies inside patterns and is not flagged in absent. The
		// default 64-row pattern is 2 + 4 × 1024 = 4098 bytes.
		const bool present = p < patterns.size() && !(p < absent.size() && absent[p]);
		const FARPatternSpec* pattern = present ? &patterns[p] : nullptr;
		sizes.push_back(!pattern ? 0 : (uint16_t)(pattern->size >= 0 ? pattern->size : (int)(2 + 4 * pattern->cells.size())));
		out.le16(sizes.back());
	}
	out.append(headerExtra);
	for (size_t p = 0; p < patterns.size(); p++)
	{
		if (sizes[p] == 0)
			continue;
		ByteWriter pattern;
		pattern.u8(patterns[p].breakRow);
		pattern.u8(0);
		for (const auto& cell : patterns[p].cells)
			pattern.append({cell[0], cell[1], cell[2], cell[3]});
		// Resizing cuts the body, or pads it with zeros, to the size in the table, so an explicit
		// size can differ from the cells.
		pattern.bytes.resize(sizes[p]);
		out.append(pattern.bytes);
	}
	uint8_t map[8] = {0};
	for (const FARSampleSpec& sample : samples)
		map[sample.slot / 8] |= (uint8_t)(1 << (sample.slot % 8));
	for (uint8_t byte : map)
		out.u8(byte);
	for (const FARSampleSpec& sample : samples)
	{
		out.text(sample.name, 32);
		out.le32((uint32_t)sample.data.size());
		out.u8(0);
		out.u8(sample.volume);
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.u8(sample.type);
		out.u8(sample.loopMode);
		out.append(sample.data);
	}
	return out.bytes;
}

std::vector<FieldLocation> FARBuilder::sizeFields() const
{
	const size_t tables = HEADER_SIZE + message.size();
	std::vector<FieldLocation> fields = {
		{"header length", 47, 2, false},
		{"message length", 96, 2, false},
		{"order count", tables + 257, 1, false},
		{"first pattern size", tables + 259, 2, false},
		{"last pattern size", tables + 259 + 510, 2, false},
	};
	const std::vector<uint8_t> bytes = build();
	size_t at = tables + TABLES_SIZE + headerExtra.size();
	// A first break row exists only when pattern 0 was written. The sample map follows the sum of
	// all 256 stored sizes.
	if (!patterns.empty() && le16At(bytes, tables + 259))
	{
		fields.push_back({"first break row", at, 1, false});
		for (size_t p = 0; p < 256; p++)
			at += le16At(bytes, tables + 259 + 2 * p);
	}
	fields.push_back({"sample map", at, 1, false});
	if (!samples.empty())
	{
		// These offsets skip the 8-byte map. Inside the 48-byte sample header, the length is at 32
		// and the loop points are at 38 and 42.
		fields.push_back({"sample length", at + 8 + 32, 4, false});
		fields.push_back({"loop start", at + 8 + 38, 4, false});
		fields.push_back({"loop end", at + 8 + 42, 4, false});
	}
	return fields;
}
