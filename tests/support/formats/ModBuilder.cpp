/*
 * Builds ProTracker-style MOD bytes. The constructor sizes the sample list from instrumentCount().
 * addPattern appends a blank 64-row pattern and cell writes into the most recent one, so
 * addPattern must come before any cell. build writes the title, sample headers, song length,
 * restart, orders, the optional four-letter ID, patterns and sample data.
 */
#include "ModBuilder.h"

ModBuilder::ModBuilder(const std::string& id, int channels) : id(id), channelCount(channels)
{
	samples.resize(instrumentCount());
}

ModBuilder& ModBuilder::addPattern()
{
	patterns.emplace_back((size_t)channelCount * 64 * 4, 0);
	return *this;
}

ModBuilder& ModBuilder::cell(int row, int channel, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand)
{
	// Four bytes per cell, row-major across channels. The instrument's high nibble shares byte 0
	// with the top 4 bits of the 12-bit period, and its low nibble shares byte 2 with the effect.
	uint8_t* bytes = &patterns.back()[(size_t)(row * channelCount + channel) * 4];
	bytes[0] = (uint8_t)((instrument & 0xF0) | ((period >> 8) & 0x0F));
	bytes[1] = (uint8_t)period;
	bytes[2] = (uint8_t)(((instrument & 0x0F) << 4) | (effect & 0x0F));
	bytes[3] = operand;
	return *this;
}

std::vector<uint8_t> ModBuilder::build() const
{
	ByteWriter out;
	out.text(title, 20);
	for (const ModSampleSpec& sample : samples)
	{
		out.text(sample.name, 22);
		out.be16(sample.lengthWords);
		out.u8(sample.finetune);
		out.u8(sample.volume);
		out.be16(sample.loopStartWords);
		out.be16(sample.loopLengthWords);
	}
	const bool flt8 = id == "FLT8";
	out.u8(songLength);
	out.u8(restart);
	for (uint8_t order : orders)
		out.u8(flt8 ? (uint8_t)(order * 2) : order);
	if (!id.empty())
		out.text(id, 4);
	const int blockChannels = flt8 ? 4 : channelCount;
	for (const std::vector<uint8_t>& pattern : patterns)
	{
		for (int first = 0; first < channelCount; first += blockChannels)
		{
			for (int row = 0; row < 64; row++)
			{
				const auto from = pattern.begin() + (row * channelCount + first) * 4;
				out.append(std::vector<uint8_t>(from, from + blockChannels * 4));
			}
		}
	}
	for (const ModSampleSpec& sample : samples)
	{
		// Empty samples write no data; ADPCM samples get the 5-byte marker ahead of their data.
		if (sample.lengthWords == 0)
			continue;
		if (sample.adpcm)
			out.text("ADPCM", 5);
		out.sampleData(sample.data, sample.lengthWords * 2u);
	}
	return out.bytes;
}

std::vector<FieldLocation> ModBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields;
	// Each sample header is 30 bytes after the 20-byte title: 22 of name, 2 of length, finetune,
	// volume, 2 of loop start and 2 of loop length. Only the first two samples' fields are listed.
	const size_t songLengthOffset = 20 + 30 * (size_t)instrumentCount();
	fields.push_back({"song length", songLengthOffset, 1, false});
	fields.push_back({"order 0", songLengthOffset + 2, 1, false});
	fields.push_back({"order 127", songLengthOffset + 2 + 127, 1, false});
	for (int i = 0; i < 2; i++)
	{
		const size_t header = 20 + 30 * (size_t)i;
		fields.push_back({"sample length", header + 22, 2, true});
		fields.push_back({"loop start", header + 26, 2, true});
		fields.push_back({"loop length", header + 28, 2, true});
		fields.push_back({"volume", header + 25, 1, false});
	}
	return fields;
}
