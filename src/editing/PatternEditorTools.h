// Operations over many cells of one pattern: selections put in order, the
// slot operations that copy or clear parts of a cell by inner column, block
// clearing, and the tools that change many cells at once (transpose, remap,
// relocate, fill and zero operands, volume scaling, track split,
// interpolation, channel swap). Made on the stack for one operation;
// records no undo. Every tool returns a count, 0 when nothing applies.
#ifndef TRACKER_EDITING_PATTERNEDITORTOOLS_H
#define TRACKER_EDITING_PATTERNEDITORTOOLS_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/TXMPattern.h"

class XModule;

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
		qb_sint32 inner = INNER_NOTE;

		bool operator==(const Position& other) const
		{
			return channel == other.channel && row == other.row && inner == other.inner;
		}
		bool operator!=(const Position& other) const { return !(*this == other); }
		// Channel, row and inner column all set.
		bool isSet() const { return channel >= 0 && row >= 0 && inner >= 0; }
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

	struct TransposeParameters
	{
		qb_sint32 noteRange;
		qb_sint32 insRangeStart;
		qb_sint32 insRangeEnd;
		qb_sint32 noteRangeStart;
		qb_sint32 noteRangeEnd;
		qb_sint32 amount;
	};

	// The effect-column commands that may move into the volume column.
	struct RelocateParameters
	{
		bool tonePortamento;
		bool vibrato;
		bool setPanning;
		bool setVolume;
		bool volumeSlide;
		bool fineVolumeUp;
		bool fineVolumeDown;
		bool panningSlide;
	};

	// The command kinds whose operands fill and zero work on, in the
	// order of KIND_EFFECTS.
	struct OperandOptimizeParameters
	{
		static constexpr qb_sint32 KIND_COUNT = 15;
		bool command[KIND_COUNT];
	};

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

	// Instrument digits and volume digits are each one unit of a block: an
	// inner column widened to its unit's first or last column.
	static qb_sint32 widenStart(qb_sint32 inner);
	static qb_sint32 widenEnd(qb_sint32 inner);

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

	static Position getMarkStart(const TXMPattern* pattern);
	static Position getMarkEnd(const TXMPattern* pattern);

	// With evaluate the pattern stays and the result is how many notes
	// would be erased; otherwise how many notes moved.
	qb_sint32 noteTransposeSelection(const Position& start, const Position& end, const TransposeParameters& parameters,
		bool evaluate);
	qb_sint32 noteTransposeTrack(qb_sint32 channel, const TransposeParameters& parameters, bool evaluate);
	qb_sint32 noteTranspose(const TransposeParameters& parameters, bool evaluate);

	qb_sint32 insRemapSelection(const Position& start, const Position& end, qb_sint32 from, qb_sint32 to);
	qb_sint32 insRemapTrack(qb_sint32 channel, qb_sint32 from, qb_sint32 to);
	qb_sint32 insRemap(qb_sint32 from, qb_sint32 to);

	qb_sint32 relocateCommandsSelection(const Position& start, const Position& end,
		const RelocateParameters& parameters, bool evaluate);
	qb_sint32 relocateCommandsTrack(qb_sint32 channel, const RelocateParameters& parameters, bool evaluate);
	qb_sint32 relocateCommands(const RelocateParameters& parameters, bool evaluate);

	qb_sint32 fillOperandsSelection(const Position& start, const Position& end,
		const OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 fillOperandsTrack(qb_sint32 channel, const OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 fillOperands(const OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 zeroOperandsSelection(const Position& start, const Position& end,
		const OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 zeroOperandsTrack(qb_sint32 channel, const OperandOptimizeParameters& parameters, bool evaluate);
	qb_sint32 zeroOperands(const OperandOptimizeParameters& parameters, bool evaluate);

	// Scales set-volume commands, or writes the scaled volume of the
	// sample a cell's instrument plays, from startScale on the first row
	// to endScale on the last; inner columns are ignored.
	qb_sint32 scaleVolume(const Position& start, const Position& end, float startScale, float endScale,
		qb_sint32 channelLimit, const XModule* module);

	// Spreads the notes of rows [startRow, endRow) of one channel over it
	// and the extraChannels after it (wrapping at channelCount).
	qb_sint32 splitTrack(qb_sint32 extraChannels, bool insertNoteOffs, qb_sint32 channel, qb_sint32 startRow,
		qb_sint32 endRow, qb_sint32 channelCount);

	qb_sint32 interpolateValuesInSelection(const Position& start, const Position& end);

	qb_sint32 swapChannels(qb_sint32 channelA, qb_sint32 channelB);

	// Stored effect 32 (arpeggio) with operand 0 becomes the empty effect 0
	// in every pair of every cell.
	void normalize();
	// Clears the parts of the block's cells that the block covers.
	void clearSelection(const Position& start, const Position& end);

	// Bytes of cells the replayer may be reading, through the shared cell
	// stores (storeCellByte); the ranges must not overlap.
	static void copyCells(qb_ubyte* destination, const qb_ubyte* source, qb_uint32 bytes);
	static void clearCells(qb_ubyte* cells, qb_uint32 bytes);
	// The parts of a 6-byte cell in the inner-column range [from, to].
	static void slotCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from, qb_sint32 to);
	// As slotCopy, but only the parts that are not empty in the source.
	static void slotTransparentCopy(qb_ubyte* destination, const qb_ubyte* source, qb_sint32 from, qb_sint32 to);
	static void slotClear(qb_ubyte* cell, qb_sint32 from, qb_sint32 to);

private:
	TXMPattern* pattern;

	Position trackStart(qb_sint32 channel) const { return {channel, 0, INNER_NOTE}; }
	Position trackEnd(qb_sint32 channel) const { return {channel, pattern ? pattern->rows - 1 : 0, INNER_LAST}; }
	// Walks the cells of the block whose inner columns [first, last] lie
	// inside it, calling visit(cell, row index, channel index).
	template<class Visit>
	void walkColumn(const Position& start, const Position& end, qb_sint32 first, qb_sint32 last, Visit visit);
	template<class Step>
	qb_sint32 walkOperands(const Position& start, const Position& end, const OperandOptimizeParameters& parameters,
		Step step);
	qb_sint32 interpolateColumn(qb_sint32 channel, qb_sint32 firstRow, qb_sint32 lastRow, qb_sint32 column);
};

#endif
