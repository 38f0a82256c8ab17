/*
 * Reads a DIGI Booster module into an XModule in file order: a 1572-byte header with the song
 * settings, the 31 sample tables and the names, then each counted pattern, then the sample data
 * through loadModuleSamples. makeSamples must run before readNames, because a name is also copied
 * onto the sample mapped to its instrument. Each pattern is read plain or packed, as a header byte
 * says, and its events are turned into cells by convertEvent. joinPatternLoops then rewrites loops
 * whose start and end lie on different channels. A failed check or allocation stops the load with
 * its code.
 */
#include "quibbplay/formats/digi/LoaderDIGI.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const char* const FORMAT_NAME = "DIGI";
	// Compared with its terminating zero byte, so identifyModule checks 20 bytes.
	const char SIGNATURE[] = "DIGI Booster module";
	// Of the 20-byte signature field the song keeps 16 bytes.
	const qb_uint32 SIGNATURE_KEPT = 16;
	// 24 bytes up to the version, 3 flag bytes, 19 reserved, 2 counts, 128 orders, 434 bytes of
	// sample tables, a 32-byte title and 31 names of 30 bytes: 24+3+19+2+128+434+32+930 = 1572.
	const qb_uint32 HEADER_SIZE = 1572;
	const qb_uint32 VERSION_OFFSET = 24;
	const qb_uint32 RESERVED_SIZE = 19;
	const qb_ubyte VERSION_FIRST = 0x10;
	const qb_ubyte VERSION_LAST = 0x17;
	const qb_uint32 ORDER_TABLE_SIZE = 128;
	const qb_uint32 INSTRUMENTS = 31;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 SAMPLE_NAME_SIZE = 30;
	const qb_uint32 ROWS = 64;
	const qb_uint32 EVENT_SIZE = 4;
	const qb_uint32 MASKED_CHANNELS = 8;
	// A packed length also counts the 64 row masks, so a non-zero length below 64 cannot hold
	// them.
	const qb_uint32 MIN_PACKED_LENGTH = ROWS;

	const qb_ubyte LOOP_START = 0;

	// The five per-slot tables in header order, one entry per instrument slot: 31 × 4 × 3 + 31 +
	// 31 = 434 bytes.
	struct DigiTables
	{
		qb_uint32 lengths[INSTRUMENTS];
		qb_uint32 loopStarts[INSTRUMENTS];
		qb_uint32 loopLengths[INSTRUMENTS];
		qb_ubyte volumes[INSTRUMENTS];
		qb_ubyte finetunes[INSTRUMENTS];
	};

	void readTables(ByteCursor& cursor, DigiTables& tables)
	{
		for (qb_uint32& value : tables.lengths)
			value = cursor.be32();
		for (qb_uint32& value : tables.loopStarts)
			value = cursor.be32();
		for (qb_uint32& value : tables.loopLengths)
			value = cursor.be32();
		cursor.read(tables.volumes, INSTRUMENTS);
		cursor.read(tables.finetunes, INSTRUMENTS);
	}

	// Slots of zero length get no sample, so sample indices are packed: if only slots 2 and 5 have
	// data, they become samples 0 and 1 and sampleCount is 2.
	void makeSamples(const DigiTables& tables, XModule& module)
	{
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
		{
			if (tables.lengths[i] == 0)
				continue;
			TXMSample& sample = module.samples[made];
			sample.length = tables.lengths[i];
			sample.loopStart = tables.loopStarts[i];
			sample.loopLength = tables.loopLengths[i];
			sample.type = sample.loopLength ? TXMSample::TYPE_LOOP_FORWARD : 0;
			sample.volume = LoaderToolkit::scaleVolume64(tables.volumes[i]);
			sample.panning = 128;
			sample.flags = TXMSample::FLAG_SET_VOLUME;
			// Only the low nibble survives the shift into the high nibble, and the result is read
			// as signed: 0x07 gives 112 and 0x0F gives 0xF0, which is -16.
			sample.finetune = (qb_sbyte)(qb_ubyte)(tables.finetunes[i] << 4);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			made++;
		}
		module.header.sampleCount = (qb_uword)made;
	}

	// The title, then 31 names; a name also goes to the first sample mapped to its instrument,
	// which makeSamples must already have set up.
	void readNames(ByteCursor& cursor, XModule& module)
	{
		cursor.read(reinterpret_cast<qb_ubyte*>(module.header.title), TITLE_SIZE);
		for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
		{
			TModuleInstrument& instrument = module.instruments[i];
			cursor.read(reinterpret_cast<qb_ubyte*>(instrument.name), SAMPLE_NAME_SIZE);
			if (instrument.sampleCount)
				std::memcpy(module.samples[instrument.sampleMap[0]].name, instrument.name, SAMPLE_NAME_SIZE);
		}
	}

	// Bytes the file still holds, at most `count`.
	std::vector<qb_ubyte> readAvailable(XMFileBase& file, qb_uint32 count)
	{
		std::vector<qb_ubyte> bytes(file.heldBytes(count));
		file.readRecord(bytes.data(), (qb_uint32)bytes.size());
		return bytes;
	}

	// Events beyond the bytes the file holds are empty.
	void readPlainPattern(XMFileBase& file, TXMPattern& pattern)
	{
		// Events are stored channel by channel, all 64 rows of one channel before the next: 8
		// channels take 8 × 64 × 4 = 2048 bytes.
		const std::vector<qb_ubyte> bytes = readAvailable(file, pattern.channels * ROWS * EVENT_SIZE);
		ByteCursor cursor(bytes.data(), bytes.size());
		for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
		{
			for (qb_uint32 row = 0; row < ROWS; row++)
			{
				qb_ubyte event[EVENT_SIZE];
				cursor.read(event, EVENT_SIZE);
				LoaderDIGI::convertEvent(event, pattern.cellAt(row, channel));
			}
		}
	}

	// A 16-bit length, a mask byte per row (bit 7 − c for channel c), then
	// the events of the set bits; events past the stored bytes are empty.
	qb_sint32 readPackedPattern(XMFileBase& file, TXMPattern& pattern)
	{
		qb_ubyte lengthBytes[2];
		file.readRecord(lengthBytes, sizeof(lengthBytes));
		// Big-endian.
		const qb_uint32 length = (qb_uint32)((lengthBytes[0] << 8) | lengthBytes[1]);
		if (length > 0 && length < MIN_PACKED_LENGTH)
			return MODULE_LOAD_MALFORMED;
		qb_ubyte masks[ROWS];
		file.readRecord(masks, ROWS);
		// A zero length still has its 64 mask bytes, which are read and ignored, and the pattern
		// stays empty.
		if (length == 0)
			return MODULE_LOAD_OK;
		const std::vector<qb_ubyte> bytes = readAvailable(file, length - MIN_PACKED_LENGTH);
		ByteCursor cursor(bytes.data(), bytes.size());
		for (qb_uint32 row = 0; row < ROWS; row++)
		{
			for (qb_uint32 channel = 0; channel < MASKED_CHANNELS; channel++)
			{
				// Channel 0 is bit 7: mask 0xA0 marks channels 0 and 2.
				if (!(masks[row] & (0x80 >> channel)))
					continue;
				qb_ubyte event[EVENT_SIZE];
				cursor.read(event, EVENT_SIZE);
				// Events for masked channels beyond the pattern's are still read, so the cursor
				// stays aligned, and are then dropped.
				if (channel < pattern.channels)
					LoaderDIGI::convertEvent(event, pattern.cellAt(row, channel));
			}
		}
		return MODULE_LOAD_OK;
	}

	struct LoopMark
	{
		// -1 means no loop effect of this kind has been seen yet.
		qb_sint32 row = -1;
		qb_uint32 channel = 0;

		bool known() const { return row >= 0; }
	};

	bool isEmptyEffect(TXMConstCell cell)
	{
		return cell.effect(0) == EffectNone && cell.operand(0) == 0;
	}

	// The first channel free of effects in both rows; -1 when none is.
	qb_sint32 freeChannel(const TXMPattern& pattern, qb_uint32 firstRow, qb_uint32 secondRow)
	{
		for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
		{
			if (isEmptyEffect(pattern.cellAt(firstRow, channel)) && isEmptyEffect(pattern.cellAt(secondRow, channel)))
				return (qb_sint32)channel;
		}
		return -1;
	}

	void clearEffect(TXMCell cell)
	{
		cell.effect(0) = EffectNone;
		cell.operand(0) = 0;
	}

	void moveEffect(TXMPattern& pattern, qb_uint32 row, qb_uint32 from, qb_uint32 to)
	{
		const TXMCell source = pattern.cellAt(row, from);
		const TXMCell target = pattern.cellAt(row, to);
		target.effect(0) = source.effect(0);
		target.operand(0) = source.operand(0);
		clearEffect(source);
	}

	void joinLoop(TXMPattern& pattern, const LoopMark& start, const LoopMark& end)
	{
		const qb_uint32 startRow = (qb_uint32)start.row;
		const qb_uint32 endRow = (qb_uint32)end.row;
		if (startRow == endRow)
		{
			clearEffect(pattern.cellAt(startRow, start.channel));
			clearEffect(pattern.cellAt(endRow, end.channel));
			return;
		}
		// Neither loop channel can be picked, since its cell on its row holds the loop effect, so
		// moveEffect never copies a cell onto itself. When no channel is free in both rows, the
		// loop stays split.
		const qb_sint32 target = freeChannel(pattern, startRow, endRow);
		if (target < 0)
			return;
		moveEffect(pattern, startRow, start.channel, (qb_uint32)target);
		moveEffect(pattern, endRow, end.channel, (qb_uint32)target);
	}
}

