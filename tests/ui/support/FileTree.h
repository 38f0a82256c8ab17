// The directory the path and file browser tests list, made fresh in a
// temporary directory: files whose sizes sit on the size-text boundaries,
// two sparse files beyond 32 bits (3 and 5 GiB), names for the sort, filter
// and letter rules, a dot file, a FIFO, a dangling link and a
// subdirectory.
#ifndef QUIBBTEST_UI_FILETREE_H
#define QUIBBTEST_UI_FILETREE_H

#include "support/files/TempDirectory.h"

#include <cstdint>
#include <string>

constexpr uint64_t GIB = 1024ull * 1024 * 1024;

class FileTree
{
public:
	FileTree();

	// With a trailing "/", as the navigator holds directories.
	std::string path() const { return directory.path() + "/"; }
	std::string file(const std::string& name) const { return directory.file(name); }
	const TempDirectory& temp() const { return directory; }

private:
	TempDirectory directory;
};

// A file of that many bytes; holes (no disk space) beyond the first byte.
void writeSizedFile(const std::string& path, uint64_t size);

#endif
