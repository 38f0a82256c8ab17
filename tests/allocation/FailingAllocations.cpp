/*
 * Keeps one process-wide failure switch in atomics. The constructor resets the count and arms the
 * switch, and the destructor disarms it. failsNow, asked by the replaced operator new, counts each
 * armed allocation and reports whether it fails.
 */
#include "FailingAllocations.h"

#include <atomic>

namespace
{
	std::atomic<bool> armed(false);
	std::atomic<qb_uint64> allocations(0);
	std::atomic<qb_uint64> failing(0);
	std::atomic<size_t> largestKept(0);
	std::atomic<bool> failedOne(false);
}

FailingAllocations::FailingAllocations(qb_uint64 nth, size_t largest)
{
	allocations = 0;
	failing = nth;
	largestKept = largest;
	failedOne = false;
	armed = true;
}

FailingAllocations::~FailingAllocations()
{
	armed = false;
}

qb_uint64 FailingAllocations::made() const
{
	return allocations;
}

bool FailingAllocations::failed() const
{
	return failedOne;
}

bool FailingAllocations::failsNow(size_t bytes)
{
	if (!armed.load(std::memory_order_relaxed))
		return false;
	const qb_uint64 index = ++allocations;
	// With nth 3, only the third counted allocation fails by count. With nth 0, only sizes above
	// largest fail.
	if (index != failing && bytes <= largestKept)
		return false;
	failedOne = true;
	return true;
}
