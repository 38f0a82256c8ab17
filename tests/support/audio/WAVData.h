// The 16-bit values of a WAV file's data chunk (interleaved little-endian
// values, as this system and openmpt123 write them), for tests that
// compare renders.
#ifndef QUIBBTEST_WAVDATA_H
#define QUIBBTEST_WAVDATA_H

#include "quibbplay/core/BasicTypes.h"

#include <string>
#include <vector>

// Empty when the file cannot be read.
std::vector<qb_sword> readWAVValues(const std::string& path);

#endif
