// Field-by-field comparison of two songs as far as an XM file carries them:
// header, orders, pattern cells, instruments with their note maps, samples
// with their values (through the accessors), the volume and panning
// envelopes, and the message. Round-trip tests use it.
#ifndef QUIBBTEST_SONGEQUALITY_H
#define QUIBBTEST_SONGEQUALITY_H

#include "XModule.h"

#include <string>
#include <vector>

class SongEquality
{
public:
	// One line per difference (the first few of each kind); empty when equal.
	static std::vector<std::string> differences(const XModule& expected, const XModule& actual);
	// The lines joined for a test message.
	static std::string describe(const XModule& expected, const XModule& actual);
};

#endif
