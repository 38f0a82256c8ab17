// A view of one pattern cell's bytes: the note, the instrument (1-based, 0
// none) and, per effect column, an effect (ModuleEffectCodes) and its
// operand. `Byte` is qb_ubyte for a cell that is changed, const qb_ubyte for
// one that is only read.
#ifndef QUIBBPLAY_TXMCELL_H
#define QUIBBPLAY_TXMCELL_H

#include "quibbplay/core/BasicTypes.h"

#include <algorithm>

template <typename Byte>
class TXMCellView
{
public:
	// Bytes before the first effect column, and bytes of one column.
	static constexpr qb_uint32 HEAD_SIZE = 2;
	static constexpr qb_uint32 COLUMN_SIZE = 2;

	explicit TXMCellView(Byte* bytes) : bytes(bytes) {}

	Byte& note() const { return bytes[0]; }
	Byte& instrument() const { return bytes[1]; }
	Byte& effect(qb_uint32 column) const { return bytes[HEAD_SIZE + column * COLUMN_SIZE]; }
	Byte& operand(qb_uint32 column) const { return bytes[HEAD_SIZE + column * COLUMN_SIZE + 1]; }

	// Zeroes the cell of a pattern with that many effect columns.
	void clear(qb_uint32 effectColumns) const { std::fill(bytes, bytes + size(effectColumns), 0); }

	static constexpr qb_uint32 size(qb_uint32 effectColumns) { return HEAD_SIZE + COLUMN_SIZE * effectColumns; }

private:
	Byte* bytes;
};

typedef TXMCellView<qb_ubyte> TXMCell;
typedef TXMCellView<const qb_ubyte> TXMConstCell;

// The editor writes cells of the pattern the audio thread is playing
// (recording, typing while the song runs) without pausing it: its writes
// and the replayer's row read go through these relaxed atomic byte
// accesses, which compile to plain byte moves.
inline void storeCellByte(qb_ubyte& byte, qb_ubyte value)
{
	__atomic_store_n(&byte, value, __ATOMIC_RELAXED);
}

inline qb_ubyte loadCellByte(const qb_ubyte& byte)
{
	return __atomic_load_n(&byte, __ATOMIC_RELAXED);
}

#endif
