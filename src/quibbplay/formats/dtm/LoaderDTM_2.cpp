/*
 * Loads Digital Tracker songs from a run of big-endian chunks into an XModule.
 * LoaderToolkit::readChunks hands each chunk to readChunk, which reads a capped body and
 * dispatches on the ID. The D.T. head gives speed, tempo and title; S.Q. gives the orders; PATT
 * gives the channel and pattern counts and the cell format. INST gives the instruments, DAPT one
 * pattern and DAIT one sample's data. layout carries what earlier chunks decided, so PATT must
 * come before DAPT, and INST before DAIT, for those chunks to take effect; afterwards, patterns
 * and samples that no chunk filled are made empty.
 */
#include "quibbplay/formats/dtm/LoaderDTM_2.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"
#include "quibbplay/model/ModuleEffectCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const char HEADER_TAG[] = "D.T.";

	// A zero word, 4 skipped bytes, then speed and tempo; the name follows.
	const qb_uint32 HEADER_FIELDS = 10;
	// The title is the first 32 characters of the name behind its leading
	// blanks; no song's name comes near this length.
	const qb_uint32 NAME_LIMIT = 0x10000;
	// The S.Q. head: order count, restart position and 4 skipped bytes before the orders.
	const qb_uint32 ORDERS_AT = 8;
	// Channels, patterns and a 4-byte format tag.
	const qb_uint32 LAYOUT_SIZE = 8;
	const qb_uint32 INSTRUMENT_COUNT_SIZE = 2;
	// One instrument record in the INST list; readSample reads exactly this many bytes.
	const qb_uint32 INSTRUMENT_SIZE = 50;
	// Four skipped bytes, the pattern number and its row count.
	const qb_uint32 PATTERN_HEAD_SIZE = 8;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 DEFAULT_SPEED = 6;
	const qb_uint32 DEFAULT_TEMPO = 125;

	const qb_uint32 NAME_SIZE = 22;
	const qb_ubyte SIXTEEN_BITS = 16;
	// Loops of 2 frames or less are passed with end 0.
	const qb_sint64 SHORTEST_LOOP = 2;
	// The rate at which sfinetunes values are used as they stand; other rates scale them
	// proportionally.
	const qb_uint32 PROTRACKER_RATE = 8363;

	const qb_uint32 CELL_SIZE = 4;
	const qb_uint32 EFFECT_COLUMNS = 2;
	// The row count given to a pattern that no DAPT chunk filled.
	const qb_uint32 EMPTY_PATTERN_ROWS = 64;
	// (v − 1) × VOLUME_SCALE >> 16 takes "2.04" volumes 1..63 to 0..255.
	const qb_uint32 VOLUME_SCALE = 269544;

	// What the chunks have told so far.
	struct DTMLayout
	{
		// Cell format from PATT: true for "2.04" note cells, false for period cells.
		bool noteCells = true;
		// Set by the first INST list so that later ones are ignored.
		bool instrumentsRead = false;
		// The capped pattern count from PATT; DAPT numbers at or past it are ignored.
		qb_uint32 patternCount = 0;
		// Which of those patterns a DAPT chunk has filled, for fillUnreadParts.
		std::vector<bool> patternRead;
	};

	void convertPeriodCell(const qb_ubyte* bytes, TXMCell cell)
	{
		// Period-format cells decode as Amiga cells; as with note cells, the effect goes to column
		// 1 and a zero effect clears the operand.
		qb_ubyte effect, operand;
		LoaderToolkit::decodeAmigaCell(bytes, cell.note(), cell.instrument(), effect, operand);
		LoaderToolkit::convertProtrackerEffect(effect, operand);
		cell.effect(1) = effect;
		cell.operand(1) = effect ? operand : 0;
	}

	// Note (octave, semitone; either 0 no note), 6-bit volume, 6-bit
	// instrument, effect and operand.
	void convertNoteCell(const qb_ubyte* bytes, TXMCell cell)
	{
		const qb_uint32 octave = bytes[0] >> 4;
		const qb_uint32 semitone = bytes[0] & 0x0F;
		// A zero octave or semitone means no note; 0x34 gives 3 × 12 + 4 = 40.
		if (octave && semitone)
			cell.note() = LoaderToolkit::sanitizeNote((qb_sint32)(octave * 12 + semitone));
		// The instrument's top two bits are byte 1's low bits and its low four are byte 2's high
		// nibble, so bytes 0x05 and 0x3A give (1 << 4) | 3 = 19.
		cell.instrument() = (qb_ubyte)(((bytes[1] & 0x03) << 4) | (bytes[2] >> 4));
		const qb_uint32 volume = bytes[1] >> 2;
		if (volume)
		{
			cell.effect(0) = EffectSetVolume;
			// For example, volume 32 gives 31 × 269544 >> 16 = 127, and 63 gives 255.
			cell.operand(0) = (qb_ubyte)std::min<qb_uint32>(((volume - 1) * VOLUME_SCALE) >> 16, 255);
		}
		qb_ubyte effect = bytes[2] & 0x0F;
		qb_ubyte operand = bytes[3];
		LoaderToolkit::convertProtrackerEffect(effect, operand);
		cell.effect(1) = effect;
		cell.operand(1) = effect ? operand : 0;
	}

	class DTMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		DTMLayout layout;

		qb_sint32 readChunk(ChunkWalker& chunk);
		qb_uint32 usedBytes(const ChunkWalker& chunk) const;
		qb_sint32 readHeader(ByteCursor body, qb_uint32 size);
		void readOrders(ByteCursor body);
		qb_sint32 readLayout(ByteCursor body);
		void readInstruments(ByteCursor body);
		void readSample(ByteCursor& body, qb_uint32 index);
		qb_sint32 readPattern(ByteCursor body);
		qb_sint32 readSampleData(const ChunkWalker& chunk);
		qb_sint32 fillUnreadParts();
	};

	// The title: leading blanks and NULs left out, NULs shown as blanks.
	qb_sint32 DTMReader::readHeader(ByteCursor body, qb_uint32 size)
	{
		// A nonzero first word rejects the header.
		if (body.be16() != 0)
			return MODULE_LOAD_MALFORMED;
		body.skip(4);
		const qb_uword speed = body.be16();
		const qb_uword tempo = body.be16();
		// A speed or tempo of 0 keeps the value that was set before.
		song.speed = speed ? speed : song.speed;
		song.tempo = tempo ? tempo : song.tempo;
		// The body was capped at HEADER_FIELDS + NAME_LIMIT, so the name holds at most NAME_LIMIT
		// bytes; a chunk of 10 bytes or less has no name.
		std::vector<qb_ubyte> name(size > HEADER_FIELDS ? size - HEADER_FIELDS : 0);
		body.read(name.data(), name.size());
		const auto first = std::find_if(name.begin(), name.end(), [](qb_ubyte c) { return c != ' ' && c != 0; });
		std::fill(song.title, song.title + TITLE_SIZE, ' ');
		// For example, a name "  AB\0C" gives the title "AB C", padded with blanks to 32.
		std::copy(first, first + std::min<std::ptrdiff_t>(name.end() - first, TITLE_SIZE), song.title);
		std::replace(song.title, song.title + TITLE_SIZE, '\0', ' ');
		return MODULE_LOAD_OK;
	}

	void DTMReader::readOrders(ByteCursor body)
	{
		const qb_uint32 count = body.be16();
		song.restartPosition = body.be16();
		body.skip(4);
		// The order count is the least of the stated count, the most orders, and the bytes the
		// body still holds.
		song.orderCount = (qb_uword)std::min<size_t>({count, XModule::MAX_ORDERS, body.remaining()});
		body.read(song.orders, song.orderCount);
	}

	// The channel count shapes every pattern chunk: outside 1..32 the file
	// cannot be read.
	qb_sint32 DTMReader::readLayout(ByteCursor body)
	{
		song.channelCount = body.be16();
		// The counts are stored before the checks, and patternRead is sized to the capped count.
		layout.patternCount = std::min<qb_uint32>(body.be16(), XModule::MAX_PATTERNS);
		song.patternCount = (qb_uword)layout.patternCount;
		layout.patternRead.assign(layout.patternCount, false);
		qb_ubyte format[4];
		body.read(format, sizeof(format));
		if (song.channelCount < 1 || song.channelCount > XModule::MAX_CHANNELS)
			return MODULE_LOAD_MALFORMED;
		// A tag of "2.04" selects note cells and four zero bytes select period cells; any other
		// tag makes the song malformed.
		if (std::memcmp(format, "2.04", 4) == 0)
			layout.noteCells = true;
		else if (std::all_of(format, format + 4, [](qb_ubyte b) { return b == 0; }))
			layout.noteCells = false;
		else
			return MODULE_LOAD_MALFORMED;
		return MODULE_LOAD_OK;
	}

	void DTMReader::readSample(ByteCursor& body, qb_uint32 index)
	{
		// The record holds 4 skipped bytes, length, a finetune nibble, volume, loop start, loop
		// length, the name, a width word whose low byte is checked, 4 skipped bytes and the rate:
		// 50 bytes in all.
		body.skip(4);
		qb_uint64 length = body.be32();
		const qb_ubyte finetune = body.u8() & 0x0F;
		const qb_ubyte volume = body.u8();
		qb_sint64 loopStart = body.be32();
		qb_sint64 loopLength = body.be32();
		body.read((qb_ubyte*)module.instruments[index].name, NAME_SIZE);
		const bool wide = (body.be16() & 0xFF) == SIXTEEN_BITS;
		body.skip(4);
		const qb_uint64 rate = body.be32();
		// A zero length leaves the instrument named but without a sample, and samples stay
		// numbered without gaps.
		if (length == 0)
			return;

		const qb_uint32 k = song.sampleCount;
		TXMSample& sample = module.samples[k];
		// Lengths and loops are given in bytes, so 16-bit samples halve them: 2000 bytes become
		// 1000 frames.
		const qb_uint32 shift = wide ? 1 : 0;
		sample.type = wide ? TXMSample::TYPE_16BIT : 0;
		sample.length = (qb_uint32)(length >> shift);
		loopStart >>= shift;
		loopLength >>= shift;
		LoaderToolkit::fitSampleLoop(sample, loopStart, loopLength > SHORTEST_LOOP ? loopStart + loopLength : 0, TXMSample::TYPE_LOOP_FORWARD);
		sample.volume = LoaderToolkit::scaleVolume64(volume);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.panning = 128;
		// The finetune's base rate is scaled by rate / 8363 and capped to 32 bits; a rate of 8363
		// keeps the sfinetunes value unchanged.
		const qb_uint64 c4 = (qb_uint64)LoaderToolkit::sfinetunes[finetune] * rate / PROTRACKER_RATE;
		XModule::convertc4spd((qb_uint32)std::min<qb_uint64>(c4, 0xFFFFFFFF), &sample.finetune, &sample.relativeNote);
		module.setSingleSampleInstrument(index, (qb_sint32)k);
		song.sampleCount = (qb_uword)(k + 1);
	}

	// Instruments past the song's limit are left out. A second list would
	// leave instruments naming samples it no longer makes: only the first
	// counts.
	void DTMReader::readInstruments(ByteCursor body)
	{
		// The flag is set before reading, so readChunk ignores any later INST.
		layout.instrumentsRead = true;
		const qb_uint32 count = std::min<qb_uint32>(body.be16(), XModule::MAX_INSTRUMENTS);
		song.instrumentCount = (qb_uword)count;
		// readSample fills sample slots from 0 and shares body, so each call starts where the
		// previous record ended.
		song.sampleCount = 0;
		for (qb_uint32 i = 0; i < count; i++)
			readSample(body, i);
	}

	// Rows are held to 1..256; cells the chunk does not hold stay empty.
	qb_sint32 DTMReader::readPattern(ByteCursor body)
	{
		body.skip(4);
		const qb_uint32 number = body.be16();
		// A row count of 0 becomes 1, and counts above the most rows are cut.
		const qb_uint32 rows = std::max<qb_uint32>(1, std::min<qb_uint32>(body.be16(), XModule::MAX_ROWS));
		// Patterns numbered past PATT's count are read but dropped.
		if (number >= layout.patternCount)
			return MODULE_LOAD_OK;
		TXMPattern& pattern = module.patterns[number];
		if (!pattern.allocate((qb_uword)rows, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
			return MODULE_LOAD_OUT_OF_MEMORY;
		layout.patternRead[number] = true;
		// Only whole cells the body holds are converted. For example, 64 rows of 4 channels want
		// 1024 bytes; with 600 left, 150 cells are filled and the rest stay empty.
		const qb_uint32 cells = (qb_uint32)std::min<size_t>(rows * song.channelCount, body.remaining() / CELL_SIZE);
		for (qb_uint32 i = 0; i < cells; i++)
		{
			qb_ubyte bytes[CELL_SIZE];
			body.read(bytes, CELL_SIZE);
			// Cells go into the pattern storage in chunk order, one cellSize apart.
			TXMCell cell(pattern.data + i * pattern.cellSize());
			if (layout.noteCells)
				convertNoteCell(bytes, cell);
			else
				convertPeriodCell(bytes, cell);
		}
		return MODULE_LOAD_OK;
	}

	// The data end with their chunk.
	qb_sint32 DTMReader::readSampleData(const ChunkWalker& chunk)
	{
		// The chunk begins with a 2-byte instrument number, and the sample data follow it.
		qb_ubyte field[2];
		file.readRecord(field, sizeof(field));
		const qb_uint32 instrument = BigEndian::GET_WORD(field);
		// Data for an instrument that is out of range or has no sample are not read.
		if (instrument >= song.instrumentCount || module.instruments[instrument].sampleCount == 0)
			return MODULE_LOAD_OK;
		// The sample is found through the instrument's map, which holds the slot readSample gave
		// it.
		const qb_sint32 k = module.instruments[instrument].sampleMap[0];
		TXMSample& sample = module.samples[k];
		const qb_uint32 held = chunk.size() > sizeof(field) ? chunk.size() - (qb_uint32)sizeof(field) : 0;
		// The length is cut to the bytes the chunk holds after the number, halved for 16-bit
		// samples.
		sample.length = std::min(sample.length, held / (sample.is16Bit() ? 2u : 1u));
		return module.loadModuleSample(file, k, 0, XModule::DECODE_16BIT | XModule::DECODE_BIG_ENDIAN);
	}

	qb_sint32 DTMReader::readChunk(ChunkWalker& chunk)
	{
		// DAIT is handled before any body is read, so its data go straight from the file into the
		// sample.
		if (chunk.is("DAIT"))
			return readSampleData(chunk);
		const std::vector<qb_ubyte> body = LoaderToolkit::readFileBytes(file, chunk.size(), usedBytes(chunk));
		const ByteCursor cursor(body.data(), body.size());
		if (chunk.is(HEADER_TAG))
			return readHeader(cursor, (qb_uint32)body.size());
		if (chunk.is("S.Q."))
			readOrders(cursor);
		else if (chunk.is("PATT"))
			return readLayout(cursor);
		else if (chunk.is("INST") && !layout.instrumentsRead)
			readInstruments(cursor);
		else if (chunk.is("DAPT") && song.channelCount)
			return readPattern(cursor);
		return MODULE_LOAD_OK;
	}

	// The most of a chunk that the song can use; chunks it does not use are
	// not read.
	qb_uint32 DTMReader::usedBytes(const ChunkWalker& chunk) const
	{
		if (chunk.is(HEADER_TAG))
			return HEADER_FIELDS + NAME_LIMIT;
		if (chunk.is("S.Q."))
			return ORDERS_AT + XModule::MAX_ORDERS;
		if (chunk.is("PATT"))
			return LAYOUT_SIZE;
		if (chunk.is("INST"))
			return INSTRUMENT_COUNT_SIZE + XModule::MAX_INSTRUMENTS * INSTRUMENT_SIZE;
		// The DAPT cap depends on the channel count that PATT set.
		if (chunk.is("DAPT"))
			return PATTERN_HEAD_SIZE + XModule::MAX_ROWS * song.channelCount * CELL_SIZE;
		return 0;
	}

	// Patterns no chunk filled are empty, samples no chunk filled too.
	qb_sint32 DTMReader::fillUnreadParts()
	{
		LoaderToolkit::emptySamplesWithoutData(module);
		for (qb_uint32 p = 0; p < layout.patternCount; p++)
		{
			// Each unread pattern below PATT's count gets 64 empty rows across all channels.
			if (!layout.patternRead[p] && !module.patterns[p].allocate(EMPTY_PATTERN_ROWS, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 DTMReader::load()
	{
		song.flags = TModuleHeader::FLAG_PROTRACKER_RULES | TModuleHeader::FLAG_PROTRACKER2_SWAP;
		song.mainVolume = 255;
		// The defaults are set before the walk; the D.T. head overrides them only with nonzero
		// values.
		song.speed = DEFAULT_SPEED;
		song.tempo = DEFAULT_TEMPO;
		const qb_sint32 walked = LoaderToolkit::readChunks(file, [this](ChunkWalker& chunk) { return readChunk(chunk); });
		if (walked != MODULE_LOAD_OK)
			return walked;
		// Identification saw the layout chunk, but a damaged chunk before it
		// can hide it from the walk.
		if (song.channelCount == 0)
			return MODULE_LOAD_MALFORMED;
		if (fillUnreadParts() != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;

		std::strcpy(song.tracker, "Digital Tracker");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderDTM_2::identifyModule(const qb_ubyte* header)
{
	if (std::memcmp(header, HEADER_TAG, 4) != 0)
		return nullptr;
	// The walk starts behind the header chunk.
	const char* const required[] = {"S.Q.", "PATT", "INST"};
	// The start is the header chunk's head plus its length, read big-endian right after the tag,
	// so the search for S.Q., PATT and INST begins at the chunk that follows.
	const qb_uint64 start = ChunkWalker::HEADER_SIZE + (qb_uint64)BigEndian::GET_DWORD(header + ChunkWalker::TAG_SIZE);
	return LoaderToolkit::chunksSeen(header, start, true, required, 3) ? "DTM_2" : nullptr;
}

qb_sint32 LoaderDTM_2::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<DTMReader>(file, module);
}
