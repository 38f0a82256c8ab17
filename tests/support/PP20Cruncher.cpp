/*
 * Compresses bytes into a PP20 image: the input is reversed, split greedily into runs of literals
 * each followed by the longest encodable back-reference, and each choice is recorded as bits, one
 * list element per bit, most significant first. file then packs the list into a stream filled from
 * its last byte backwards, framed by the tag, the four efficiency widths, the 24-bit big-endian
 * input size and the count of skipped bits.
 */
#include "support/PP20Cruncher.h"

#include <algorithm>

const PP20Efficiency PP20_PRESETS[5] = {
	{9, 9, 9, 9}, {9, 10, 10, 10}, {9, 10, 11, 11}, {9, 10, 12, 12}, {9, 10, 12, 13}};

namespace
{
	constexpr size_t MAX_MATCH = 600;
	constexpr size_t SHORT_OFFSET_LIMIT = 128;

	class Cruncher
	{
	public:
		Cruncher(const std::vector<uint8_t>& data, const PP20Efficiency& efficiency)
			: reversed(data.rbegin(), data.rend()), efficiency(efficiency)
		{
		}

		std::vector<uint8_t> crunch()
		{
			size_t position = 0;
			while (position < reversed.size())
			{
				size_t literals = 0;
				size_t offset = 0;
				size_t length = 0;
				while (position + literals < reversed.size() && !findMatch(position + literals, offset, length))
					literals++;
				// A 1 flag means a match follows at once, a 0 that literals come first; position 0
				// has nothing to match, so nonempty input always opens with literals.
				put(literals == 0 ? 1 : 0, 1);
				if (literals > 0)
					putLiterals(position, literals);
				position += literals;
				if (position < reversed.size())
					putMatch(offset, length);
				position += length;
			}
			return file();
		}

	private:
		std::vector<uint8_t> reversed;
		PP20Efficiency efficiency;
		std::vector<uint8_t> bits;

		void put(size_t value, unsigned count)
		{
			for (unsigned i = count; i > 0; i--)
				bits.push_back((uint8_t)((value >> (i - 1)) & 1));
		}

		void putGroups(size_t total, unsigned width)
		{
			// Full groups of all ones, then one group below that: total 5 at width 2 writes 3 then
			// 2, and total 3 writes 3 then 0.
			const size_t all = ((size_t)1 << width) - 1;
			for (; total >= all; total -= all)
				put(all, width);
			put(total, width);
		}

		void putLiterals(size_t position, size_t count)
		{
			putGroups(count - 1, 2);
			for (size_t i = 0; i < count; i++)
				put(reversed[position + i], 8);
		}

		void putMatch(size_t offset, size_t length)
		{
			// Lengths 2 to 4 take codes 0 to 2 with an efficiency[code]-bit offset; longer ones
			// take code 3, a bit choosing a 7-bit or efficiency[3]-bit offset, and length − 5 in
			// 3-bit groups, so length 12 ends with 7 then 0.
			const unsigned code = (unsigned)std::min<size_t>(length - 2, 3);
			put(code, 2);
			if (code < 3)
			{
				put(offset, efficiency[code]);
				return;
			}
			const bool longOffset = offset >= SHORT_OFFSET_LIMIT;
			put(longOffset ? 1 : 0, 1);
			put(offset, longOffset ? efficiency[3] : 7);
			putGroups(length - 5, 3);
		}

		bool encodable(size_t offset, size_t length) const
		{
			const unsigned width = efficiency[std::min<size_t>(length - 2, 3)];
			return offset < ((size_t)1 << width);
		}

		// The longest encodable match at `position`, copied from the already
		// written bytes at `position` − 1 − offset onwards.
		bool findMatch(size_t position, size_t& bestOffset, size_t& bestLength) const
		{
			bestLength = 0;
			// The source may overlap position, repeating a short run. A match too long for its
			// offset's width is shortened until encodable, and among equal lengths the smaller
			// offset is kept.
			const size_t window = std::min<size_t>(position, (size_t)1 << efficiency[3]);
			for (size_t offset = 0; offset < window; offset++)
			{
				const size_t source = position - 1 - offset;
				size_t length = 0;
				while (length < MAX_MATCH && position + length < reversed.size() &&
					reversed[source + length] == reversed[position + length])
					length++;
				for (; length >= 2 && !encodable(offset, length); length--)
				{
				}
				if (length >= 2 && length > bestLength)
				{
					bestLength = length;
					bestOffset = offset;
				}
			}
			return bestLength > 0;
		}

		// The bits go to the stream from its last byte backwards, each byte
		// filled from its lowest bit; unused low bits of the first byte read
		// are skipped, and the stream is padded at its front to whole words.
		std::vector<uint8_t> file() const
		{
			// With 19 bits, skip is 5 and the bits fill 3 bytes, padded at the front to 4; bit 0
			// lands in bit 5 of the last byte.
			const size_t skip = (8 - bits.size() % 8) % 8;
			size_t streamLength = (bits.size() + skip) / 8;
			streamLength += (4 - streamLength % 4) % 4;
			std::vector<uint8_t> stream(streamLength, 0);
			for (size_t i = 0; i < bits.size(); i++)
			{
				const size_t at = skip + i;
				stream[streamLength - 1 - at / 8] |= (uint8_t)(bits[i] << (at % 8));
			}
			std::vector<uint8_t> out;
			out.reserve(stream.size() + 12);
			out.insert(out.end(), {'P', 'P', '2', '0'});
			out.insert(out.end(), efficiency.begin(), efficiency.end());
			out.insert(out.end(), stream.begin(), stream.end());
			const size_t size = reversed.size();
			out.push_back((uint8_t)(size >> 16));
			out.push_back((uint8_t)(size >> 8));
			out.push_back((uint8_t)size);
			out.push_back((uint8_t)skip);
			return out;
		}
	};
}

std::vector<uint8_t> pp20Crunch(const std::vector<uint8_t>& data, const PP20Efficiency& efficiency)
{
	return Cruncher(data, efficiency).crunch();
}
