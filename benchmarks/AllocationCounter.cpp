/*
 * Routes global new and delete to malloc and free, counting each scalar or array new in an atomic
 * so allocationCount reports the allocations so far.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
	std::atomic<long> allocations(0);
}

long allocationCount()
{
	return allocations;
}

void* operator new(std::size_t size)
{
	allocations++;
	// A zero-size request asks malloc for one byte, so new still returns a usable pointer.
	if (void* memory = std::malloc(size ? size : 1))
		return memory;
	throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
	return operator new(size);
}

void operator delete(void* memory) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory) noexcept
{
	std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
	std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept
{
	std::free(memory);
}
