/*
 * Holds one copied block of pattern cells per clipboard type and writes it back into a pattern.
 * makeCopy normalizes the selection, allocates a row-major buffer of width × height slots and
 * fills it through walkBlock, clearing the source parts when cutting. paste walks the same stored
 * block from a target channel and row, and drops any slot that lands outside the pattern.
 */
#include "editing/PatternEditor.h"

#include "quibbplay/core/AllocationFaults.h"

#include <cstring>

// All -1 positions mark an empty clipboard. buffer stays null until makeCopy succeeds, and paste
// returns early while it is.
PatternEditor::ClipBoard::ClipBoard() :
	start({-1, -1, PatternEditorTools::INNER_NOTE}),
	end({-1, -1, PatternEditorTools::INNER_LAST}),
	width(0),
	height(0)
{
}

PatternEditor::ClipBoard* PatternEditor::ClipBoard::getInstance(ClipBoardTypes type)
{
	// Program-wide: they outlive every document.
	static ClipBoard instances[ClipBoardTypeCount];
	return type >= 0 && type < ClipBoardTypeCount ? &instances[type] : nullptr;
}

bool PatternEditor::ClipBoard::makeCopy(TXMPattern& pattern, const Position& selectionStart,
	const Position& selectionEnd, bool cut)
{
	Position blockStart, blockEnd;
	if (!PatternEditorTools::normalizeBlock(&pattern, selectionStart, selectionEnd, blockStart, blockEnd))
		return false;
	start = blockStart;
	end = blockEnd;
	// Both bounds are inclusive: channels 2..3 and rows 4..7 give width 2 and height 4, so the
	// buffer holds 8 slots.
	width = end.channel - start.channel + 1;
	height = end.row - start.row + 1;
	const size_t bytes = (size_t)width * (size_t)height * PatternEditorTools::SLOT_SIZE;
	buffer.reset(AllocationFaults::allocateBytes(bytes));
	if (!buffer)
		return false;
	// Zeroing leaves the parts outside a slot's inner-column range empty, so a transparent paste
	// skips them.
	std::memset(buffer.get(), 0, bytes);
	PatternEditorTools::walkBlock(start, end, [&](qb_sint32 i, qb_sint32 j, qb_sint32 from, qb_sint32 to)
	{
		qb_ubyte* source = pattern.cell((qb_uint32)(start.row + i), (qb_uint32)(start.channel + j));
		// Slot (i, j) sits at row-major index i * width + j, the same index paste reads.
		PatternEditorTools::slotCopy(buffer.get() + (i * width + j) * PatternEditorTools::SLOT_SIZE, source, from, to);
		if (cut)
			PatternEditorTools::slotClear(source, from, to);
	});
	return true;
}

void PatternEditor::ClipBoard::paste(TXMPattern& pattern, qb_sint32 channel, qb_sint32 row, bool transparent) const
{
	if (!buffer || !PatternEditorTools::hasCells(&pattern))
		return;
	PatternEditorTools::walkBlock(start, end, [&](qb_sint32 i, qb_sint32 j, qb_sint32 from, qb_sint32 to)
	{
		const qb_sint64 targetChannel = (qb_sint64)channel + j;
		const qb_sint64 targetRow = (qb_sint64)row + i;
		if (targetChannel < 0 || targetChannel >= pattern.channels || targetRow < 0 || targetRow >= pattern.rows)
			return;
		const qb_ubyte* source = buffer.get() + (i * width + j) * PatternEditorTools::SLOT_SIZE;
		qb_ubyte* target = pattern.cell((qb_uint32)targetRow, (qb_uint32)targetChannel);
		if (transparent)
			PatternEditorTools::slotTransparentCopy(target, source, from, to);
		else
			PatternEditorTools::slotCopy(target, source, from, to);
	});
}
