/*
 * Checks the OKT loader on files built in memory with OKTBuilder. Each built file is loaded into
 * an XModule, and the result is compared for header and channel layout, patterns, instruments and
 * samples, and the four-byte cell conversion. Further cases cover the rules for chunk order, sizes
 * and limits. oktSample fills a sample spec, and convertedCell runs one raw cell through
 * LoaderOKT::convertCell on its own. offsetOf finds a chunk tag in the built bytes so a case can
 * patch a field after build. Refusals are checked through readBytes<LoaderOKT>, which returns the
 * loader's code.
 */
#include "quibbplay/formats/okt/LoaderOKT.h"
#include "support/formats/OKTBuilder.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
	// Loop start and length are given in words and become sample values on loading: 1 word of
	// start becomes 2, and 2 words of length become 4.
	OKTSampleSpec oktSample(const std::string& name, uint32_t length, std::vector<uint8_t> body, uint8_t volume = 64,
		uint16_t loopStartWords = 0, uint16_t loopLengthWords = 0)
	{
		OKTSampleSpec sample;
		sample.name = name;
		sample.length = length;
		sample.body = std::move(body);
		sample.volume = volume;
		sample.loopStartWords = loopStartWords;
		sample.loopLengthWords = loopLengthWords;
		// Oktalyzer writes bodies for the samples it made only.
		sample.hasBody = length > 0;
		return sample;
	}

	// The bytes go in as note, instrument, effect and operand. The output array is written through
	// TXMCell and copied out as ints, so a case can compare it with a plain vector.
	std::vector<int> convertedCell(uint8_t note, uint8_t instrument, uint8_t effect, uint8_t operand)
	{
		const qb_ubyte bytes[4] = {note, instrument, effect, operand};
		qb_ubyte cell[4];
		LoaderOKT::convertCell(bytes, TXMCell(cell));
		return std::vector<int>(cell, cell + 4);
	}

	// Returns the index of the first match of the four tag bytes, or bytes.size() when there is
	// none. The tag must hold at least four characters.
	size_t offsetOf(const std::vector<uint8_t>& bytes, const char* tag)
	{
		return (size_t)(std::search(bytes.begin(), bytes.end(), tag, tag + 4) - bytes.begin());
	}
}

TEST(LoaderOKT, HeaderChannelsAndSamples)
{
	OKTBuilder okt;
	// Each of the four flags set to 1 adds a channel, so 0, 1, 0, 1 gives 4 + 2 = 6 channels, and
	// channel 5 exists for the cell below.
	const uint16_t flags[4] = {0, 1, 0, 1};
	std::copy(flags, flags + 4, okt.channelFlags);
	okt.speed = 4;
	okt.orders = {1, 0, 1};
	okt.samples = {oktSample("loud", 8, {1, 2, 3, 4, 5, 6, 7, 8}, 64, 1, 2), oktSample("none", 0, {}),
		oktSample("half", 4, {9, 10, 11, 12}, 32, 0, 1)};
	// Row 15, channel 5, note 13, instrument 0. The note gains 36 and the instrument becomes
	// one-based, giving 49 and 1.
	okt.addPattern(16).cell(15, 5, 13, 0, 0, 0);
	okt.addPattern(64);
	XModule module;
	ASSERT_EQ(loadBytes(module, okt.build()), 0);
	EXPECT_EQ(module.type, XModule::ModuleType_OKT);
	EXPECT_EQ(0, std::memcmp(module.header.signature, "OKTASONG", 8));
	EXPECT_STREQ(module.header.tracker, "Oktalyzer");
	EXPECT_EQ(module.header.channelCount, 6) << "flags 0, 1, 0, 1";
	EXPECT_EQ(module.header.speed, 4);
	// The tempo is not taken from the set speed: 125 is expected while the speed is 4.
	EXPECT_EQ(module.header.tempo, 125);
	EXPECT_EQ(module.header.orderCount, 3);
	EXPECT_EQ(module.header.orders[0], 1);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(module.patterns[0].rows, 16);
	EXPECT_EQ(module.patterns[0].channels, 6);
	EXPECT_EQ(cellOf(module, 0, 15, 5), (std::vector<int>{49, 1, 0, 0}));
	EXPECT_EQ(module.header.instrumentCount, 3);
	// "none" has length 0 and gets no sample, so there are three instruments but two samples, and
	// instrument 2 maps to sample 1.
	EXPECT_EQ(module.header.sampleCount, 2);
	EXPECT_STREQ(module.instruments[1].name, "none");
	EXPECT_EQ(module.instruments[1].sampleCount, 0);
	EXPECT_EQ(module.instruments[2].sampleMap[60], 1);
	EXPECT_STREQ(module.samples[1].name, "half");
	// Volumes 0..64 are rescaled: 64 reaches 255 and 32 gives 128.
	EXPECT_EQ(module.samples[0].volume, 255);
	EXPECT_EQ(module.samples[1].volume, 128);
	// Loop words become values, so a start of 1 word is 2 and a length of 2 words is 4.
	EXPECT_EQ(module.samples[0].loopStart, 2u);
	EXPECT_EQ(module.samples[0].loopLength, 4u);
	EXPECT_EQ(module.samples[0].type, TXMSample::TYPE_LOOP_FORWARD);
	EXPECT_EQ(module.samples[1].type, 0) << "a one-word loop is none";
	EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
	EXPECT_EQ(valuesOf(module.samples[1]), (std::vector<int>{9, 10, 11, 12}));
	EXPECT_TRUE(songKeepsInvariants(module));
}

