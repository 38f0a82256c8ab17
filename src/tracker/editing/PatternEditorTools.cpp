/*
 * Selection and cell-part helpers for pattern editing. A selection's two corners are clamped into
 * the pattern and ordered, then widened into a block so two-digit fields are never split. Each
 * cell is handled part by part through SLOT_PARTS, a table of byte offsets and nibble masks. The
 * volume column is handled apart, as one two-byte unit. Copy, transparent copy and clear differ
 * only in what they do with each part that forEachPart reports.
 */
#include "tracker/editing/PatternEditorTools.h"

#include "quibbplay/model/ModuleEffectCodes.h"

#include <algorithm>
#include <utility>

namespace
{
	// Byte offsets inside a cell of two effect columns: the volume column
	// is column 0, the effect column column 1.
	const qb_sint32 NOTE_BYTE = 0;
	const qb_sint32 INSTRUMENT_BYTE = 1;
	const qb_sint32 VOLUME_EFFECT_BYTE = TXMCell::HEAD_SIZE;
	const qb_sint32 VOLUME_OPERAND_BYTE = VOLUME_EFFECT_BYTE + 1;
	// The effect column follows the volume column one column further into the cell.
	const qb_sint32 EFFECT_BYTE = TXMCell::HEAD_SIZE + TXMCell::COLUMN_SIZE;
	const qb_sint32 OPERAND_BYTE = EFFECT_BYTE + 1;

	// One part of a cell: a byte under a mask, or for the volume column
	// both bytes of pair 0.
	struct SlotPart
	{
		qb_sint32 inner;
		qb_sint32 byte;
		qb_ubyte mask;
	};

	// The 0xF0 and 0x0F masks split the instrument and operand bytes into high and low digits, so
	// a selection can start or end between them.
	const SlotPart SLOT_PARTS[] = {
		{PatternEditorTools::INNER_NOTE, NOTE_BYTE, 0xFF},
		{PatternEditorTools::INNER_INSTRUMENT_HIGH, INSTRUMENT_BYTE, 0xF0},
		{PatternEditorTools::INNER_INSTRUMENT_LOW, INSTRUMENT_BYTE, 0x0F},
		{PatternEditorTools::INNER_EFFECT, EFFECT_BYTE, 0xFF},
		{PatternEditorTools::INNER_OPERAND_HIGH, OPERAND_BYTE, 0xF0},
		{PatternEditorTools::INNER_OPERAND_LOW, OPERAND_BYTE, 0x0F},
	};

	// Inclusive at both ends.
	bool inRange(qb_sint32 inner, qb_sint32 from, qb_sint32 to)
	{
		return from <= inner && inner <= to;
	}

	// Every part in range, with whether the source's part is empty.
	template<class Apply>
	void forEachPart(const qb_ubyte* source, qb_sint32 from, qb_sint32 to, Apply apply)
	{
		// The empty flag comes from the source's bits under the part's mask, not from the
		// destination.
		for (const SlotPart& part : SLOT_PARTS)
		{
			if (inRange(part.inner, from, to))
				apply(part.byte, part.mask, (source[part.byte] & part.mask) == 0);
		}
		// The volume column is touched only when INNER_VOLUME_HIGH is in range. Its two bytes
		// count as empty only when both are zero, and both are always applied together.
		if (inRange(PatternEditorTools::INNER_VOLUME_HIGH, from, to))
		{
			const bool empty = source[VOLUME_EFFECT_BYTE] == 0 && source[VOLUME_OPERAND_BYTE] == 0;
			apply(VOLUME_EFFECT_BYTE, 0xFF, empty);
			apply(VOLUME_OPERAND_BYTE, 0xFF, empty);
		}
	}

	void copyMasked(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 byte, qb_ubyte mask)
	{
		// Keeps the destination's bits outside the mask and takes the source's inside it. For
		// example, destination 0x3A, source 0xC5 and mask 0xF0 give 0xCA.
		destination[byte] = (qb_ubyte)((destination[byte] & ~mask) | (source[byte] & mask));
	}

	qb_sint32 clampInto(qb_sint32 value, qb_sint32 last)
	{
		// Pins value to 0..last: -1 becomes 0, and 40 with last 31 becomes 31.
		return std::max(0, std::min(value, last));
	}

	// Instrument digits and volume digits are each one unit of a block.
	qb_sint32 widenStart(qb_sint32 inner)
	{
		if (inner == PatternEditorTools::INNER_INSTRUMENT_LOW)
			return PatternEditorTools::INNER_INSTRUMENT_HIGH;
		return inner == PatternEditorTools::INNER_VOLUME_LOW ? PatternEditorTools::INNER_VOLUME_HIGH : inner;
	}

	qb_sint32 widenEnd(qb_sint32 inner)
	{
		if (inner == PatternEditorTools::INNER_INSTRUMENT_HIGH)
			return PatternEditorTools::INNER_INSTRUMENT_LOW;
		return inner == PatternEditorTools::INNER_VOLUME_HIGH ? PatternEditorTools::INNER_VOLUME_LOW : inner;
	}
}

