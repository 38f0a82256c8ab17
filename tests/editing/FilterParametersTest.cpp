/*
 * Checks FilterParameters as a fixed-size list of words: each word stores an integer or a float
 * and reads back either way by bit pattern, indices outside the list are ignored on write and read
 * as zero, and a copy owns its own words.
 */
#include "editing/FilterParameters.h"

#include <gtest/gtest.h>

TEST(FilterParametersTest, WordsHoldIntegersOrFloatsByBitPattern)
{
	FilterParameters parameters(2);
	EXPECT_EQ(0, parameters.getParameterInt(0));
	parameters.setParameter(0, -7);
	parameters.setParameter(1, 0.25f);
	EXPECT_EQ(-7, parameters.getParameterInt(0));
	EXPECT_EQ(0.25f, parameters.getParameterFloat(1));
	// The float 0.25 read as an integer gives its IEEE-754 bit pattern, not a converted value.
	EXPECT_EQ(0x3E800000, parameters.getParameterInt(1));
}

TEST(FilterParametersTest, IndicesOutsideTheListAreIgnoredAndReadZero)
{
	FilterParameters parameters(1);
	for (qb_sint32 index : {-1, 1, 1000})
	{
		parameters.setParameter(index, 5);
		parameters.setParameter(index, 1.5f);
		EXPECT_EQ(0, parameters.getParameterInt(index));
		EXPECT_EQ(0.0f, parameters.getParameterFloat(index));
	}
	EXPECT_EQ(0, parameters.getParameterInt(0));
	EXPECT_EQ(0, FilterParameters(-3).getNumParameters());
}

TEST(FilterParametersTest, CopiesAreDeep)
{
	FilterParameters original(1);
	original.setParameter(0, 3);
	FilterParameters copy(original);
	original.setParameter(0, 4);
	EXPECT_EQ(3, copy.getParameterInt(0));
	EXPECT_EQ(1, copy.getNumParameters());
}
