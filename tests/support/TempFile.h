// A file in the test temp directory holding given bytes, removed again when
// the object goes away.
#ifndef QUIBBPLAY_TESTS_TEMPFILE_H
#define QUIBBPLAY_TESTS_TEMPFILE_H

#include "BasicTypes.h"

#include <string>
#include <vector>

class TempFile
{
public:
	explicit TempFile(const std::vector<qb_ubyte>& bytes);
	~TempFile();

	TempFile(const TempFile&) = delete;
	TempFile& operator=(const TempFile&) = delete;

	const char* path() const { return filePath.c_str(); }

private:
	std::string filePath;
};

#endif
