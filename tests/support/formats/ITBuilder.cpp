/*
 * Builds Impulse Tracker bytes and packs pattern events into compressed rows. build writes the
 * header, channel tables and orders, and reserves zeroed offset tables. Each table entry, the
 * message offset and each sample's data offset are then patched with putLe32 once the item they
 * point at is written. The items follow in this order: message, instruments, sample headers,
 * patterns, sample data. sizeFields reruns build and follows the stored offsets.
 */
#include "ITBuilder.h"

#include <cstring>

ITInstrumentSpec::ITInstrumentSpec()
{
	// By default each of the 120 notes plays itself on sample 1. writeInstrument reads all 120
	// entries, so a replacement table needs at least that many.
	for (int n = 0; n < 120; n++)
		noteTable.push_back({(uint8_t)n, 1});
}

ITBuilder::ITBuilder()
{
	std::memset(channelPanning, 32, sizeof(channelPanning));
	std::memset(channelVolume, 64, sizeof(channelVolume));
}

std::vector<uint8_t> ITBuilder::pack(const std::vector<ITEventSpec>& events, int rows)
{
	ByteWriter out;
	// Per-channel state starts at -1, which no written mask or value equals, so the first event on
	// a channel always writes a mask.
	int masks[64];
	int last[64][5];
	std::memset(masks, -1, sizeof(masks));
	std::memset(last, -1, sizeof(last));
	size_t next = 0;
	for (int row = 0; row < rows; row++)
	{
		// Events must come in ascending row order, because the cursor only advances while the next
		// event is on the current row.
		for (; next < events.size() && events[next].row == row; next++)
		{
			const ITEventSpec& e = events[next];
			const int values[5] = {e.note, e.instrument, e.volume, e.command, e.operand};
			uint8_t mask = 0;
			for (int part = 0; part < 4; part++)
			{
				if (values[part] < 0)
					continue;
				bool same = values[part] == last[e.channel][part];
				if (part == 3)
					same = same && e.operand == last[e.channel][4];
				// A part equal to the channel's last written value sets 0x10 << part and writes
				// nothing; a command must also match its operand. Any other part sets 1 << part.
				// Example: note 60 on channel 0 gives 0x81 0x01 0x3C, the same note on the next
				// row gives 0x81 0x10, and once more just 0x01, because the mask repeats.
				mask |= (uint8_t)(same ? 0x10 << part : 1 << part);
			}
			if (mask == masks[e.channel])
				out.u8((uint8_t)(e.channel + 1));
			else
			{
				out.u8((uint8_t)((e.channel + 1) | 0x80));
				out.u8(mask);
				masks[e.channel] = mask;
			}
			for (int part = 0; part < 4; part++)
			{
				if (!(mask & (1 << part)))
					continue;
				out.u8((uint8_t)values[part]);
				last[e.channel][part] = values[part];
				if (part == 3)
				{
					out.u8((uint8_t)e.operand);
					last[e.channel][4] = e.operand;
				}
			}
		}
		out.u8(0);
	}
	return out.bytes;
}

namespace
{
	// Writes 82 bytes: six bytes of flags, count and bounds, then 25 nodes of the pair's first as
	// a byte and its second as a word, then a zero. Points past 25 are dropped.
	void writeNewEnvelope(ByteWriter& out, const ITEnvelopeSpec& envelope)
	{
		out.u8(envelope.flags);
		out.u8((uint8_t)envelope.points.size());
		out.u8(envelope.loopBegin);
		out.u8(envelope.loopEnd);
		out.u8(envelope.sustainBegin);
		out.u8(envelope.sustainEnd);
		for (size_t i = 0; i < 25; i++)
		{
			const bool used = i < envelope.points.size();
			out.u8(used ? (uint8_t)envelope.points[i].first : 0);
			out.le16(used ? (uint16_t)envelope.points[i].second : 0);
		}
		out.u8(0);
	}

