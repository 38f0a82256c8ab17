// Files for tests that write them: a fresh directory in the test temp
// directory (it and everything in it, subdirectories too, are removed when
// the object goes away),
// whole-file reads and writes, and a file-size limit that makes writes fail
// as on a full disk.
#ifndef QUIBBTEST_TEMPDIRECTORY_H
#define QUIBBTEST_TEMPDIRECTORY_H

#include "quibbplay/core/BasicTypes.h"

#include <string>
#include <vector>

class TempDirectory
{
public:
	TempDirectory();
	~TempDirectory();

	TempDirectory(const TempDirectory&) = delete;
	TempDirectory& operator=(const TempDirectory&) = delete;

	const std::string& path() const { return directory; }
	std::string file(const std::string& name) const { return directory + "/" + name; }
	// Names of the entries, sorted, without "." and "..".
	std::vector<std::string> entries() const;
	// A subdirectory (a relative name, within an existing one); its path.
	std::string makeDirectory(const std::string& name) const;

	static void writeFile(const std::string& path, const std::vector<qb_ubyte>& bytes);

private:
	std::string directory;
};

// Names of a directory's entries, sorted, without "." and "..".
std::vector<std::string> listDirectory(const std::string& directory);
// Writes the bytes to a file of the directory and returns its path.
std::string writeFileIn(const TempDirectory& directory, const std::string& name, const std::vector<qb_ubyte>& bytes);
// The whole file; empty when it cannot be read.
std::vector<qb_ubyte> readFileBytes(const std::string& path);
bool fileExists(const std::string& path);

// While it lives, files this process writes cannot grow beyond `bytes`:
// writes past it fail (as on a full disk), whoever runs the tests.
class FileSizeLimit
{
public:
	explicit FileSizeLimit(qb_uint64 bytes);
	~FileSizeLimit();

	FileSizeLimit(const FileSizeLimit&) = delete;
	FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
	qb_uint64 previousSoft;
	void (*previousHandler)(int);
};

#endif
