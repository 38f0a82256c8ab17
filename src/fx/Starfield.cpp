/*
 * Scatters stars on a grid in front of the eye and brings each one nearer on update. Render clears
 * an RGB buffer of three bytes per pixel and draws each visible star as one grey pixel. A star's x
 * and y, scaled by 200, go with its depth through fpdiv; the result is offset from the buffer's
 * centre, and the star is shaded by greyAt.
 */
#include "fx/Starfield.h"

#include "fx/FixedPoint.h"

#include <cstdlib>
#include <cstring>

namespace
{
	// Stars start on a grid of 256 x 256 steps of 64 units around the
	// axis, at depths up to 0x3FC0.
	constexpr std::int32_t GRID_STEP = 64;
	constexpr std::int32_t GRID_HALF = 8192;
	constexpr std::int32_t PERSPECTIVE = 200;
	constexpr std::int32_t FAR_DEPTH = 0x3FFF;
	constexpr std::int32_t NEAR_DEPTH = 64;
	constexpr int DEPTH_SHADE_SHIFT = 6;
	constexpr int TIME_SHIFT = 9;

	std::int32_t gridPosition()
	{
		// Yields -8192 to 8128 in steps of 64: a random byte of 0 gives -8192, and 255 gives 8128.
		return (std::rand() & 0xFF) * GRID_STEP - GRID_HALF;
	}
}

Starfield::Starfield(int width, int height) :
	width(width),
	height(height),
	stars(NUM_STARS)
{
	for (Star& star : stars)
	{
		star.x = gridPosition();
		star.y = gridPosition();
		// Multiples of 64 from 0 to 0x3FC0; render skips a star at depth 0.
		star.z = (std::int32_t)(((unsigned)std::rand() << 6) & 0x3FC0);
	}
}

void Starfield::update(std::uint32_t time)
{
	// For example, time 1024 moves every star 2 units nearer; a star that goes below 0 gets
	// DEPTH_WRAP added once.
	const std::int32_t step = (std::int32_t)(time >> TIME_SHIFT);
	for (Star& star : stars)
	{
		star.z -= step;
		if (star.z < 0)
			star.z += DEPTH_WRAP;
	}
}

std::uint8_t Starfield::greyAt(std::int32_t z)
{
	if (z > FAR_DEPTH)
		return 0;
	if (z < NEAR_DEPTH)
		return 255;
	// Between the bounds, each 64 units of depth take one step off white: z = 640 gives 245, and z
	// = 0x3FC0 gives 0.
	return (std::uint8_t)(255 - (z >> DEPTH_SHADE_SHIFT));
}

// The centre in 16.16 plus the offset, in 64 bits: a star close to the eye
// projects far beyond any screen.
std::int64_t Starfield::project(int pixels, std::int32_t offset)
{
	// 0x8000 is half the pixel count in 16.16: a width of 320 gives 160 << 16, so an offset of 0
	// lands on column 160.
	return ((std::int64_t)pixels * 0x8000 + offset) >> 16;
}

void Starfield::render(std::uint8_t* buffer)
{
	if (width <= 0 || height <= 0)
		return;
	std::memset(buffer, 0, (size_t)width * (size_t)height * 3);
	for (const Star& star : stars)
	{
		if (star.z <= 0)
			continue;
		const std::int64_t x = project(width, fpdiv(star.x * PERSPECTIVE, star.z));
		const std::int64_t y = project(height, fpdiv(star.y * PERSPECTIVE, star.z));
		if (x < 0 || y < 0 || x >= width || y >= height)
			continue;
		const std::uint8_t grey = greyAt(star.z);
		setPixel((int)x, (int)y, Color{grey, grey, grey}, buffer);
	}
}

void Starfield::setPixel(int x, int y, const Color& color, std::uint8_t* buffer) const
{
	if (x < 0 || y < 0 || x >= width - 1 || y >= height - 1)
		return;
	std::uint8_t* pixel = buffer + ((size_t)y * (size_t)width + (size_t)x) * 3;
	pixel[0] = color.r;
	pixel[1] = color.g;
	pixel[2] = color.b;
}
