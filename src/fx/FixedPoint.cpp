#include "fx/FixedPoint.h"

#include <limits>

namespace
{
	constexpr std::int64_t TWO = 0x20000;
	constexpr std::uint32_t BIT_30 = 1u << 30;
	constexpr int DIVISION_ROUNDS = 3;

	std::int64_t mul64(std::int64_t a, std::int64_t b)
	{
		return (a * b) >> 16;
	}

	// The shifts that bring the divisor's highest bit to bit 30 (none for
	// 2^31, the magnitude of the most negative divisor).
	int normalisingShifts(std::uint32_t divisor)
	{
		const int shifts = __builtin_clz(divisor) - 1;
		return shifts < 0 ? 0 : shifts;
	}

	std::int32_t clampToInt32(std::int64_t value)
	{
		if (value > std::numeric_limits<std::int32_t>::max())
			return std::numeric_limits<std::int32_t>::max();
		if (value < std::numeric_limits<std::int32_t>::min())
			return std::numeric_limits<std::int32_t>::min();
		return (std::int32_t)value;
	}
}

std::int32_t fpmul(std::int32_t a, std::int32_t b)
{
	return (std::int32_t)(std::uint32_t)mul64(a, b);
}

// Goldschmidt: numerator and divisor are scaled alike until the divisor
// lies between 0.75 and 1.5, then both are multiplied by 2 - divisor,
// which drives the divisor to 1 and the numerator to the quotient. k, the
// scaled values and their products are kept in 64 bits: for a divisor of 1
// the scale alone is 3 * 2^30.
std::int32_t fpdiv(std::int32_t a, std::int32_t b)
{
	if (b == 0)
		return 0;
	const bool negative = b < 0;
	const std::uint32_t divisor = negative ? 0u - (std::uint32_t)b : (std::uint32_t)b;
	const std::int64_t k = (std::int64_t)3 << normalisingShifts(divisor);
	std::int64_t d = mul64(k, divisor);
	std::int64_t n = mul64(k, a);
	for (int round = 0; round < DIVISION_ROUNDS; round++)
	{
		const std::int64_t f = TWO - d;
		n = mul64(f, n);
		if (round + 1 < DIVISION_ROUNDS)
			d = mul64(f, d);
	}
	return clampToInt32(negative ? -n : n);
}

std::int32_t fpsqrt(std::int32_t a)
{
	std::int64_t remainder = a;
	std::int64_t result = 0;
	for (std::int64_t bit = BIT_30; bit > 0; bit >>= 2)
	{
		if (bit + result <= remainder)
		{
			remainder -= bit + result;
			result = (result >> 1) | bit;
		}
		else
			result >>= 1;
	}
	if (result < remainder)
		result++;
	return (std::int32_t)(result << 8);
}
