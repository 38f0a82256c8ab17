// Pattern files (XP) and track files (XT): one pattern, or one channel of
// it, stored as plain XM events so that it can be loaded into another song.
// Both files are a marker word 1, a row count 1..256 and rows x 160 bytes:
// 32 events a row for a pattern, one event a row followed by zero bytes for
// a track.
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/model/TXMPattern.h"

#include "quibbplay/formats/PatternConversion.h"
#include "quibbplay/formats/xm/XMLayout.h"
#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/core/SafeSave.h"
#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
	const qb_uword FILE_MARKER = 1;
	const qb_uint32 FILE_CHANNELS = 32;
	const qb_uint32 EVENT_SIZE = XMLayout::EVENT_SIZE;
	const qb_uint32 FILE_ROW_SIZE = FILE_CHANNELS * EVENT_SIZE;
	const qb_uint32 MAX_FILE_ROWS = 256;
	const qb_ubyte EDITOR_EFFECT_COLUMNS = 2;
	const qb_uint32 CELL_SIZE = TXMCell::size(EDITOR_EFFECT_COLUMNS);

	static_assert(sizeof(TXMEvent) == EVENT_SIZE, "events are written as they are");

	bool validRows(qb_uint32 rows)
	{
		return rows >= 1 && rows <= MAX_FILE_ROWS;
	}

	// The row count of a pattern or track file, 0 when the file is none.
	qb_uint32 readHeader(XMFile& file)
	{
		if (!file.isOpen())
			return 0;
		const qb_uword marker = file.readWord();
		const qb_uword rows = file.readWord();
		return marker == FILE_MARKER && validRows(rows) ? rows : 0;
	}

	bool writeEventFile(const SYSCHAR* fileName, qb_uint32 rows, const TXMEvent* events, qb_uint32 count, qb_uint32 zeroBytes)
	{
		SafeSave save(fileName);
		if (!save.tempPath())
			return false;
		XMFile file(save.tempPath(), true);
		file.writeWord(FILE_MARKER);
		file.writeWord((qb_uword)rows);
		file.write(events, EVENT_SIZE, (qb_sint32)count);
		const qb_ubyte zeros[FILE_ROW_SIZE] = {0};
		for (qb_uint32 left = zeroBytes; left > 0;)
		{
			const qb_uint32 chunk = std::min(left, FILE_ROW_SIZE);
			file.write(zeros, 1, (qb_sint32)chunk);
			left -= chunk;
		}
		return save.commit(file);
	}

	// The pattern converted without a song: no state from other patterns,
	// no format rules. Null when memory runs out.
	std::unique_ptr<TXMEvent[]> convertAlone(const TXMPattern& pattern, qb_uint32 width)
	{
		std::unique_ptr<TXMEvent[]> grid(new (std::nothrow) TXMEvent[(size_t)pattern.rows * width]());
		if (!grid)
			return nullptr;
		TWorkBuffers workBuffers;
		workBuffers.reset();
		convertPattern(nullptr, &pattern, grid.get(), (qb_sint32)width, workBuffers);
		return grid;
	}
}

bool TXMPattern::saveExtendedPattern(const SYSCHAR* fileName) const
{
	if (!data || !validRows(rows))
		return false;
	return OutOfMemory::failingWith(false, [&] {
		const std::unique_ptr<TXMEvent[]> grid = convertAlone(*this, FILE_CHANNELS);
		return grid && writeEventFile(fileName, rows, grid.get(), rows * FILE_CHANNELS, 0);
	});
}

bool TXMPattern::saveExtendedTrack(const SYSCHAR* fileName, qb_uint32 channel) const
{
	if (channel >= channels || !data || !validRows(rows))
		return false;
	return OutOfMemory::failingWith(false, [&] {
		// The whole pattern is converted, so that commands carried over
		// from other channels land where they land in a pattern file.
		const std::unique_ptr<TXMEvent[]> grid = convertAlone(*this, channels);
		if (!grid)
			return false;
		for (qb_uint32 row = 0; row < rows; row++)
			grid[row] = grid[row * channels + channel];
		return writeEventFile(fileName, rows, grid.get(), rows, rows * (FILE_ROW_SIZE - EVENT_SIZE));
	});
}

bool TXMPattern::loadExtendedPattern(const SYSCHAR* fileName)
{
	XMFile file(fileName);
	const qb_uint32 fileRows = readHeader(file);
	if (!fileRows)
		return false;
	const qb_uint32 events = fileRows * FILE_CHANNELS;
	qb_ubyte* bytes = new (std::nothrow) qb_ubyte[events * EVENT_SIZE];
	qb_ubyte* cells = AllocationFaults::allocateBytes(events * CELL_SIZE);
	if (!bytes || !cells)
	{
		delete[] bytes;
		delete[] cells;
		return false;
	}
	// Bytes the file lacks count as empty events.
	file.readRecord(bytes, events * EVENT_SIZE);
	for (qb_uint32 i = 0; i < events; i++)
		LoaderToolkit::convertXMEvent(bytes + i * EVENT_SIZE, TXMCell(cells + i * CELL_SIZE));
	delete[] bytes;

	freeData();
	data = cells;
	rows = (qb_uword)fileRows;
	channels = FILE_CHANNELS;
	effectColumns = EDITOR_EFFECT_COLUMNS;
	return true;
}

bool TXMPattern::loadExtendedTrack(const SYSCHAR* fileName, qb_uint32 channel)
{
	if (effectColumns != EDITOR_EFFECT_COLUMNS || channel >= channels || !data)
		return false;
	XMFile file(fileName);
	const qb_uint32 fileRows = readHeader(file);
	if (!fileRows)
		return false;
	const qb_uint32 used = std::min<qb_uint32>(fileRows, rows);
	qb_ubyte track[MAX_FILE_ROWS * EVENT_SIZE];
	file.readRecord(track, used * EVENT_SIZE);
	for (qb_uint32 row = 0; row < rows; row++)
	{
		qb_ubyte* target = cell(row, channel);
		if (row < used)
			LoaderToolkit::convertXMEvent(track + row * EVENT_SIZE, TXMCell(target));
		else
			std::memset(target, 0, CELL_SIZE);
	}
	return true;
}
