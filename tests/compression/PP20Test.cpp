// PowerPacker decrunching: round trips through the test cruncher over every
// preset and bit path, and the rejections of damaged files.
#include "compression/PP20.h"

#include "support/archives/PP20Cruncher.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::vector<uint8_t> decrunched(const std::vector<uint8_t>& file)
	{
		PP20 pp;
		qb_ubyte* output = nullptr;
		const qb_uint32 length = pp.decompress(file.data(), (qb_uint32)file.size(), &output);
		std::vector<uint8_t> result(output, output + length);
		delete[] output;
		return result;
	}

	std::vector<uint8_t> distinctBytes()
	{
		std::vector<uint8_t> data(256);
		for (size_t i = 0; i < data.size(); i++)
			data[i] = (uint8_t)(i * 7);
		return data;
	}

	std::vector<uint8_t> farRepeat()
	{
		// A repeat 3000 bytes back needs the widest offsets of code 3; the
		// short ones need the 7-bit form.
		std::vector<uint8_t> data = pp20SeededData(3000, 7);
		data.insert(data.end(), data.begin(), data.begin() + 40);
		const std::string text = "abcdefgh-abcdefgh-abc";
		data.insert(data.end(), text.begin(), text.end());
		return data;
	}

	struct RoundTrip
	{
		const char* name;
		std::vector<uint8_t> data;
	};
}

TEST(PP20Test, RoundTripsEveryPreset)
{
	const RoundTrip cases[] = {
		{"literals only", distinctBytes()},
		{"offset-0 run", std::vector<uint8_t>(5000, 0x41)},
		{"single byte", {0x7F}},
		{"literal run ends the output", {1, 2, 3, 1, 2, 3, 9, 8, 7, 6}},
		{"seeded random", pp20SeededData(6000, 21)},
		{"far repeat", farRepeat()},
	};
	for (const PP20Efficiency& efficiency : PP20_PRESETS)
		for (const RoundTrip& trip : cases)
		{
			SCOPED_TRACE(std::string(trip.name) + " preset " + std::to_string(efficiency[3]));
			const std::vector<uint8_t> file = pp20Crunch(trip.data, efficiency);
			EXPECT_TRUE(PP20().isCompressed(file.data(), (qb_uint32)file.size()));
			EXPECT_EQ(decrunched(file), trip.data);
		}
}

TEST(PP20Test, RejectsDamagedFiles)
{
	const std::vector<uint8_t> good = pp20Crunch(pp20SeededData(2000, 3));
	ASSERT_EQ(decrunched(good).size(), 2000u);
	struct Damage
	{
		const char* name;
		std::vector<uint8_t> file;
	};
	auto changed = [&](size_t at, uint8_t value) {
		std::vector<uint8_t> file = good;
		file[at] = value;
		return file;
	};
	auto resized = [&](size_t size) {
		std::vector<uint8_t> file = good;
		file.resize(size);
		return file;
	};
	std::vector<uint8_t> zeroLength = good;
	zeroLength[good.size() - 4] = zeroLength[good.size() - 3] = zeroLength[good.size() - 2] = 0;
	std::vector<uint8_t> notPreset = good;
	notPreset[7] = 0x0E;
	std::vector<uint8_t> tiny = {'P', 'P', '2', '0', 9, 9, 9, 9, 0, 0, 1, 0};
	const Damage cases[] = {
		{"efficiency 09 0A 0C 0E", notPreset},
		{"odd length", resized(good.size() + 1)},
		{"length 2 mod 4", resized(good.size() + 2)},
		{"below 16", tiny},
		{"unpacked 0", zeroLength},
		{"skip 33", changed(good.size() - 1, 33)},
		{"skip 200", changed(good.size() - 1, 200)},
		{"not PP20", changed(3, '1')},
	};
	for (const Damage& damage : cases)
	{
		SCOPED_TRACE(damage.name);
		PP20 pp;
		qb_ubyte* output = new qb_ubyte[4];
		EXPECT_EQ(pp.decompress(damage.file.data(), (qb_uint32)damage.file.size(), &output), 0u);
		EXPECT_EQ(output, nullptr);
	}
}

TEST(PP20Test, StreamOneByteShortFailsWithoutReadingTheHeader)
{
	// Literals only: every stream byte is needed; dropping the first one
	// (moving the efficiency bytes into its place) must fail, not decode.
	std::vector<uint8_t> data(11);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = (uint8_t)(i * 13 + 1);
	std::vector<uint8_t> file = pp20Crunch(data, PP20_PRESETS[0]);
	ASSERT_EQ(decrunched(file), data);
	const size_t streamLength = file.size() - 12;
	// Ask for one byte more than the stream can give.
	file[file.size() - 2] = (uint8_t)(data.size() + streamLength);
	EXPECT_TRUE(decrunched(file).empty());
}

TEST(PP20Test, MatchSourceMustLieInWrittenData)
{
	// One literal 0x5A, then a match of code 0 (length 2, nine offset bits):
	// offset 1 points past the output's end, offset 0 repeats the literal.
	auto file = [](uint32_t offset) {
		std::vector<uint8_t> bits = {0, 0, 0};
		for (int i = 7; i >= 0; i--)
			bits.push_back((0x5A >> i) & 1);
		bits.insert(bits.end(), {0, 0});
		for (int i = 8; i >= 0; i--)
			bits.push_back((uint8_t)((offset >> i) & 1));
		std::vector<uint8_t> out = {'P', 'P', '2', '0', 9, 9, 9, 9, 0, 0, 0, 0, 0, 0, 3, 0};
		for (size_t i = 0; i < bits.size(); i++)
			out[8 + 3 - i / 8] |= (uint8_t)(bits[i] << (i % 8));
		return out;
	};
	EXPECT_EQ(decrunched(file(0)), std::vector<uint8_t>(3, 0x5A));
	EXPECT_TRUE(decrunched(file(1)).empty());
}
