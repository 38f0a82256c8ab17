// The 16-bit values of a WAV file this system wrote (a 44-byte header,
// then interleaved little-endian values), for tests that compare renders.
#ifndef QUIBBTEST_WAVDATA_H
#define QUIBBTEST_WAVDATA_H

#include "quibbplay/core/BasicTypes.h"

#include <string>
#include <vector>

// Empty when the file cannot be read.
std::vector<qb_sword> readWAVValues(const std::string& path);

#endif
