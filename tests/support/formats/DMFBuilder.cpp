/*
 * Lays out track-based AMF module bytes in the compact "DMF" or titled "AMF" form, and derives the
 * offsets of its count and length fields from size rules. channelBlockSize, headerSize and
 * sampleHeaderSize give section sizes from version and titled; sampleHeadersAt and trackMapAt add
 * them up, so sizeFields reports offsets without building. build must write exactly the sizes
 * these helpers assume, so the two sides have to change together.
 */
#include "DMFBuilder.h"

namespace
{
	// Compact header: type, 4 zeros, length, volume, rate, loop start, loop end, which is 1 + 4 +
	// 4 + 1 + 2 + 4 + 4 = 20. The titled one adds a 32-byte name, 13 zeros and a 4-byte index; the
	// short one ends with a 2-byte loop start and no loop end.
	const size_t COMPACT_SAMPLE_HEADER_SIZE = 20;
	const size_t TITLED_SAMPLE_HEADER_SIZE = 65;
	const size_t SHORT_SAMPLE_HEADER_SIZE = 59;
	const size_t TITLE_SIZE = 32;

	// The channel table or panning bytes behind the counts.
	size_t channelBlockSize(uint8_t version, bool titled)
	{
		// Titled files get the 32-byte block from version 12, compact ones only from version 13.
		if (titled)
			return version >= 12 ? 32 : 16;
		return version >= 13 ? 32 : 16;
	}

	size_t headerSize(uint8_t version, bool titled)
	{
		// The 9 bytes are the 3-byte tag, version, sample count, order count, 16-bit track count
		// and channel count. A titled version 14 header is 9 + 32 + 32 + 2 = 75 bytes.
		return 9 + (titled ? TITLE_SIZE : 0) + channelBlockSize(version, titled) + (version >= 13 ? 2 : 0);
	}
}

std::vector<uint8_t> DMFTrack::encode(const std::vector<DMFEvent>& events)
{
	ByteWriter out;
	out.le16((uint16_t)events.size());
	// The event count is stored as 24 bits, low 16 bits first, then the high byte.
	out.u8((uint8_t)(events.size() >> 16));
	for (const DMFEvent& event : events)
	{
		out.u8(event.row);
		out.u8(event.command);
		out.u8(event.argument);
	}
	return out.bytes;
}

size_t DMFBuilder::sampleHeadersAt() const
{
	// Each order is 2 bytes per channel plus a 2-byte row count in version 14. For example, 4
	// channels in version 14 take 10 bytes.
	const size_t orderSize = (version == 14 ? 2 : 0) + 2 * (size_t)channels;
	return headerSize(version, titled) + orders.size() * orderSize;
}

size_t DMFBuilder::trackMapAt() const
{
	return sampleHeadersAt() + samples.size() * sampleHeaderSize();
}

size_t DMFBuilder::sampleHeaderSize() const
{
	if (!titled)
		return COMPACT_SAMPLE_HEADER_SIZE;
	return shortSampleHeaders ? SHORT_SAMPLE_HEADER_SIZE : TITLED_SAMPLE_HEADER_SIZE;
}

uint8_t DMFBuilder::channelBlockByte(size_t i) const
{
	// Version 10 writes the remap table even in compact files. Later versions write panning only
	// when titled, and zeros otherwise.
	if (version == 10)
		return i < remap.size() ? remap[i] : 0;
	return titled && i < panning.size() ? (uint8_t)panning[i] : 0;
}

std::vector<uint8_t> DMFBuilder::build() const
{
	ByteWriter out;
	out.text(titled ? "AMF" : "DMF", 3);
	out.u8(version);
	if (titled)
		out.text(title, TITLE_SIZE);
	out.u8((uint8_t)samples.size());
	out.u8((uint8_t)orders.size());
	out.le16((uint16_t)trackMap.size());
	out.u8(channels);
	for (size_t i = 0; i < channelBlockSize(version, titled); i++)
		out.u8(channelBlockByte(i));
	if (version >= 13)
	{
		out.u8(tempo);
		out.u8(speed);
	}
	for (const DMFOrderSpec& order : orders)
	{
		if (version == 14)
			out.le16(order.rows);
		for (size_t c = 0; c < channels; c++)
			out.le16(c < order.tracks.size() ? order.tracks[c] : 0);
	}
	uint32_t stored = 0;
	for (const DMFSampleSpec& sample : samples)
	{
		out.u8(sample.type);
		if (titled)
		{
			out.text(sample.name, 32);
			out.zeros(13);
			// Running number of stored samples. A sample with type 0 gets 0 and does not advance
			// it, so types 1, 0, 1 give 1, 0, 2.
			out.le32(sample.type ? ++stored : 0);
			out.le32((uint32_t)sample.data.size());
			out.le16(sample.rate);
			out.u8(sample.volume);
			if (shortSampleHeaders)
			{
				out.le16((uint16_t)sample.loopStart);
				continue;
			}
			out.le32(sample.loopStart);
			out.le32(sample.loopEnd);
			continue;
		}
		// Compact headers store length and loop points shifted left 8 bits, so 100 bytes are
		// written as 25600.
		out.zeros(4);
		out.le32((uint32_t)sample.data.size() << 8);
		out.u8(sample.volume);
		out.le16(sample.rate);
		out.le32(sample.loopStart << 8);
		out.le32(sample.loopEnd << 8);
	}
	for (uint16_t entry : trackMap)
		out.le16(entry);
	for (const std::vector<DMFEvent>& track : tracks)
		out.append(DMFTrack::encode(track));
	// Data follows only for samples with a nonzero type, matching the running numbers above.
	for (const DMFSampleSpec& sample : samples)
	{
		if (sample.type)
			out.append(sample.data);
	}
	return out.bytes;
}

std::vector<FieldLocation> DMFBuilder::sizeFields() const
{
	const size_t firstSample = sampleHeadersAt();
	// Counts start after the 3-byte tag and the version, plus the title when titled.
	const size_t counts = titled ? 4 + TITLE_SIZE : 4;
	std::vector<FieldLocation> fields = {
		{"instrument count", counts, 1, false},
		{"order count", counts + 1, 1, false},
		{"track count", counts + 2, 2, false},
		{"channel count", counts + 4, 1, false},
		{"first track map entry", trackMapAt(), 2, false},
		{"first track's event count", trackMapAt() + 2 * trackMap.size(), 2, false},
	};
	if (version == 14 && !orders.empty())
		fields.push_back({"first order's rows", headerSize(version, titled), 2, false});
	if (!samples.empty())
	{
		// Titled: type 1 + name 32 + 13 zeros + index 4 puts the length at 50, and after rate and
		// volume the loop start is at 57. Compact: 1 + 4 zeros puts it at 5 and the loop start at
		// 12.
		fields.push_back({"first sample length", firstSample + (titled ? 50 : 5), 4, false});
		fields.push_back({"first loop start", firstSample + (titled ? 57 : 12), shortSampleHeaders ? 2 : 4, false});
		if (!shortSampleHeaders)
			fields.push_back({"first loop end", firstSample + (titled ? 61 : 16), 4, false});
	}
	return fields;
}
