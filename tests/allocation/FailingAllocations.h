// Makes allocations through the global operator new fail while a switch is
// alive, as when memory runs out: the throwing forms throw std::bad_alloc,
// the nothrow forms give null. The nth allocation from the switch's start
// fails, and every allocation larger than a size. One switch at a time; it
// works in the programs that link AllocationWatch, whose operator new asks
// it.
#ifndef QUIBBTEST_ALLOCATION_FAILINGALLOCATIONS_H
#define QUIBBTEST_ALLOCATION_FAILINGALLOCATIONS_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>
#include <limits>

class FailingAllocations
{
public:
	// nth 1 is the next allocation, 0 none.
	explicit FailingAllocations(qb_uint64 nth, size_t largest = std::numeric_limits<size_t>::max());
	~FailingAllocations();

	FailingAllocations(const FailingAllocations&) = delete;
	FailingAllocations& operator=(const FailingAllocations&) = delete;

	// Allocations asked for since the switch's start, failed ones included.
	qb_uint64 made() const;
	bool failed() const;

	// Whether the allocation being made fails; counts it. Asked by the
	// replaced operator new only.
	static bool failsNow(size_t bytes);
};

#endif