	void writeInstrument(ByteWriter& out, const ITInstrumentSpec& in, bool oldLayout)
	{
		// Both layouts reach byte 28 before the shared fields, which puts the name at 32 and the
		// note table at 64. The closing zeros pad each instrument to 554 bytes.
		const size_t start = out.size();
		out.text(in.tag, 4);
		out.text("INSTR.ITI", 12);
		out.u8(0);
		if (oldLayout)
		{
			out.u8(in.volume.flags);
			out.u8(in.volume.loopBegin);
			out.u8(in.volume.loopEnd);
			out.u8(in.volume.sustainBegin);
			out.u8(in.volume.sustainEnd);
			out.le16(0);
			out.le16(in.fadeout);
			out.u8(in.newNoteAction);
			out.u8(in.duplicateCheckType);
		}
		else
		{
			out.u8(in.newNoteAction);
			out.u8(in.duplicateCheckType);
			out.u8(in.duplicateCheckAction);
			out.le16(in.fadeout);
			out.u8(0);
			out.u8(60);
			out.u8(in.globalVolume);
			out.u8(32);
			out.u8(0);
			out.u8(0);
		}
		out.le16(0x0214);
		out.u8(1);
		out.u8(0);
		out.text(in.name, 26);
		out.u8(oldLayout ? 0 : in.filterCutoff);
		out.u8(oldLayout ? 0 : in.filterResonance);
		out.zeros(4);
		for (size_t n = 0; n < 120; n++)
		{
			out.u8(in.noteTable[n].first);
			out.u8(in.noteTable[n].second);
		}
		if (oldLayout)
		{
			out.zeros(200);
			for (size_t i = 0; i < 25; i++)
			{
				const bool used = i < in.volume.points.size();
				// Old-layout nodes store the pair's second before its first, and unused nodes are
				// written as 255 then 0.
				out.u8(used ? (uint8_t)in.volume.points[i].second : 255);
				out.u8(used ? (uint8_t)in.volume.points[i].first : 0);
			}
		}
		else
		{
			writeNewEnvelope(out, in.volume);
			writeNewEnvelope(out, in.panning);
			writeNewEnvelope(out, in.pitch);
		}
		out.zeros(554 - (out.size() - start));
	}

	void writeSampleHeader(ByteWriter& out, const ITSampleSpec& in)
	{
		// The 80-byte header has the length at 48, the loop bounds at 52 and 56, and the data
		// offset at 72.
		out.text(in.tag, 4);
		out.text("SAMPLE.ITS", 12);
		out.u8(0);
		out.u8(in.globalVolume);
		out.u8(in.flags);
		out.u8(in.volume);
		out.text(in.name, 26);
		out.u8(in.convert);
		out.u8(in.pan);
		out.le32(in.length);
		out.le32(in.loopBegin);
		out.le32(in.loopEnd);
		out.le32(in.c5speed);
		out.le32(0);
		out.le32(0);
		out.le32(0); // data offset, set later
		out.u8(in.vibratoSpeed);
		out.u8(in.vibratoDepth);
		out.u8(in.vibratoRate);
		out.u8(in.vibratoWaveform);
	}
}

