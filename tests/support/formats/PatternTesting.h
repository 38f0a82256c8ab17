// Patterns in tests: cells set from their bytes, and a pattern of the test's
// own that frees its cells when it goes away (TXMPattern leaves that to its
// owner, the song).
#ifndef QUIBBTEST_PATTERNTESTING_H
#define QUIBBTEST_PATTERNTESTING_H

#include "quibbplay/model/TXMPattern.h"

#include <algorithm>
#include <vector>

// Copies the bytes into the cell from its start; the rest stays.
inline void setCell(TXMPattern& pattern, qb_uint32 row, qb_uint32 channel, const std::vector<qb_ubyte>& bytes)
{
	std::copy(bytes.begin(), bytes.end(), pattern.cell(row, channel));
}

struct OwnedPattern : TXMPattern
{
	OwnedPattern() : TXMPattern() {}
	~OwnedPattern() { freeData(); }

	OwnedPattern(const OwnedPattern&) = delete;
	using TXMPattern::operator=;
	// A deep copy, as TXMPattern's.
	OwnedPattern& operator=(const OwnedPattern& other)
	{
		TXMPattern::operator=(other);
		return *this;
	}
};

#endif
