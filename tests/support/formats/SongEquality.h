// Field-by-field comparison of two songs as far as an XM file carries them:
// header, orders, pattern cells, instruments with their note maps, samples
// with their values (through the accessors), the volume and panning
// envelopes, and the message. Round-trip tests use it.
#ifndef QUIBBTEST_SONGEQUALITY_H
#define QUIBBTEST_SONGEQUALITY_H

#include "quibbplay/model/XModule.h"

#include <string>
#include <vector>

class SongEquality
{
public:
	// One line per difference (the first few), for a test message; empty
	// when the songs are equal.
	static std::string describe(const XModule& expected, const XModule& actual);
};

#endif
