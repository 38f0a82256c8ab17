/*
 * Builds Imago Orpheus bytes: the header, channel records and order list up to offset 832, then
 * the packed patterns, then each instrument with its sample headers and data inline. Each helper
 * in the anonymous namespace appends one part to the shared ByteWriter, in the order the
 * instrument layout needs. sizeFields recomputes the pattern lengths with eventBytes instead of
 * building, so it can find where the first instrument starts.
 */
#include "IMFBuilder.h"

namespace
{
	// 64 bytes of title, counts, settings and IM10, plus 32 channel records of 16 bytes and 256
	// orders: 64 + 512 + 256.
	const size_t PATTERNS_AT = 832;

	// Each of the pattern's rows scans every event and ends with 0. The lead byte ORs the channel
	// with 0x20, 0x40 and 0x80 for a note, a first effect and a second effect, and each part that
	// is set is followed by its two bytes.
	std::vector<uint8_t> eventBytes(const IMFPatternSpec& pattern)
	{
		ByteWriter out;
		for (int row = 0; row < pattern.rows; row++)
		{
			for (const IMFEventSpec& event : pattern.events)
			{
				if (event.row != row)
					continue;
				out.u8((uint8_t)(event.channel | (event.note >= 0 ? 0x20 : 0) | (event.effect1 >= 0 ? 0x40 : 0) | (event.effect2 >= 0 ? 0x80 : 0)));
				if (event.note >= 0)
				{
					out.u8((uint8_t)event.note);
					out.u8(event.instrument);
				}
				if (event.effect1 >= 0)
				{
					out.u8((uint8_t)event.effect1);
					out.u8(event.operand1);
				}
				if (event.effect2 >= 0)
				{
					out.u8((uint8_t)event.effect2);
					out.u8(event.operand2);
				}
			}
			out.u8(0);
		}
		return out.bytes;
	}

	void envelopePoints(ByteWriter& out, const IMFEnvelopeSpec& envelope)
	{
		// Exactly 16 pairs are written: extra points are dropped and missing ones become zeros.
		// The stored point count comes from pointCount, not from the list.
		for (size_t p = 0; p < 16; p++)
		{
			out.le16(p < envelope.points.size() ? envelope.points[p].first : 0);
			out.le16(p < envelope.points.size() ? envelope.points[p].second : 0);
		}
	}

	void envelopeSettings(ByteWriter& out, const IMFEnvelopeSpec& envelope)
	{
		out.append({envelope.pointCount, envelope.sustain, envelope.loopStart, envelope.loopEnd, envelope.flags});
		out.zeros(3);
	}

	void sample(ByteWriter& out, const IMFSampleSpec& sample)
	{
		out.text(sample.name, 13);
		out.zeros(3);
		out.le32(sample.length >= 0 ? (uint32_t)sample.length : (uint32_t)sample.data.size());
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.le32(sample.rate);
		out.u8(sample.volume);
		out.u8(sample.panning);
		out.zeros(14);
		out.u8(sample.flags);
		out.zeros(11);
		out.text("IS10", 4);
		out.append(sample.data);
	}
}

std::vector<uint8_t> IMFBuilder::build() const
{
	ByteWriter out;
	out.text(title, 32);
	out.le16((uint16_t)orders.size());
	out.le16((uint16_t)patterns.size());
	out.le16((uint16_t)instruments.size());
	out.le16(flags);
	out.zeros(8);
	out.append({speed, tempo, masterVolume, amplification});
	out.zeros(8);
	out.text("IM10", 4);
	for (size_t c = 0; c < 32; c++)
	{
		out.text("channel", 12);
		// Pannings alternate 64 and 192. Channels past channelStatus get status 2.
		out.append({0, 0, (uint8_t)(c % 2 ? 192 : 64), c < channelStatus.size() ? channelStatus[c] : (uint8_t)2});
	}
	for (size_t i = 0; i < 256; i++)
		out.u8(i < orders.size() ? orders[i] : 255);
	for (const IMFPatternSpec& pattern : patterns)
	{
		const std::vector<uint8_t> events = eventBytes(pattern);
		// The length also counts the four header bytes, so an empty 64-row pattern stores 68.
		out.le16((uint16_t)(events.size() + 4));
		out.le16(pattern.rows);
		out.append(events);
	}
	for (const IMFInstrumentSpec& instrument : instruments)
	{
		out.text(instrument.name, 32);
		for (size_t n = 0; n < 120; n++)
			out.u8(n < instrument.map.size() ? instrument.map[n] : 0);
		out.zeros(8);
		envelopePoints(out, instrument.volume);
		envelopePoints(out, instrument.panning);
		out.zeros(64);
		envelopeSettings(out, instrument.volume);
		envelopeSettings(out, instrument.panning);
		out.zeros(8);
		out.le16(instrument.fadeout);
		out.le16((uint16_t)instrument.samples.size());
		out.text("II10", 4);
		for (const IMFSampleSpec& spec : instrument.samples)
			sample(out, spec);
	}
	return out.bytes;
}

std::vector<FieldLocation> IMFBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"order count", 32, 2, false},
		{"pattern count", 34, 2, false},
		{"instrument count", 36, 2, false},
	};
	if (!patterns.empty())
	{
		fields.push_back({"first pattern length", PATTERNS_AT, 2, false});
		fields.push_back({"first pattern rows", PATTERNS_AT + 2, 2, false});
	}
	size_t instrumentAt = PATTERNS_AT;
	for (const IMFPatternSpec& pattern : patterns)
		instrumentAt += 4 + eventBytes(pattern).size();
	if (!instruments.empty())
	{
		// Within an instrument the fadeout is at 376, the sample count at 378, and II10 ends at
		// 384, where the first 64-byte sample header begins with its length at 16.
		fields.push_back({"first sample count", instrumentAt + 378, 2, false});
		fields.push_back({"first sample length", instrumentAt + 384 + 16, 4, false});
		fields.push_back({"first sample loop start", instrumentAt + 384 + 20, 4, false});
		fields.push_back({"first sample loop end", instrumentAt + 384 + 24, 4, false});
	}
	return fields;
}
