/*
 * Loads a Scream Tracker 3 module in order. It reads the 96-byte header and the order,
 * instrument-pointer and pattern-pointer tables behind it, then the header fields. Next come the
 * 80-byte instrument records reached through their parapointers, the length-prefixed packed
 * patterns, and last the sample data. dataOffsets is indexed by instrument and holds 0 where there
 * is no sample; readInstruments and loadSampleData both walk it in instrument order, so the k-th
 * nonzero entry belongs to sample k. The ADPCM mark that convertSample sets is read when the data
 * is loaded and cleared afterwards.
 */
#include "quibbplay/formats/s3m/LoaderS3M.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_uint32 HEADER_SIZE = 96;
	const qb_uint32 INSTRUMENT_SIZE = 80;
	const qb_uint32 TITLE_SIZE = 28;
	const qb_uint32 DOS_NAME_SIZE = 12;
	const qb_uint32 SAMPLE_NAME_SIZE = 28;
	const qb_uint32 CHANNEL_SETTINGS = 32;
	const qb_ubyte FILE_TYPE_S3M = 16;
	const qb_uword VERSION_ST300 = 0x1300;
	const qb_uword FLAG_ST300_VOLUME_SLIDES = 0x40;
	const qb_uword SAMPLE_FORMAT_UNSIGNED = 2;
	const qb_ubyte ORDER_END = 255;

	const qb_ubyte INSTRUMENT_EMPTY = 0;
	const qb_ubyte INSTRUMENT_SAMPLE = 1;
	const qb_ubyte PACKING_ADPCM = 4;
	const qb_ubyte SAMPLE_LOOP = 0x01;
	const qb_ubyte SAMPLE_16BIT = 0x04;
	// Replay rules of S3M songs; Scream Tracker 3.00 also slides on a row's first tick.
	const qb_uint32 FLAGS_ST3 = TModuleHeader::FLAG_SCREAM_TRACKER3_RULES | TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY |
		TModuleHeader::FLAG_NO_CUT_AT_FIRST_TICK;
	const qb_uint32 FLAGS_ST300 = FLAGS_ST3 | TModuleHeader::FLAG_SLIDES_ON_FIRST_TICK;

	// Packed events: what a cell holds that no event fills.
	const qb_ubyte NOTE_NONE = 255;
	const qb_ubyte NOTE_OFF = 254;
	const qb_ubyte VOLUME_NONE = 255;
	const qb_ubyte EFFECT_NONE = 255;

	struct S3MHeader
	{
		char title[TITLE_SIZE];
		qb_ubyte terminator;
		qb_ubyte fileType;
		qb_uword orderCount;
		qb_uword instrumentCount;
		qb_uword patternCount;
		qb_uword flags;
		qb_uword version;
		qb_uword sampleFormat;
		char signature[4];
		qb_ubyte globalVolume;
		qb_ubyte speed;
		qb_ubyte tempo;
		qb_ubyte channelSettings[CHANNEL_SETTINGS];
	};

	S3MHeader decodeHeader(const qb_ubyte* bytes)
	{
		S3MHeader header;
		std::memcpy(header.title, bytes, TITLE_SIZE);
		header.terminator = bytes[28];
		header.fileType = bytes[29];
		header.orderCount = LittleEndian::GET_WORD(bytes + 32);
		header.instrumentCount = LittleEndian::GET_WORD(bytes + 34);
		header.patternCount = LittleEndian::GET_WORD(bytes + 36);
		header.flags = LittleEndian::GET_WORD(bytes + 38);
		header.version = LittleEndian::GET_WORD(bytes + 40);
		header.sampleFormat = LittleEndian::GET_WORD(bytes + 42);
		std::memcpy(header.signature, bytes + 44, 4);
		header.globalVolume = bytes[48];
		header.speed = bytes[49];
		header.tempo = bytes[50];
		std::memcpy(header.channelSettings, bytes + 64, CHANNEL_SETTINGS);
		return header;
	}

	struct S3MInstrument
	{
		qb_ubyte type;
		char dosName[DOS_NAME_SIZE];
		qb_uint32 dataOffset;
		qb_uint32 length;
		qb_uint32 loopStart;
		qb_uint32 loopEnd;
		qb_ubyte volume;
		qb_ubyte packing;
		qb_ubyte flags;
		qb_uint32 c4spd;
		char name[SAMPLE_NAME_SIZE];
	};

	// For the data offset, byte 13 = 0x01 and word 0x2345 give paragraph 0x12345, that is offset
	// 0x123450; the largest, 0xFFFFFF paragraphs, gives 0xFFFFFFF0, which still fits 32 bits.
	S3MInstrument decodeInstrument(const qb_ubyte* bytes)
	{
		S3MInstrument instrument;
		instrument.type = bytes[0];
		std::memcpy(instrument.dosName, bytes + 1, DOS_NAME_SIZE);
		// A paragraph number split into a high byte and a word.
		instrument.dataOffset = (((qb_uint32)bytes[13] << 16) + LittleEndian::GET_WORD(bytes + 14)) * 16;
		instrument.length = LittleEndian::GET_DWORD(bytes + 16);
		instrument.loopStart = LittleEndian::GET_DWORD(bytes + 20);
		instrument.loopEnd = LittleEndian::GET_DWORD(bytes + 24);
		instrument.volume = bytes[28];
		instrument.packing = bytes[30];
		instrument.flags = bytes[31];
		instrument.c4spd = LittleEndian::GET_DWORD(bytes + 32);
		std::memcpy(instrument.name, bytes + 48, SAMPLE_NAME_SIZE);
		return instrument;
	}

	// The brace list holds the values an event keeps for fields the packed data leaves out:
	// NOTE_NONE, no instrument, VOLUME_NONE, EFFECT_NONE and operand 0.
	const LoaderToolkit::PackedLayout PACKING = {0x40, 0x80, {NOTE_NONE, 0, VOLUME_NONE, EFFECT_NONE, 0}};

	qb_ubyte convertNote(qb_ubyte note)
	{
		if (note == NOTE_NONE)
			return 0;
		if (note == NOTE_OFF)
			return XModule::NOTE_CUT;
		// The high nibble is the octave and the low nibble the semitone, counted from 1: 0x45
		// gives 4 * 12 + 5 + 1 = 54.
		return LoaderToolkit::sanitizeNote((note >> 4) * 12 + (note & 15) + 1);
	}

	void convertCell(const LoaderToolkit::PackedEvent& in, TXMCell cell)
	{
		cell.note() = convertNote(in.note);
		cell.instrument() = in.instrument;
		// Column 0 receives a volume only when the event has one; the effect goes to column 1 of
		// the two columns readPatterns allocates.
		if (in.volume != VOLUME_NONE)
		{
			cell.effect(0) = EffectSetVolume;
			cell.operand(0) = LoaderToolkit::scaleVolume64(in.volume);
		}
		LoaderToolkit::convertS3MEffect(in.effect, in.operand, false, cell.effect(1), cell.operand(1));
	}

	// The instrument header's sample fields; the loop end below the loop
	// start gives no loop, and 16-bit lengths already count values.
	void convertSample(const S3MInstrument& in, TXMSample& sample)
	{
		std::memcpy(sample.name, in.dosName, DOS_NAME_SIZE);
		sample.panning = 128;
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.length = in.length;
		sample.loopStart = in.loopStart;
		sample.loopLength = in.loopEnd > in.loopStart ? in.loopEnd - in.loopStart : 0;
		sample.volume = LoaderToolkit::scaleVolume64(in.volume);
		sample.setADPCMMark(in.packing == PACKING_ADPCM);
		// Only a forward loop is set here.
		sample.type = (in.flags & SAMPLE_LOOP) ? TXMSample::TYPE_LOOP_FORWARD : 0;
		if (in.flags & SAMPLE_16BIT)
			sample.type |= TXMSample::TYPE_16BIT;
		XModule::convertc4spd(in.c4spd, &sample.finetune, &sample.relativeNote);
	}

	// Bytes of a packed pattern at `offset`, as many as the file holds.
	std::vector<qb_ubyte> readPackedPattern(XMFileBase& file, qb_uint32 offset)
	{
		file.seekWithBaseOffset(offset);
		// The stored length counts its own two bytes: 258 leaves 256 bytes to read, and a value
		// below 2 gives an empty pattern.
		const qb_uword packedLength = file.readWord();
		if (packedLength < 2)
			return {};
		std::vector<qb_ubyte> packed(file.heldBytes(packedLength - 2u));
		file.readRecord(packed.data(), (qb_uint32)packed.size());
		return packed;
	}

	class S3MReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		S3MHeader header;
		std::vector<qb_ubyte> orders;
		std::vector<qb_uword> instrumentPointers;
		std::vector<qb_uword> patternPointers;
		// Data offsets indexed by instrument, 0 for instruments without sample data.
		std::vector<qb_uint32> dataOffsets;

		qb_sint32 readTables();
		void convertHeader();
		qb_sint32 readInstruments();
		qb_sint32 readPatterns();
		qb_sint32 loadSampleData();
	};

	// The header and the three tables behind it, checked against the file
	// and the song's limits before anything is stored.
	qb_sint32 S3MReader::readTables()
	{
		qb_ubyte bytes[HEADER_SIZE];
		if (!file.readRecord(bytes, HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		header = decodeHeader(bytes);
		if (header.fileType != FILE_TYPE_S3M)
			return MODULE_LOAD_MALFORMED;
		// The sum is taken in 64 bits and checked against the bytes left before any vector is
		// sized, so huge counts fail early: 100 orders, 50 instruments and 40 patterns need 100 +
		// 100 + 80 = 280 bytes.
		const qb_uint64 tableBytes = (qb_uint64)header.orderCount + 2ull * header.instrumentCount + 2ull * header.patternCount;
		if (tableBytes > file.bytesLeft() || header.instrumentCount > XModule::MAX_INSTRUMENTS
			|| header.patternCount > XModule::MAX_PATTERNS)
			return MODULE_LOAD_MALFORMED;

		orders.resize(header.orderCount);
		instrumentPointers.resize(header.instrumentCount);
		patternPointers.resize(header.patternCount);
		// The tables follow the header directly, in the order orders, instrument pointers, pattern
		// pointers.
		file.readRecord(orders.data(), header.orderCount);
		file.readWords(instrumentPointers.data(), header.instrumentCount);
		file.readWords(patternPointers.data(), header.patternCount);
		return MODULE_LOAD_OK;
	}

	void S3MReader::convertHeader()
	{
		std::memcpy(song.title, header.title, TITLE_SIZE);
		song.titleTerminator = header.terminator;
		std::memcpy(song.signature, header.signature, 4);
		song.instrumentCount = header.instrumentCount;
		song.patternCount = header.patternCount;
		song.mainVolume = LoaderToolkit::scaleVolume64(header.globalVolume);
		song.speed = header.speed;
		song.tempo = header.tempo;
		// Version 0x1300 or header flag 0x40 selects the Scream Tracker 3.00 rules.
		song.flags = (header.version == VERSION_ST300 || (header.flags & FLAG_ST300_VOLUME_SLIDES)) ? FLAGS_ST300 : FLAGS_ST3;

		const qb_ubyte* settings = header.channelSettings;
		// The channel count is the index of the first 255 in the channel settings: settings 0..7
		// followed by 255 give 8; no 255 at all gives 32, and a 255 first gives 0, which becomes
		// 32 below.
		song.channelCount = (qb_uword)(std::find(settings, settings + CHANNEL_SETTINGS, 255) - settings);
		if (song.channelCount == 0)
			song.channelCount = CHANNEL_SETTINGS;

		// The list ends at its first 255; skip markers (254) stay until the
		// song is validated.
		module.setOrderList(orders.data(), (qb_uint32)orders.size(), ORDER_END);
	}

	qb_sint32 S3MReader::readInstruments()
	{
		qb_uint32 made = 0;
		// Sized to the instrument count and zeroed, so skipped instruments keep offset 0 and
		// loadSampleData passes them over.
		dataOffsets.assign(header.instrumentCount, 0);
		for (qb_uint32 i = 0; i < header.instrumentCount; i++)
		{
			if (instrumentPointers[i] == 0)
				continue;
			// Instrument pointers are paragraph numbers, so 16 times the pointer is the record's
			// offset.
			file.seekWithBaseOffset(instrumentPointers[i] * 16u);
			qb_ubyte bytes[INSTRUMENT_SIZE];
			if (!file.readRecord(bytes, INSTRUMENT_SIZE))
				return MODULE_LOAD_MALFORMED;
			const S3MInstrument in = decodeInstrument(bytes);
			// AdLib instruments stay nameless.
			if (in.type == INSTRUMENT_EMPTY || in.type == INSTRUMENT_SAMPLE)
				std::memcpy(module.instruments[i].name, in.name, SAMPLE_NAME_SIZE);
			// Only sample instruments with a nonzero data offset and a nonzero length get a
			// sample; `made` counts them, so samples stay dense in instrument order.
			if (in.type != INSTRUMENT_SAMPLE || in.dataOffset == 0 || in.length == 0)
				continue;
			convertSample(in, module.samples[made]);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			dataOffsets[i] = in.dataOffset;
			made++;
		}
		song.sampleCount = (qb_uword)made;
		return MODULE_LOAD_OK;
	}

	qb_sint32 S3MReader::readPatterns()
	{
		std::vector<LoaderToolkit::PackedEvent> grid;
		qb_uint32 widest = 0;
		for (qb_uint32 p = 0; p < header.patternCount; p++)
		{
			TXMPattern& pattern = module.patterns[p];
			qb_uint32 channels = 1;
			// Pattern pointer 0 gives empty packed data without any seek, and the pattern is kept
			// one channel wide.
			const std::vector<qb_ubyte> packed = patternPointers[p] ? readPackedPattern(file, patternPointers[p] * 16u) : std::vector<qb_ubyte>();
			ByteCursor cursor(packed.data(), packed.size());
			const qb_uint32 highest = LoaderToolkit::unpackPattern(cursor, PACKING, grid);
			if (patternPointers[p] != 0)
				channels = std::min<qb_uint32>(highest + 1, song.channelCount);
			if (!pattern.allocate(LoaderToolkit::PACKED_ROWS, (qb_ubyte)channels, 2))
				return MODULE_LOAD_OUT_OF_MEMORY;
			for (qb_uint32 row = 0; row < LoaderToolkit::PACKED_ROWS; row++)
			{
				for (qb_uint32 channel = 0; channel < channels; channel++)
					convertCell(grid[row * LoaderToolkit::PACKED_CHANNELS + channel], pattern.cellAt(row, channel));
			}
			widest = std::max(widest, channels);
		}
		// The song's channel count shrinks to the widest pattern: 16 channels in the settings with
		// no pattern wider than 6 give 6. Without patterns it stays as the settings gave it.
		if (header.patternCount > 0 && widest < song.channelCount)
			song.channelCount = (qb_uword)widest;
		return MODULE_LOAD_OK;
	}

	qb_sint32 S3MReader::loadSampleData()
	{
		// The file's sample format word: 2 is unsigned data, anything else signed.
		const bool isUnsigned = header.sampleFormat == SAMPLE_FORMAT_UNSIGNED;
		const qb_sint32 plain8 = isUnsigned ? XModule::DECODE_UNSIGNED : 0;
		qb_uint32 k = 0;
		for (qb_uint32 i = 0; i < header.instrumentCount; i++)
		{
			if (dataOffsets[i] == 0)
				continue;
			TXMSample& sample = module.samples[k];
			// ADPCM-marked samples use the ADPCM decoder in place of the plain 8-bit flags; 16-bit
			// data adds DECODE_16BIT to the same flags.
			const qb_sint32 flags8 = sample.hasADPCMMark() ? XModule::DECODE_ADPCM : plain8;
			// Each sample's data is read from its own offset, so the data may lie in any order in
			// the file.
			file.seekWithBaseOffset(dataOffsets[i]);
			const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)k, flags8, flags8 | XModule::DECODE_16BIT);
			if (result != MODULE_LOAD_OK)
				return result;
			// The mark only carries the packing from convertSample to this load, so it is cleared
			// once the data is decoded.
			sample.setADPCMMark(false);
			k++;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 S3MReader::load()
	{
		// If readTables fails, load returns at once, before convertHeader touches the song; later
		// steps run only while the ones before them succeed.
		qb_sint32 result = readTables();
		if (result != MODULE_LOAD_OK)
			return result;
		convertHeader();
		result = readInstruments();
		if (result == MODULE_LOAD_OK)
			result = readPatterns();
		if (result == MODULE_LOAD_OK)
			result = loadSampleData();
		if (result != MODULE_LOAD_OK)
			return result;

		// The tracker name, default panning and sample post-processing are applied only when every
		// step succeeded.
		std::strcpy(song.tracker, "Screamtracker 3");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderS3M::identifyModule(const qb_ubyte* header)
{
	// Compares the four bytes at offset 44, so `header` must hold at least 48 bytes.
	return std::memcmp(header + 44, "SCRM", 4) == 0 ? "S3M" : nullptr;
}

qb_sint32 LoaderS3M::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<S3MReader>(file, module);
}
