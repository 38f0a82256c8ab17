/*
 * Creates a uniquely named directory under the gtest temp directory, lists its entries in sorted
 * order, and on destruction deletes its files and then the directory itself.
 */
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

TempDirectory::TempDirectory()
{
	// mkdtemp replaces the trailing XXXXXX in place, so the pattern is copied into a writable,
	// zero-terminated buffer.
	std::string pattern = testing::TempDir() + "quibbdir_XXXXXX";
	std::vector<char> name(pattern.begin(), pattern.end());
	name.push_back('\0');
	QB_ASSERT(mkdtemp(name.data()) != nullptr);
	directory = name.data();
}

TempDirectory::~TempDirectory()
{
	// Owner permissions are restored first, so a test that changed the directory's mode still lets
	// its files be listed and deleted.
	chmod(directory.c_str(), 0700);
	for (const std::string& entry : entries())
		unlink(file(entry).c_str());
	rmdir(directory.c_str());
}

std::vector<std::string> TempDirectory::entries() const
{
	std::vector<std::string> names;
	DIR* dir = opendir(directory.c_str());
	if (!dir)
		return names;
	while (dirent* entry = readdir(dir))
	{
		std::string name = entry->d_name;
		if (name != "." && name != "..")
			names.push_back(name);
	}
	closedir(dir);
	// readdir returns entries in no fixed order, so they are sorted to give stable results.
	std::sort(names.begin(), names.end());
	return names;
}

void TempDirectory::writeFile(const std::string& path, const std::vector<qb_ubyte>& bytes)
{
	FILE* stream = std::fopen(path.c_str(), "wb");
	QB_ASSERT(stream != nullptr);
	// An empty vector may have no buffer, and fwrite takes none.
	QB_ASSERT(bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size());
	QB_ASSERT(std::fclose(stream) == 0);
}
