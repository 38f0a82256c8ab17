/*
 * Loads a General Digimusic module by seeking to the offsets its header lists: the order list, the
 * sample headers, the packed patterns and, last, the sample data. GDMReader keeps those offsets
 * and counts in a GDMHeader. readSampleHeaders returns the data offset of each sample it makes,
 * and load passes these on once the patterns are read. Each pattern is decoded into a zeroed work
 * grid with four effect columns per cell, then copied into a pattern allocated with only as many
 * columns as its stored events used. Short samples are left out and later samples move down to
 * fill their slots, while instrument numbers stay as in the file.
 */
#include "quibbplay/formats/gdm/LoaderGDM.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"
#include "quibbplay/model/ModuleEffectCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_ubyte SIGNATURE[4] = {'G', 'D', 'M', 0xFE};
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 HEADER_SIZE = 137;
	const qb_uint32 TITLE_OFFSET = 4;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 CHANNEL_MAP_OFFSET = 81;
	const qb_ubyte CHANNEL_UNUSED = 0xFF;

	const qb_uint32 SAMPLE_HEADER_SIZE = 62;
	const qb_uint32 INSTRUMENT_NAME_SIZE = 30;
	const qb_uint32 SAMPLE_NAME_OFFSET = 32;
	const qb_uint32 SAMPLE_NAME_SIZE = 12;
	// Samples of this many bytes or fewer are not made (their bytes are
	// still stored).
	const qb_uint32 SHORTEST_STORED_SAMPLE = 2;
	const qb_sint64 SHORTEST_LOOP = 2;

	const qb_uint32 ROWS = 64;
	const qb_uint32 MAX_COLUMNS = 4;
	const qb_uint32 WORK_CELL_SIZE = TXMCell::size(MAX_COLUMNS);
	const qb_uint32 PATTERN_SIZE_FIELD = 2;

	const qb_ubyte CHANNEL_MASK = 0x1F;
	const qb_ubyte NOTE_FOLLOWS = 0x20;
	const qb_ubyte EFFECTS_FOLLOW = 0x40;
	const qb_ubyte EFFECT_MASK = 0x1F;
	const qb_ubyte ANOTHER_EFFECT = 0x20;
	const qb_uint32 COLUMN_SHIFT = 6;

	// Header offsets and counts; each count is stored in the file as one less than its value.
	struct GDMHeader
	{
		qb_uint32 orderPosition;
		qb_uint32 orderCount;
		qb_uint32 patternPosition;
		qb_uint32 patternCount;
		qb_uint32 sampleHeaderPosition;
		qb_uint32 sampleDataPosition;
		qb_uint32 sampleCount;
	};

	// Effects this system has no counterpart for, and 0x08 (tremor), are
	// dropped.
	void convertEffect(qb_ubyte gdmEffect, qb_ubyte operand, qb_ubyte& effect, qb_ubyte& value)
	{
		// Cleared first, so every unlisted code returns as no effect.
		effect = EffectNone;
		value = 0;
		switch (gdmEffect)
		{
		case 0x00:
			// Effect 0 with a zero operand is an empty slot, not an arpeggio; 0x10 below always
			// gives one.
			if (operand)
			{
				effect = EffectArpeggio;
				value = operand;
			}
			return;
		case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
		case 0x09: case 0x0A: case 0x0B: case 0x0D:
			// These codes carry over unchanged as this system's effect code.
			effect = gdmEffect;
			value = operand;
			return;
		case 0x0C:
			effect = EffectSetVolume;
			value = LoaderToolkit::scaleVolume64(operand);
			return;
		case 0x0E:
			// The high operand nibble selects the extended command and the low nibble is its
			// value. Example: operand 0x3A gives EffectExtendedBase + 3 with value 10.
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			value = operand & 0x0F;
			return;
		case 0x0F:
			effect = EffectSetSpeed;
			value = operand;
			return;
		case 0x10:
			effect = EffectArpeggio;
			value = operand;
			return;
		case 0x12:
			effect = EffectRetrigger;
			value = operand;
			return;
		case 0x13:
			effect = EffectSetGlobalVolume;
			value = LoaderToolkit::scaleVolume64(operand);
			return;
		case 0x14:
			effect = EffectFineVibrato;
			value = operand;
			return;
		case 0x1F:
			effect = EffectSetTempo;
			value = operand;
			return;
		default:
			return;
		}
	}

	class GDMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		GDMHeader layout;

		void readHeader();
		std::vector<qb_uint64> readSampleHeaders();
		qb_sint32 readPatterns();
		qb_sint32 readPattern(TXMPattern& pattern);
		qb_uint32 decodeEvents(ByteCursor& events, std::vector<qb_ubyte>& grid) const;
	};

	void GDMReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		file.readRecord(bytes, HEADER_SIZE);
		std::memcpy(song.signature, bytes, SIGNATURE_SIZE);
		std::memcpy(song.title, bytes + TITLE_OFFSET, TITLE_SIZE);
		std::strcpy(song.tracker, "..converted..");
		// Volume, speed and tempo are single bytes at 113 to 115.
		song.mainVolume = LoaderToolkit::scaleVolume64(bytes[113]);
		song.speed = bytes[114];
		song.tempo = bytes[115];

		// Entry 0 always counts; the map may hold no end mark at all.
		const qb_ubyte* map = bytes + CHANNEL_MAP_OFFSET;
		// Counts entries up to the first 0xFF, searching from entry 1 on; without one it gives
		// MAX_CHANNELS. Example: a map of 0, 1, 2, 3, 0xFF gives 4 channels.
		song.channelCount = (qb_ubyte)(std::find(map + 1, map + XModule::MAX_CHANNELS, CHANNEL_UNUSED) - map);

		layout.orderPosition = LittleEndian::GET_DWORD(bytes + 118);
		// Example: a stored 0 means one order and 255 means 256.
		layout.orderCount = bytes[122] + 1u;
		layout.patternPosition = LittleEndian::GET_DWORD(bytes + 123);
		layout.patternCount = bytes[127] + 1u;
		layout.sampleHeaderPosition = LittleEndian::GET_DWORD(bytes + 128);
		layout.sampleDataPosition = LittleEndian::GET_DWORD(bytes + 132);
		layout.sampleCount = bytes[136] + 1u;
		song.patternCount = (qb_uword)layout.patternCount;
		// Every sample header counts as an instrument, including those that readSampleHeaders
		// leaves without a sample.
		song.instrumentCount = (qb_uword)layout.sampleCount;
	}

	// The file offset of each made sample's data: every stored sample, made
	// or not, takes its length in the sequential data.
	std::vector<qb_uint64> GDMReader::readSampleHeaders()
	{
		LoaderToolkit::seekInModule(file, layout.sampleHeaderPosition);
		std::vector<qb_uint64> offsets;
		// Sample data is one run starting at sampleDataPosition, each sample right after the one
		// before it.
		qb_uint64 dataAt = layout.sampleDataPosition;
		for (qb_uint32 i = 0; i < layout.sampleCount; i++)
		{
			qb_ubyte bytes[SAMPLE_HEADER_SIZE];
			file.readRecord(bytes, SAMPLE_HEADER_SIZE);
			const qb_uint32 length = LittleEndian::GET_DWORD(bytes + 45);
			const qb_uint64 at = dataAt;
			// Advanced before the length check, so skipped samples still move the next sample's
			// offset.
			dataAt += length;
			if (length <= SHORTEST_STORED_SAMPLE)
				continue;

			// k is the compacted sample index, equal to the number of samples made so far.
			const qb_uint32 k = (qb_uint32)offsets.size();
			std::memcpy(module.instruments[i].name, bytes, INSTRUMENT_NAME_SIZE);
			module.setSingleSampleInstrument(i, (qb_sint32)k);
			TXMSample& sample = module.samples[k];
			std::memcpy(sample.name, bytes + SAMPLE_NAME_OFFSET, SAMPLE_NAME_SIZE);
			sample.panning = 128;
			sample.flags = TXMSample::FLAG_SET_VOLUME;
			sample.length = length;
			const qb_sint64 loopStart = LittleEndian::GET_DWORD(bytes + 49);
			// The loop length is the stored end at byte 53, minus 1, minus the start at byte 49.
			// Example: start 100 and end 501 give 400.
			const qb_sint64 loopLength = (qb_sint64)LittleEndian::GET_DWORD(bytes + 53) - 1 - loopStart;
			// Loops of two samples or fewer are dropped.
			const bool looped = loopLength > SHORTEST_LOOP;
			LoaderToolkit::fitSampleLoop(sample, loopStart, looped ? loopStart + loopLength : 0, TXMSample::TYPE_LOOP_FORWARD);
			// The word at 58 goes through convertc4spd into finetune and relative note.
			XModule::convertc4spd(LittleEndian::GET_WORD(bytes + 58), &sample.finetune, &sample.relativeNote);
			sample.volume = LoaderToolkit::scaleVolume64(bytes[60]);
			offsets.push_back(at);
		}
		song.sampleCount = (qb_uword)offsets.size();
		return offsets;
	}

	// Events into the 64-row work grid; returns the effect columns used. An
	// event cut by the end of the data, or naming a channel outside the
	// song, is not stored.
	qb_uint32 GDMReader::decodeEvents(ByteCursor& events, std::vector<qb_ubyte>& grid) const
	{
		qb_uint32 columns = 0;
		// Stops at 64 rows or at the end of the data, so rows the data never reaches stay empty.
		for (qb_uint32 row = 0; row < ROWS && !events.atEnd(); )
		{
			const qb_ubyte flags = events.u8();
			// A zero flag byte closes the current row.
			if (flags == 0)
			{
				row++;
				continue;
			}
			qb_ubyte cell[WORK_CELL_SIZE] = {0};
			TXMCell event(cell);
			qb_uint32 used = 0;
			if (flags & NOTE_FOLLOWS)
			{
				const qb_ubyte note = events.u8();
				// Bits 4 to 6 give the octave and the low nibble the semitone. Example: 0x34 gives
				// 3 * 12 + 4 = 40.
				event.note() = LoaderToolkit::sanitizeNote(((note >> 4) & 0x07) * 12 + (note & 0x0F));
				event.instrument() = events.u8();
			}
			for (bool more = (flags & EFFECTS_FOLLOW) != 0; more; )
			{
				const qb_ubyte entry = events.u8();
				// The top two bits choose column 0 to 3, the low five bits the effect code, and
				// bit 0x20 says another entry follows.
				const qb_uint32 column = entry >> COLUMN_SHIFT;
				convertEffect(entry & EFFECT_MASK, events.u8(), event.effect(column), event.operand(column));
				used = std::max(used, column + 1);
				// Also stops once the cursor has overrun, so a cut event cannot keep the loop
				// going.
				more = (entry & ANOTHER_EFFECT) != 0 && !events.overrun();
			}
			const qb_uint32 channel = flags & CHANNEL_MASK;
			// An event cut short ends decoding of the whole pattern, not just this event.
			if (events.overrun())
				break;
			// The bytes of an out-of-range channel's event were already consumed, so skipping it
			// keeps decoding in step.
			if (channel >= song.channelCount)
				continue;
			qb_ubyte* target = &grid[(row * song.channelCount + channel) * WORK_CELL_SIZE];
			if (flags & NOTE_FOLLOWS)
				std::copy_n(cell, TXMCell::HEAD_SIZE, target);
			for (qb_uint32 c = 0; c < MAX_COLUMNS; c++)
			{
				// Only columns holding something are written, which keeps effects that an earlier
				// event on the same cell set.
				if (event.effect(c) || event.operand(c))
				{
					TXMCell(target).effect(c) = event.effect(c);
					TXMCell(target).operand(c) = event.operand(c);
				}
			}
			// Counted only for stored events, so columns used solely by skipped events do not
			// widen the pattern.
			columns = std::max(columns, used);
		}
		return columns;
	}

	// A pattern without effects still gets one (empty) effect column.
	qb_sint32 GDMReader::readPattern(TXMPattern& pattern)
	{
		qb_ubyte sizeField[PATTERN_SIZE_FIELD];
		file.readRecord(sizeField, PATTERN_SIZE_FIELD);
		const qb_uint32 size = LittleEndian::GET_WORD(sizeField);
		// The size word counts itself; a size of 2 or less leaves no event bytes.
		const qb_uint32 eventBytes = file.heldBytes(size > PATTERN_SIZE_FIELD ? size - PATTERN_SIZE_FIELD : 0);
		std::vector<qb_ubyte> bytes(eventBytes);
		file.readRecord(bytes.data(), eventBytes);
		// Value-initialised, so cells that no event reaches stay empty.
		std::vector<qb_ubyte> grid((size_t)ROWS * song.channelCount * WORK_CELL_SIZE);
		ByteCursor events(bytes.data(), bytes.size());
		const qb_uint32 columns = std::max<qb_uint32>(1, decodeEvents(events, grid));
		if (!pattern.allocate(ROWS, song.channelCount, (qb_ubyte)columns))
			return MODULE_LOAD_OUT_OF_MEMORY;
		for (qb_uint32 i = 0; i < ROWS * song.channelCount; i++)
			std::copy_n(&grid[i * WORK_CELL_SIZE], pattern.cellSize(), pattern.data + i * pattern.cellSize());
		return MODULE_LOAD_OK;
	}

	qb_sint32 GDMReader::readPatterns()
	{
		// Patterns lie one after another, each read on from the end of the last.
		LoaderToolkit::seekInModule(file, layout.patternPosition);
		for (qb_uint32 p = 0; p < layout.patternCount; p++)
		{
			if (readPattern(module.patterns[p]) != MODULE_LOAD_OK)
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 GDMReader::load()
	{
		readHeader();
		LoaderToolkit::seekInModule(file, layout.orderPosition);
		std::vector<qb_ubyte> orders(layout.orderCount);
		file.readRecord(orders.data(), layout.orderCount);
		std::copy(orders.begin(), orders.end(), song.orders);
		song.orderCount = (qb_uword)layout.orderCount;

		// Only the offsets of made samples are returned, in compacted sample order, and they are
		// passed to loadModuleSamplesAt once the patterns are read.
		const std::vector<qb_uint64> offsets = readSampleHeaders();
		if (readPatterns() != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;
		const qb_sint32 result = module.loadModuleSamplesAt(file, offsets, XModule::DECODE_UNSIGNED, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;

		std::strcpy(song.tracker, "General Digimusic");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderGDM::identifyModule(const qb_ubyte* header)
{
	// Compares all four signature bytes, while readHeader keeps only three as the song signature.
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? "GDM" : nullptr;
}

qb_sint32 LoaderGDM::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<GDMReader>(file, module);
}
