#include "PP20Cruncher.h"

#include <algorithm>
#include <random>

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
				put(literals == 0 ? 1 : 0, 1);
				endsWithMatch = position + literals < reversed.size();
				if (literals > 0)
					putLiterals(position, literals);
				position += literals;
				if (position < reversed.size())
					putMatch(offset, length);
				position += length;
			}
			// Some decrunchers read the next flag before they see that the
			// output is full; a set flag (no literals) ends them cleanly.
			if (!bits.empty() && endsWithMatch)
				put(1, 1);
			return file();
		}

	private:
		std::vector<uint8_t> reversed;
		PP20Efficiency efficiency;
		std::vector<uint8_t> bits;
		bool endsWithMatch = false;

		void put(size_t value, unsigned count)
		{
			for (unsigned i = count; i > 0; i--)
				bits.push_back((uint8_t)((value >> (i - 1)) & 1));
		}

		void putGroups(size_t total, unsigned width)
		{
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
		// filled from its lowest bit. The stream is a whole number of 32-bit
		// words; the unused low bits of the first word read are the skipped
		// ones, so the stream ends exactly where the last token does.
		std::vector<uint8_t> file() const
		{
			const size_t skip = (32 - bits.size() % 32) % 32;
			const size_t streamLength = (bits.size() + skip) / 8;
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

std::vector<uint8_t> pp20SeededData(size_t size, unsigned seed)
{
	std::mt19937 random(seed);
	std::vector<uint8_t> data(size);
	for (uint8_t& byte : data)
		byte = (uint8_t)(random() % 4 == 0 ? random() : random() % 3);
	return data;
}
