// What the two PSM formats share: a 256-row grid of decoded events turned
// into a pattern of three effect columns (the volume, the effect, and the
// volume slide that some effects carry besides), through each format's own
// effect table.
#ifndef QUIBBPLAY_PSMCOMMON_H
#define QUIBBPLAY_PSMCOMMON_H

#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/model/TXMCell.h"

#include <cstddef>
#include <vector>

struct TXMPattern;

namespace PSMCommon
{
	constexpr qb_uint32 GRID_ROWS = 256;
	constexpr qb_uint32 GRID_CHANNELS = 32;
	constexpr qb_ubyte EFFECT_COLUMNS = 3;

	typedef std::vector<LoaderToolkit::PackedEvent> Grid;

	// One effect of a format: its number, the internal effect and a factor
	// for the operand (taken modulo 256). With a `slide`, the effect goes
	// with operand 0 and the slide carries the operand in the third column.
	struct EffectEntry
	{
		qb_ubyte number;
		qb_ubyte effect;
		qb_ubyte factor;
		qb_ubyte slide;
	};

	// The effect into columns 1 and 2 of the cell; a number the table does
	// not hold is dropped.
	void convertEffect(const EffectEntry* table, size_t count, qb_ubyte number, qb_ubyte operand, TXMCell cell);

	typedef void (*CellConverter)(const LoaderToolkit::PackedEvent& event, TXMCell cell);
	// A pattern of `rows` (1..256) × `channels` cells from the grid; 0, or
	// -7 when the cells cannot be allocated.
	qb_sint32 makePattern(TXMPattern& pattern, const Grid& grid, qb_uint32 rows, qb_uint32 channels, CellConverter convert);
	// The grid filled with `empty` events.
	void resetGrid(Grid& grid, const LoaderToolkit::PackedEvent& empty);
	// The event of (row, channel).
	inline LoaderToolkit::PackedEvent& at(Grid& grid, qb_uint32 row, qb_uint32 channel) { return grid[row * GRID_CHANNELS + channel]; }
}

#endif
