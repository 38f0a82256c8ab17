// An 8-bit RGB picture for golden comparisons, PPM files and PNG dumps.
#ifndef QUIBBTEST_UI_RGBIMAGE_H
#define QUIBBTEST_UI_RGBIMAGE_H

#include "base/UxColor.h"
#include "base/UxRect.h"

#include <string>
#include <vector>

struct RgbImage
{
	int width = 0;
	int height = 0;
	std::vector<unsigned char> rgb;  // rows top first, 3 bytes a pixel

	RgbImage() {}
	RgbImage(int width, int height) : width(width), height(height), rgb((size_t)width * height * 3) {}

	UxColor at(int x, int y) const
	{
		const unsigned char* p = &rgb[((size_t)y * width + x) * 3];
		return UxColor(p[0], p[1], p[2]);
	}

	void set(int x, int y, const UxColor& color)
	{
		unsigned char* p = &rgb[((size_t)y * width + x) * 3];
		p[0] = (unsigned char)color.r;
		p[1] = (unsigned char)color.g;
		p[2] = (unsigned char)color.b;
	}

	bool operator==(const RgbImage& other) const
	{
		return width == other.width && height == other.height && rgb == other.rgb;
	}
};

// A rectangle of a picture; empty where it does not reach.
RgbImage area(const RgbImage& picture, int left, int top, int width, int height);
RgbImage area(const RgbImage& picture, const UxRect& rect);

// Binary PPM (P6, maxval 255). Reading gives false for anything else.
bool writePPM(const std::string& path, const RgbImage& image);
bool readPPM(const std::string& path, RgbImage& image);
// An 8-bit RGB PNG, compressed with zlib.
bool writePNG(const std::string& path, const RgbImage& image);

#endif
