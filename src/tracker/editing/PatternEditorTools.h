// Operations over many cells of one pattern: selections put in order, the
// slot operations that copy or clear parts of a cell by inner column, and
// block clearing. Made on the stack for one operation; records no undo.
#ifndef TRACKER_EDITING_PATTERNEDITORTOOLS_H
#define TRACKER_EDITING_PATTERNEDITORTOOLS_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/TXMPattern.h"

class PatternEditorTools
{
public:
	// A cursor or selection corner. Inner columns: 0 note, 1 and 2 the
	// instrument's digits, 3 and 4 the volume column's, 5 the effect digit,
	// 6 and 7 the operand's. Channel and row -1 mark an unset corner.
	struct Position
	{
		qb_sint32 channel = 0;
		qb_sint32 row = 0;
		qb_sint32 inner = 0;

		bool operator==(const Position& other) const
		{
			return channel == other.channel && row == other.row && inner == other.inner;
		}
		bool operator!=(const Position& other) const { return !(*this == other); }
	};

	static constexpr qb_sint32 INNER_NOTE = 0;
	static constexpr qb_sint32 INNER_INSTRUMENT_HIGH = 1;
	static constexpr qb_sint32 INNER_INSTRUMENT_LOW = 2;
	static constexpr qb_sint32 INNER_VOLUME_HIGH = 3;
	static constexpr qb_sint32 INNER_VOLUME_LOW = 4;
	static constexpr qb_sint32 INNER_EFFECT = 5;
	static constexpr qb_sint32 INNER_OPERAND_HIGH = 6;
	static constexpr qb_sint32 INNER_OPERAND_LOW = 7;
	static constexpr qb_sint32 INNER_LAST = 7;

	// The editor works on cells of two effect columns only.
	static constexpr qb_uint32 SLOT_SIZE = TXMCell::size(2);

	explicit PatternEditorTools(TXMPattern* pattern) : pattern(pattern) {}

	// Whether the pattern has cells the editor can work on.
	static bool hasCells(const TXMPattern* pattern)
	{
		return pattern && pattern->data && pattern->cellSize() == SLOT_SIZE;
	}

	// The corners clamped into the pattern and put in order; false when all
	// four channels and rows are negative, or without cells.
	static bool normalizeSelection(const TXMPattern* pattern, const Position& start, const Position& end,
		Position& normalizedStart, Position& normalizedEnd);
	// Whether the selection lies at least partly inside the pattern's first
	// channelLimit channels (-1: all of them).
	static bool hasValidSelection(const TXMPattern* pattern, const Position& start, const Position& end,
		qb_sint32 channelLimit = -1);

	// normalizeSelection with the inner columns widened so that the volume
	// column is one unit and the instrument's two digits one; false when the
	// selection is not valid.
	static bool normalizeBlock(const TXMPattern* pattern, const Position& start, const Position& end,
		Position& blockStart, Position& blockEnd);

	// Walks a normalised block row by row and channel by channel, calling
	// visit(row index, channel index, from, to) with the inner-column range
	// of that cell: the whole cell inside the block, part of it at its first
	// and last channel.
	template<class Visit>
	static void walkBlock(const Position& start, const Position& end, Visit visit)
	{
		const qb_sint32 width = end.channel - start.channel + 1;
		const qb_sint32 height = end.row - start.row + 1;
		for (qb_sint32 i = 0; i < height; i++)
		{
			for (qb_sint32 j = 0; j < width; j++)
			{
				const qb_sint32 from = j == 0 ? start.inner : INNER_NOTE;
				const qb_sint32 to = j == width - 1 ? end.inner : INNER_LAST;
				visit(i, j, from, to);
			}
		}
	}

	// Stored effect 32 (arpeggio) with operand 0 becomes the empty effect 0
	// in every pair of every cell.
	void normalize();
	// Clears the parts of the block's cells that the block covers.
	void clearSelection(const Position& start, const Position& end);

	// The parts of a 6-byte cell in the inner-column range [from, to].
	static void slotCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from, qb_sint32 to);
	// As slotCopy, but only the parts that are not empty in the source.
	static void slotTransparentCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from, qb_sint32 to);
	static void slotClear(qb_ubyte* cell, qb_sint32 from, qb_sint32 to);

private:
	TXMPattern* pattern;
};

#endif