std::vector<uint8_t> ITBuilder::build() const
{
	ByteWriter out;
	out.text("IMPM", 4);
	out.text(title, 26);
	out.le16(0x1004);
	out.le16((uint16_t)orders.size());
	out.le16((uint16_t)instruments.size());
	out.le16((uint16_t)samples.size());
	out.le16((uint16_t)patterns.size());
	out.le16(createdWith);
	out.le16(compatibleWith);
	out.le16(flags);
	out.le16(message.empty() ? 0 : 1);
	out.u8(globalVolume);
	out.u8(48);
	out.u8(speed);
	out.u8(tempo);
	out.u8(128);
	out.u8(0);
	out.le16((uint16_t)message.size());
	out.le32(0); // message offset, set later
	out.le32(0);
	for (uint8_t pan : channelPanning)
		out.u8(pan);
	for (uint8_t volume : channelVolume)
		out.u8(volume);
	for (uint8_t order : orders)
		out.u8(order);
	// Pointer tables start after the orders, at 192 + order count, which is where sizeFields
	// expects them.
	const size_t instrumentTable = out.size();
	out.zeros(4 * instruments.size());
	const size_t sampleTable = out.size();
	out.zeros(4 * samples.size());
	const size_t patternTable = out.size();
	out.zeros(4 * patterns.size());

	if (!message.empty())
	{
		out.putLe32(56, (uint32_t)out.size());
		out.text(message, message.size());
	}
	for (size_t i = 0; i < instruments.size(); i++)
	{
		out.putLe32(instrumentTable + 4 * i, (uint32_t)out.size());
		writeInstrument(out, instruments[i], oldLayout());
	}
	std::vector<size_t> sampleHeaders;
	for (size_t j = 0; j < samples.size(); j++)
	{
		out.putLe32(sampleTable + 4 * j, (uint32_t)out.size());
		sampleHeaders.push_back(out.size());
		writeSampleHeader(out, samples[j]);
	}
	for (size_t p = 0; p < patterns.size(); p++)
	{
		// A pattern that is not present keeps offset 0 in the table and writes no bytes.
		if (!patterns[p].present)
			continue;
		out.putLe32(patternTable + 4 * p, (uint32_t)out.size());
		// The 8-byte pattern header holds the packed length, the rows and four zero bytes.
		out.le16((uint16_t)patterns[p].packed.size());
		out.le16(patterns[p].rows);
		out.le32(0);
		out.append(patterns[p].packed);
	}
	for (size_t j = 0; j < samples.size(); j++)
	{
		// Sample data is written last, so each header's field at 72 can only be patched now.
		out.putLe32(sampleHeaders[j] + 72, (uint32_t)out.size());
		out.append(samples[j].data);
	}
	return out.bytes;
}

std::vector<FieldLocation> ITBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"order count", 32, 2, false},
		{"instrument count", 34, 2, false},
		{"sample count", 36, 2, false},
		{"pattern count", 38, 2, false},
		{"message length", 54, 2, false},
		{"message offset", 56, 4, false},
	};
	const std::vector<uint8_t> bytes = build();
	const size_t instrumentTable = 192 + orders.size();
	const size_t sampleTable = instrumentTable + 4 * instruments.size();
	const size_t patternTable = sampleTable + 4 * samples.size();
	if (!instruments.empty())
	{
		const size_t at = le32At(bytes, instrumentTable);
		fields.push_back({"instrument offset", instrumentTable, 4, false});
		// The fadeout is at 24 in the old layout and at 20 in the new one. 64 + 2 × 60 + 1 is the
		// sample byte of note 60's table entry.
		fields.push_back({"fadeout", at + (oldLayout() ? 24 : 20), 2, false});
		fields.push_back({"volume point count", at + (oldLayout() ? 504 : 305), 1, false});
		fields.push_back({"note table sample", at + 64 + 2 * 60 + 1, 1, false});
	}
	if (!samples.empty())
	{
		const size_t at = le32At(bytes, sampleTable);
		fields.push_back({"sample offset", sampleTable, 4, false});
		fields.push_back({"sample length", at + 48, 4, false});
		fields.push_back({"loop begin", at + 52, 4, false});
		fields.push_back({"loop end", at + 56, 4, false});
		fields.push_back({"data offset", at + 72, 4, false});
	}
	if (!patterns.empty())
	{
		const size_t at = le32At(bytes, patternTable);
		fields.push_back({"pattern offset", patternTable, 4, false});
		// Offset 0 means the first pattern was not written, so there is no length or row field to
		// point at.
		if (at)
		{
			fields.push_back({"packed length", at, 2, false});
			fields.push_back({"rows", at + 2, 2, false});
		}
	}
	return fields;
}