const char* LoaderDIGI::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? FORMAT_NAME : nullptr;
}

void LoaderDIGI::convertEvent(const qb_ubyte* event, TXMCell cell)
{
	LoaderToolkit::decodeAmigaCell(event, cell.note(), cell.instrument(), cell.effect(0), cell.operand(0));
	LoaderToolkit::convertProtrackerEffect(cell.effect(0), cell.operand(0));
	// DIGI Booster's own meanings of 8xx and a few E-commands.
	switch (cell.effect(0))
	{
		case EffectSetPanning:
		case EffectSetCoarsePanning:
		case EffectRetrigger:
			cell.effect(0) = EffectNone;
			cell.operand(0) = 0;
			break;
		case EffectGlissando:
			cell.effect(0) = EffectPlayDirection;
			cell.operand(0) = 1;
			break;
		case EffectVibratoWaveform:
			cell.effect(0) = EffectKeyOffAtTick;
			cell.operand(0) = 0;
			break;
		case EffectSetFinetune:
			// Operand 0 or 1 becomes an instrument volume of 0 or 255; other operands keep the
			// set-finetune effect.
			if (cell.operand(0) < 2)
			{
				cell.effect(0) = EffectSetInstrumentVolume;
				cell.operand(0) = cell.operand(0) ? 255 : 0;
			}
			break;
		default:
			break;
	}
}

