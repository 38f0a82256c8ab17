/*
 * Loads a Farandole Composer module in file order through FARReader: the 98-byte header, the song
 * message, the order and pattern-size tables, each pattern, and then the samples, each led by its
 * header. FARReader keeps the tables that readTables fills because readPatterns needs each
 * pattern's byte size from them. Every pattern gets 16 channels and two effect columns. Column 0
 * carries the cell's volume as a set-volume effect and column 1 the raw effect byte. Samples are
 * packed into consecutive sample slots, while each instrument keeps the slot number its bit has in
 * the sample map.
 */
#include "quibbplay/formats/far/LoaderFAR.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_uint32 HEADER_SIZE = 98;
	const qb_ubyte SIGNATURE[4] = {'F', 'A', 'R', 0xFE};
	// Only the first three signature bytes go into the song signature; identifyModule compares all
	// four.
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 TITLE_OFFSET = 4;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 MESSAGE_LINE = 132;
	const qb_uint32 ORDER_TABLE_SIZE = 256;
	const qb_uint32 PATTERN_SLOTS = 256;
	// The header, message excluded, up to the end of the pattern sizes.
	const qb_uint32 TABLES_END = 869;

	const qb_uint32 CHANNELS = 16;
	const qb_uint32 CELL_SIZE = 4;
	const qb_uint32 ROW_SIZE = CHANNELS * CELL_SIZE;
	const qb_uint32 PATTERN_PREFIX = 2;

	const qb_uint32 SAMPLE_MAP_SIZE = 8;
	const qb_uint32 SAMPLE_SLOTS = SAMPLE_MAP_SIZE * 8;
	const qb_uint32 SAMPLE_HEADER_SIZE = 48;
	const qb_uint32 SAMPLE_NAME_SIZE = 32;
	const qb_ubyte SAMPLE_16BIT = 0x01;
	const qb_ubyte LOOP_ON = 0x08;

	// Order list and per-pattern byte sizes as stored; readPatterns reads patternSizes only after
	// readTables has filled it.
	struct FARTables
	{
		qb_ubyte orders[ORDER_TABLE_SIZE];
		qb_ubyte orderCount;
		qb_ubyte restart;
		qb_uword patternSizes[PATTERN_SLOTS];
	};

	// Rows up to the row after the break row, as many as the data holds,
	// never none.
	qb_uint32 patternRows(qb_ubyte breakRow, qb_uint32 size)
	{
		// Integer division truncates toward zero, so a size below the two prefix bytes gives 0
		// rows and the clamp below raises it to 1. Example: break row 10 and size 2 + 12 * 64 =
		// 770 give min(12, 12) = 12 rows; break row 63 and size 4098 give min(65, 64) = 64.
		const qb_sint64 rows = std::min<qb_sint64>(breakRow + 2, ((qb_sint64)size - (qb_sint64)PATTERN_PREFIX) / ROW_SIZE);
		return (qb_uint32)std::max<qb_sint64>(1, std::min<qb_sint64>(rows, XModule::MAX_ROWS));
	}

	void convertCell(const qb_ubyte* bytes, TXMCell cell)
	{
		// A note byte of 0 leaves the cell without a note; any other value is shifted up by 36 and
		// range-checked.
		if (bytes[0])
			cell.note() = LoaderToolkit::sanitizeNote(bytes[0] + 36);
		// With a note, the stored instrument number gets 1 added; without one, the byte is kept as
		// it is.
		cell.instrument() = bytes[0] ? (qb_ubyte)(bytes[1] + 1) : bytes[1];
		if (bytes[2])
		{
			cell.effect(0) = EffectSetVolume;
			// The volume byte is multiplied by 4 to reach a 0..64 range before scaling, e.g. 16
			// becomes 64.
			cell.operand(0) = LoaderToolkit::scaleVolume64(bytes[2] * 4u);
		}
		// Column 1 is written for every cell, even when the effect byte is 0, so the replayer sees
		// each byte unchanged.
		cell.effect(1) = EffectFormatCommand;
		cell.operand(1) = bytes[3];
	}

	// Lengths and loop points in bytes, halved for 16-bit samples.
	void convertSample(const qb_ubyte* bytes, TXMSample& sample)
	{
		std::memcpy(sample.name, bytes, SAMPLE_NAME_SIZE);
		const bool wide = (bytes[46] & SAMPLE_16BIT) != 0;
		const qb_uint32 shift = wide ? 1 : 0;
		// Example: a 16-bit sample of 1000 bytes gets length 500; the shift drops an odd trailing
		// byte.
		sample.length = LittleEndian::GET_DWORD(bytes + 32) >> shift;
		sample.volume = (qb_ubyte)std::min(bytes[37] * 16, 255);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.type = wide ? TXMSample::TYPE_16BIT : 0;
		const qb_sint64 start = LittleEndian::GET_DWORD(bytes + 38);
		// Bytes 38 and 42 give the loop start and end, so the length is their difference. Example:
		// start 200 and end 600 in a 16-bit sample give a loop from 100 to 300.
		const qb_sint64 loopLength = (qb_sint64)LittleEndian::GET_DWORD(bytes + 42) - start;
		// A loop that ends at or before its start counts as no loop even when the loop flag is
		// set.
		const bool looped = (bytes[47] & LOOP_ON) && loopLength > 0;
		LoaderToolkit::fitSampleLoop(sample, start >> shift, looped ? (start >> shift) + (loopLength >> shift) : 0,
			TXMSample::TYPE_LOOP_FORWARD);
	}

	class FARReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		FARTables tables;

		void readHeader();
		void readTables(qb_uint32 headerLength, qb_uint32 messageLength);
		qb_sint32 readPatterns();
		qb_sint32 readPattern(TXMPattern& pattern, qb_uint32 size);
		qb_sint32 readSamples();
	};

	void FARReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		file.readRecord(bytes, HEADER_SIZE);
		std::memcpy(song.signature, bytes, SIGNATURE_SIZE);
		std::memcpy(song.title, bytes + TITLE_OFFSET, TITLE_SIZE);
		song.frequencyTable = 1;
		song.mainVolume = 255;
		song.tempo = 80;
		song.speed = 4;
		song.channelCount = CHANNELS;

		// The message sits right after the fixed header, so it must be read before readTables.
		const qb_uint32 messageLength = LittleEndian::GET_WORD(bytes + 96);
		module.readSongMessageLines(file, messageLength, MESSAGE_LINE, XModule::MESSAGE_NUL_AS_BLANK);
		readTables(LittleEndian::GET_WORD(bytes + 47), messageLength);
	}

	// The order list and pattern sizes; what the header length says lies
	// behind them is skipped.
	void FARReader::readTables(qb_uint32 headerLength, qb_uint32 messageLength)
	{
		qb_ubyte bytes[ORDER_TABLE_SIZE + 3 + PATTERN_SLOTS * 2];
		file.readRecord(bytes, sizeof(bytes));
		std::memcpy(tables.orders, bytes, ORDER_TABLE_SIZE);
		// The count and restart position follow the 256 orders at offsets 257 and 258.
		tables.orderCount = bytes[ORDER_TABLE_SIZE + 1];
		tables.restart = bytes[ORDER_TABLE_SIZE + 2];
		for (qb_uint32 p = 0; p < PATTERN_SLOTS; p++)
			tables.patternSizes[p] = LittleEndian::GET_WORD(bytes + ORDER_TABLE_SIZE + 3 + p * 2);
		// The header length covers the fixed part, the message and the tables; anything past them
		// is skipped so that pattern data starts at the right offset. A header length that is too
		// small skips nothing.
		const qb_sint64 extra = (qb_sint64)headerLength - TABLES_END - messageLength;
		if (extra > 0)
			file.seekWithBaseOffset(file.posWithBaseOffset() + (qb_uint64)extra);

		std::copy_n(tables.orders, tables.orderCount, song.orders);
		song.orderCount = tables.orderCount;
		song.restartPosition = tables.restart;
		const qb_uword* sizes = tables.patternSizes;
		// Scans from the end for the last pattern with a nonzero size; base() turns the reverse
		// iterator into the pointer just past it. Example: sizes nonzero only at 0 and 5 give 6
		// patterns; all zero gives 0, which is raised to 1.
		const qb_uword* last = std::find_if(std::make_reverse_iterator(sizes + PATTERN_SLOTS), std::make_reverse_iterator(sizes),
			[](qb_uword size) { return size != 0; }).base();
		song.patternCount = (qb_uword)std::max<std::ptrdiff_t>(1, last - sizes);
	}

	qb_sint32 FARReader::readPatterns()
	{
		for (qb_uint32 p = 0; p < song.patternCount; p++)
		{
			// Any failure from readPattern is reported as out of memory.
			if (readPattern(module.patterns[p], tables.patternSizes[p]) != MODULE_LOAD_OK)
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		return MODULE_LOAD_OK;
	}

	// A pattern without data gets one empty row; cells the file does not
	// hold stay empty.
	qb_sint32 FARReader::readPattern(TXMPattern& pattern, qb_uint32 size)
	{
		// Reads at most size bytes, as many as heldBytes allows. A cut file leaves a shorter
		// buffer, while the row count still comes from the declared size.
		std::vector<qb_ubyte> bytes(file.heldBytes(size));
		file.readRecord(bytes.data(), (qb_uint32)bytes.size());
		// The first prefix byte is the break row; an empty buffer reads as break row 0.
		const qb_uint32 rows = size ? patternRows(bytes.empty() ? 0 : bytes[0], size) : 1;
		if (!pattern.allocate((qb_uword)rows, CHANNELS, 2))
			return MODULE_LOAD_OUT_OF_MEMORY;
		if (size == 0)
			return MODULE_LOAD_OK;
		const qb_uint32 held = bytes.size() > PATTERN_PREFIX ? (qb_uint32)(bytes.size() - PATTERN_PREFIX) / CELL_SIZE : 0;
		// Cells run row by row, 16 per row, so pattern cell i matches file cell i and sits at row
		// i / 16, channel i % 16.
		const qb_uint32 cells = std::min(rows * CHANNELS, held);
		for (qb_uint32 i = 0; i < cells; i++)
			convertCell(&bytes[PATTERN_PREFIX + i * CELL_SIZE], TXMCell(pattern.data + i * pattern.cellSize()));
		return MODULE_LOAD_OK;
	}

	// Each present sample's header is followed by its data.
	qb_sint32 FARReader::readSamples()
	{
		qb_ubyte map[SAMPLE_MAP_SIZE];
		file.readRecord(map, SAMPLE_MAP_SIZE);
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < SAMPLE_SLOTS; i++)
		{
			// Bit i % 8 of map byte i / 8 marks sample slot i; a slot with a cleared bit takes no
			// file space.
			if (!(map[i / 8] & (1 << (i % 8))))
				continue;
			// Set on each present sample, so it ends one past the highest slot used.
			song.instrumentCount = (qb_uword)(i + 1);
			qb_ubyte bytes[SAMPLE_HEADER_SIZE];
			file.readRecord(bytes, SAMPLE_HEADER_SIZE);
			std::memcpy(module.instruments[i].name, bytes, SAMPLE_NAME_SIZE);
			// Instrument i is linked to the compacted sample index made, so gaps in the map leave
			// instruments without samples.
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			convertSample(bytes, module.samples[made]);
			// The unhalved byte length from the header marks where the next sample header begins.
			const qb_uint64 next = (qb_uint64)file.posWithBaseOffset() + LittleEndian::GET_DWORD(bytes + 32);
			const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)made, 0, XModule::DECODE_16BIT);
			if (result != MODULE_LOAD_OK)
				return result;
			// An odd byte of 16-bit data belongs to no value.
			file.seekWithBaseOffset(std::min(next, file.sizeWithBaseOffset()));
			made++;
		}
		song.sampleCount = (qb_uword)made;
		return MODULE_LOAD_OK;
	}

	qb_sint32 FARReader::load()
	{
		// Header, patterns and samples must run in this order, because each reads on from where
		// the previous one stopped.
		readHeader();
		qb_sint32 result = readPatterns();
		if (result == MODULE_LOAD_OK)
			result = readSamples();
		if (result != MODULE_LOAD_OK)
			return result;

		std::strcpy(song.tracker, "Farandole Composer");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderFAR::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? "FAR" : nullptr;
}

qb_sint32 LoaderFAR::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<FARReader>(file, module);
}
