/*
 * Holds two builders. DSMBuilder writes Digisound Interface Kit modules in a flat or RIFF layout,
 * and both layouts take pattern data from packedBytes. DSmBuilder writes Dynamic Studio modules
 * made of fixed 4-byte cells. Each builder's sizeFields reports where counts and lengths sit. The
 * flat one builds the bytes and reads its paragraph pointers back; the RIFF and DSm ones compute
 * offsets by adding up record sizes, so they must follow any change to the build layout.
 */
#include "DSMBuilder.h"

#include <algorithm>

namespace
{
	const int ROWS = 64;
	const size_t FLAT_HEADER = 176;
	const size_t PARAGRAPH = 16;
	const size_t DSM_HEADER = 64;

	void padToParagraph(ByteWriter& out)
	{
		// Paragraph pointers store offset / 16, so each record and each block of sample data must
		// start at a multiple of 16.
		out.alignTo(PARAGRAPH);
	}
}

std::vector<uint8_t> DSMBuilder::packedBytes(const DSMPatternSpec& pattern) const
{
	// Raw bytes are returned as given in both layouts, with no flag coding added.
	if (!pattern.raw.empty())
		return pattern.raw;
	ByteWriter out;
	// In the flat layout each flag byte is XORed with the low byte of its position in the packed
	// data plus 3. For example, the first flag at position 0 is XORed with 3.
	const auto flag = [&](uint8_t value) { out.u8(riff ? value : (uint8_t)(value ^ (uint8_t)(out.size() + 3))); };
	for (int row = 0; row < ROWS; row++)
	{
		for (const PackedEventSpec& event : pattern.events)
		{
			if (event.row != row)
				continue;
			// Low bits carry the channel. 0x80, 0x40, 0x20 and 0x10 announce note, instrument,
			// volume and effect, and the fields follow in that order, with the effect taking two
			// bytes.
			flag((uint8_t)(event.channel | (event.note >= 0 ? 0x80 : 0) | (event.instrument >= 0 ? 0x40 : 0)
				| (event.volume >= 0 ? 0x20 : 0) | (event.effect >= 0 ? 0x10 : 0)));
			if (event.note >= 0)
				out.u8((uint8_t)event.note);
			if (event.instrument >= 0)
				out.u8((uint8_t)event.instrument);
			if (event.volume >= 0)
				out.u8((uint8_t)event.volume);
			if (event.effect >= 0)
			{
				out.u8((uint8_t)event.effect);
				out.u8(event.operand());
			}
		}
		// Every row ends with a zero flag, coded like the others, so a pattern with no events is
		// 64 bytes.
		flag(0);
	}
	return out.bytes;
}

std::vector<uint8_t> DSMBuilder::build() const
{
	return riff ? buildRiff() : buildFlat();
}

std::vector<uint8_t> DSMBuilder::buildFlat() const
{
	ByteWriter out;
	// Magic 4 + title 28 + 5 zeros put channels at 37 and the three counts at 38 to 40. After
	// speed, tempo, volume, 4 zeros and 128 orders, the pointer tables start at 176.
	out.append({'D', 'S', 'M', 0x10});
	out.text(title, 28);
	out.zeros(5);
	out.u8(channels);
	out.u8((uint8_t)(orderCount >= 0 ? orderCount : (int)orders.size()));
	out.u8((uint8_t)samples.size());
	out.u8((uint8_t)patterns.size());
	out.u8(speed);
	out.u8(tempo);
	out.u8(mainVolume);
	out.zeros(4);
	for (size_t i = 0; i < 128; i++)
		out.u8(i < orders.size() ? orders[i] : 0);
	// Pointer tables are reserved as zeros and filled in as records are placed. Absent patterns
	// keep pointer 0.
	const size_t instrumentPointers = out.size();
	out.zeros(2 * samples.size());
	const size_t patternPointers = out.size();
	out.zeros(2 * patterns.size());

	std::vector<size_t> records;
	for (size_t i = 0; i < samples.size(); i++)
	{
		padToParagraph(out);
		records.push_back(out.size());
		// A record at offset 192 gets pointer 12.
		out.putLe16(instrumentPointers + 2 * i, (uint16_t)(out.size() / PARAGRAPH));
		const DSMSampleSpec& sample = samples[i];
		if (sample.tagged)
			out.append({'D', 'S', 'I', 0x10});
		else
			out.append({'D', 'S', 'X', 0x10});
		out.text(sample.name, 30);
		// A skipped byte, then the data position (filled in below).
		out.zeros(4);
		out.le16((uint16_t)sample.data.size());
		out.le16(sample.loopStart);
		out.le16(sample.loopEnd);
		out.le16(sample.rate);
		out.u8(sample.volume);
	}
	for (size_t p = 0; p < patterns.size(); p++)
	{
		if (patterns[p].absent)
			continue;
		padToParagraph(out);
		out.putLe16(patternPointers + 2 * p, (uint16_t)(out.size() / PARAGRAPH));
		const std::vector<uint8_t> packed = packedBytes(patterns[p]);
		// By default the size counts its own 2 bytes plus the packed data.
		out.le16((uint16_t)(patterns[p].size >= 0 ? patterns[p].size : (int)(2 + packed.size())));
		out.append(packed);
	}
	for (size_t i = 0; i < samples.size(); i++)
	{
		padToParagraph(out);
		const uint32_t paragraphs = (uint32_t)(out.size() / PARAGRAPH);
		// A 24-bit paragraph number split across the record. Data at offset 0x100000 gives
		// paragraph 0x10000: byte 35 becomes 1 and bytes 36 and 37 become 0.
		out.bytes[records[i] + 35] = (uint8_t)(paragraphs >> 16);
		out.putLe16(records[i] + 36, (uint16_t)paragraphs);
		out.append(samples[i].data);
	}
	return out.bytes;
}

