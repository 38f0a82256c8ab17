// Stars flying towards the viewer: 2000 points in a box in front of the
// eye, projected onto the buffer's centre and shaded by depth (white when
// near, black at the far end). The positions come from the C library's
// rand(), which the field does not seed.
#ifndef FX_STARFIELD_H
#define FX_STARFIELD_H

#include "fx/FXAbstract.h"

#include <cstdint>
#include <vector>

class Starfield : public FXAbstract
{
public:
	static constexpr int NUM_STARS = 2000;
	// A star that passes the eye starts again this far back.
	static constexpr std::int32_t DEPTH_WRAP = 0x47FF;

	struct Star
	{
		std::int32_t x, y, z;
	};

	struct Color
	{
		std::uint8_t r, g, b;
	};

	Starfield(int width, int height);

	// Every star comes time >> 9 nearer.
	void update(std::uint32_t time) override;
	void render(std::uint8_t* buffer) override;
	// Writes the colour at (x, y) when 0 <= x < width - 1 and
	// 0 <= y < height - 1: the last column and row stay black.
	void setPixel(int x, int y, const Color& color, std::uint8_t* buffer) const;

	std::vector<Star>& getStars() { return stars; }
	const std::vector<Star>& getStars() const { return stars; }
	// The grey of a star at depth z: black beyond 0x3FFF, white nearer
	// than 64.
	static std::uint8_t greyAt(std::int32_t z);

private:
	int width;
	int height;
	std::vector<Star> stars;

	// The buffer position of a projected offset from the centre of an
	// axis of that many pixels.
	static std::int64_t project(int pixels, std::int32_t offset);
};

#endif
