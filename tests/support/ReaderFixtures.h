// Small files of every format the readers know, built by the fixture
// builders; shared by the identification, robustness and peer tests.
#ifndef QUIBBTESTS_READERFIXTURES_H
#define QUIBBTESTS_READERFIXTURES_H

#include "support/ByteWriter.h"

#include <string>
#include <vector>

struct ReaderFixture
{
	std::string name;
	const char* format;          // what identification answers
	std::vector<uint8_t> bytes;
	std::vector<FieldLocation> sizeFields;
};

std::vector<ReaderFixture> readerFixtures();
// The bytes of the fixture of that name; empty when there is none.
std::vector<uint8_t> readerFixtureBytes(const std::string& name);

#endif