std::vector<uint8_t> DSMBuilder::buildRiff() const
{
	ByteWriter out;
	out.append({'R', 'I', 'F', 'F'});
	// Placeholder, patched at the end with the file size minus the 8-byte RIFF head.
	out.le32(0);
	out.append({'D', 'S', 'M', 'F', 'S', 'O', 'N', 'G'});
	// songSize is written as given and not computed.
	out.le32(songSize);
	// Title at 20 and 8 zeros put the counts at 56, 58, 60 and 62. With volume, speed, tempo, 16
	// zeros and 128 orders, the chunks start at 212.
	out.text(title, 28);
	out.zeros(8);
	out.le16((uint16_t)(orderCount >= 0 ? orderCount : (int)orders.size()));
	out.le16((uint16_t)samples.size());
	out.le16((uint16_t)patterns.size());
	out.le16(channels);
	out.u8(mainVolume);
	out.u8(0);
	out.u8(speed);
	out.u8(tempo);
	out.zeros(16);
	for (size_t i = 0; i < 128; i++)
		out.u8(i < orders.size() ? orders[i] : 0);
	out.append(leadingBytes);
	for (const DSMPatternSpec& pattern : patterns)
	{
		const std::vector<uint8_t> packed = packedBytes(pattern);
		out.append({'P', 'A', 'T', 'T'});
		// The chunk length is always 2 + packed bytes, even when pattern.size writes a different
		// inner size.
		out.le32((uint32_t)(2 + packed.size()));
		out.le16((uint16_t)(pattern.size >= 0 ? pattern.size : (int)(2 + packed.size())));
		out.append(packed);
	}
	for (const DSMSampleSpec& sample : samples)
	{
		out.append({'I', 'N', 'S', 'T'});
		// The 64 header bytes are file name 13, flags 2, volume 1, length, loop start, loop end
		// and a zero (4 each), rate 2, zero 2 and name 28.
		out.le32((uint32_t)(64 + sample.data.size()));
		out.text(sample.fileName, 13);
		out.le16((uint16_t)((sample.looped ? 1 : 0) | (sample.signedData ? 2 : 0)));
		out.u8(sample.volume);
		out.le32((uint32_t)sample.data.size());
		out.le32(sample.loopStart);
		out.le32(sample.loopEnd);
		out.le32(0);
		out.le16(sample.rate);
		out.le16(0);
		out.text(sample.name, 28);
		out.append(sample.data);
	}
	out.putLe32(4, (uint32_t)(out.size() - 8));
	return out.bytes;
}

