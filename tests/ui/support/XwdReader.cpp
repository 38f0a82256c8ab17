/*
 * The whole file is read into memory and the fixed header is decoded and checked. Each pixel is
 * then assembled from its bytes in the dump's byte order and split into components with the
 * header's masks. The image is assigned only after every check passes, so on failure it keeps its
 * earlier content and only the error text is set.
 */
#include "XwdReader.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
	// The header's 25 big-endian 32-bit fields, in file order.
	enum Field
	{
		// The enumerators are also field indices; the count is 25 although fewer are named,
		// because the header holds later fields that go unused here.
		XWD_HEADER_SIZE, XWD_FILE_VERSION, XWD_PIXMAP_FORMAT, XWD_PIXMAP_DEPTH, XWD_PIXMAP_WIDTH, XWD_PIXMAP_HEIGHT, XWD_XOFFSET, XWD_BYTE_ORDER,
		XWD_BITMAP_UNIT, XWD_BITMAP_BIT_ORDER, XWD_BITMAP_PAD, XWD_BITS_PER_PIXEL, XWD_BYTES_PER_LINE, XWD_VISUAL_CLASS, XWD_RED_MASK,
		XWD_GREEN_MASK, XWD_BLUE_MASK, XWD_BITS_PER_RGB, XWD_COLORMAP_ENTRIES, XWD_NCOLORS, XWD_FIELD_COUNT = 25
	};
	const uint32_t ZPIXMAP = 2;
	const size_t COLOR_ENTRY_BYTES = 12;

	uint32_t bigEndian(const std::vector<unsigned char>& data, size_t offset)
	{
		return (uint32_t)data[offset] << 24 | (uint32_t)data[offset + 1] << 16 | (uint32_t)data[offset + 2] << 8 |
		       data[offset + 3];
	}

	// Scales the masked bits to 0..255: a 10-bit mask 0x3FF with value 1023 has shift 0 and bits
	// 10, and gives 1023 >> 2 = 255.
	int component(uint32_t pixel, uint32_t mask)
	{
		// A zero mask would never end the shift search below.
		if (!mask)
			return 0;
		int shift = 0;
		while (!(mask & (1u << shift)))
			shift++;
		int bits = 0;
		// The bound keeps the shift below 32 for masks that reach the top bit.
		while (shift + bits < 32 && (mask & (1u << (shift + bits))))
			bits++;
		uint32_t value = (pixel & mask) >> shift;
		return bits >= 8 ? (int)(value >> (bits - 8)) : (int)(value << (8 - bits));
	}
}

bool readXWD(const std::string& path, RgbImage& image, std::string& error)
{
	std::ifstream file(path, std::ios::binary);
	// A missing file reads as empty and fails the length check.
	std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	if (data.size() < XWD_FIELD_COUNT * 4)
		return error = "too short for a header", false;
	uint32_t field[XWD_FIELD_COUNT];
	for (int i = 0; i < XWD_FIELD_COUNT; i++)
		field[i] = bigEndian(data, i * 4);
	if (field[XWD_FILE_VERSION] != 7 || field[XWD_PIXMAP_FORMAT] != ZPIXMAP)
		return error = "not a version 7 ZPixmap dump", false;
	const uint32_t bitsPerPixel = field[XWD_BITS_PER_PIXEL];
	const uint32_t width = field[XWD_PIXMAP_WIDTH], height = field[XWD_PIXMAP_HEIGHT], pitch = field[XWD_BYTES_PER_LINE];
	if (width == 0 || height == 0 || width > 16384 || height > 16384)
		return error = "implausible size", false;
	const uint32_t bytes = bitsPerPixel / 8;
	if ((bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) || pitch < width * bytes)
		return error = "unsupported layout: " + std::to_string(bitsPerPixel) + " bits per pixel, " +
		               std::to_string(pitch) + " bytes per line", false;
	// Pixel data starts after the header and its colour map entries.
	const size_t pixels = (size_t)field[XWD_HEADER_SIZE] + (size_t)field[XWD_NCOLORS] * COLOR_ENTRY_BYTES;
	if (pixels + (size_t)pitch * height > data.size())
		return error = "truncated pixel data", false;

	const bool msbFirst = field[XWD_BYTE_ORDER] == 1;
	image = RgbImage((int)width, (int)height);
	for (uint32_t y = 0; y < height; y++)
	{
		for (uint32_t x = 0; x < width; x++)
		{
			const unsigned char* p = &data[pixels + (size_t)y * pitch + (size_t)x * bytes];
			uint32_t value = 0;
			for (uint32_t i = 0; i < bytes; i++)
				value |= (uint32_t)p[i] << (8 * (msbFirst ? bytes - 1 - i : i));
			image.set((int)x, (int)y,
			          UxColor(component(value, field[XWD_RED_MASK]), component(value, field[XWD_GREEN_MASK]),
			                  component(value, field[XWD_BLUE_MASK])));
		}
	}
	return true;
}
