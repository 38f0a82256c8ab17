// Loading through the reader registry, validation of a loaded song and the
// search for the song's independently playable parts (subsongs).
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/model/XModule.h"

#include "quibbplay/formats/LoaderManager.h"
#include "quibbplay/core/OutOfMemory.h"
#include "quibbplay/core/XMFile.h"

#include <algorithm>
#include <cstring>
#include <vector>

const char* XModule::identifyModule(const qb_ubyte* header)
{
	LoaderManager manager;
	const char* name = nullptr;
	manager.findLoader(header, &name);
	return name;
}

qb_sint32 XModule::loadModule(XMFileBase& file, bool buildSubsongs)
{
	return OutOfMemory::failingWith(MODULE_LOAD_OUT_OF_MEMORY, [&] { return readModule(file, buildSubsongs); });
}

qb_sint32 XModule::readModule(XMFileBase& file, bool buildSubsongs)
{
	file.setBaseOffset(file.pos());
	qb_ubyte header[IDENTIFY_HEADER_SIZE];
	file.readRecord(header, IDENTIFY_HEADER_SIZE);

	LoaderManager manager;
	LoaderManager::TLoaderInfo* info = manager.findLoader(header);
	if (!info)
		return MODULE_LOAD_UNKNOWN_FORMAT;

	file.seekWithBaseOffset(0);
	qb_sint32 result = info->loader->load(file, this);
	if (result != MODULE_LOAD_OK)
		return result;

	loaded = true;
	if (!validate())
		return MODULE_LOAD_OUT_OF_MEMORY;
	type = info->moduleType;
	if (buildSubsongs)
		buildSubSongTable();
	return MODULE_LOAD_OK;
}

qb_sint32 XModule::loadModule(const SYSCHAR* path, bool buildSubsongs)
{
	XMFile file(path);
	if (!file.isOpen())
		return MODULE_LOAD_MALFORMED;
	return loadModule(file, buildSubsongs);
}

bool XModule::validate()
{
	// Counts beyond the model's tables would send every later user of the
	// song past them, whichever reader set them.
	header.orderCount = (qb_uword)std::min<qb_uint32>(header.orderCount, MAX_ORDERS);
	header.patternCount = (qb_uword)std::min<qb_uint32>(header.patternCount, MAX_PATTERNS);
	header.instrumentCount = (qb_uword)std::min<qb_uint32>(header.instrumentCount, MAX_INSTRUMENTS);
	header.sampleCount = (qb_uword)std::min<qb_uint32>(header.sampleCount, MAX_SAMPLES);

	if (header.channelCount == 0)
		header.channelCount = 1;
	if (header.instrumentCount == 0)
		header.instrumentCount = 1;

	if (header.patternCount == 0)
	{
		header.patternCount = 1;
		// A reader may have filled pattern 0 without counting it: its cells
		// are freed before the record is cleared.
		TXMPattern& pattern = patterns[0];
		pattern.freeData();
		std::memset(static_cast<void*>(&pattern), 0, sizeof(pattern));
		if (!pattern.allocate(64, (qb_ubyte)std::min<qb_uint32>(header.channelCount, 255), 2))
			return false;
	}

	removeOrderSkips();

	if (header.orderCount == 0)
	{
		header.orderCount = 1;
		header.orders[0] = 0;
	}
	// A repeating song restarts inside its order list.
	if (header.restartPosition >= header.orderCount)
		header.restartPosition = 0;

	for (int kind = 0; kind < EnvelopeKindCount; kind++)
		LoaderToolkit::fixEnvelopes(envelopes[kind], envelopeCount[kind]);
	return true;
}

// Subsongs -----------------------------------------------------------------------

namespace
{
	// One byte per (order position, row): the rows the scan has played.
	class VisitedRows
	{
	public:
		explicit VisitedRows(qb_uint32 orderCount) : marks((size_t)orderCount * 256, 0) {}

		bool isMarked(qb_uint32 order, qb_uint32 row) const { return marks[order * 256 + row] != 0; }
		void mark(qb_uint32 order, qb_uint32 row) { marks[order * 256 + row] = 1; }
		void markAll(qb_uint32 order) { std::fill_n(marks.begin() + order * 256, 256, 1); }

		bool anyMarked(qb_uint32 order) const
		{
			return std::any_of(marks.begin() + order * 256, marks.begin() + order * 256 + 256, [](qb_ubyte m) { return m != 0; });
		}

	private:
		std::vector<qb_ubyte> marks;
	};

	bool holdsNote(const TXMPattern& pattern)
	{
		if (!pattern.data)
			return false;
		const qb_uint32 cells = (qb_uint32)pattern.rows * pattern.channels;
		for (qb_uint32 c = 0; c < cells; c++)
		{
			if (pattern.data[c * pattern.cellSize()] != 0)
				return true;
		}
		return false;
	}

	// What the effects of one row do to the song position.
	struct RowFlow
	{
		bool jump = false;
		bool patternBreak = false;
		qb_sint32 jumpOrder = 0;
		qb_sint32 jumpRow = 0;
		qb_sint32 breakRow = 0;
		bool songStop = false;
		bool subsongMarker = false;
	};

