/*
 * Counts guarded allocations and fails the one whose number matches an armed target.
 */
#include "quibbplay/core/AllocationFaults.h"

#include <atomic>
#include <new>

namespace
{
	// Sample blocks may be allocated off the main thread, so both counters
	// are atomic.
	std::atomic<qb_uint64> allocations(0);
	std::atomic<qb_uint64> failingAllocation(0);
	std::atomic<size_t> lastBytes(0);
}

void AllocationFaults::failNth(qb_uint64 n)
{
	// Stores an absolute number: with 10 already counted, failNth(3) arms allocation 13.
	failingAllocation = n ? allocations + n : 0;
}

qb_uint64 AllocationFaults::count()
{
	return allocations;
}

bool AllocationFaults::shouldFail()
{
	const qb_uint64 current = ++allocations;
	qb_uint64 failing = current;
	// Clears the target only on a match, so it fails once and only one caller can claim it.
	return failingAllocation.compare_exchange_strong(failing, 0);
}

size_t AllocationFaults::lastRequest()
{
	return lastBytes;
}

qb_ubyte* AllocationFaults::allocateBytes(size_t bytes)
{
	lastBytes = bytes;
	if (shouldFail())
		return nullptr;
	return new (std::nothrow) qb_ubyte[bytes ? bytes : 1];
}
