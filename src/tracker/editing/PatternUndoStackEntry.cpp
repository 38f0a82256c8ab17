/*
 * Snapshots a pattern's cells as one packed byte block, together with its rows, effect columns,
 * channels and the cursor, and puts the cells back later. take sizes the block with a compress
 * call on null, then fills it with a second call. restoreCells needs the pattern to have the
 * entry's shape already; applyShape sets that shape and hasSameShape checks it.
 */
#include "tracker/editing/PatternUndoStackEntry.h"

#include "quibbplay/core/AllocationFaults.h"

#include <cstring>

std::unique_ptr<PatternUndoStackEntry> PatternUndoStackEntry::take(const TXMPattern& pattern,
	const PatternEditorTools::Position& cursor, const UserData& userData)
{
	QB_ASSERT(pattern.data);
	std::unique_ptr<PatternUndoStackEntry> entry(new PatternUndoStackEntry());
	// Called with a null destination, compress only gives the byte count; the second call below
	// must write exactly that many.
	entry->len = pattern.compress(nullptr);
	entry->packedData.reset(AllocationFaults::allocateBytes((size_t)entry->len));
	// A failed allocation or a failed copy of the user data gives null, and the half-built entry
	// is dropped with its unique_ptr.
	if (!entry->packedData || !entry->userData.assign(userData))
		return nullptr;
	const qb_sint32 written = pattern.compress(entry->packedData.get());
	QB_ASSERT(written == entry->len);
	entry->rows = pattern.rows;
	entry->effectColumns = pattern.effectColumns;
	entry->channels = pattern.channels;
	entry->cursor = cursor;
	return entry;
}

bool PatternUndoStackEntry::operator==(const PatternUndoStackEntry& other) const
{
	// The cursor and user data are left out, so two snapshots of the same cells compare equal
	// wherever the cursor stood.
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
