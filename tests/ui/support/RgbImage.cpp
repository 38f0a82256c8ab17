/*
 * Reads and writes RgbImage pixels as binary PPM, writes them as a minimal PNG built with zlib's
 * compress and crc32, and crops areas.
 */
#include "RgbImage.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

RgbImage area(const RgbImage& picture, int left, int top, int width, int height)
{
	// A rectangle that is not wholly inside the picture gives an empty image, not a partial crop.
	if (picture.width < left + width || picture.height < top + height)
		return RgbImage();
	RgbImage part(width, height);
	for (int y = 0; y < height; y++)
		for (int x = 0; x < width; x++)
			part.set(x, y, picture.at(left + x, top + y));
	return part;
}

bool writePPM(const std::string& path, const RgbImage& image)
{
	std::ofstream file(path, std::ios::binary);
	file << "P6\n" << image.width << " " << image.height << "\n255\n";
	file.write((const char*)image.rgb.data(), (std::streamsize)image.rgb.size());
	return (bool)file;
}

bool readPPM(const std::string& path, RgbImage& image)
{
	std::ifstream file(path, std::ios::binary);
	std::string magic;
	int width = 0, height = 0, maxValue = 0;
	// Any header other than P6 with maxval 255 and sides of 1 to 8192 is refused.
	if (!(file >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255 || width <= 0 ||
	    height <= 0 || width > 8192 || height > 8192)
		return false;
	// Skips the single whitespace byte that ends the header, before the pixel data starts.
	file.get();
	image = RgbImage(width, height);
	file.read((char*)image.rgb.data(), (std::streamsize)image.rgb.size());
	// A short file leaves the image at full size but only partly filled, and returns false.
	return file.gcount() == (std::streamsize)image.rgb.size();
}

namespace
{
	// Writes four bytes, most significant first: 300 gives 0, 0, 1, 44.
	void putBigEndian(std::string& out, unsigned long value)
	{
		for (int shift = 24; shift >= 0; shift -= 8)
			out += (char)((value >> shift) & 255);
	}

	void putChunk(std::string& out, const char* type, const std::string& data)
	{
		// A chunk is its length, its type and data, then a CRC over the type and data but not the
		// length.
		putBigEndian(out, data.size());
		std::string body = std::string(type, 4) + data;
		out += body;
		putBigEndian(out, crc32(0, (const Bytef*)body.data(), (uInt)body.size()));
	}
}

bool writePNG(const std::string& path, const RgbImage& image)
{
	// Each row: filter type 0, then the row's bytes.
	std::string raw;
	for (int y = 0; y < image.height; y++)
	{
		// Each row gets filter byte 0 in front, so width 2 and height 1 give 7 raw bytes.
		raw += '\0';
		raw.append((const char*)&image.rgb[(size_t)y * image.width * 3], (size_t)image.width * 3);
	}
	// compressBound gives the worst-case size, and the string is then shrunk to the size that
	// compress reports.
	uLongf packedSize = compressBound((uLong)raw.size());
	std::string packed(packedSize, '\0');
	if (compress((Bytef*)&packed[0], &packedSize, (const Bytef*)raw.data(), (uLong)raw.size()) != Z_OK)
		return false;
	packed.resize(packedSize);

	std::string header;
	putBigEndian(header, image.width);
	putBigEndian(header, image.height);
	header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace

	std::string png("\x89PNG\r\n\x1a\n", 8);
	putChunk(png, "IHDR", header);
	putChunk(png, "IDAT", packed);
	// IEND has no data, so the chunk is 12 bytes: length 0, type and CRC.
	putChunk(png, "IEND", "");
	std::ofstream file(path, std::ios::binary);
	file.write(png.data(), (std::streamsize)png.size());
	return (bool)file;
}

RgbImage area(const RgbImage& picture, const UxRect& rect)
{
	return area(picture, rect.x1, rect.y1, rect.width(), rect.height());
}
