/*
 * Builds General Digimusic bytes. build packs every pattern first, because the header must hold
 * the order, pattern, sample-header and sample-data positions before the later sections are
 * written. The sections then follow in that order. eventBytes packs one pattern, and sizeFields
 * reads the sample-header position back from build's output.
 */
#include "GDMBuilder.h"

#include <algorithm>

namespace
{
	const size_t HEADER_SIZE = 137;
	const size_t SAMPLE_HEADER_SIZE = 62;
	const int ROWS = 64;
}

// Raw bytes are returned untouched, with no row terminators added. Otherwise each of the 64 rows
// scans every event, so events need not be sorted, and each row ends with a 0.
std::vector<uint8_t> GDMBuilder::eventBytes(const GDMPatternSpec& pattern)
{
	if (!pattern.raw.empty())
		return pattern.raw;
	ByteWriter out;
	for (int row = 0; row < ROWS; row++)
	{
		for (const GDMEventSpec& event : pattern.events)
		{
			if (event.row != row)
				continue;
			// For example, channel 2 with a note and at least one effect gives 0x62.
			out.u8((uint8_t)(event.channel | (event.note >= 0 ? 0x20 : 0) | (event.effects.empty() ? 0 : 0x40)));
			if (event.note >= 0)
			{
				out.u8((uint8_t)event.note);
				out.u8(event.instrument);
			}
			for (size_t e = 0; e < event.effects.size(); e++)
			{
				const GDMEffectSpec& effect = event.effects[e];
				// 0x20 marks that another effect follows. Effect 0x0F in column 1, as the only
				// effect, gives 0x4F.
				out.u8((uint8_t)(effect.effect | (e + 1 < event.effects.size() ? 0x20 : 0) | (effect.column << 6)));
				out.u8(effect.operand);
			}
		}
		out.u8(0);
	}
	return out.bytes;
}

std::vector<uint8_t> GDMBuilder::build() const
{
	ByteWriter patternBytes;
	for (const GDMPatternSpec& pattern : patterns)
	{
		const std::vector<uint8_t> events = eventBytes(pattern);
		// The stored size counts its own two bytes. A pattern with no events is 64 row
		// terminators, so its size is 66.
		patternBytes.le16((uint16_t)(pattern.size >= 0 ? pattern.size : (int)(2 + events.size())));
		patternBytes.append(events);
	}
	const size_t orderAt = HEADER_SIZE;
	const size_t patternAt = orderAt + orders.size();
	const size_t sampleHeaderAt = patternAt + patternBytes.size();
	const size_t sampleDataAt = sampleHeaderAt + samples.size() * SAMPLE_HEADER_SIZE;

	ByteWriter out;
	out.append({'G', 'D', 'M', 0xFE});
	out.text(title, 32);
	out.text("", 32);
	out.append({0x0D, 0x0A, 0x1A});
	out.append({'G', 'M', 'F', 'S'});
	// Format version 1.0, tracker id and version.
	out.append({1, 0, 0, 0, 1, 0});
	for (int c = 0; c < 32; c++)
		out.u8(c < channels ? (uint8_t)(c % 2 ? 12 : 3) : 0xFF);
	out.u8(mainVolume);
	out.u8(speed);
	out.u8(tempo);
	// Original format: MOD.
	out.le16(1);
	out.le32((uint32_t)orderAt);
	// Counts are stored minus one: three orders give 2, and an empty list wraps to 0xFF.
	out.u8((uint8_t)(orders.size() - 1));
	out.le32((uint32_t)patternAt);
	out.u8((uint8_t)(patterns.size() - 1));
	out.le32((uint32_t)sampleHeaderAt);
	out.le32((uint32_t)sampleDataAt);
	out.u8((uint8_t)(samples.size() - 1));
	out.append(orders);
	out.append(patternBytes.bytes);
	for (const GDMSampleSpec& sample : samples)
	{
		out.text(sample.name, 32);
		out.text(sample.fileName, 13);
		out.le32((uint32_t)sample.data.size());
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		// The loop flag is derived, and is set only when the loop end lies past the loop start.
		out.u8(sample.loopEnd > sample.loopStart ? 1 : 0);
		out.le16(sample.rate);
		out.u8(sample.volume);
		out.u8(0xFF);
	}
	for (const GDMSampleSpec& sample : samples)
		out.append(sample.data);
	return out.bytes;
}

std::vector<FieldLocation> GDMBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"order position", 118, 4, false},
		{"order count", 122, 1, false},
		{"pattern position", 123, 4, false},
		{"pattern count", 127, 1, false},
		{"sample header position", 128, 4, false},
		{"sample data position", 132, 4, false},
		{"sample count", 136, 1, false},
	};
	const size_t patternAt = HEADER_SIZE + orders.size();
	if (!patterns.empty())
		fields.push_back({"first pattern size", patternAt, 2, false});
	const std::vector<uint8_t> bytes = build();
	// Each 62-byte sample header starts with 45 bytes of name and file name, so the length is at
	// 45 and the loop points are at 49 and 53.
	const size_t sampleHeaderAt = le32At(bytes, 128);
	if (!samples.empty())
	{
		fields.push_back({"sample length", sampleHeaderAt + 45, 4, false});
		fields.push_back({"loop start", sampleHeaderAt + 49, 4, false});
		fields.push_back({"loop end", sampleHeaderAt + 53, 4, false});
	}
	return fields;
}
