// Field-by-field comparison of two songs as far as an XM file carries them:
// header, orders, pattern cells, instruments with their note maps, samples
// with their values (through the accessors), the volume and panning
// envelopes, and the message. Round-trip tests use it.
#ifndef QUIBBTEST_SONGEQUALITY_H
#define QUIBBTEST_SONGEQUALITY_H

#include "XModule.h"

#include <functional>
#include <string>
#include <vector>

class SongEquality
{
public:
	// A cell (pattern, row, channel) whose bytes may differ.
	typedef std::function<bool(qb_uint32 pattern, qb_uint32 row, qb_uint32 channel)> CellFilter;

	// One line per difference (the first few of each kind); empty when equal.
	static std::vector<std::string> differences(const XModule& expected, const XModule& actual, const CellFilter& ignoreCell = nullptr);
	// The lines joined for a test message.
	static std::string describe(const XModule& expected, const XModule& actual, const CellFilter& ignoreCell = nullptr);
};

#endif
