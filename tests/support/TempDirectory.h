// A fresh directory in the test temp directory for tests that write files;
// it and the files in it are removed when the object goes away.
#ifndef QUIBBTEST_TEMPDIRECTORY_H
#define QUIBBTEST_TEMPDIRECTORY_H

#include "BasicTypes.h"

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

	static void writeFile(const std::string& path, const std::vector<qb_ubyte>& bytes);

private:
	std::string directory;
};

#endif
