// Helpers of the sample and instrument file tests: samples filled with given
// values, and the sox tool (Debian "sox") that makes and checks reference
// files. Files to write and read are TempDirectory's.
#ifndef QUIBBPLAY_TESTS_SAMPLETESTING_H
#define QUIBBPLAY_TESTS_SAMPLETESTING_H

#include "quibbplay/core/BasicTypes.h"

#include <string>
#include <vector>

class XModule;
struct TXMSample;

typedef std::vector<qb_ubyte> Bytes;
typedef std::vector<qb_sint32> Values;

// The values of a sample as getSampleValue shows them.
Values valuesOf(const TXMSample& sample);
// How many leading values of a sample are those of `whole` when every
// value after them is silent (0); -1 when one after them is not.
long wholeValuesThenSilence(const Values& values, const Values& whole);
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
