// Counts the allocations that the program makes through the global
// operator new while a watch is alive, and keeps the largest one's size. The program that links this gets
// replacements of operator new and delete over malloc and free, so only
// the programs that count or fail allocations (FailingAllocations) link it
// (sanitizer builds keep their own checks of new and delete everywhere
// else).
#ifndef QUIBBTEST_ALLOCATION_ALLOCATIONWATCH_H
#define QUIBBTEST_ALLOCATION_ALLOCATIONWATCH_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>

class AllocationWatch
{
public:
	// Counting starts at 0; one watch at a time.
	AllocationWatch();
	~AllocationWatch();

	AllocationWatch(const AllocationWatch&) = delete;
	AllocationWatch& operator=(const AllocationWatch&) = delete;

	qb_uint32 count() const;
	// The size in bytes of the largest allocation asked for (0 for none).
	size_t largest() const;
	// The bytes of all allocations asked for, freed or not.
	qb_uint64 total() const;
};

#endif
