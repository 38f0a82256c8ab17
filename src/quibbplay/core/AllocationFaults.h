// A test seam over the allocations whose failure must leave songs intact:
// pattern cell buffers, undo snapshots and sample blocks. Off unless a test
// arms it; then the nth guarded allocation from that moment fails once, as
// if memory had run out.
#ifndef QUIBBPLAY_ALLOCATIONFAULTS_H
#define QUIBBPLAY_ALLOCATIONFAULTS_H

#include "quibbplay/core/BasicTypes.h"

#include <cstddef>

class AllocationFaults
{
public:
	// The nth guarded allocation from now (1 = the next) fails; 0 disarms.
	static void failNth(qb_uint64 n);
	// Guarded allocations since the program started; a test counts how
	// many an operation makes by reading it before and after.
	static qb_uint64 count();

	// The byte count of the last guarded byte array asked for, failed or
	// not; tests read what an operation asked for without getting it.
	static size_t lastRequest();

	// A guarded byte array (not initialised); null when memory runs out or
	// the seam makes this allocation fail. Freed with delete[].
	static qb_ubyte* allocateBytes(size_t bytes);
	// Whether the seam makes the current guarded allocation fail; counts it.
	static bool shouldFail();
};

#endif
