// One undo snapshot of a pattern: its shape and its cells run-length packed
// (32 steps of a full pattern stay small), with the cursor at that moment.
#ifndef TRACKER_EDITING_PATTERNUNDOSTACKENTRY_H
#define TRACKER_EDITING_PATTERNUNDOSTACKENTRY_H

#include "editing/UndoStackEntry.h"
#include "editing/PatternEditorTools.h"

#include "quibbplay/model/TXMPattern.h"

class PatternUndoStackEntry : public UndoStackEntry
{
public:
	// The snapshot of a pattern with cells; null when memory runs out.
	static std::unique_ptr<PatternUndoStackEntry> take(const TXMPattern& pattern,
		const PatternEditorTools::Position& cursor, const UserData& userData);

	bool operator==(const PatternUndoStackEntry& other) const;
	bool operator!=(const PatternUndoStackEntry& other) const { return !(*this == other); }

	bool hasSameShape(const TXMPattern& pattern) const;
	// Gives the pattern this snapshot's shape; its cells are then stale.
	void applyShape(TXMPattern& pattern) const;
	// Unpacks the cells into a pattern of this snapshot's shape.
	void restoreCells(TXMPattern& pattern) const;

	qb_uword getRows() const { return rows; }
	const PatternEditorTools::Position& getCursor() const { return cursor; }

private:
	PatternUndoStackEntry() = default;

	qb_sint32 len = 0;
	qb_uword rows = 0;
	qb_ubyte effectColumns = 0;
	qb_ubyte channels = 0;
	std::unique_ptr<qb_ubyte[]> packedData;
	PatternEditorTools::Position cursor;
};

#endif