TEST(LoaderOKT, CellConversion)
{
	struct Case
	{
		std::vector<int> bytes;
		std::vector<int> cell;
	};
	// Notes gain 36 within a byte: 13 gives 49 and 84 gives 120, while 220 wraps to 0 and 85
	// reaches 121, which drops the note and the instrument together. Effects 13 and 21 both give
	// 0x54, effects 17 and 30 both give 0x55, and 27 gives 0x4F with 3 whatever its operand.
	// Effect 31 splits on its operand: 64 sets volume 255, 70 gives 0x0A with 70 − 64, 100 gives
	// 0x3B with 100 − 96, 120 gives 0x3A with 120 − 112, and 129 is dropped.
	const Case cases[] = {
		{{13, 0, 0, 0}, {49, 1, 0, 0}},
		{{220, 5, 0, 0}, {0, 0, 0, 0}},           // wraps to 0: no note, no instrument
		{{85, 5, 0, 0}, {0, 0, 0, 0}},             // 121 lies outside the model
		{{84, 5, 0, 0}, {120, 6, 0, 0}},
		{{0, 7, 1, 9}, {0, 0, 0x02, 9}},           // an instrument only comes with a note
		{{0, 0, 2, 9}, {0, 0, 0x01, 9}},
		{{0, 0, 10, 1}, {0, 0, 0x56, 1}}, {{0, 0, 11, 1}, {0, 0, 0x57, 1}}, {{0, 0, 12, 1}, {0, 0, 0x58, 1}},
		{{0, 0, 13, 2}, {0, 0, 0x54, 2}}, {{0, 0, 21, 2}, {0, 0, 0x54, 2}},
		{{0, 0, 17, 2}, {0, 0, 0x55, 2}}, {{0, 0, 30, 2}, {0, 0, 0x55, 2}},
		{{0, 0, 25, 7}, {0, 0, 0x0B, 7}}, {{0, 0, 27, 0}, {0, 0, 0x4F, 3}}, {{0, 0, 28, 5}, {0, 0, 0x0F, 5}},
		{{0, 0, 31, 64}, {0, 0, 0x0C, 255}}, {{0, 0, 31, 32}, {0, 0, 0x0C, 128}},
		{{0, 0, 31, 70}, {0, 0, 0x0A, 6}}, {{0, 0, 31, 85}, {0, 0, 0x0A, 0x50}},
		{{0, 0, 31, 100}, {0, 0, 0x3B, 4}}, {{0, 0, 31, 120}, {0, 0, 0x3A, 8}}, {{0, 0, 31, 129}, {0, 0, 0, 0}},
		{{0, 0, 3, 5}, {0, 0, 0, 0}}, {{0, 0, 26, 5}, {0, 0, 0, 0}}, {{0, 0, 32, 5}, {0, 0, 0, 0}},
	};
	// The failure message shows the note, effect and operand bytes, the ones that pick the case.
	for (const Case& c : cases)
	{
		EXPECT_EQ(convertedCell((uint8_t)c.bytes[0], (uint8_t)c.bytes[1], (uint8_t)c.bytes[2], (uint8_t)c.bytes[3]), c.cell)
			<< c.bytes[0] << " " << c.bytes[2] << " " << c.bytes[3];
	}
}