	RowFlow scanRow(const TXMPattern& pattern, qb_uint32 row, bool hasSubsongMarkers)
	{
		RowFlow flow;
		if (!pattern.data || pattern.channels == 0 || pattern.effectColumns == 0 || row >= pattern.rows)
			return flow;
		for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
		{
			const TXMConstCell cell = pattern.cellAt(row, channel);
			for (qb_uint32 column = 0; column < pattern.effectColumns; column++)
			{
				const qb_ubyte effect = cell.effect(column);
				const qb_ubyte operand = cell.operand(column);
				switch (effect)
				{
					case EffectPositionJump:
						flow.jump = true;
						flow.jumpOrder = operand;
						flow.jumpRow = 0;
						break;
					case EffectPatternBreak:
						flow.patternBreak = true;
						flow.breakRow = (qb_ubyte)((operand >> 4) * 10 + (operand & 15));
						break;
					case EffectSetSpeedOrTempo:
						if (operand == 0)
						{
							flow.songStop = true;
							return flow;
						}
						break;
					case EffectExtendedCommand:
						if (operand == 0xFF && hasSubsongMarkers)
							flow.subsongMarker = true;
						break;
					case EffectPositionJumpWithRow:
						flow.jump = true;
						flow.jumpOrder = operand;
						// The row sits in the cell's next effect column; after the
						// last column that is the first.
						flow.jumpRow = cell.operand((column + 1) % pattern.effectColumns);
						break;
					default:
						break;
				}
			}
		}
		return flow;
	}
}

// A part that stops on its very first row has reached no order yet; it
// ends where it starts rather than at position 255.
bool XModule::closeSubSong(qb_sint32 highestOrder)
{
	if ((qb_uint32)numSubSongs >= MAX_SUBSONGS)
		return false;
	subSongPositions[numSubSongs][1] = (qb_ubyte)std::max<qb_sint32>(highestOrder, subSongPositions[numSubSongs][0]);
	numSubSongs++;
	return true;
}

void XModule::buildSubSongTable()
{
	numSubSongs = 0;
	if (!loaded || header.orderCount == 0)
		return;

	const qb_uint32 orderCount = std::min<qb_uint32>(header.orderCount, MAX_ORDERS);
	VisitedRows visited(orderCount);
	// The one format whose reader writes 0x1E 0xFF as a subsong marker;
	// elsewhere that cell is an ordinary effect.
	const bool hasSubsongMarkers = type == ModuleType_PSM;
	const auto rowsAt = [&](qb_uint32 order) { return (qb_sint32)patterns[header.orders[order]].rows; };

	subSongPositions[0][0] = subSongPositions[0][1] = 0;
	qb_uint32 order = 0;
	qb_sint32 row = 0;
	qb_sint32 highest = -1;

	for (;;)
	{
		// Play rows until the song comes back to a row it played.
		for (;;)
		{
			if (row > 255 || visited.isMarked(order, (qb_uint32)row))
			{
				closeSubSong(highest);
				break;
			}
			if (header.orders[order] >= header.patternCount)
			{
				visited.markAll(order);
				order = (order + 1) % orderCount;
				row = 0;
				continue;
			}
			visited.mark(order, (qb_uint32)row);

			const RowFlow flow = scanRow(patterns[header.orders[order]], (qb_uint32)row, hasSubsongMarkers);
			if (flow.songStop)
			{
				closeSubSong(highest);
				break;
			}
			// Several markers in one row make one boundary, not empty subsongs.
			if (flow.subsongMarker)
				closeSubSong(highest);

			highest = std::max(highest, (qb_sint32)order);
			if (flow.patternBreak)
			{
				if (!flow.jump)
					order = order + 1 < orderCount ? order + 1 : 0;
				row = flow.breakRow - 1;
			}
			if (flow.jump)
			{
				if (!flow.patternBreak)
					row = flow.jumpRow - 1;
				if ((qb_uint32)flow.jumpOrder < orderCount)
					order = (qb_uint32)flow.jumpOrder;
			}
			if (flow.subsongMarker)
				break;
			row++;
			if (row >= rowsAt(order))
			{
				order = (order + 1) % orderCount;
				row = 0;
			}
		}

		// Start the next subsong at the first untouched position with notes.
		if ((qb_uint32)numSubSongs >= MAX_SUBSONGS)
			break;
		qb_sint32 start = -1;
		for (qb_uint32 i = 0; i < orderCount && start < 0; i++)
		{
			if (header.orders[i] >= header.patternCount || visited.anyMarked(i))
				continue;
			if (!holdsNote(patterns[header.orders[i]]))
				visited.markAll(i);
			else
				start = (qb_sint32)i;
		}
		if (start < 0)
			break;
		subSongPositions[numSubSongs][0] = subSongPositions[numSubSongs][1] = (qb_ubyte)start;
		highest = start;
		order = (qb_uint32)start;
		row = 0;
	}

	mergeSubSongs();
}

// Subsongs that overlap or touch become one; a single subsong counts as none.
void XModule::mergeSubSongs()
{
	bool dropped[MAX_SUBSONGS] = {false};
	for (qb_sint32 i = 0; i < numSubSongs; i++)
	{
		if (dropped[i])
			continue;
		qb_sint32 a = subSongPositions[i][0];
		qb_sint32 b = subSongPositions[i][1];
		for (qb_sint32 j = 0; j < numSubSongs; j++)
		{
			if (j == i || dropped[j])
				continue;
			const qb_sint32 c = subSongPositions[j][0];
			const qb_sint32 d = subSongPositions[j][1];
			if (c >= a && d <= b)
				dropped[j] = true;
			else if (c >= a && c <= b)
			{
				b = d;
				dropped[j] = true;
			}
			else if (d >= a && d <= b)
			{
				a = c;
				dropped[j] = true;
			}
		}
		subSongPositions[i][0] = (qb_ubyte)a;
		subSongPositions[i][1] = (qb_ubyte)b;
	}

	qb_sint32 kept = 0;
	for (qb_sint32 i = 0; i < numSubSongs; i++)
	{
		if (dropped[i])
			continue;
		subSongPositions[kept][0] = subSongPositions[i][0];
		subSongPositions[kept][1] = subSongPositions[i][1];
		kept++;
	}
	numSubSongs = kept == 1 ? 0 : kept;
}
