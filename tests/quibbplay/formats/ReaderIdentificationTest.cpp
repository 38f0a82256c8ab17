/*
 * Tests how byte buffers are identified and loaded: identifyBytes names the format a reader claims
 * or gives null, and loadBytes loads the bytes into an XModule. Fixtures from readerFixtures and
 * refusedFixtures check identification and loading together. Hand-made headers built with
 * withBytes check each signature rule at its edges, and which format wins when several signatures
 * meet in one header. Each table case gives the expected format, or null when no reader may claim
 * the bytes. The 15-instrument MOD test patches single bytes of a fixture to probe that format's
 * structural check.
 */
#include "support/formats/ReaderFixtures.h"
#include "support/formats/ReaderTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

namespace
{
	// Returns a copy of bytes with text written at offset, growing the buffer with zeros when it
	// ends too soon; for example withBytes({}, 44, "SCRM") gives 48 bytes, zeros up to 43 and the
	// signature at 44 to 47. No terminator is written, and strlen stops at the first zero byte, so
	// text cannot carry a 0 byte.
	std::vector<uint8_t> withBytes(std::vector<uint8_t> bytes, size_t offset, const char* text)
	{
		if (bytes.size() < offset + std::strlen(text))
			bytes.resize(offset + std::strlen(text));
		std::memcpy(bytes.data() + offset, text, std::strlen(text));
		return bytes;
	}

	// Gives a printable name for "no format", so expected and actual compare as strings and a
	// failure prints "(none)" instead of a null pointer.
	const char* orNone(const char* name)
	{
		return name ? name : "(none)";
	}
}

// Every fixture identifies as its own format, also when the file is cut
// below 2048 bytes (the header is then zero-padded), and loads as the type
// that format has; a file that no reader takes is refused as unknown.
TEST(ReaderIdentification, EveryFixtureIdentifiesAndLoads)
{
	for (const ReaderFixture& fixture : readerFixtures())
	{
		EXPECT_STREQ(orNone(identifyBytes(fixture.bytes)), fixture.format) << fixture.name;
		XModule module;
		// Each fixture must load into a fresh XModule with result 0 and leave a song that passes
		// songKeepsInvariants.
		EXPECT_EQ(loadBytes(module, fixture.bytes), 0) << fixture.name;
		EXPECT_TRUE(songKeepsInvariants(module)) << fixture.name;
	}
	for (const ReaderFixture& fixture : refusedFixtures())
	{
		// A refused fixture must fail both ways: no format from identification, and
		// MODULE_LOAD_UNKNOWN_FORMAT from loading.
		EXPECT_EQ(identifyBytes(fixture.bytes), nullptr) << fixture.name;
		XModule module;
		EXPECT_EQ(loadBytes(module, fixture.bytes), MODULE_LOAD_UNKNOWN_FORMAT) << fixture.name;
	}
}

