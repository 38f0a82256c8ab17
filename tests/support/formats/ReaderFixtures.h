// Small files of every format the readers know, built by the fixture
// builders; shared by the identification, robustness and peer tests.
#ifndef QUIBBTESTS_READERFIXTURES_H
#define QUIBBTESTS_READERFIXTURES_H

#include "ByteWriter.h"

#include <string>
#include <vector>

struct ReaderFixture
{
	std::string name;
	const char* format;          // what identification answers
	std::vector<uint8_t> bytes;
	std::vector<FieldLocation> sizeFields;
	// The title and names hold control and high bytes, which programs
	// show each their own way.
	bool junkTexts = false;
};

std::vector<ReaderFixture> readerFixtures();
// Files that look like a format's but that no reader takes: identification
// answers null and loading MODULE_LOAD_UNKNOWN_FORMAT (format null).
std::vector<ReaderFixture> refusedFixtures();
// Track-based AMF files as DSMI's programs wrote them ("AMF" with title,
// names and channel panning), one of each version 10 to 14 and a version
// 10 file with short sample headers: the fixture songs of the compact kind
// in that layout. Kept out of readerFixtures(), whose songs the golden
// record pins.
std::vector<ReaderFixture> titledAMFFixtures();
// All three lists, for the tests that only ask for a clean result.
std::vector<ReaderFixture> everyFixture();
// The bytes of the fixture of that name; empty when there is none.
std::vector<uint8_t> readerFixtureBytes(const std::string& name);

#endif
