/*
 * Replaces the global operator new and delete with malloc and free and lets FailingAllocations
 * refuse any allocation first. While a watch is alive, each allocation adds to a count and a total
 * and may raise the largest size. The counters are atomics shared by all threads, and the
 * constructor resets them before it turns watching on.
 */
#include "AllocationWatch.h"

#include "FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
	std::atomic<bool> watching(false);
	std::atomic<qb_uint32> allocations(0);
	std::atomic<std::size_t> largestSize(0);
	std::atomic<qb_uint64> totalSize(0);

	void* allocate(std::size_t size)
	{
		// A refused allocation is not counted.
		if (FailingAllocations::failsNow(size))
			return nullptr;
		if (watching.load(std::memory_order_relaxed))
		{
			allocations.fetch_add(1, std::memory_order_relaxed);
			totalSize.fetch_add(size, std::memory_order_relaxed);
			std::size_t seen = largestSize.load(std::memory_order_relaxed);
			// Raises largestSize only when this size beats the one seen; a failed exchange reloads
			// seen and tries again, so a larger size from another thread is never lowered.
			while (size > seen && !largestSize.compare_exchange_weak(seen, size, std::memory_order_relaxed))
			{
			}
		}
		// A request for zero bytes still gets a distinct pointer, as operator new requires.
		return std::malloc(size ? size : 1);
	}
}

AllocationWatch::AllocationWatch()
{
	allocations = 0;
	largestSize = 0;
	totalSize = 0;
	// Watching starts only after the reset, so counting begins at 0.
	watching = true;
}

AllocationWatch::~AllocationWatch()
{
	watching = false;
}

qb_uint32 AllocationWatch::count() const
{
	return allocations.load();
}

size_t AllocationWatch::largest() const
{
	return largestSize.load();
}

qb_uint64 AllocationWatch::total() const
{
	return totalSize.load();
}

// The replacements pair malloc with free throughout.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size)
{
	if (void* p = allocate(size))
		return p;
	// A refusal in the throwing form becomes std::bad_alloc, while the nothrow forms return
	// nullptr instead.
	throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
	return operator new(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
	return allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
	return allocate(size);
}

void operator delete(void* p) noexcept
{
	std::free(p);
}

void operator delete[](void* p) noexcept
{
	std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
	std::free(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
	std::free(p);
}