TEST(ReaderIdentification, RegistryOrderDecides)
{
	const std::vector<uint8_t> mod = readerFixtureBytes("MOD M.K.");
	// The slices up to 1084 bytes and the overwrites below need the fixture's bytes, so the test
	// stops here when there are none.
	ASSERT_FALSE(mod.empty());
	// "if" at 0 and zeros over bytes 2 to 496 (497 is the fill's exclusive end) make a header that
	// passes the 669 test while still holding its MOD ID.
	std::vector<uint8_t> mod669 = withBytes(mod, 0, "if");
	std::fill(mod669.begin() + 2, mod669.begin() + 497, 0);
	// A null format means no reader may claim the bytes.
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		const char* format;
	};
	// Lengths of 1084 and 1082 bracket the MOD ID at 1080 to 1083: the whole ID identifies, half
	// of it does not. Signatures written over the MOD fixture are expected to win over its ID,
	// IMPM with SCRM at 44 is expected to be IT, and version bytes are probed just inside and just
	// outside each accepted range, e.g. DMF 9 and 15 refused, 10 and 14 taken.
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
		{"MXM", withBytes({}, 0, "MXM"), "MXM"},
		{"MXM with another fourth byte", withBytes({}, 0, "MXM\x7F"), "MXM"},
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
		{"CBA with its 0xF9", withBytes({}, 0, "CBA\xF9"), "CBA"},
		{"CBA without its 0xF9", withBytes({}, 0, "CBA\xFE"), nullptr},
		{"D.T. without its chunks", withBytes({}, 0, "D.T."), nullptr},
		{"GDM with its 0xFE", withBytes({}, 0, "GDM\xFE"), "GDM"},
		{"GDM without its 0xFE", withBytes({}, 0, "GDM\xFF"), nullptr},
		{"GDM signature over a MOD", withBytes(mod, 0, "GDM\xFE"), "GDM"},
		{"DSM with its 0x10", withBytes({}, 0, "DSM\x10"), "DSMv1"},
		{"DSM with 0x11", withBytes({}, 0, "DSM\x11"), nullptr},
		{"RIFF DSMF with its SONG", withBytes(withBytes({}, 0, "RIFF"), 8, "DSMFSONG"), "DSMv2"},
		{"RIFF DSMF without its SONG", withBytes(withBytes({}, 0, "RIFF"), 8, "DSMFINST"), nullptr},
		{"DSm version 0x20", withBytes({}, 0, "DSm\x1A\x20"), "DSm"},
		{"DSm version 0x21", withBytes({}, 0, "DSm\x1A\x21"), nullptr},
		{"PSM with 0xFE", withBytes({}, 0, "PSM\xFE"), "PSMv1"},
		{"PSM with a blank", withBytes({}, 0, "PSM "), "PSMv2"},
		{"PSM with 0xFF", withBytes({}, 0, "PSM\xFF"), nullptr},
		{"MOD whose title starts with PSM and a blank", withBytes(mod, 0, "PSM "), "PSMv2"},
		{"MOD whose header passes the 669 test", mod669, "669"},
		{"IM10 at 60 over an IT header", withBytes(withBytes({}, 0, "IMPM"), 60, "IM10"), "IMF"},
		{"IM10 at 0", withBytes({}, 0, "IM10"), nullptr},
		{"PLM with its 0x1A", withBytes({}, 0, "PLM\x1A"), "PLM"},
		{"PLM without its 0x1A", withBytes({}, 0, "PLM\x1B"), nullptr},
		{"UNI version 4", withBytes({}, 0, "UN04"), "UNI"},
		{"UNI version 5", withBytes({}, 0, "UN05"), "UNI"},
		{"UNI version 6", withBytes({}, 0, "UN06"), nullptr},
		{"ASYLUM signature", withBytes({}, 0, "ASYLUM Music Format"), "AMF_1"},
		{"ASYLUM signature cut", withBytes({}, 0, "ASYLUM Music Forma"), nullptr},
		{"ASYLUM signature over a MOD", withBytes(mod, 0, "ASYLUM Music Format"), "AMF_1"},
		{"DMF version 9", withBytes({}, 0, "DMF\x09"), nullptr},
		{"DMF version 10", withBytes({}, 0, "DMF\x0A"), "AMF_2"},
		{"DMF version 14", withBytes({}, 0, "DMF\x0E"), "AMF_2"},
		{"DMF version 15", withBytes({}, 0, "DMF\x0F"), nullptr},
		{"AMF version 9", withBytes({}, 0, "AMF\x09"), nullptr},
		{"AMF version 10", withBytes({}, 0, "AMF\x0A"), "AMF_2"},
		{"AMF version 14", withBytes({}, 0, "AMF\x0E"), "AMF_2"},
		{"AMF version 15", withBytes({}, 0, "AMF\x0F"), nullptr},
		{"DBM0", withBytes({}, 0, "DBM0"), "DBM"},
		{"DBM1", withBytes({}, 0, "DBM1"), nullptr},
		{"DBM0 over a MOD", withBytes(mod, 0, "DBM0"), "DBM"},
	};
	// The expected side also goes through orNone, since c.format may be null.
	for (const Case& c : cases)
		EXPECT_STREQ(orNone(identifyBytes(c.bytes)), orNone(c.format)) << c.what;

	// A header that passes the 669 test is 669 whatever else it is.
	XModule module;
	// Loading must agree with identification: the same mod669 bytes load as ModuleType_669, not as
	// MOD.
	EXPECT_EQ(loadBytes(module, mod669), MODULE_LOAD_OK);
	EXPECT_EQ(module.type, XModule::ModuleType_669);
}

