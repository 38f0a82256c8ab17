/*
 * Reads the RIFF layout of Digisound Interface Kit modules into an XModule. identifyModule needs
 * "RIFF" at the start and "DSMFSONG" at offset 8, and load hands a DSMReader to loadWith.
 * DSMReader::load reads the song chunk first, because its counts set instrumentLimit and
 * patternLimit. It then walks the chunks and numbers instrument and pattern chunks in file order
 * through instrumentsRead and patternsRead. Patterns that no chunk supplied are filled afterwards,
 * and one grid member is reused for every pattern that is unpacked.
 */
#include "quibbplay/formats/dsm/LoaderDSMv2.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"
#include "quibbplay/formats/dsm/DSMCommon.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_uint32 SIGNATURE_OFFSET = 8;
	const qb_uint32 SIGNATURE_SIZE = 4;
	// The length the song chunk must declare: 192 bytes from the title through the order table,
	// which is the 204 fields less the 4 signature bytes, the 4 skipped bytes and the length word
	// itself.
	const qb_uint32 SONG_SIZE = 192;
	// The signature, the song chunk's head and its fields up to the orders.
	const qb_uint32 SONG_FIELDS = 204;
	const qb_uint32 TITLE_SIZE = 28;
	const qb_uint32 ORDER_TABLE_SIZE = 128;

	const qb_uint32 INSTRUMENT_FIELDS = 64;
	const qb_uint32 FILE_NAME_SIZE = 13;
	const qb_uint32 NAME_OFFSET = 36;
	const qb_uint32 NAME_SIZE = 28;
	const qb_uword FLAG_LOOP = 0x01;
	const qb_uword FLAG_SIGNED = 0x02;

	const qb_uint32 PATTERN_SIZE_FIELD = 2;
	const qb_uint32 EMPTY_PATTERN_CHANNELS = 1;

	class DSMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		// The counts of the song chunk, held to the song's tables.
		qb_uint32 instrumentLimit = 0;
		qb_uint32 patternLimit = 0;
		qb_uint32 instrumentsRead = 0;
		qb_uint32 patternsRead = 0;
		// One grid shared by readPattern and fillUnreadPatterns: each unpack fills it and the
		// following convert reads from it.
		DSMCommon::Grid grid;

		bool readSong();
		qb_sint32 readInstrument();
		qb_sint32 readPattern();
		qb_sint32 fillUnreadPatterns();
	};

	// Fails only when the length word is not 192. The counts it reads are clamped, so
	// readInstrument and readPattern only index below the model's maxima.
	bool DSMReader::readSong()
	{
		// The record starts at the signature. It holds 4 signature bytes, 4 skipped bytes, the
		// length word, the title at 12, the counts from 48, main volume at 56, speed and tempo at
		// 58 and 59, and the 128 orders at 76 to 203.
		LoaderToolkit::seekInModule(file, SIGNATURE_OFFSET);
		qb_ubyte bytes[SONG_FIELDS];
		file.readRecord(bytes, SONG_FIELDS);
		ByteCursor fields(bytes, SONG_FIELDS);
		fields.read((qb_ubyte*)song.signature, SIGNATURE_SIZE);
		fields.skip(4);
		if (fields.le32() != SONG_SIZE)
			return false;
		fields.read((qb_ubyte*)song.title, TITLE_SIZE);
		fields.skip(8);
		// The table holds 128 entries whatever the count says.
		song.orderCount = std::min<qb_uword>(fields.le16(), ORDER_TABLE_SIZE);
		// Chunks past a clamped limit are still consumed by readInstrument and readPattern, so the
		// walk stays on chunk boundaries.
		instrumentLimit = std::min<qb_uint32>(fields.le16(), XModule::MAX_INSTRUMENTS);
		patternLimit = std::min<qb_uint32>(fields.le16(), XModule::MAX_PATTERNS);
		song.channelCount = DSMCommon::songChannels(fields.le16());
		song.mainVolume = LoaderToolkit::scaleVolume64(fields.u8());
		fields.skip(1);
		song.speed = fields.u8();
		song.tempo = fields.u8();
		fields.skip(16);
		fields.read(song.orders, ORDER_TABLE_SIZE);
		// The song reports the clamped counts, so fillUnreadPatterns fills up to patternLimit even
		// when the file holds fewer pattern chunks.
		song.instrumentCount = (qb_uword)instrumentLimit;
		song.patternCount = (qb_uword)patternLimit;
		return true;
	}

	// The fields, then the sample data; the chunk's length is not used.
	// Instruments beyond the count are stepped over.
	qb_sint32 DSMReader::readInstrument()
	{
		// The 64-byte record holds the file name at 0 (13 bytes), the flags word at 13, the volume
		// at 15, the sample length at 16, loop start at 20, loop end at 24, the rate word at 32
		// and the instrument name at 36.
		qb_ubyte bytes[INSTRUMENT_FIELDS];
		file.readRecord(bytes, INSTRUMENT_FIELDS);
		const qb_uint32 length = LittleEndian::GET_DWORD(bytes + 16);
		// dataEnd is taken right after the record and before any data are read, so the skip path
		// and the load path land at the same place. The 64-bit sum keeps a large length from
		// wrapping.
		const qb_uint64 dataEnd = (qb_uint64)file.posWithBaseOffset() + length;
		// The counter moves for every INST chunk, in range or not, so the loop in load can tell
		// when all instruments have come.
		const qb_uint32 i = instrumentsRead++;
		if (i >= instrumentLimit)
		{
			LoaderToolkit::seekInModule(file, dataEnd);
			return MODULE_LOAD_OK;
		}
		std::memcpy(module.instruments[i].name, bytes + NAME_OFFSET, NAME_SIZE);
		// An empty instrument keeps its name but takes no sample slot, so samples are numbered
		// densely. For example, if instrument 0 is empty and instrument 1 holds 1000 bytes,
		// instrument 1 uses sample 0.
		if (length == 0)
			return MODULE_LOAD_OK;

		const qb_uint32 k = song.sampleCount++;
		module.setSingleSampleInstrument(i, (qb_sint32)k);
		TXMSample& sample = module.samples[k];
		const qb_uword flags = LittleEndian::GET_WORD(bytes + FILE_NAME_SIZE);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		std::memcpy(sample.name, bytes, FILE_NAME_SIZE);
		sample.length = length;
		const qb_uint32 loopStart = LittleEndian::GET_DWORD(bytes + 20);
		const qb_uint32 loopEnd = LittleEndian::GET_DWORD(bytes + 24);
		// With the loop flag clear, the loop end passed is 0; with it set, loop start and end come
		// straight from offsets 20 and 24.
		LoaderToolkit::fitSampleLoop(sample, loopStart, (flags & FLAG_LOOP) ? loopEnd : 0, TXMSample::TYPE_LOOP_FORWARD);
		sample.volume = LoaderToolkit::scaleVolume64(bytes[15]);
		sample.panning = 128;
		XModule::convertc4spd(LittleEndian::GET_WORD(bytes + 32), &sample.finetune, &sample.relativeNote);
		// A clear signed flag selects unsigned decoding; 16-bit decoding is requested either way.
		const qb_sint32 decoding = (flags & FLAG_SIGNED) ? 0 : XModule::DECODE_UNSIGNED;
		const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)k, decoding, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;
		// Seeking to dataEnd leaves the file at the next chunk head, however many bytes the sample
		// load consumed.
		LoaderToolkit::seekInModule(file, dataEnd);
		return MODULE_LOAD_OK;
	}

	// The size word counts itself, so a size of 130 leaves 128 packed bytes and a size of 2 or
	// less leaves none. The bytes are read even for patterns past the limit, so the file moves on
	// to the next chunk.
	qb_sint32 DSMReader::readPattern()
	{
		qb_ubyte sizeField[PATTERN_SIZE_FIELD];
		file.readRecord(sizeField, PATTERN_SIZE_FIELD);
		const qb_uint32 size = LittleEndian::GET_WORD(sizeField);
		const std::vector<qb_ubyte> packed = LoaderToolkit::readFileBytes(file, size > PATTERN_SIZE_FIELD ? size - PATTERN_SIZE_FIELD : 0);
		const qb_uint32 p = patternsRead++;
		if (p >= patternLimit)
			return MODULE_LOAD_OK;
		ByteCursor cursor(packed.data(), packed.size());
		// The highest channel the packed data use decides, together with the song's channel count,
		// how many channels the converted pattern gets.
		const qb_uint32 highest = DSMCommon::unpackDSMPattern(cursor, false, grid);
		return convertDSMPattern(module.patterns[p], grid, DSMCommon::patternChannels(highest, song.channelCount), 0);
	}

	// Patterns the file ends before are empty ones of one channel.
	qb_sint32 DSMReader::fillUnreadPatterns()
	{
		// The grid is unpacked once from a zero-length cursor, and that same grid is converted
		// into every remaining pattern; a failed conversion reports out of memory.
		ByteCursor nothing(nullptr, 0);
		DSMCommon::unpackDSMPattern(nothing, false, grid);
		for (qb_uint32 p = patternsRead; p < patternLimit; p++)
		{
			if (convertDSMPattern(module.patterns[p], grid, EMPTY_PATTERN_CHANNELS, 0) != MODULE_LOAD_OK)
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		return MODULE_LOAD_OK;
	}

	// Instrument and pattern chunks end where their data do; a chunk of
	// another ID is stepped over by its length, and a blank head (no ID,
	// length 0) ends the song as the file's end does.
	qb_sint32 DSMReader::load()
	{
		// A wrong song chunk length stops the load before any chunk is walked.
		if (!readSong())
			return MODULE_LOAD_MALFORMED;
		ChunkWalker chunk(file, false, false);
		// The walk ends as soon as both counts are reached, so chunks after that point are not
		// read.
		while ((patternsRead < patternLimit || instrumentsRead < instrumentLimit) && chunk.readHeader())
		{
			qb_sint32 result = MODULE_LOAD_OK;
			// The INST and PATT readers move the file past their own chunk, so the walker is only
			// asked to skip chunks with other IDs.
			if (chunk.is("INST"))
				result = readInstrument();
			else if (chunk.is("PATT"))
				result = readPattern();
			else if (!chunk.skip())
				break;
			if (result != MODULE_LOAD_OK)
				return result;
		}
		// Runs even after an early stop, so every pattern below patternLimit exists before the
		// samples are post-processed.
		if (fillUnreadPatterns() != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;

		std::strcpy(song.tracker, "Digisound Interface Kit");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderDSMv2::identifyModule(const qb_ubyte* header)
{
	// Needs the RIFF tag at 0 and eight bytes at offset 8; readSong later takes the first four of
	// those as the signature.
	return std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + SIGNATURE_OFFSET, "DSMFSONG", 8) == 0 ? "DSMv2" : nullptr;
}

qb_sint32 LoaderDSMv2::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<DSMReader>(file, module);
}
