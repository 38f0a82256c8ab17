/*
 * Owns a copy of a view's state bytes, or nothing.
 */
#include "editing/UndoStackEntry.h"

#include "quibbplay/core/AllocationFaults.h"

#include <cstring>

bool UndoStackEntry::UserData::assign(const qb_ubyte* bytes, qb_sint32 byteCount)
{
	// Clearing first leaves the data empty after a null, empty or failed copy.
	clear();
	if (!bytes || byteCount <= 0)
		return true;
	data.reset(AllocationFaults::allocateBytes((size_t)byteCount));
	if (!data)
		return false;
	std::memcpy(data.get(), bytes, (size_t)byteCount);
	size = byteCount;
	return true;
}

void UndoStackEntry::UserData::clear()
{
	data.reset();
	size = 0;
}
