/*
 * Loads an UltraTracker module through ULTReader in file order. It reads the 48-byte intro and,
 * from version 2 on, the song text; then the sample headers; then the order list, the channel and
 * pattern counts and, from version 3 on, the channel pannings; then every track; and finally the
 * sample data. The version taken by readIntro decides the sample header size and which optional
 * parts exist, and the pattern count from readLayout sizes the track table. TrackTable decodes all
 * tracks at once. buildPatterns copies track c × patterns + p into channel c of pattern p,
 * converting each event with convertEvent and carrying tone portamento with PortamentoCarry. load
 * then seeks to where the track bytes ended before reading sample data.
 */
#include "quibbplay/formats/ult/LoaderULT.h"

#include "quibbplay/core/FileCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace
{
	const char* const SIGNATURE = "MAS_UTrack_V00";
	const qb_uint32 SIGNATURE_SIZE = 14;
	const qb_uint32 INTRO_SIZE = 48;
	const qb_uint32 TITLE_OFFSET = 15;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 TEXT_LINE = 32;
	// Only the digits '1' to '4' after the 14-byte signature are accepted.
	const qb_ubyte FIRST_VERSION = '1';
	const qb_ubyte LAST_VERSION = '4';
	// What each version adds.
	const qb_uint32 VERSION_TEXT = 2;
	const qb_uint32 VERSION_PANNINGS = 3;
	const qb_uint32 VERSION_RATES = 4;

	const qb_uint32 SAMPLE_HEADER_SIZE = 64;
	const qb_uint32 SAMPLE_RATE_SIZE = 2;
	const qb_uint32 SAMPLE_NAME_SIZE = 32;
	const qb_uint32 FILE_NAME_SIZE = 12;
	const qb_uint32 DEFAULT_RATE = 8363;
	const qb_ubyte SAMPLE_16BIT = 0x04;
	const qb_ubyte LOOP_ON = 0x08;
	const qb_ubyte LOOP_PINGPONG = 0x10;

	const qb_uint32 ORDER_TABLE_SIZE = 256;
	const qb_ubyte ORDER_END = 255;
	const qb_ubyte PANNING_MOST = 14;

	const qb_uint32 ROWS = 64;
	const qb_uint32 EVENT_SIZE = 5;
	const qb_ubyte REPEAT = 0xFC;
	// Effect byte 0x99, both nibbles 9, is treated as one fine sample offset instead of two
	// effects.
	const qb_ubyte FINE_SAMPLE_OFFSET = 0x99;
	const qb_uint32 COLUMNS = 2;

	typedef std::array<qb_ubyte, EVENT_SIZE> Event;

	bool isULT(const qb_ubyte* header)
	{
		// Reads the first 15 header bytes: the signature and its version digit.
		return std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0 && header[SIGNATURE_SIZE] >= FIRST_VERSION
			&& header[SIGNATURE_SIZE] <= LAST_VERSION;
	}

	qb_ubyte panningOf(qb_ubyte value)
	{
		// Values 0..14 are multiplied by 16, so 7 gives 112; anything above 14 gives 255.
		return value <= PANNING_MOST ? (qb_ubyte)(value * 16) : 255;
	}

	// Loops of 16-bit samples count bytes, their lengths values.
	void convertSample(const qb_ubyte* bytes, qb_uint32 rate, TXMSample& sample)
	{
		std::memcpy(sample.name, bytes + SAMPLE_NAME_SIZE, FILE_NAME_SIZE);
		// The length is the end position minus the start position; readSamples calls this only
		// when the end is past the start.
		sample.length = LittleEndian::GET_DWORD(bytes + 56) - LittleEndian::GET_DWORD(bytes + 52);
		sample.volume = bytes[60];
		sample.panning = 128;
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		XModule::convertc4spd(rate, &sample.finetune, &sample.relativeNote);
		const qb_ubyte flags = bytes[61];
		const bool wide = (flags & SAMPLE_16BIT) != 0;
		const qb_uint32 shift = wide ? 1 : 0;
		sample.type = wide ? TXMSample::TYPE_16BIT : 0;
		// Byte 44 holds the loop start and byte 48 the loop end, both as positions.
		const qb_sint64 start = LittleEndian::GET_DWORD(bytes + 44);
		const qb_sint64 loopLength = (qb_sint64)LittleEndian::GET_DWORD(bytes + 48) - start;
		const qb_ubyte loopType = (flags & LOOP_PINGPONG) ? TXMSample::TYPE_LOOP_PINGPONG : TXMSample::TYPE_LOOP_FORWARD;
		const bool looped = (flags & LOOP_ON) && loopLength > 0;
		// For 16-bit samples both values are halved, so a start of 200 and a loop end of 1000 give
		// a loop from 100 to 500. A loop needs the loop flag and a positive length; otherwise its
		// end is passed as 0.
		LoaderToolkit::fitSampleLoop(sample, start >> shift, looped ? (start >> shift) + (loopLength >> shift) : 0, loopType);
	}

	// The tracks of every channel and pattern, 64 events each; a repeat
	// fills the next rows with one event, rows past the track's end are
	// dropped, and a track that the data does not hold ends there.
	class TrackTable
	{
	public:
		// All count × 64 events start zeroed, and rows that the data never reach keep that.
		TrackTable(qb_uint32 count) : events((size_t)count * ROWS, Event{}) {}

		void read(FileCursor& cursor)
		{
			// Reading stops at the first overrun, so later tracks stay empty.
			for (size_t track = 0; track < events.size() / ROWS && !cursor.overrun(); track++)
				readTrack(cursor, &events[track * ROWS]);
		}

		// Tracks are stored channel by channel, so pattern p of channel c is index c × patterns +
		// p.
		const Event* track(qb_uint32 index) const { return &events[(size_t)index * ROWS]; }

	private:
		std::vector<Event> events;

		static void readTrack(FileCursor& cursor, Event* rows)
		{
			qb_uint32 row = 0;
			while (row < ROWS)
			{
				qb_uint32 count = 1;
				Event event;
				event[0] = cursor.u8();
				// A repeat byte is followed by the count and then the full event; a count of 0
				// writes no row.
				if (event[0] == REPEAT)
				{
					count = cursor.u8();
					event[0] = cursor.u8();
				}
				for (qb_uint32 i = 1; i < EVENT_SIZE; i++)
					event[i] = cursor.u8();
				// A track cut off mid-event keeps its earlier rows and drops this event.
				if (cursor.overrun())
					return;
				// Repeats running past row 63 are cut, and the next track begins right after this
				// event's bytes.
				for (qb_uint32 n = 0; n < count && row < ROWS; n++)
					rows[row++] = event;
			}
		}
	};

	// Tone portamento runs on through rows without a note, per column.
	class PortamentoCarry
	{
	public:
		// On a row without a note, each column whose last note row had tone portamento with a
		// non-zero speed gets tone portamento 0, which replaces that column's effect.
		void apply(TXMCell cell)
		{
			const bool hasNote = cell.note() != 0;
			for (qb_uint32 column = 0; column < COLUMNS; column++)
			{
				if (!hasNote && carrying[column])
				{
					cell.effect(column) = EffectTonePortamento;
					cell.operand(column) = 0;
				}
			}
		}

		// Only note rows change the state, and each note row sets or clears the carry for every
		// column. buildPatterns makes a new PortamentoCarry per channel and pattern, so a carry
		// never spans patterns.
		void update(TXMCell cell)
		{
			if (cell.note() == 0)
				return;
			for (qb_uint32 column = 0; column < COLUMNS; column++)
				carrying[column] = cell.effect(column) == EffectTonePortamento && cell.operand(column) != 0;
		}

	private:
		bool carrying[COLUMNS] = {false, false};
	};

	void convertEvent(const Event& event, TXMCell cell)
	{
		// Note bytes are raised by 24, so 1 becomes 25; 0 stays empty.
		cell.note() = event[0] ? LoaderToolkit::sanitizeNote(event[0] + 24) : 0;
		cell.instrument() = event[1];
		// The high nibble of byte 2 pairs with byte 4 in column 0, and the low nibble pairs with
		// byte 3 in column 1.
		cell.effect(0) = event[2] >> 4;
		cell.operand(0) = event[4];
		cell.effect(1) = event[2] & 15;
		cell.operand(1) = event[3];
		if (event[2] == FINE_SAMPLE_OFFSET)
		{
			// Column 1 keeps byte 3 as its operand, and column 0 keeps byte 4.
			cell.effect(0) = EffectFineSampleOffset;
			cell.effect(1) = EffectNone;
			return;
		}
		LoaderULT::convertULTEffects(cell.effect(0), cell.operand(0));
		LoaderULT::convertULTEffects(cell.effect(1), cell.operand(1));
	}

	class ULTReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		qb_uint32 version = 0;
		qb_uint32 patterns = 0;

		qb_sint32 readIntro();
		void readSamples();
		qb_sint32 readLayout();
		qb_sint32 buildPatterns(const TrackTable& tracks);
	};

	qb_sint32 ULTReader::readIntro()
	{
		qb_ubyte bytes[INTRO_SIZE];
		if (!file.readRecord(bytes, INTRO_SIZE) || !isULT(bytes))
			return MODULE_LOAD_MALFORMED;
		// isULT has checked the digit, so version is 1..4 here.
		version = bytes[SIGNATURE_SIZE] - '0';
		// The signature is copied together with its version digit.
		std::memcpy(song.signature, bytes, SIGNATURE_SIZE + 1);
		std::memcpy(song.title, bytes + TITLE_OFFSET, TITLE_SIZE);
		const qb_uint32 textLines = bytes[INTRO_SIZE - 1];
		// Version 1 files hold no text, so the line count is ignored for them.
		if (version >= VERSION_TEXT)
			module.readSongMessageLines(file, textLines * TEXT_LINE, TEXT_LINE, XModule::MESSAGE_SKIP_EMPTY);
		return MODULE_LOAD_OK;
	}

	void ULTReader::readSamples()
	{
		// 64 bytes, or 66 from version 4 on.
		const qb_uint32 headerSize = SAMPLE_HEADER_SIZE + (version >= VERSION_RATES ? SAMPLE_RATE_SIZE : 0);
		song.instrumentCount = file.readByte();
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < song.instrumentCount; i++)
		{
			qb_ubyte bytes[SAMPLE_HEADER_SIZE + SAMPLE_RATE_SIZE];
			file.readRecord(bytes, headerSize);
			std::memcpy(module.instruments[i].name, bytes, SAMPLE_NAME_SIZE);
			// Before version 4 the header holds no rate, and the fine tune
			// comes first.
			const qb_ubyte* fineTune = bytes + headerSize - 2;
			// Version 4 keeps the rate at bytes 62..63; older versions use 8363.
			const qb_uint32 rate = version >= VERSION_RATES ? LittleEndian::GET_WORD(bytes + 62) : DEFAULT_RATE;
			// A header whose end does not pass its start makes no sample, but the instrument keeps
			// its name.
			if (LittleEndian::GET_DWORD(bytes + 56) <= LittleEndian::GET_DWORD(bytes + 52))
				continue;
			TXMSample& sample = module.samples[made];
			convertSample(bytes, rate, sample);
			// The fine tune word is taken as a signed 16-bit value.
			sample.rateAdjust = (qb_sword)LittleEndian::GET_WORD(fineTune);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			made++;
		}
		song.sampleCount = (qb_uword)made;
	}

	// Orders, channels and pattern count, and the pannings of version 3 on.
	qb_sint32 ULTReader::readLayout()
	{
		module.readOrderList(file, ORDER_TABLE_SIZE, ORDER_END);
		// Both counts are stored minus one, so each ranges over 1..256; only the channel count is
		// checked against the limit.
		const qb_uint32 channels = file.readByte() + 1u;
		patterns = file.readByte() + 1u;
		if (channels > XModule::MAX_CHANNELS)
			return MODULE_LOAD_MALFORMED;
		song.channelCount = (qb_uword)channels;
		song.patternCount = (qb_uword)patterns;
		module.setDefaultPanning();
		// Files before version 3 keep the default pannings.
		if (version >= VERSION_PANNINGS)
		{
			for (qb_uint32 c = 0; c < channels; c++)
				song.panning[c] = panningOf(file.readByte());
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 ULTReader::buildPatterns(const TrackTable& tracks)
	{
		for (qb_uint32 p = 0; p < patterns; p++)
		{
			TXMPattern& pattern = module.patterns[p];
			if (!pattern.allocate(ROWS, (qb_ubyte)song.channelCount, COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			for (qb_uint32 c = 0; c < song.channelCount; c++)
			{
				// Each channel of each pattern has its own track; see TrackTable::track for the
				// index.
				const Event* events = tracks.track(c * patterns + p);
				PortamentoCarry carry;
				for (qb_uint32 row = 0; row < ROWS; row++)
				{
					// The cell refers into the pattern, so conversion and carry write it in place.
					const TXMCell cell = pattern.cellAt(row, c);
					convertEvent(events[row], cell);
					carry.apply(cell);
					carry.update(cell);
				}
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 ULTReader::load()
	{
		qb_sint32 result = readIntro();
		if (result != MODULE_LOAD_OK)
			return result;
		readSamples();
		result = readLayout();
		if (result != MODULE_LOAD_OK)
			return result;

		// The tracks end where their data ends; the sample data follows.
		const qb_uint64 tracksStart = file.posWithBaseOffset();
		FileCursor cursor(file);
		// One track per channel and pattern.
		TrackTable tracks(song.channelCount * patterns);
		tracks.read(cursor);
		result = buildPatterns(tracks);
		if (result != MODULE_LOAD_OK)
			return result;
		// The file seeks to the track start plus the cursor's position, so sample data are read
		// from where the last track ended.
		file.seekWithBaseOffset(tracksStart + cursor.tell());
		result = module.loadModuleSamples(file, 0, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;

		// The file gives no tempo, speed or main volume, so fixed values are set.
		song.tempo = 125;
		song.speed = 6;
		song.mainVolume = 255;
		std::strcpy(song.tracker, "Ultratracker");
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

void LoaderULT::convertULTEffects(qb_ubyte& effect, qb_ubyte& operand)
{
	switch (effect)
	{
		// These numbers pass through unchanged, operands included.
		case 0: case 1: case 2: case 3: case 4: case 7: case 10: case 12: case 13:
			break;
		case 5:
			effect = EffectLoopControl;
			break;
		case 9:
			effect = EffectSampleOffset1024;
			break;
		case 11:
			effect = EffectSetPanning;
			operand = panningOf(operand);
			break;
		case 14:
			// Operand 0x92 becomes extended effect 9 with operand 2.
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			operand &= 15;
			break;
		case 15:
			// Operands up to 47 set the speed; higher ones set the tempo.
			effect = operand <= 47 ? EffectSetSpeed : EffectSetTempo;
			break;
		// Numbers 6 and 8, and any others, become no effect with operand 0.
		default:
			effect = EffectNone;
			operand = 0;
			break;
	}
}

const char* LoaderULT::identifyModule(const qb_ubyte* header)
{
	return isULT(header) ? "ULT" : nullptr;
}

qb_sint32 LoaderULT::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<ULTReader>(file, module);
}
