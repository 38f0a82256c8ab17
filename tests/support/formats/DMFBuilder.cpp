#include "DMFBuilder.h"

namespace
{
	const size_t SAMPLE_HEADER_SIZE = 20;

	size_t headerSize(uint8_t version)
	{
		return version >= 13 ? 9 + 32 + 2 : 9 + 16;
	}
}

std::vector<uint8_t> DMFTrack::encode(const std::vector<DMFEvent>& events)
{
	ByteWriter out;
	out.le16((uint16_t)events.size());
	out.u8((uint8_t)(events.size() >> 16));
	for (const DMFEvent& event : events)
	{
		out.u8(event.row);
		out.u8(event.command);
		out.u8(event.argument);
	}
	return out.bytes;
}

size_t DMFBuilder::trackMapAt() const
{
	const size_t orderSize = (version == 14 ? 2 : 0) + 2 * (size_t)channels;
	return headerSize(version) + orders.size() * orderSize + samples.size() * SAMPLE_HEADER_SIZE;
}

std::vector<uint8_t> DMFBuilder::build() const
{
	ByteWriter out;
	out.text("DMF", 3);
	out.u8(version);
	out.u8((uint8_t)samples.size());
	out.u8((uint8_t)orders.size());
	out.le16((uint16_t)trackMap.size());
	out.u8(channels);
	if (version >= 13)
	{
		out.zeros(32);
		out.u8(tempo);
		out.u8(speed);
	}
	else
	{
		for (size_t i = 0; i < 16; i++)
			out.u8(version == 10 && i < remap.size() ? remap[i] : 0);
	}
	for (const DMFOrderSpec& order : orders)
	{
		if (version == 14)
			out.le16(order.rows);
		for (size_t c = 0; c < channels; c++)
			out.le16(c < order.tracks.size() ? order.tracks[c] : 0);
	}
	for (const DMFSampleSpec& sample : samples)
	{
		out.u8(sample.type);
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
	for (const DMFSampleSpec& sample : samples)
	{
		if (sample.type)
			out.append(sample.data);
	}
	return out.bytes;
}

std::vector<FieldLocation> DMFBuilder::sizeFields() const
{
	const size_t firstSample = headerSize(version) + orders.size() * ((version == 14 ? 2 : 0) + 2 * (size_t)channels);
	std::vector<FieldLocation> fields = {
		{"instrument count", 4, 1, false},
		{"order count", 5, 1, false},
		{"track count", 6, 2, false},
		{"channel count", 8, 1, false},
		{"first track map entry", trackMapAt(), 2, false},
		{"first track's event count", trackMapAt() + 2 * trackMap.size(), 2, false},
	};
	if (version == 14 && !orders.empty())
		fields.push_back({"first order's rows", headerSize(version), 2, false});
	if (!samples.empty())
	{
		fields.push_back({"first sample length", firstSample + 5, 4, false});
		fields.push_back({"first loop start", firstSample + 12, 4, false});
		fields.push_back({"first loop end", firstSample + 16, 4, false});
	}
	return fields;
}
