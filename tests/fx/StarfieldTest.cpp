// The star field: where rand() puts the stars and in which order it is
// drawn, the grey of each depth, the projection about the buffer's centre,
// the last column and row left black, the depth wrap, and a star right at
// the eye (the sanitizer build checks that nothing overflows).
#include "fx/Starfield.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace
{
	constexpr int WIDTH = 318, HEIGHT = 116;
	// The buffer's centre, where a star on the axis is drawn.
	constexpr int CENTRE_X = WIDTH / 2, CENTRE_Y = HEIGHT / 2;

	struct Frame
	{
		std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>((size_t)WIDTH * HEIGHT * 3, 0x55);

		int grey(int x, int y) const
		{
			const std::uint8_t* p = &pixels[((size_t)y * WIDTH + x) * 3];
			return p[0] == p[1] && p[1] == p[2] ? p[0] : -1;
		}

		// The one lit pixel's position.
		bool litAt(int& x, int& y) const
		{
			for (y = 0; y < HEIGHT; y++)
				for (x = 0; x < WIDTH; x++)
					if (grey(x, y) != 0)
						return true;
			return false;
		}

		int litPixels() const
		{
			int lit = 0;
			for (int y = 0; y < HEIGHT; y++)
				for (int x = 0; x < WIDTH; x++)
					lit += grey(x, y) != 0;
			return lit;
		}
	};

	// A field whose only star is the one given.
	Starfield oneStar(const Starfield::Star& star)
	{
		Starfield field(WIDTH, HEIGHT);
		for (Starfield::Star& other : field.getStars())
			other = Starfield::Star{0, 0, 0};
		field.getStars()[0] = star;
		return field;
	}
}

TEST(Starfield, StarsTakeXYAndZFromRandInTurnOnAGridOf64)
{
	std::srand(1);
	std::vector<int> draws;
	for (int i = 0; i < 6; i++)
		draws.push_back(std::rand());
	std::srand(1);
	Starfield field(WIDTH, HEIGHT);
	ASSERT_EQ(2000u, field.getStars().size());
	for (int s = 0; s < 2; s++)
	{
		const Starfield::Star& star = field.getStars()[s];
		EXPECT_EQ((draws[s * 3] & 0xFF) * 64 - 8192, star.x);
		EXPECT_EQ((draws[s * 3 + 1] & 0xFF) * 64 - 8192, star.y);
		EXPECT_EQ((int)(((unsigned)draws[s * 3 + 2] << 6) & 0x3FC0), star.z);
	}
	for (const Starfield::Star& star : field.getStars())
	{
		for (int position : {star.x, star.y})
		{
			EXPECT_GE(position, -8192);
			EXPECT_LE(position, 8128);
			EXPECT_EQ(0, position % 64);
		}
		EXPECT_GE(star.z, 0);
		EXPECT_LE(star.z, 0x3FC0);
		EXPECT_EQ(0, star.z % 64);
	}
}

TEST(Starfield, DepthShadesFromWhiteNearToBlackFarAndAStarAtTheEyeIsSkipped)
{
	struct
	{
		std::int32_t z;
		int grey;
	} const depths[] = {{1, 255}, {63, 255}, {64, 254}, {0x1000, 191}, {0x3FFF, 0}, {0x4000, 0}};
	for (const auto& depth : depths)
	{
		Frame frame;
		oneStar(Starfield::Star{0, 0, depth.z}).render(frame.pixels.data());
		EXPECT_EQ(depth.grey, frame.grey(CENTRE_X, CENTRE_Y)) << depth.z;
		EXPECT_EQ(depth.grey ? 1 : 0, frame.litPixels()) << depth.z;
	}
	Frame frame;
	oneStar(Starfield::Star{0, 0, 0}).render(frame.pixels.data());
	EXPECT_EQ(0, frame.litPixels()) << "the frame is cleared and the star skipped";
}

TEST(Starfield, StarsProjectByTheirDepthAboutTheCentre)
{
	// 64 * 200 / 256 = 50 pixels right, 128 * 200 / 512 = 50 up, within
	// the division's error of a pixel.
	struct
	{
		Starfield::Star star;
		int dx, dy, grey;
	} const stars[] = {{{64, 0, 256}, 50, 0, 255 - 4}, {{0, -128, 512}, 0, -50, 255 - 8}};
	for (const auto& s : stars)
	{
		Frame frame;
		oneStar(s.star).render(frame.pixels.data());
		int x, y;
		ASSERT_TRUE(frame.litAt(x, y));
		EXPECT_NEAR(CENTRE_X + s.dx, x, 1);
		EXPECT_NEAR(CENTRE_Y + s.dy, y, 1);
		EXPECT_EQ(s.grey, frame.grey(x, y));
		EXPECT_EQ(1, frame.litPixels());
	}
	// Right at the eye and off the axis: far off the buffer, not drawn.
	for (const Starfield::Star& star : {Starfield::Star{8128, -8192, 1}, Starfield::Star{-8192, 8128, 1}})
	{
		Frame frame;
		oneStar(star).render(frame.pixels.data());
		EXPECT_EQ(0, frame.litPixels());
	}
}

TEST(Starfield, TheLastColumnAndRowStayBlack)
{
	Frame frame;
	Starfield field(WIDTH, HEIGHT);
	const Starfield::Color white{255, 255, 255};
	field.setPixel(WIDTH - 1, 0, white, frame.pixels.data());
	field.setPixel(0, HEIGHT - 1, white, frame.pixels.data());
	field.setPixel(-1, 0, white, frame.pixels.data());
	EXPECT_EQ(0x55, frame.grey(WIDTH - 1, 0));
	EXPECT_EQ(0x55, frame.grey(0, HEIGHT - 1));
	field.setPixel(WIDTH - 2, HEIGHT - 2, white, frame.pixels.data());
	EXPECT_EQ(255, frame.grey(WIDTH - 2, HEIGHT - 2));
}

TEST(Starfield, StarsComeNearerByTheTimeOver512AndWrapBehindTheVisibleDepth)
{
	Starfield field = oneStar(Starfield::Star{0, 0, 100});
	field.getStars()[1] = Starfield::Star{0, 0, 5000};
	field.update(100 << 9);
	EXPECT_EQ(0, field.getStars()[0].z) << "at the eye, not yet past it";
	EXPECT_EQ(4900, field.getStars()[1].z);
	field.update((1 << 9) + 511);
	EXPECT_EQ(-1 + 18431, field.getStars()[0].z);
	EXPECT_EQ(4899, field.getStars()[1].z);
	EXPECT_EQ(0, Starfield::greyAt(field.getStars()[0].z)) << "black until nearer than 0x4000";
	EXPECT_EQ(18431 - 100 - 1, field.getStars()[2].z) << "a star at 0 passes the eye";
}
