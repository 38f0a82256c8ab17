// The 16.16 arithmetic against double arithmetic: fpmul's truncation,
// fpdiv within the bound of three Goldschmidt rounds for divisors from 1 to
// near the top of the range and both signs, its ends (0, the most
// negative divisor, quotients past the range), and fpsqrt within 256 units.
#include "fx/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
	constexpr double ONE = 65536.0;
	constexpr std::int32_t LARGEST = std::numeric_limits<std::int32_t>::max();
	constexpr std::int32_t SMALLEST = std::numeric_limits<std::int32_t>::min();

	// Divisors from 1 up to 0x7FFF0000, about 3 % apart, and the powers
	// of two and their neighbours, where the normalising shift changes.
	std::vector<std::int64_t> divisors()
	{
		std::vector<std::int64_t> all;
		for (double d = 1; d <= 0x7FFF0000; d = std::floor(d * 1.03) + 1)
			all.push_back((std::int64_t)d);
		for (int bit = 0; bit < 31; bit++)
			for (std::int64_t near : {(std::int64_t)1 << bit, ((std::int64_t)1 << bit) - 1, ((std::int64_t)1 << bit) + 1})
				if (near >= 1 && near <= 0x7FFF0000)
					all.push_back(near);
		all.push_back(0x7FFF0000);
		return all;
	}
}

TEST(FixedPoint, MultiplyTruncatesTheShiftedProduct)
{
	struct
	{
		std::int32_t a, b, product;
	} const cases[] = {
		{0x10000, 0x12345, 0x12345},       // times 1
		{0x18000, 0x18000, 0x24000},       // 1.5 * 1.5 = 2.25
		{-0x8000, 0x8000, -0x4000},        // -0.5 * 0.5
		{1, 1, 0},                         // below one unit: 0
		{-1, 1, -1},                       // the shift rounds down
		{0x1000000, 0x1000000, 0},         // 256 * 256 = 2^32 loses its top bits
		{0x1000000, 0x800000, SMALLEST}, // 256 * 128 = 2^31 wraps
	};
	for (const auto& c : cases)
		EXPECT_EQ(c.product, fpmul(c.a, c.b)) << std::hex << c.a << " * " << c.b;
}

TEST(FixedPoint, DivisionIsWithinTheBoundOfThreeRoundsForEveryDivisorAndSign)
{
	const std::int32_t numerators[] = {1, 0x40, 0x10000, 0x12345, 0x7FFF, 0x1000000, 0x7FFF0000};
	int checked = 0;
	for (std::int64_t divisor : divisors())
	{
		for (std::int32_t numerator : numerators)
		{
			const double exact = (double)numerator * ONE / (double)divisor;
			if (std::fabs(exact) >= 0x7FFFFFFF)
				continue;
			const double bound = std::fabs(exact) / 256.0 + 4.0;
			for (int sign : {1, -1})
			{
				const std::int32_t a = sign * numerator, b = (std::int32_t)divisor;
				ASSERT_NEAR(sign * exact, fpdiv(a, b), bound) << a << " / " << b;
				ASSERT_NEAR(-sign * exact, fpdiv(a, -b), bound) << a << " / " << -b;
				checked++;
			}
		}
	}
	EXPECT_GT(checked, 1000);
	EXPECT_NEAR(0x8000, fpdiv(0x10000, 0x20000), 1);
	EXPECT_NEAR(-0x8000, fpdiv(0x10000, -0x20000), 1);
}

TEST(FixedPoint, DivisionEnds)
{
	// Undefined in the arithmetic; the effects never ask it, and it ends.
	EXPECT_EQ(0, fpdiv(0x10000, 0));
	// The most negative divisor has no positive counterpart in 32 bits.
	EXPECT_NEAR(-0.5, fpdiv(0x40000000, SMALLEST) / ONE, 0.5 / 256 + 4 / ONE);
	EXPECT_NEAR(1.0, fpdiv(SMALLEST, SMALLEST) / ONE, 1.0 / 256 + 4 / ONE);
	// Quotients past the range give its nearest end.
	EXPECT_EQ(LARGEST, fpdiv(LARGEST, 1));
	EXPECT_EQ(SMALLEST, fpdiv(LARGEST, -1));
	EXPECT_EQ(SMALLEST, fpdiv(SMALLEST, 1));
	EXPECT_EQ(0, fpdiv(0, 7));
}

TEST(FixedPoint, SquareRootIsWithin256UnitsOfTheRealOne)
{
	EXPECT_EQ(0x20000, fpsqrt(0x40000));
	EXPECT_EQ(0x10000, fpsqrt(0x10000));
	EXPECT_EQ(0, fpsqrt(0));
	EXPECT_EQ(0, fpsqrt(-0x10000));
	for (double a = 1; a <= LARGEST; a = std::floor(a * 1.07) + 1)
	{
		const double exact = std::sqrt(a / ONE) * ONE;
		ASSERT_NEAR(exact, fpsqrt((std::int32_t)a), 256.0) << (std::int32_t)a;
	}
	EXPECT_NEAR(std::sqrt(LARGEST / ONE) * ONE, fpsqrt(LARGEST), 256.0);
}
