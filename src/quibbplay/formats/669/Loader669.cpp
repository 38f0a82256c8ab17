/*
 * Loads a Composer 669 module in file order. The 497-byte header is checked and copied into the
 * song, then come one 25-byte header per sample, one 1536-byte block per pattern and finally the
 * sample data, each step reading on from where the previous one left the file. Sample headers that
 * hold data become samples numbered without gaps. Pattern events become cells on channels 1..8,
 * with each pattern's tempo on channel 0. The pattern count bound of 128 keeps readPatterns'
 * lookups in the break and tempo tables within them.
 */
#include "quibbplay/formats/669/Loader669.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_uint32 HEADER_SIZE = 497;
	const qb_uint32 MESSAGE_OFFSET = 2;
	const qb_uint32 MESSAGE_SIZE = 108;
	const qb_uint32 MESSAGE_LINE = 36;
	const qb_uint32 TITLE_SIZE = 30;
	const qb_uint32 SAMPLE_COUNT_OFFSET = 110;
	const qb_uint32 PATTERN_COUNT_OFFSET = 111;
	const qb_uint32 RESTART_OFFSET = 112;
	const qb_uint32 ORDERS_OFFSET = 113;
	const qb_uint32 TEMPOS_OFFSET = 241;
	const qb_uint32 BREAKS_OFFSET = 369;
	const qb_uint32 TABLE_SIZE = 128;
	const qb_uint32 MOST_SAMPLES = 64;
	const qb_uint32 MOST_PATTERNS = 128;
	const qb_ubyte ORDER_END = 255;
	const qb_ubyte HIGHEST_ORDER = 128;
	const qb_ubyte HIGHEST_TEMPO = 32;
	const qb_ubyte HIGHEST_BREAK = 63;

	const qb_uint32 SAMPLE_HEADER_SIZE = 25;
	const qb_uint32 INSTRUMENT_NAME_SIZE = 12;
	const qb_uint32 NO_LOOP_END = 0xFFFFF;

	const qb_uint32 CHANNELS = 9;
	const qb_uint32 TRACKS = 8;
	const qb_uint32 ROWS = 64;
	const qb_uint32 EVENT_SIZE = 3;
	// 64 rows of 8 three-byte events make 1536 bytes, which the file holds whole even for a
	// pattern that breaks earlier.
	const qb_uint32 PATTERN_SIZE = ROWS * TRACKS * EVENT_SIZE;
	const qb_ubyte EVENT_VOLUME_ONLY = 0xFE;
	const qb_ubyte EVENT_EMPTY = 0xFF;
	const qb_ubyte COMMAND_NONE = 0xFF;
	const qb_ubyte VOLUME_LOUDEST = 15;
	const qb_ubyte SET_TEMPO = 0xF0;
	// The sub-codes of the commands 0..5 (3 is not kept).
	const qb_ubyte COMMAND_CODES[6] = {0x10, 0x20, 0x30, 0, 0x40, 0xF0};

	bool isMarker(const qb_ubyte* header)
	{
		return std::memcmp(header, "if", 2) == 0 || std::memcmp(header, "JN", 2) == 0;
	}

	bool allAtMost(const qb_ubyte* table, qb_ubyte highest)
	{
		return std::all_of(table, table + TABLE_SIZE, [=](qb_ubyte value) { return value <= highest; });
	}

	bool ordersValid(const qb_ubyte* orders)
	{
		return std::all_of(orders, orders + TABLE_SIZE, [](qb_ubyte order) { return order <= HIGHEST_ORDER || order == ORDER_END; });
	}

	// Needs all 497 header bytes, since the break table ends at byte 496. An order of 255 ends the
	// list; any other order may be at most 128.
	bool passesIdentification(const qb_ubyte* header)
	{
		return isMarker(header) && header[SAMPLE_COUNT_OFFSET] <= MOST_SAMPLES && header[PATTERN_COUNT_OFFSET] <= MOST_PATTERNS
			&& header[RESTART_OFFSET] < TABLE_SIZE && ordersValid(header + ORDERS_OFFSET)
			&& allAtMost(header + TEMPOS_OFFSET, HIGHEST_TEMPO) && allAtMost(header + BREAKS_OFFSET, HIGHEST_BREAK);
	}

	void convertSample(const qb_ubyte* bytes, TXMSample& sample)
	{
		sample.length = LittleEndian::GET_DWORD(bytes + 13);
		sample.flags = 0;
		const qb_uint32 loopEnd = LittleEndian::GET_DWORD(bytes + 21);
		// A loop end of 0xFFFFF, or one beyond the sample's length, means no loop.
		if (loopEnd == NO_LOOP_END || loopEnd > sample.length)
			LoaderToolkit::fitSampleLoop(sample, 0, 0, 0);
		else
			LoaderToolkit::fitSampleLoop(sample, LittleEndian::GET_DWORD(bytes + 17), loopEnd, TXMSample::TYPE_LOOP_FORWARD);
	}

	void convertEvent(const qb_ubyte* bytes, TXMCell cell)
	{
		// The low nibble is the volume: 0..14 map to (v + 1) * 16, so 0 gives 16 and 14 gives 240,
		// and 15 gives 255.
		const qb_ubyte volume = bytes[1] & 15;
		// A first byte of 0xFF is an empty event with no volume and no note; 0xFE carries only a
		// volume.
		if (bytes[0] != EVENT_EMPTY)
		{
			cell.effect(0) = EffectSetVolume;
			cell.operand(0) = volume == VOLUME_LOUDEST ? 255 : (qb_ubyte)((volume + 1) * 16);
		}
		if (bytes[0] < EVENT_VOLUME_ONLY)
		{
			// The top six bits are the note, counted up from 25: bytes 0x11, 0x50 give note 4 + 25
			// = 29.
			cell.note() = LoaderToolkit::sanitizeNote((bytes[0] >> 2) + 25);
			// Six instrument bits span both bytes and are made 1-based: bytes 0x11, 0x50 give ((1
			// << 4) | 5) + 1 = 22.
			cell.instrument() = (qb_ubyte)((((bytes[0] & 3) << 4) | (bytes[1] >> 4)) + 1);
		}
		const qb_ubyte command = bytes[2] >> 4;
		// Commands 0..5 map to sub-codes that keep the low nibble, and 3 and 6..15 are dropped:
		// 0x23 gives 0x33.
		if (bytes[2] != COMMAND_NONE && command < sizeof(COMMAND_CODES) && COMMAND_CODES[command])
		{
			cell.effect(1) = EffectFormatCommand;
			cell.operand(1) = (qb_ubyte)(COMMAND_CODES[command] | (bytes[2] & 15));
		}
	}

	class Reader669 : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		qb_ubyte header[HEADER_SIZE];

		qb_sint32 readHeader();
		void readSamples();
		qb_sint32 readPatterns();
	};

	qb_sint32 Reader669::readHeader()
	{
		// readRecord fails on a file shorter than the header, so a zero-filled rest is never
		// identified.
		if (!file.readRecord(header, HEADER_SIZE) || !passesIdentification(header))
			return MODULE_LOAD_MALFORMED;
		std::memcpy(song.signature, header, 2);
		// The title is the first 30 bytes of the message.
		std::memcpy(song.title, header + MESSAGE_OFFSET, TITLE_SIZE);
		module.setOrderList(header + ORDERS_OFFSET, TABLE_SIZE, ORDER_END);
		module.addSongMessageLines(header + MESSAGE_OFFSET, MESSAGE_SIZE, MESSAGE_LINE, XModule::MESSAGE_NUL_AS_BLANK);
		song.restartPosition = header[RESTART_OFFSET];
		song.instrumentCount = header[SAMPLE_COUNT_OFFSET];
		song.patternCount = header[PATTERN_COUNT_OFFSET];
		song.tempo = 80;
		song.speed = 4;
		song.mainVolume = 255;
		song.channelCount = CHANNELS;
		song.frequencyTable = 1;
		return MODULE_LOAD_OK;
	}

	void Reader669::readSamples()
	{
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < song.instrumentCount; i++)
		{
			qb_ubyte bytes[SAMPLE_HEADER_SIZE];
			// A header cut by the file's end reads as zeros, so its length is 0 and it makes no
			// sample.
			file.readRecord(bytes, SAMPLE_HEADER_SIZE);
			std::memcpy(module.instruments[i].name, bytes, INSTRUMENT_NAME_SIZE);
			if (LittleEndian::GET_DWORD(bytes + 13) == 0)
				continue;
			// Samples are numbered only over those with data: with sample 1 empty, instrument 2
			// gets sample 1.
			convertSample(bytes, module.samples[made]);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			made++;
		}
		song.sampleCount = (qb_uword)made;
	}

	// Events the file does not hold stay empty.
	qb_sint32 Reader669::readPatterns()
	{
		std::vector<qb_ubyte> bytes(PATTERN_SIZE);
		for (qb_uint32 p = 0; p < song.patternCount; p++)
		{
			TXMPattern& pattern = module.patterns[p];
			// A break row b gives b + 1 rows, which the identification bound keeps within 1..64.
			if (!pattern.allocate((qb_uword)(header[BREAKS_OFFSET + p] + 1), CHANNELS, 2))
				return MODULE_LOAD_OUT_OF_MEMORY;
			const qb_ubyte tempo = header[TEMPOS_OFFSET + p];
			if (tempo != 0)
			{
				// Row 0 of channel 0 carries the pattern's tempo: a tempo of 6 gives 0xF6.
				const TXMCell cell = pattern.cellAt(0, 0);
				cell.effect(1) = EffectFormatCommand;
				cell.operand(1) = (qb_ubyte)(SET_TEMPO | (tempo & 15));
			}
			// The whole 1536-byte block is consumed, or what the file has left of it, so the next
			// pattern starts at its own block whatever this one's row count.
			const qb_uint32 held = file.heldBytes(PATTERN_SIZE);
			file.readRecord(bytes.data(), held);
			// Only the pattern's own rows are converted, and only as far as whole events were
			// read: 32 rows of a complete block give 256 of its 512 events.
			const qb_uint32 events = std::min<qb_uint32>(pattern.rows * TRACKS, held / EVENT_SIZE);
			for (qb_uint32 e = 0; e < events; e++)
				convertEvent(&bytes[e * EVENT_SIZE], pattern.cellAt(e / TRACKS, e % TRACKS + 1));
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 Reader669::load()
	{
		qb_sint32 result = readHeader();
		if (result != MODULE_LOAD_OK)
			return result;
		readSamples();
		result = readPatterns();
		if (result != MODULE_LOAD_OK)
			return result;
		// Sample data follow the pattern blocks directly, so they are read last.
		result = module.loadModuleSamples(file, XModule::DECODE_UNSIGNED, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;

		std::strcpy(song.tracker, "Composer669");
		module.setDefaultPanning();
		module.postProcessSamples(true);
		return MODULE_LOAD_OK;
	}
}

const char* Loader669::identifyModule(const qb_ubyte* header)
{
	// The header must hold the 497 bytes that passesIdentification reads.
	return passesIdentification(header) ? "669" : nullptr;
}

qb_sint32 Loader669::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<Reader669>(file, module);
}
