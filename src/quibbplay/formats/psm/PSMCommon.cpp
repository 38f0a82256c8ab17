/*
 * Shared steps of the PSM loaders: an effect number is looked up in a format's table and written
 * into the cell's effect columns, and a pattern is built by passing each used grid cell to the
 * format's own converter.
 */
#include "quibbplay/formats/psm/PSMCommon.h"

#include "quibbplay/model/ModuleLoadResults.h"
#include "quibbplay/model/TXMPattern.h"

#include <algorithm>

void PSMCommon::convertEffect(const EffectEntry* table, size_t count, qb_ubyte number, qb_ubyte operand, TXMCell cell)
{
	const EffectEntry* entry = std::find_if(table, table + count, [number](const EffectEntry& e) { return e.number == number; });
	if (entry == table + count)
		return;
	// The product is truncated to a byte: operand 0x90 with factor 2 gives 0x120, stored as 0x20.
	const qb_ubyte scaled = (qb_ubyte)(operand * entry->factor);
	cell.effect(1) = entry->effect;
	if (!entry->slide)
	{
		cell.operand(1) = scaled;
		return;
	}
	cell.effect(2) = entry->slide;
	cell.operand(2) = scaled;
}

qb_sint32 PSMCommon::makePattern(TXMPattern& pattern, const Grid& grid, qb_uint32 rows, qb_uint32 channels, CellConverter convert)
{
	if (!pattern.allocate((qb_uword)rows, (qb_ubyte)channels, EFFECT_COLUMNS))
		return MODULE_LOAD_OUT_OF_MEMORY;
	for (qb_uint32 row = 0; row < rows; row++)
	{
		for (qb_uint32 c = 0; c < channels; c++)
			convert(grid[row * GRID_CHANNELS + c], pattern.cellAt(row, c));
	}
	return MODULE_LOAD_OK;
}

void PSMCommon::resetGrid(Grid& grid, const LoaderToolkit::PackedEvent& empty)
{
	grid.assign(GRID_ROWS * GRID_CHANNELS, empty);
}
