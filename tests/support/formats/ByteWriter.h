// Appends little- and big-endian values and fixed-width text to a byte
// vector; the fixture builders assemble module and sample files with it,
// and read little-endian values back from what they built.
#ifndef QUIBBTESTS_BYTEWRITER_H
#define QUIBBTESTS_BYTEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

// Writes `value` as a field of `width` bytes at `at` of built bytes, in
// either byte order; what would lie past their end is left out.
inline void putField(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width, bool bigEndian = false)
{
	for (int i = 0; i < width; i++)
	{
		const int shift = 8 * (bigEndian ? width - 1 - i : i);
		if (at + i < bytes.size())
			bytes[at + i] = (uint8_t)(value >> shift);
	}
}

class ByteWriter
{
public:
	std::vector<uint8_t> bytes;

	size_t size() const { return bytes.size(); }
	void u8(uint8_t value) { bytes.push_back(value); }
	void le16(uint16_t value) { u8((uint8_t)value); u8((uint8_t)(value >> 8)); }
	void le32(uint32_t value) { le16((uint16_t)value); le16((uint16_t)(value >> 16)); }
	void be16(uint16_t value) { u8((uint8_t)(value >> 8)); u8((uint8_t)value); }
	void be32(uint32_t value) { be16((uint16_t)(value >> 16)); be16((uint16_t)value); }
	void append(const std::vector<uint8_t>& more) { bytes.insert(bytes.end(), more.begin(), more.end()); }
	void zeros(size_t count) { bytes.insert(bytes.end(), count, 0); }
	// A sample's `data`, or when it is empty `count` bytes counting up from
	// 1 (values the test does not look at).
	void sampleData(const std::vector<uint8_t>& data, size_t count)
	{
		if (!data.empty())
			append(data);
		else
			for (size_t i = 0; i < count; i++)
				u8((uint8_t)(i + 1));
	}

	// `text` cut or NUL-padded to `width` bytes.
	void text(const std::string& text, size_t width)
	{
		for (size_t i = 0; i < width; i++)
			u8(i < text.size() ? (uint8_t)text[i] : 0);
	}

	void alignTo(size_t unit)
	{
		while (bytes.size() % unit)
			u8(0);
	}

	void putLe16(size_t offset, uint16_t value) { putField(bytes, offset, value, 2); }
	void putLe32(size_t offset, uint32_t value) { putField(bytes, offset, value, 4); }
};

// Values of built bytes; 0 where the bytes end before them.
inline uint32_t le16At(const std::vector<uint8_t>& bytes, size_t at)
{
	return at + 2 <= bytes.size() ? (uint32_t)(bytes[at] | (bytes[at + 1] << 8)) : 0;
}

inline uint32_t be16At(const std::vector<uint8_t>& bytes, size_t at)
{
	return at + 2 <= bytes.size() ? (uint32_t)((bytes[at] << 8) | bytes[at + 1]) : 0;
}

inline uint32_t le32At(const std::vector<uint8_t>& bytes, size_t at)
{
	return at + 4 <= bytes.size() ? le16At(bytes, at) | (le16At(bytes, at + 2) << 16) : 0;
}

// 8-bit values delta-coded: each byte the difference to the value before.
inline std::vector<uint8_t> byteDeltas(const std::vector<uint8_t>& values)
{
	std::vector<uint8_t> deltas;
	uint8_t previous = 0;
	for (uint8_t value : values)
	{
		deltas.push_back((uint8_t)(value - previous));
		previous = value;
	}
	return deltas;
}

// Where a count or size field sits in a built file, for the robustness
// tests that set it to extreme values.
struct FieldLocation
{
	const char* name;
	size_t offset;
	int width;
	bool bigEndian;
};

#endif
