/*
 * Fills the test directory at construction: the sized files are written by truncating to length,
 * so they are sparse, and then a FIFO, a link to a name that does not exist and a subdirectory are
 * added.
 */
#include "FileTree.h"

#include "quibbplay/core/BasicTypes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void writeSizedFile(const std::string& path, uint64_t size)
{
	int file = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
	QB_ASSERT(file >= 0);
	// O_TRUNC empties any file left from before, so ftruncate alone sets the final length and no
	// bytes are written.
	QB_ASSERT(ftruncate(file, (off_t)size) == 0);
	QB_ASSERT(close(file) == 0);
}

FileTree::FileTree()
{
	const struct
	{
		const char* name;
		uint64_t size;
	} files[] = {
		{"f1023", 1023}, {"f1024", 1024}, {"f1m", 1048576}, {"big3", 3 * GIB}, {"big5", 5 * GIB},
		{"b.XM", 30}, {"a.mod", 20}, {"c", 10}, {"sample.wav", 40}, {"Song.xm", 50}, {"zz.mod", 60},
		{".profile", 5},
	};
	for (const auto& f : files)
		writeSizedFile(directory.file(f.name), f.size);
	QB_ASSERT(mkfifo(directory.file("fifo").c_str(), 0600) == 0);
	QB_ASSERT(symlink(directory.file("nowhere").c_str(), directory.file("dangling").c_str()) == 0);
	directory.makeDirectory("sub");
}
