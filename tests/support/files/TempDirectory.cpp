/*
 * Makes a fresh test directory with mkdtemp and removes its whole tree on destruction, and
 * provides whole-file write, read and listing helpers. FileSizeLimit lowers the soft RLIMIT_FSIZE
 * and ignores SIGXFSZ while it lives, and restores both afterwards.
 */
#include "TempDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

TempDirectory::TempDirectory()
{
	// mkdtemp overwrites the XXXXXX in place, so it needs a writable, null-terminated copy.
	std::string pattern = testing::TempDir() + "quibbdir_XXXXXX";
	std::vector<char> name(pattern.begin(), pattern.end());
	name.push_back('\0');
	QB_ASSERT(mkdtemp(name.data()) != nullptr);
	directory = name.data();
}

namespace
{
// Subdirectories go with their contents; links are removed, not followed.
void removeTree(const std::string& path)
{
	struct stat info;
	if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
	{
		// Restores owner permissions first, so that a directory a test made unreadable can still
		// be listed and emptied.
		chmod(path.c_str(), 0700);
		for (const std::string& entry : listDirectory(path))
			removeTree(path + "/" + entry);
		// rmdir only succeeds once the recursion has emptied the directory.
		rmdir(path.c_str());
	}
	else
		unlink(path.c_str());
}
}

TempDirectory::~TempDirectory()
{
	removeTree(directory);
}

std::string TempDirectory::makeDirectory(const std::string& name) const
{
	const std::string path = file(name);
	QB_ASSERT(mkdir(path.c_str(), 0700) == 0);
	return path;
}

std::vector<std::string> TempDirectory::entries() const
{
	return listDirectory(directory);
}

std::vector<std::string> listDirectory(const std::string& directory)
{
	std::vector<std::string> names;
	DIR* dir = opendir(directory.c_str());
	// A missing or unreadable directory gives an empty list.
	if (!dir)
		return names;
	while (dirent* entry = readdir(dir))
	{
		std::string name = entry->d_name;
		if (name != "." && name != "..")
			names.push_back(name);
	}
	closedir(dir);
	// readdir returns entries in no set order, so they are sorted to make results comparable.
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

std::string writeFileIn(const TempDirectory& directory, const std::string& name, const std::vector<qb_ubyte>& bytes)
{
	const std::string path = directory.file(name);
	TempDirectory::writeFile(path, bytes);
	return path;
}

std::vector<qb_ubyte> readFileBytes(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::vector<qb_ubyte> bytes;
	char piece[65536];
	// The last read fails at end of file but still reports its partial chunk through gcount, which
	// is kept.
	while (in.read(piece, sizeof(piece)) || in.gcount() > 0)
		bytes.insert(bytes.end(), piece, piece + in.gcount());
	return bytes;
}

bool fileExists(const std::string& path)
{
	struct stat info;
	return ::stat(path.c_str(), &info) == 0;
}

FileSizeLimit::FileSizeLimit(qb_uint64 bytes)
{
	struct rlimit limit;
	::getrlimit(RLIMIT_FSIZE, &limit);
	// Only the soft limit is changed; the hard limit stays as it was.
	previousSoft = limit.rlim_cur;
	limit.rlim_cur = bytes;
	// Exceeding the limit would otherwise raise SIGXFSZ and end the process. Ignored, the signal
	// lets the write fail with EFBIG instead.
	previousHandler = std::signal(SIGXFSZ, SIG_IGN);
	QB_ASSERT(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
}

FileSizeLimit::~FileSizeLimit()
{
	struct rlimit limit;
	::getrlimit(RLIMIT_FSIZE, &limit);
	// Restores the saved soft limit and the previous signal handler.
	limit.rlim_cur = previousSoft;
	::setrlimit(RLIMIT_FSIZE, &limit);
	std::signal(SIGXFSZ, previousHandler);
}