// The decided limits: a pattern body needs the channel layout first, rows
// are held to 1..256, short bodies leave zeros, surplus bodies are ignored.
TEST(LoaderOKT, ChunkRulesAndLimits)
{
	{
		OKTBuilder okt;
		// With withChannels off no CMOD is written, so the PBOD from addPattern has no channel
		// layout before it.
		okt.withChannels = false;
		okt.addPattern();
		XModule module;
		EXPECT_EQ(readBytes<LoaderOKT>(module, okt.build()), MODULE_LOAD_MALFORMED) << "PBOD before any CMOD";
	}
	{
		OKTBuilder okt;
		// Even with no pattern body, a file without any CMOD is refused.
		okt.withChannels = false;
		XModule module;
		EXPECT_EQ(readBytes<LoaderOKT>(module, okt.build()), MODULE_LOAD_MALFORMED) << "no CMOD";
	}
	{
		OKTBuilder okt;
		// "short" states 6 values but carries 2. "bodiless" states 4, but its hasBody is cleared
		// below so none of its values are written.
		okt.samples = {oktSample("short", 6, {5, 6}), oktSample("bodiless", 4, {})};
		okt.samples[1].hasBody = false;
		okt.addPattern(300);
		// The row counts are set on the spec after addPattern, and the loader must hold 300 to 256
		// and raise 0 to 1.
		okt.patterns[0].rows = 300;
		okt.addPattern(0);
		okt.patterns[1].rows = 0;
		// A chunk of an unknown ID is passed over by its length, an odd one
		// too (no pad byte), even where its data read as a known chunk.
		okt.between = {'X', 'Y', 'Z', 'W', 0, 0, 0, 9, 'P', 'B', 'O', 'D', 0, 0, 0, 1, 0};
		std::vector<uint8_t> bytes = okt.build();
		// A surplus pattern body after the listed ones is ignored.
		const std::vector<uint8_t> extra = {'P', 'B', 'O', 'D', 0, 0, 0, 6, 0, 1, 0x0D, 0, 0, 0};
		// The extra PBOD goes right before the first SBOD, after both listed bodies, and must not
		// become a third pattern.
		bytes.insert(bytes.begin() + (long)offsetOf(bytes, "SBOD"), extra.begin(), extra.end());
		XModule module;
		ASSERT_EQ(loadBytes(module, bytes), 0);
		EXPECT_EQ(module.patterns[0].rows, 256);
		EXPECT_EQ(module.patterns[1].rows, 1);
		EXPECT_EQ(module.header.patternCount, 2);
		EXPECT_EQ(valuesOf(module.samples[0]), (std::vector<int>{5, 6, 0, 0, 0, 0})) << "a short body leaves zeros";
		EXPECT_EQ(module.samples[1].length, 0u) << "no body, no values";
		EXPECT_TRUE(songKeepsInvariants(module));
	}
	{
		// Patterns no body fills are empty 64-row ones; the chunk sizes are exact.
		OKTBuilder okt;
		okt.addPattern();
		std::vector<uint8_t> bytes = okt.build();
		// Four tag bytes and four size bytes come before SLEN's data, so +9 is the low byte of its
		// 16-bit count. Setting it to 3 lists three patterns while only one body is written.
		bytes[offsetOf(bytes, "SLEN") + 9] = 3;
		XModule module;
		ASSERT_EQ(loadBytes(module, bytes), 0);
		// The unfilled third pattern takes 64 rows and the plain four channels, since no flag is
		// set.
		EXPECT_EQ(module.patterns[2].rows, 64);
		EXPECT_EQ(module.patterns[2].channels, 4);
		// +7 is the last byte of CMOD's four-byte size, and a size other than the exact one is
		// refused.
		bytes[offsetOf(bytes, "CMOD") + 7] = 9;
		EXPECT_EQ(readBytes<LoaderOKT>(module, bytes), MODULE_LOAD_MALFORMED);
	}
}
