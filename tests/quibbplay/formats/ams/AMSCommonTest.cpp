#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/formats/ams/AMSCommon.h"
#include "quibbplay/model/TXMPattern.h"
#include "support/formats/AMSBuilder.h"

#include <gtest/gtest.h>

namespace
{
	// The first `wanted` values of a block that holds `size`.
	std::vector<uint8_t> unpacked(const std::vector<uint8_t>& block, uint32_t size, uint32_t wanted)
	{
		std::vector<uint8_t> out(wanted, 0xAA);
		EXPECT_EQ(AMSCommon::UnpackMethod1(block.data(), (qb_uint32)block.size(), out.data(), wanted), size);
		return out;
	}

	std::vector<uint8_t> unpacked(const std::vector<uint8_t>& block, uint32_t size)
	{
		return unpacked(block, size, size);
	}
}

TEST(AMSCommon, EffectConversion)
{
	struct Case
	{
		int effect, operand;
		int stored, storedOperand;
	};
	const Case cases[] = {
		{0x00, 0x37, 0x00, 0x37}, {0x07, 9, 0x07, 9}, {0x09, 9, 0x09, 9}, {0x0F, 6, 0x0F, 6},
		{0x08, 8, 0x08, 128}, {0x08, 14, 0x08, 224}, {0x08, 15, 0x08, 0xFF},
		{0x0C, 64, 0x0C, 129}, {0x0C, 127, 0x0C, 255}, {0x0C, 200, 0x0C, 255},
		{0x0E, 0x80, 0x4F, 3}, {0x0E, 0x85, 0x38, 5}, {0x0E, 0x62, 0x36, 2}, {0x0E, 0xC3, 0x3C, 3},
		{0x10, 0, 0x4F, 0}, {0x10, 2, 0x4F, 2}, {0x10, 3, 0, 0},
		{0x11, 5, 0x41, 5}, {0x12, 5, 0x42, 5}, {0x13, 0x34, 0x1B, 0x34}, {0x18, 0x12, 0x18, 0x21},
		{0x1A, 0x13, 0x46, 6}, {0x1A, 0x30, 0x45, 6}, {0x1A, 0, 0x1A, 0},
		{0x1C, 64, 0x50, 129},
		{0x1E, 0x13, 0x31, 3}, {0x1E, 0x24, 0x32, 4}, {0x1E, 0xA3, 0x4B, 6}, {0x1E, 0xB7, 0x4C, 14},
		{0x1E, 0xFF, 0x1E, 0xFF}, {0x1E, 0x55, 0x1E, 0x55},
		{0x20, 7, 0x51, 7}, {0x21, 7, 0x01, 7}, {0x22, 7, 0x02, 7},
		{0x2A, 0x09, 0x1E, 0xBF}, {0x2A, 0x30, 0x1E, 0xA6}, {0x2A, 0x02, 0x1E, 0xB4}, {0x2A, 0, 0x1E, 0},
		{0x2C, 127, 0x10, 255},
		{0x14, 5, 0, 0}, {0x19, 5, 0, 0}, {0x1F, 5, 0, 0}, {0x23, 5, 0, 0}, {0x2B, 5, 0, 0}, {0x3F, 5, 0, 0},
	};
	for (const Case& c : cases)
	{
		qb_ubyte effect = (qb_ubyte)c.effect;
		qb_ubyte operand = (qb_ubyte)c.operand;
		AMSCommon::convertAMSEffects(effect, operand);
		EXPECT_EQ(effect, c.stored) << std::hex << c.effect << " " << c.operand;
		EXPECT_EQ(operand, c.storedOperand) << std::hex << c.effect << " " << c.operand;
	}
}

TEST(AMSCommon, UnpackMethod1RoundTrips)
{
	std::vector<std::vector<uint8_t>> inputs = {{0x42}, {0x80}, {0xE5, 0xE5, 0xE5, 0xE5, 0xE5, 1}, std::vector<uint8_t>(300, 7)};
	std::vector<uint8_t> noise;
	uint32_t state = 12345;
	for (int i = 0; i < 1000; i++)
	{
		state = state * 1664525u + 1013904223u;
		noise.push_back((uint8_t)(i % 50 < 20 ? i / 7 : state >> 24));
	}
	inputs.push_back(noise);
	for (const std::vector<uint8_t>& values : inputs)
	{
		for (uint8_t marker : {0xE5, 0x00, 0x07})
			EXPECT_EQ(unpacked(AMSBuilder::pack(values, marker), (uint32_t)values.size()), values) << values.size() << " " << (int)marker;
	}
	// A sample that keeps fewer values than the block holds gets the first ones.
	EXPECT_EQ(unpacked(AMSBuilder::pack(noise), 1000, 100), std::vector<uint8_t>(noise.begin(), noise.begin() + 100));
}

// The three stages by hand: d = 1 takes its byte unrotated, bit 7 first,
// and the result is 0 minus its sign-and-magnitude value.
TEST(AMSCommon, UnpackMethod1Stages)
{
	struct Case
	{
		uint8_t packed;
		uint8_t value;
	};
	for (const Case& c : {Case{0x05, 0xFB}, Case{0x85, 0x05}, Case{0x80, 0x80}, Case{0x00, 0x00}})
	{
		const std::vector<uint8_t> block = {1, 0, 0, 0, 1, 0, 0, 0, 0xE5, c.packed};
		EXPECT_EQ(unpacked(block, 1), std::vector<uint8_t>{c.value}) << (int)c.packed;
	}
	// A run that would pass the counter, and input that ends early, stop
	// the run-length stage; what is left stays zero before the later stages.
	const std::vector<uint8_t> cut = {4, 0, 0, 0, 2, 0, 0, 0, 0xE5, 0xE5, 3, 9};
	EXPECT_EQ(unpacked(cut, 4), unpacked({4, 0, 0, 0, 0, 0, 0, 0, 0xE5}, 4));
	const std::vector<uint8_t> shortInput = {4, 0, 0, 0, 200, 0, 0, 0, 0xE5, 1};
	EXPECT_EQ(unpacked(shortInput, 4).size(), 4u);
}

// Row ends past the pattern's rows drop their rows; a last row that no row
// end closes is not stored.
TEST(AMSCommon, EventsPastThePatternAreDropped)
{
	TXMPattern pattern = {};
	ASSERT_TRUE(pattern.allocate(2, 2, 1));
	const std::vector<uint8_t> events = {0x00, 5, 1, 0xFF, 0x81, 6, 2, 0xFF, 0x00, 7, 3, 0xFF, 0x01, 8, 4};
	ByteCursor cursor(events.data(), events.size());
	AMSCommon::decodePattern(cursor, pattern, 1, [](qb_ubyte note) { return note; });
	EXPECT_EQ(pattern.cell(0, 0)[0], 5);
	EXPECT_EQ(pattern.cell(1, 1)[0], 6) << "bit 7 ended the row";
	EXPECT_EQ(pattern.cell(1, 0)[0], 0) << "the row after the row end";
	pattern.freeData();
}
