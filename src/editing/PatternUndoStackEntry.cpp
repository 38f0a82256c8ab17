/*
 * Builds, compares and restores undo snapshots of a pattern. take packs the cells into one static
 * scratch buffer that is reused across calls, then copies only the packed bytes into the entry, so
 * each snapshot holds just its packed length. Two entries are equal when their shape and packed
 * bytes match. restoreCells asserts that the pattern already has the snapshot's shape, so a caller
 * whose pattern differs calls applyShape first.
 */
#include "editing/PatternUndoStackEntry.h"

#include "quibbplay/core/AllocationFaults.h"

#include <cstring>
#include <new>

namespace
{
	// Packing writes at most two bytes per cell byte (an escape before each
	// byte from 0x80 up).
	const size_t PACKED_BYTES_PER_BYTE = 2;

	// The pattern packed once into a buffer kept between snapshots (every
	// edit takes two of a full pattern); its size, or -1 when memory runs out.
	qb_sint32 packIntoScratch(const TXMPattern& pattern, const qb_ubyte*& packed)
	{
		static std::unique_ptr<qb_ubyte[]> scratch;
		static size_t scratchSize = 0;
		// The worst case is two bytes per cell byte plus one, so a data size of 1000 needs 2001
		// bytes. The buffer only grows, and a smaller pattern reuses it.
		const size_t needed = (size_t)pattern.dataSize() * PACKED_BYTES_PER_BYTE + 1;
		if (needed > scratchSize)
		{
			scratch.reset(AllocationFaults::allocateBytes(needed));
			// A failed allocation sets the size to zero, so the next call tries again instead of
			// treating a null buffer as big enough.
			scratchSize = scratch ? needed : 0;
			if (!scratch)
				return -1;
		}
		packed = scratch.get();
		return pattern.compress(scratch.get());
	}
}

std::unique_ptr<PatternUndoStackEntry> PatternUndoStackEntry::take(const TXMPattern& pattern,
	const PatternEditorTools::Position& cursor, const UserData& userData)
{
	QB_ASSERT(pattern.data);
	std::unique_ptr<PatternUndoStackEntry> entry(new (std::nothrow) PatternUndoStackEntry());
	if (!entry)
		return nullptr;
	const qb_ubyte* packed = nullptr;
	// Every early return frees the entry through its unique_ptr, so a failure leaks nothing.
	entry->len = packIntoScratch(pattern, packed);
	if (entry->len < 0)
		return nullptr;
	QB_ASSERT((size_t)entry->len <= (size_t)pattern.dataSize() * PACKED_BYTES_PER_BYTE);
	// The scratch bytes are overwritten by the next snapshot, so they are copied into a buffer of
	// exactly len bytes.
	entry->packedData.reset(AllocationFaults::allocateBytes((size_t)entry->len));
	if (!entry->packedData || !entry->userData.assign(userData))
		return nullptr;
	std::memcpy(entry->packedData.get(), packed, (size_t)entry->len);
	entry->rows = pattern.rows;
	entry->effectColumns = pattern.effectColumns;
	entry->channels = pattern.channels;
	entry->cursor = cursor;
	return entry;
}

bool PatternUndoStackEntry::operator==(const PatternUndoStackEntry& other) const
{
	// len is compared first, so memcmp only runs over two buffers of the same length.
	return len == other.len && rows == other.rows && effectColumns == other.effectColumns &&
		channels == other.channels && std::memcmp(packedData.get(), other.packedData.get(), (size_t)len) == 0;
}

bool PatternUndoStackEntry::hasSameShape(const TXMPattern& pattern) const
{
	return pattern.rows == rows && pattern.effectColumns == effectColumns && pattern.channels == channels;
}

void PatternUndoStackEntry::applyShape(TXMPattern& pattern) const
{
	pattern.rows = rows;
	pattern.effectColumns = effectColumns;
	pattern.channels = channels;
}

void PatternUndoStackEntry::restoreCells(TXMPattern& pattern) const
{
	QB_ASSERT(hasSameShape(pattern) && pattern.data);
	pattern.decompress(packedData.get(), len);
}
