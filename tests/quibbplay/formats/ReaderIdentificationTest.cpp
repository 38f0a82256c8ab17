#include "support/ReaderFixtures.h"
#include "support/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
	std::vector<uint8_t> withBytes(std::vector<uint8_t> bytes, size_t offset, const char* text)
	{
		if (bytes.size() < offset + std::strlen(text))
			bytes.resize(offset + std::strlen(text));
		std::memcpy(bytes.data() + offset, text, std::strlen(text));
		return bytes;
	}

	const char* orNone(const char* name)
	{
		return name ? name : "(none)";
	}
}

// Every fixture identifies as its own format, also when the file is cut
// below 2048 bytes (the header is then zero-padded), and loads as the type
// that format has.
TEST(ReaderIdentification, EveryFixtureIdentifiesAndLoads)
{
	for (const ReaderFixture& fixture : readerFixtures())
	{
		EXPECT_STREQ(orNone(identifyBytes(fixture.bytes)), fixture.format) << fixture.name;
		XModule module;
		EXPECT_EQ(loadBytes(module, fixture.bytes), 0) << fixture.name;
		EXPECT_TRUE(songKeepsInvariants(module)) << fixture.name;
	}
}

TEST(ReaderIdentification, RegistryOrderDecides)
{
	const std::vector<uint8_t> mod = readerFixtureBytes("MOD M.K.");
	ASSERT_FALSE(mod.empty());
	std::vector<uint8_t> mod669 = withBytes(mod, 0, "if");
	std::fill(mod669.begin() + 2, mod669.begin() + 497, 0);
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		const char* format;
	};
	const Case cases[] = {
		{"MOD header cut right after its ID", std::vector<uint8_t>(mod.begin(), mod.begin() + 1084), "MOD"},
		{"MOD cut before its ID", std::vector<uint8_t>(mod.begin(), mod.begin() + 1082), nullptr},
		{"S3M signature over a MOD", withBytes(mod, 44, "SCRM"), "S3M"},
		{"IT signature over a MOD", withBytes(mod, 0, "IMPM"), "IT"},
		{"IT and S3M signatures", withBytes(withBytes({}, 0, "IMPM"), 44, "SCRM"), "IT"},
		{"S3M signature alone in 48 bytes", withBytes({}, 44, "SCRM"), "S3M"},
		{"IT signature alone in 4 bytes", withBytes({}, 0, "IMPM"), "IT"},
		{"FLT8 in a short file", withBytes(std::vector<uint8_t>(1080, 0), 1080, "FLT8"), "MOD"},
		{"an unknown ID", withBytes(std::vector<uint8_t>(1080, 0), 1080, "M&K&"), nullptr},
		{"33 channels", withBytes(std::vector<uint8_t>(1080, 0), 1080, "33CH"), nullptr},
		{"nothing", std::vector<uint8_t>(16, 0), nullptr},
		{"MTM version 16", withBytes({}, 0, "MTM\x10"), "MTM"},
		{"MTM version 17", withBytes({}, 0, "MTM\x11"), nullptr},
		{"STM tag of Scream Tracker", withBytes({}, 20, "!Scream!"), "STM"},
		{"STM tag of BMOD2STM", withBytes({}, 20, "BMOD2STM"), "STM"},
		{"STM tag cut", withBytes({}, 20, "!Scream"), nullptr},
		{"669 marker in zeros", withBytes({}, 0, "if"), "669"},
		{"FAR with its 0xFE", withBytes({}, 0, "FAR\xFE"), "FAR"},
		{"PTMF at 44", withBytes({}, 44, "PTMF"), "PTM"},
		{"ULT version 1", withBytes({}, 0, "MAS_UTrack_V001"), "ULT"},
		{"ULT version 4", withBytes({}, 0, "MAS_UTrack_V004"), "ULT"},
		{"ULT version 5", withBytes({}, 0, "MAS_UTrack_V005"), nullptr},
		{"ULT version 0", withBytes({}, 0, "MAS_UTrack_V000"), nullptr},
		{"PTMF over a MOD", withBytes(mod, 44, "PTMF"), "PTM"},
		{"FAR without its 0xFE", withBytes({}, 0, "FAR\xFF"), nullptr},
		{"MOD whose header passes the 669 test", mod669, "669"},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(orNone(identifyBytes(c.bytes)), orNone(c.format)) << c.what;

	// A header that passes the 669 test is 669 whatever else it is.
	XModule module;
	EXPECT_EQ(loadBytes(module, mod669), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_669);
}

// The 15-instrument heuristic, exactly: title bytes 0 or 32..125; sample
// headers with finetune 0, volume up to 64 and no name byte in 1..13 or
// above 125; song length 1..128; every order up to 128.
TEST(ReaderIdentification, FifteenInstrumentHeuristic)
{
	const std::vector<uint8_t> m15 = readerFixtureBytes("MOD M15");
	ASSERT_FALSE(m15.empty());
	struct Case
	{
		size_t offset;
		uint8_t value;
		bool recognised;
	};
	const Case cases[] = {
		{0, 0x7D, true}, {0, 0x7E, false}, {0, 31, false}, {0, 0, true}, {19, 0x1F, false},
		{20 + 21, 14, true}, {20 + 21, 13, false}, {20 + 21, 1, false}, {20 + 21, 126, false},
		{20 + 14 * 30 + 24, 1, false}, {20 + 30 + 25, 64, true}, {20 + 30 + 25, 65, false},
		{470, 0, false}, {470, 128, true}, {470, 129, false},
		{472, 128, true}, {599, 129, false},
	};
	for (const Case& c : cases)
	{
		std::vector<uint8_t> bytes = m15;
		bytes[c.offset] = c.value;
		EXPECT_EQ(identifyBytes(bytes) != nullptr, c.recognised) << c.offset << " = " << (int)c.value;
	}
}
