#include "support/formats/Composer669Builder.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"
#include "support/formats/SongEquality.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
	// A cut or changed file must fail cleanly or load a consistent song.
	void expectCleanResult(const std::vector<uint8_t>& bytes, const std::string& what)
	{
		EXPECT_TRUE(loadsCleanly(bytes)) << what;
	}
}

TEST(ReaderRobustness, CutFiles)
{
	for (const ReaderFixture& fixture : everyFixture())
	{
		const size_t size = fixture.bytes.size();
		std::set<size_t> cuts = {0, 1, 4, 30, 48, 95, 96, 100, 191, 192, 250, 599, 600, 1083, 1084, 1200};
		for (size_t part = 1; part < 16; part++)
			cuts.insert(size * part / 16);
		cuts.insert(size - 1);
		for (size_t cut : cuts)
		{
			if (cut < size)
				expectCleanResult(std::vector<uint8_t>(fixture.bytes.begin(), fixture.bytes.begin() + cut),
					fixture.name + " cut at " + std::to_string(cut));
		}
	}
}

TEST(ReaderRobustness, CountAndSizeFieldsAtTheirExtremes)
{
	for (const ReaderFixture& fixture : everyFixture())
	{
		ASSERT_FALSE(fixture.sizeFields.empty()) << fixture.name;
		for (const FieldLocation& field : fixture.sizeFields)
		{
			const uint32_t maximum = field.width == 4 ? 0xFFFFFFFFu : (1u << (8 * field.width)) - 1;
			for (uint32_t value : {0u, 1u, maximum, maximum / 2})
			{
				std::vector<uint8_t> bytes = fixture.bytes;
				putField(bytes, field.offset, value, field.width, field.bigEndian);
				expectCleanResult(bytes, fixture.name + " " + field.name + " = " + std::to_string(value));
			}
		}
	}
}

// Fixed seeds: the same bytes change on every run.
TEST(ReaderRobustness, DeterministicMutations)
{
	for (const ReaderFixture& fixture : everyFixture())
	{
		uint32_t state = 0x2545F491u;
		for (int round = 0; round < 150; round++)
		{
			std::vector<uint8_t> bytes = fixture.bytes;
			const int changes = 1 + round % 8;
			for (int i = 0; i < changes; i++)
			{
				state = state * 1664525u + 1013904223u;
				const size_t at = (state >> 8) % bytes.size();
				state = state * 1664525u + 1013904223u;
				bytes[at] = (uint8_t)(round % 3 == 0 ? 0xFF : state >> 24);
			}
			expectCleanResult(bytes, fixture.name + " mutation round " + std::to_string(round));
		}
	}
}

// Found by fuzzing: a 669 file that ends inside a long looped sample. The
// sample is cut to the data the file holds; its loop, smoothed before it is
// fitted to that, must not reach outside the block.
TEST(ReaderRobustness, LoopSmoothedAfterTheSampleWasCut)
{
	Composer669Builder song;
	song.orders = {0};
	song.patterns.resize(1);
	Composer669SampleSpec sample;
	sample.data.assign(4000, 0x90);
	sample.loopStart = 100;
	sample.loopEnd = 4000;
	song.samples.push_back(sample);
	std::vector<uint8_t> bytes = song.build();
	bytes.resize(bytes.size() - 1500);
	EXPECT_TRUE(loadsCleanly(bytes));
	XModule module;
	ASSERT_EQ(loadBytes(module, bytes), MODULE_LOAD_OK);
	EXPECT_EQ(module.samples[0].length, 2500u);
	EXPECT_EQ(module.samples[0].loopLength, 2400u);
}

TEST(ReaderRobustness, ModulesBehindOtherBytesLoadAsAlone)
{
	// A module can sit inside a larger file (after an archive's header):
	// every reader reads relative to where the module starts.
	const std::vector<uint8_t> prefix(1000, 0xEE);
	for (const ReaderFixture& fixture : everyFixture())
	{
		std::vector<uint8_t> embedded = prefix;
		embedded.insert(embedded.end(), fixture.bytes.begin(), fixture.bytes.end());
		MemoryFile file(embedded, (qb_uint32)prefix.size());
		XModule alone;
		XModule behind;
		const qb_sint32 result = loadBytes(alone, fixture.bytes);
		EXPECT_EQ(behind.loadModule(file), result) << fixture.name;
		if (result == MODULE_LOAD_OK)
		{
			EXPECT_EQ(SongEquality::describe(alone, behind), "") << fixture.name;
		}
	}
}