bool PatternEditorTools::normalizeSelection(const TXMPattern* pattern, const Position& start, const Position& end,
	Position& normalizedStart, Position& normalizedEnd)
{
	// All four coordinates negative means no selection at all.
	if (start.channel < 0 && start.row < 0 && end.channel < 0 && end.row < 0)
		return false;
	// Checked before clamping, since a pattern with zero channels or rows would give a negative
	// last index.
	if (!hasCells(pattern) || pattern->channels == 0 || pattern->rows == 0)
		return false;
	const qb_sint32 lastChannel = pattern->channels - 1;
	const qb_sint32 lastRow = pattern->rows - 1;
	Position first = {clampInto(start.channel, lastChannel), clampInto(start.row, lastRow),
		clampInto(start.inner, INNER_LAST)};
	Position second = {clampInto(end.channel, lastChannel), clampInto(end.row, lastRow),
		clampInto(end.inner, INNER_LAST)};
	// Inner positions swap with the channels because each belongs to its edge channel. For
	// example, start channel 5 at the effect and end channel 2 at the note become start 2 at the
	// note and end 5 at the effect.
	if (first.channel > second.channel)
	{
		std::swap(first.channel, second.channel);
		std::swap(first.inner, second.inner);
	}
	// Rows are ordered on their own, with no inner attached.
	if (first.row > second.row)
		std::swap(first.row, second.row);
	// Within a single channel, the inner range must run forwards.
	if (first.channel == second.channel && second.inner < first.inner)
		std::swap(first.inner, second.inner);
	normalizedStart = first;
	normalizedEnd = second;
	return true;
}

// True when the selection rectangle overlaps the pattern at least in part. A channelLimit of -1
// means the pattern's own width. For example, with 8 channels, corners on channels 10 and 12 fail
// because the lower channel, 10, is past 7.
bool PatternEditorTools::hasValidSelection(const TXMPattern* pattern, const Position& start, const Position& end,
	qb_sint32 channelLimit)
{
	if (!pattern || !pattern->data)
		return false;
	const qb_sint32 limit = channelLimit == -1 ? pattern->channels : std::min<qb_sint32>(channelLimit, pattern->channels);
	return std::min(start.channel, end.channel) <= limit - 1 && std::min(start.row, end.row) <= pattern->rows - 1 &&
		std::max(start.channel, end.channel) >= 0 && std::max(start.row, end.row) >= 0;
}

bool PatternEditorTools::normalizeBlock(const TXMPattern* pattern, const Position& start, const Position& end,
	Position& blockStart, Position& blockEnd)
{
	// The overlap test comes first, so corners lying wholly outside the pattern are rejected
	// rather than clamped onto its edge.
	if (!hasValidSelection(pattern, start, end) || !normalizeSelection(pattern, start, end, blockStart, blockEnd))
		return false;
	blockStart.inner = widenStart(blockStart.inner);
	blockEnd.inner = widenEnd(blockEnd.inner);
	return true;
}

void PatternEditorTools::normalize()
{
	if (!hasCells(pattern))
		return;
	// Walks the cells by SLOT_SIZE strides, rows times channels in all.
	const qb_uint32 cells = pattern->rows * pattern->channels;
	for (qb_uint32 i = 0; i < cells; i++)
	{
		const TXMCell cell(pattern->data + i * SLOT_SIZE);
		for (qb_uint32 column = 0; column < pattern->effectColumns; column++)
		{
			// An arpeggio with a zero operand is rewritten as no effect in every effect column.
			if (cell.effect(column) == EffectArpeggio && cell.operand(column) == 0)
				cell.effect(column) = EffectNone;
		}
	}
}

void PatternEditorTools::clearSelection(const Position& start, const Position& end)
{
	Position blockStart, blockEnd;
	if (!normalizeBlock(pattern, start, end, blockStart, blockEnd))
		return;
	// walkBlock supplies the row and channel offsets from the block start, plus the inner range to
	// clear in that cell.
	walkBlock(blockStart, blockEnd, [&](qb_sint32 i, qb_sint32 j, qb_sint32 from, qb_sint32 to)
	{
		slotClear(pattern->cell((qb_uint32)(blockStart.row + i), (qb_uint32)(blockStart.channel + j)), from, to);
	});
}

void PatternEditorTools::slotCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from, qb_sint32 to)
{
	// Copies every part in range whether or not the source's part is empty.
	forEachPart(source, from, to, [&](qb_sint32 byte, qb_ubyte mask, bool)
	{
		copyMasked(destination, source, byte, mask);
	});
}

void PatternEditorTools::slotTransparentCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from,
	qb_sint32 to)
{
	// Empty source parts leave the destination as it was. For example, a source with note 0 and
	// instrument 0x12 keeps the destination's note and takes the instrument.
	forEachPart(source, from, to, [&](qb_sint32 byte, qb_ubyte mask, bool empty)
	{
		if (!empty)
			copyMasked(destination, source, byte, mask);
	});
}

void PatternEditorTools::slotClear(qb_ubyte* cell, qb_sint32 from, qb_sint32 to)
{
	// Zeroes the bits under each part's mask in place, ignoring the empty flag.
	forEachPart(cell, from, to, [&](qb_sint32 byte, qb_ubyte mask, bool)
	{
		cell[byte] = (qb_ubyte)(cell[byte] & ~mask);
	});
}
