// The song the render benchmarks play: a generated 32-channel XM of about a
// minute in which every channel keeps a voice busy (looped 8- and 16-bit
// samples, a ping-pong loop, a one-shot, a volume envelope with key offs).
#ifndef QUIBBPLAY_TESTS_BENCHMARKSONG_H
#define QUIBBPLAY_TESTS_BENCHMARKSONG_H

#include "quibbplay/core/BasicTypes.h"

#include <vector>

class BenchmarkSong
{
public:
	static std::vector<qb_ubyte> bytes();
};

#endif