std::vector<FieldLocation> DSMBuilder::sizeFields() const
{
	if (!riff)
	{
		std::vector<FieldLocation> fields = {
			{"channels", 37, 1, false},
			{"order count", 38, 1, false},
			{"instrument count", 39, 1, false},
			{"pattern count", 40, 1, false},
			{"first instrument pointer", FLAT_HEADER, 2, false},
		};
		// Padding makes record offsets depend on everything before them, so the bytes are built
		// and the first instrument pointer is read back.
		const std::vector<uint8_t> bytes = build();
		const size_t record = le16At(bytes, FLAT_HEADER) * PARAGRAPH;
		if (!samples.empty())
		{
			fields.push_back({"sample position", record + 36, 2, false});
			fields.push_back({"sample length", record + 38, 2, false});
			fields.push_back({"loop end", record + 42, 2, false});
		}
		if (!patterns.empty())
		{
			const size_t pointer = FLAT_HEADER + 2 * samples.size();
			fields.push_back({"first pattern pointer", pointer, 2, false});
			fields.push_back({"first pattern size", le16At(bytes, pointer) * PARAGRAPH, 2, false});
		}
		return fields;
	}
	std::vector<FieldLocation> fields = {
		{"song size", 16, 4, false},
		{"order count", 56, 2, false},
		{"instrument count", 58, 2, false},
		{"pattern count", 60, 2, false},
		{"channels", 62, 2, false},
	};
	// Each PATT chunk is 8 head bytes + 2 size bytes + packed data, so the walk below lands on the
	// first INST chunk.
	const size_t chunks = 212 + leadingBytes.size();
	if (!patterns.empty())
		fields.push_back({"first pattern size", chunks + 8, 2, false});
	size_t at = chunks;
	for (const DSMPatternSpec& pattern : patterns)
		at += 10 + packedBytes(pattern).size();
	if (!samples.empty())
	{
		// Within INST data, file name 13 + flags 2 + volume 1 put the length at 16; loop start at
		// 20 puts the loop end at 24.
		fields.push_back({"sample length", at + 8 + 16, 4, false});
		fields.push_back({"loop end", at + 8 + 24, 4, false});
	}
	return fields;
}

std::vector<uint8_t> DSmBuilder::build() const
{
	ByteWriter out;
	// Magic 5 + title 20 + 20 zeros put channels at 45 and the counts at 46 and 47. After a zero,
	// the main volume and 14 zeros, the pannings start at 64.
	out.append({'D', 'S', 'm', 0x1A, 0x20});
	out.text(title, 20);
	out.zeros(20);
	out.u8(channels);
	out.u8((uint8_t)instruments.size());
	out.u8((uint8_t)orders.size());
	out.u8(0);
	out.u8(mainVolume);
	out.zeros(14);
	for (size_t c = 0; c < channels; c++)
		out.u8(c < pannings.size() ? pannings[c] : 7);
	out.append(orders);
	// Zero bytes, 8 per channel per pattern; sizeFields counts them too.
	out.zeros(8 * channels * patterns.size());
	for (const DSmInstrumentSpec& instrument : instruments)
	{
		out.text(instrument.name, 22);
		out.u8(instrument.type);
		// Length is in sample values: 16-bit data halves the byte count. A length of -1 takes this
		// value, and any other value replaces it.
		const size_t values = instrument.data.size() / (instrument.type == 0x10 ? 2 : 1);
		out.le16((uint16_t)(instrument.length >= 0 ? instrument.length : (int)values));
		out.u8(instrument.finetune);
		out.u8(instrument.volume);
		out.le16(instrument.loopStart);
		out.le16(instrument.loopLength);
		out.u8(0);
	}
	for (const std::vector<DSmCellSpec>& pattern : patterns)
	{
		// Cells not given stay zero, and a later cell at the same row and channel overwrites an
		// earlier one.
		std::vector<uint8_t> cells((size_t)ROWS * channels * 4, 0);
		for (const DSmCellSpec& cell : pattern)
			std::copy(cell.bytes.begin(), cell.bytes.end(), cells.begin() + ((size_t)cell.row * channels + cell.channel) * 4);
		out.append(cells);
	}
	for (const DSmInstrumentSpec& instrument : instruments)
		out.append(instrument.data);
	return out.bytes;
}

std::vector<FieldLocation> DSmBuilder::sizeFields() const
{
	std::vector<FieldLocation> fields = {
		{"channels", 45, 1, false},
		{"instrument count", 46, 1, false},
		{"order count", 47, 1, false},
	};
	// Each instrument record is name 22, type, length 2, finetune, volume, loop start 2, loop
	// length 2 and a zero, so the length is at 23 and the loop length at 29.
	const size_t records = DSM_HEADER + channels + orders.size() + 8 * channels * patterns.size();
	if (!orders.empty())
		fields.push_back({"first order", DSM_HEADER + channels, 1, false});
	if (!instruments.empty())
	{
		fields.push_back({"sample length", records + 23, 2, false});
		fields.push_back({"loop length", records + 29, 2, false});
	}
	return fields;
}
