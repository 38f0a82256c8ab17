// One pattern: rows by channels of cells. A cell is a note, an instrument
// (1-based, 0 none) and, per effect column, an effect in the internal
// numbering (ModuleEffectCodes) and its operand.
#ifndef QUIBBPLAY_TXMPATTERN_H
#define QUIBBPLAY_TXMPATTERN_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/TXMCell.h"

struct TXMPattern
{
	qb_uint32 headerSize;
	qb_ubyte packing;
	qb_uword rows;
	qb_ubyte effectColumns;
	qb_ubyte channels;
	qb_uword packedSize;
	qb_ubyte* data;

	qb_uint32 cellSize() const { return TXMCell::size(effectColumns); }
	qb_uint32 rowSize() const { return cellSize() * channels; }
	qb_uint32 dataSize() const { return rowSize() * rows; }
	qb_ubyte* cell(qb_uint32 row, qb_uint32 channel) const { return data + row * rowSize() + channel * cellSize(); }
	TXMCell cellAt(qb_uint32 row, qb_uint32 channel) { return TXMCell(cell(row, channel)); }
	TXMConstCell cellAt(qb_uint32 row, qb_uint32 channel) const { return TXMConstCell(cell(row, channel)); }

	// Pattern files (XP): the pattern as 32 channels of XM events. Loading
	// makes the pattern 32 channels wide with two effect columns and the
	// file's rows; false (pattern unchanged) for a file that is none. The
	// saves of both kinds answer false when memory runs out.
	bool saveExtendedPattern(const SYSCHAR* fileName) const;
	bool loadExtendedPattern(const SYSCHAR* fileName);
	// Track files (XT): one channel as XM events. Loading fills the channel
	// from the file's rows and clears the rest; it needs two effect columns.
	bool saveExtendedTrack(const SYSCHAR* fileName, qb_uint32 channel) const;
	bool loadExtendedTrack(const SYSCHAR* fileName, qb_uint32 channel);

	// Gives the pattern a zeroed cell buffer of the given shape, freeing any
	// previous one; false (and no data) when memory runs out.
	bool allocate(qb_uword rows, qb_ubyte channels, qb_ubyte effectColumns);
	void freeData();

	// A deep copy of the cells and the header fields.
	TXMPattern& operator=(const TXMPattern& other);

	// Run-length packing of the cell bytes (the undo history keeps patterns
	// packed): the packed size, written to buffer unless it is null.
	qb_sint32 compress(qb_ubyte* buffer) const;
	// Unpacks into the existing cell buffer, which must have the shape the
	// data was packed from.
	qb_sint32 decompress(const qb_ubyte* packed, qb_sint32 size);
};

#endif
