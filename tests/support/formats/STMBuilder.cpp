/*
 * Produces Scream Tracker 2 bytes. addPattern and cell fill the pattern grids, and build writes
 * the 48-byte header, 31 sample headers of 32 bytes, 128 orders and the raw pattern cells. It then
 * appends the sample data and patches each sample header's paragraph word once that data's
 * position is known. sizeFields names offsets inside that layout: tempo at 32 and pattern count at
 * 33, after the 20-byte title, 8-byte tag and four fixed bytes.
 */
#include "STMBuilder.h"

namespace
{
	const size_t HEADER_SIZE = 48;
	const size_t SAMPLE_HEADER_SIZE = 32;
}

STMBuilder& STMBuilder::addPattern()
{
	// 256 cells is 64 rows times 4 channels. stmCell(255, 0) gives note 255 (none) and the default
	// volume 65 (none).
	patterns.push_back(std::vector<std::array<uint8_t, 4>>(256, stmCell(255, 0)));
	return *this;
}

STMBuilder& STMBuilder::cell(int row, int channel, const std::array<uint8_t, 4>& bytes)
{
	// Cells are stored row-major, four per row. addPattern must have run first, because this
	// writes into the last pattern.
	patterns.back()[row * 4 + channel] = bytes;
	return *this;
}

std::vector<uint8_t> STMBuilder::build() const
{
	ByteWriter out;
	out.text(title, 20);
	out.text(tag, 8);
	out.u8(0x1A);
	out.u8(2);
	out.u8(2);
	out.u8(21);
	out.u8(tempo);
	// A patternCount of 0 or more overrides the real count, so a header can state a different
	// number than is written.
	out.u8((uint8_t)(patternCount >= 0 ? patternCount : (int)patterns.size()));
	out.u8(globalVolume);
	out.zeros(13);
	std::vector<size_t> paragraphAt;
	for (size_t i = 0; i < 31; i++)
	{
		const STMSampleSpec sample = i < samples.size() ? samples[i] : STMSampleSpec();
		out.text(sample.fileName, 12);
		out.u8(0);
		out.u8(0);
		// Records where the paragraph word sits (byte 14 of this header) so the data pass can
		// patch it. A sample without data keeps 0.
		paragraphAt.push_back(out.size());
		out.le16(0);
		// A length of -1 means the count of data bytes.
		out.le16((uint16_t)(sample.length >= 0 ? sample.length : (int)sample.data.size()));
		out.le16(sample.loopStart);
		out.le16(sample.loopEnd);
		out.u8(sample.volume);
		out.u8(0);
		out.le16(sample.c3Rate);
		out.zeros(6);
	}
	for (size_t i = 0; i < 128; i++)
		out.u8(i < orders.size() ? orders[i] : 99);
	for (const auto& pattern : patterns)
	{
		for (const auto& cell : pattern)
			out.append({cell[0], cell[1], cell[2], cell[3]});
	}
	for (size_t i = 0; i < samples.size(); i++)
	{
		if (samples[i].data.empty())
			continue;
		// Aligning first makes the offset an exact paragraph number: data placed at byte 1600 is
		// recorded as 100.
		out.alignTo(16);
		out.putLe16(paragraphAt[i], (uint16_t)(out.size() / 16));
		out.append(samples[i].data);
	}
	return out.bytes;
}

std::vector<FieldLocation> STMBuilder::sizeFields() const
{
	return {
		{"tempo", 32, 1, false},
		{"pattern count", 33, 1, false},
		{"data paragraph", HEADER_SIZE + 14, 2, false},
		{"sample length", HEADER_SIZE + 16, 2, false},
		{"loop start", HEADER_SIZE + 18, 2, false},
		{"loop end", HEADER_SIZE + 20, 2, false},
		{"second loop end", HEADER_SIZE + SAMPLE_HEADER_SIZE + 20, 2, false},
	};
}