// The 15-instrument file by its structure: sample headers with finetune 0
// and volume up to 64; song length 1..128; every order up to 127; no
// "IT10" or "MTN\0" at 1464; at most 16 pattern cells (of those the header
// holds) with a period of no note or a sample above 15. Texts do not count.
TEST(ReaderIdentification, FifteenInstrumentStructure)
{
	const std::vector<uint8_t> m15 = readerFixtureBytes("MOD M15");
	ASSERT_FALSE(m15.empty());
	// Each case patches a copy of the fixture at the listed offsets; recognised says whether any
	// reader should then identify it.
	struct Case
	{
		std::string what;
		std::vector<std::pair<size_t, uint8_t>> bytes;
		bool recognised;
	};
	// A cell of pattern 0 at row r, channel 0, whose period is 0x123.
	const auto foreignPeriod = [](size_t r) { return std::vector<std::pair<size_t, uint8_t>>{{600 + 16 * r, 0x01}, {601 + 16 * r, 0x23}}; };
	// Rows 0 to 15 go into sixteen and rows 0 to 16 into seventeen, one cell each at 600 + 16 × r,
	// so the two lists sit on either side of the limit of 16; row 16's cell is at 856 and 857.
	std::vector<std::pair<size_t, uint8_t>> sixteen, seventeen;
	for (size_t r = 0; r < 17; r++)
	{
		const std::vector<std::pair<size_t, uint8_t>> cell = foreignPeriod(r);
		if (r < 16)
			sixteen.insert(sixteen.end(), cell.begin(), cell.end());
		seventeen.insert(seventeen.end(), cell.begin(), cell.end());
	}
	// Offsets follow the layout the cases imply: 20 title bytes, 30-byte sample headers, song
	// length at 470 (20 + 15 × 30), orders 472 to 599, pattern 0 from 600. So 464 (20 + 14 × 30 +
	// 24) is the last header's finetune and 75 (20 + 30 + 25) the second header's volume.
	const Case cases[] = {
		{"title byte 0x7E", {{0, 0x7E}}, true},
		{"title control byte", {{3, 0x01}}, true},
		{"name starting with 0xFF", {{20, 0xFF}}, true},
		{"name starting with 0x05", {{50, 0x05}}, true},
		{"CR after a name's 0", {{20 + 21, 13}}, true},
		{"finetune 1", {{20 + 14 * 30 + 24, 1}}, false},
		{"volume 64", {{20 + 30 + 25, 64}}, true},
		{"volume 65", {{20 + 30 + 25, 65}}, false},
		{"song length 0", {{470, 0}}, false},
		{"song length 128", {{470, 128}}, true},
		{"song length 129", {{470, 129}}, false},
		{"order 127 (a file of 128 patterns)", {{472, 127}}, true},
		{"order 128", {{472, 128}}, false},
		{"last order 128", {{599, 128}}, false},
		{"IT10 at 1464", {{1464, 'I'}, {1465, 'T'}, {1466, '1'}, {1467, '0'}}, false},
		{"MTN\\0 at 1464", {{1464, 'M'}, {1465, 'T'}, {1466, 'N'}, {1467, 0}}, false},
		{"MTN! at 1464", {{1464, 'M'}, {1465, 'T'}, {1466, 'N'}, {1467, '!'}}, true},
		{"16 cells with no note's period", sixteen, true},
		{"17 cells with no note's period", seventeen, false},
		{"17 cells with sample 16", {{600, 0x10}, {616, 0x10}, {632, 0x10}, {648, 0x10}, {664, 0x10}, {680, 0x10}, {696, 0x10},
			{712, 0x10}, {728, 0x10}, {744, 0x10}, {760, 0x10}, {776, 0x10}, {792, 0x10}, {808, 0x10}, {824, 0x10}, {840, 0x10},
			{856, 0x10}}, false},
	};
	for (const Case& c : cases)
	{
		// A fresh copy per case keeps one case's patches out of the next.
		std::vector<uint8_t> bytes = m15;
		for (const std::pair<size_t, uint8_t>& b : c.bytes)
			bytes[b.first] = b.second;
		// Only whether some reader takes the bytes is checked, not which one.
		EXPECT_EQ(identifyBytes(bytes) != nullptr, c.recognised) << c.what;
	}
}

// The signatures of the OKT, DIGI, MDL and AMS readers and the SoundFX
// length rule, each alone in a header.
TEST(ReaderIdentification, SignaturesOfOktDigiMdlAndAms)
{
	// A 64-byte header with SONG at 60 and all other bytes zero, so its leading length fields stay
	// within the 0x20000 limit.
	std::vector<uint8_t> soundFX(64, 0);
	std::memcpy(soundFX.data() + 60, "SONG", 4);
	std::vector<uint8_t> longSoundFX = soundFX;
	// Bytes 0 to 3 become 00 02 00 01, read big-endian as 0x00020001, one past 0x20000, so this
	// header must be refused.
	longSoundFX[1] = 0x02;
	longSoundFX[3] = 0x01; // 0x00020001 bytes
	struct Case
	{
		const char* what;
		std::vector<uint8_t> bytes;
		const char* format;
	};
	// Each signature is tried whole and with one byte changed or cut; for example, "DIGI Booster
	// module" fills 19 of the 20 zero bytes, leaving its NUL at 19, which "modulex" overwrites.
	const Case cases[] = {
		{"OKTASONG", withBytes({}, 0, "OKTASONG"), "OKT"},
		{"OKTASON", withBytes({}, 0, "OKTASON"), nullptr},
		{"DIGI with its NUL", withBytes(std::vector<uint8_t>(20, 0), 0, "DIGI Booster module"), "DIGI"},
		{"DIGI without its NUL", withBytes(std::vector<uint8_t>(20, 0), 0, "DIGI Booster modulex"), nullptr},
		{"DMDL of any version", withBytes({}, 0, "DMDL\x7F"), "MDL"},
		{"Extreme 1.30", withBytes({}, 0, "Extreme\x30\x01"), "AMSv1"},
		{"Extreme 1.31", withBytes({}, 0, "Extreme\x31\x01"), nullptr},
		{"AMShdr", withBytes({}, 0, "AMShdr\x1A"), "AMSv2"},
		{"AMShdr without 0x1A", withBytes({}, 0, "AMShdr\x1B"), nullptr},
		{"SONG with lengths up to 0x20000", soundFX, "SFX"},
		{"SONG with a longer sample", longSoundFX, nullptr},
	};
	for (const Case& c : cases)
		EXPECT_STREQ(orNone(identifyBytes(c.bytes)), orNone(c.format)) << c.what;
}
