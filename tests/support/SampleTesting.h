// Helpers of the sample and instrument file tests: files in a temporary
// directory, whole-file reads, samples filled with given values, and the sox tool
// (Debian "sox") that makes and checks reference files.
#ifndef QUIBBPLAY_TESTS_SAMPLETESTING_H
#define QUIBBPLAY_TESTS_SAMPLETESTING_H

#include "BasicTypes.h"

#include <string>
#include <vector>

class TempDirectory;
class XModule;
struct TXMSample;

typedef std::vector<qb_ubyte> Bytes;
typedef std::vector<qb_sint32> Values;

// Writes the bytes to a file of the directory and returns its path.
std::string writeFileIn(const TempDirectory& directory, const std::string& name, const Bytes& bytes);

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

Bytes readFileBytes(const std::string& path);
bool fileExists(const std::string& path);

// The values of a sample as getSampleValue shows them.
Values valuesOf(const TXMSample& sample);
// Gives sample `index` of the song data from the song's pool holding the
// values, and the matching length and width.
void fillSample(XModule& song, qb_sint32 index, const Values& values, bool sixteenBit);

// True when the sox and soxi programs can be run.
bool soxAvailable();
// Runs a shell command quietly; true when it exits with 0.
bool runQuietly(const std::string& command);
// The standard output of a command (empty when it fails).
std::string commandOutput(const std::string& command);

#endif
