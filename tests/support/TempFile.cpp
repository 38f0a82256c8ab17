/*
 * Creates a unique file under the gtest temp directory with mkstemp, writes the given bytes to it,
 * and unlinks the file on destruction.
 */
#include "TempFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

TempFile::TempFile(const std::vector<qb_ubyte>& bytes)
{
	std::string pattern = testing::TempDir() + "quibbtest_XXXXXX";
	std::vector<char> name(pattern.begin(), pattern.end());
	name.push_back('\0');
	// mkstemp both creates and opens the file, so fdopen writes through that descriptor, and
	// fclose closes it as well.
	int fd = mkstemp(name.data());
	QB_ASSERT(fd >= 0);
	filePath = name.data();
	FILE* stream = fdopen(fd, "wb");
	QB_ASSERT(stream != nullptr);
	QB_ASSERT(std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size());
	QB_ASSERT(std::fclose(stream) == 0);
}

TempFile::~TempFile()
{
	unlink(filePath.c_str());
}
