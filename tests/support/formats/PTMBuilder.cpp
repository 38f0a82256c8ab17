/*
 * Writes a PolyTracker module into one buffer: the header with its 256-entry order list and a
 * zeroed table of 16-bit parapointers, each sample's 80-byte header, then the packed patterns and
 * sample data, each started on a 16-byte boundary. Pattern pointers and data offsets are patched
 * into their slots once each part's position is known; pointerOverrides is applied after the
 * pattern pointers, so it wins over them.
 */
#include "PTMBuilder.h"

namespace
{
	const size_t HEADER_SIZE = 608;
	const size_t SAMPLE_HEADER_SIZE = 80;
}

std::vector<uint8_t> PTMBuilder::build() const
{
	ByteWriter out;
	out.text(title, 28);
	out.u8(0x1A);
	out.le16(version);
	out.u8(0);
	out.le16((uint16_t)orders.size());
	out.le16((uint16_t)samples.size());
	out.le16((uint16_t)patterns.size());
	out.le16(channels);
	out.le16(0);
	out.le16(0);
	out.text("PTMF", 4);
	out.zeros(16);
	for (int c = 0; c < 32; c++)
		out.u8((uint8_t)c);
	for (size_t i = 0; i < 256; i++)
		out.u8(i < orders.size() ? orders[i] : 255);
	// The table holds 128 two-byte entries at offset 352 and ends the 608-byte header; an absent
	// pattern keeps 0.
	const size_t pointerTable = out.size();
	out.zeros(256);
	std::vector<size_t> headerAt;
	for (const PTMSampleSpec& sample : samples)
	{
		headerAt.push_back(out.size());
		out.u8(sample.kind);
		out.text(sample.fileName, 12);
		out.u8(sample.volume);
		out.le16(sample.c4Rate);
		out.le16(0);
		out.le32(0);
		out.le32((uint32_t)sample.data.size());
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.zeros(14);
		out.text(sample.name, 28);
		out.text("PTMS", 4);
	}
	for (size_t p = 0; p < patterns.size(); p++)
	{
		if (!patterns[p].present)
			continue;
		out.alignTo(16);
		// A parapointer is the byte offset divided by 16: a pattern at 672 gets 42.
		out.putLe16(pointerTable + 2 * p, (uint16_t)(out.size() / 16));
		out.append(patterns[p].packed);
	}
	for (size_t p = 0; p < pointerOverrides.size(); p++)
	{
		// An entry of -1 keeps the computed pointer.
		if (pointerOverrides[p] >= 0)
			out.putLe16(pointerTable + 2 * p, (uint16_t)pointerOverrides[p]);
	}
	for (size_t i = 0; i < samples.size(); i++)
	{
		// A skipped sample keeps data offset 0, while its length field still gives data.size().
		if (!samples[i].hasData || samples[i].data.empty())
			continue;
		out.alignTo(16);
		// Unlike the pattern pointers, this is a full byte offset, patched at byte 18 of the
		// sample's header.
		out.putLe32(headerAt[i] + 18, (uint32_t)out.size());
		out.append(samples[i].data);
	}
	return out.bytes;
}

std::vector<FieldLocation> PTMBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"order count", 32, 2, false},
		{"sample count", 34, 2, false},
		{"pattern count", 36, 2, false},
		{"channels", 38, 2, false},
		{"first pattern pointer", 352, 2, false},
		{"second pattern pointer", 354, 2, false},
	};
	if (!samples.empty())
	{
		// The first sample header starts right after the 608-byte header, so its fields sit at
		// 626, 630, 634 and 638.
		fields.push_back({"data offset", HEADER_SIZE + 18, 4, false});
		fields.push_back({"sample length", HEADER_SIZE + 22, 4, false});
		fields.push_back({"loop start", HEADER_SIZE + 26, 4, false});
		fields.push_back({"loop end", HEADER_SIZE + 30, 4, false});
		fields.push_back({"second data offset", HEADER_SIZE + SAMPLE_HEADER_SIZE + 18, 4, false});
	}
	return fields;
}