void LoaderDIGI::joinPatternLoops(TXMPattern& pattern)
{
	LoopMark start;
	LoopMark end;
	for (qb_uint32 row = 0; row < pattern.rows; row++)
	{
		for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
		{
			const TXMCell cell = pattern.cellAt(row, channel);
			if (cell.effect(0) != EffectPatternLoop)
				continue;
			// Operand 0 marks a start and any other operand an end; a later mark of the same kind
			// replaces the earlier one, even within one row.
			LoopMark& mark = cell.operand(0) == LOOP_START ? start : end;
			mark.row = (qb_sint32)row;
			mark.channel = channel;
		}
		// Checked after each whole row. Marks on one channel are left as they are and keep being
		// replaced, and after a join both marks start over.
		if (start.known() && end.known() && start.channel != end.channel)
		{
			joinLoop(pattern, start, end);
			start = LoopMark();
			end = LoopMark();
		}
	}
}

qb_sint32 LoaderDIGI::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte bytes[HEADER_SIZE];
	file.readRecord(bytes, HEADER_SIZE);
	ByteCursor cursor(bytes, HEADER_SIZE);
	TModuleHeader& header = module->header;
	cursor.read(reinterpret_cast<qb_ubyte*>(header.signature), SIGNATURE_KEPT);
	cursor.seek(VERSION_OFFSET);
	const qb_ubyte version = cursor.u8();
	const qb_ubyte channels = cursor.u8();
	const bool packed = cursor.u8() != 0;
	// Versions 0x10 to 0x17 are accepted, with 1 to MAX_CHANNELS channels.
	if (version < VERSION_FIRST || version > VERSION_LAST || channels == 0 || channels > XModule::MAX_CHANNELS)
		return MODULE_LOAD_MALFORMED;
	cursor.skip(RESERVED_SIZE);
	header.channelCount = channels;
	// Stored as count − 1: 0 means one pattern and 255 means 256.
	header.patternCount = (qb_uword)(cursor.u8() + 1);
	// The table has 128 entries, so a stored 200 gives 128 orders.
	header.orderCount = (qb_uword)std::min<qb_uint32>(cursor.u8() + 1u, ORDER_TABLE_SIZE);
	cursor.read(header.orders, ORDER_TABLE_SIZE);
	header.instrumentCount = INSTRUMENTS;

	DigiTables tables;
	readTables(cursor, tables);
	makeSamples(tables, *module);
	readNames(cursor, *module);

	// Patterns follow the header back to back, so each must be read whole before the next begins.
	for (qb_uint32 p = 0; p < header.patternCount; p++)
	{
		TXMPattern& pattern = module->patterns[p];
		if (!pattern.allocate(ROWS, channels, 1))
			return MODULE_LOAD_OUT_OF_MEMORY;
		if (!packed)
			readPlainPattern(file, pattern);
		else if (readPackedPattern(file, pattern) != MODULE_LOAD_OK)
			return MODULE_LOAD_MALFORMED;
		joinPatternLoops(pattern);
	}

	// Sample data comes after the last pattern, so it can only be read once every pattern has been
	// consumed.
	const qb_sint32 result = module->loadModuleSamples(file);
	if (result != MODULE_LOAD_OK)
		return result;

	// The header stores no tempo, speed or main volume, so fixed defaults are set.
	header.tempo = 125;
	header.speed = 6;
	header.mainVolume = 255;
	std::strcpy(header.tracker, "Digibooster");
	module->setDefaultPanning();
	module->postProcessSamples(false);
	return MODULE_LOAD_OK;
}
