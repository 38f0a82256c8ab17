/*
 * Loads the first layout of Digisound Interface Kit modules through a ModuleReader subclass. load
 * runs readHeader, readInstruments, readPatterns and then the sample loading, in that order. The
 * header step fills the pointer lists the other steps seek through. readInstruments returns the
 * data offsets of the samples it made, in sample order, and loadModuleSamplesAt reads 16-bit
 * sample data from them. Every pointer counts 16-byte paragraphs.
 */
#include "quibbplay/formats/dsm/LoaderDSMv1.h"

#include "quibbplay/core/ByteCursor.h"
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
	// identifyModule compares all four bytes, but only the first three are kept as the song's
	// signature.
	const qb_ubyte SIGNATURE[4] = {'D', 'S', 'M', 0x10};
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 HEADER_SIZE = 176;
	const qb_uint32 TITLE_OFFSET = 4;
	const qb_uint32 TITLE_SIZE = 28;
	const qb_uint32 ORDER_OFFSET = 48;
	const qb_uint32 ORDER_TABLE_SIZE = 128;
	// Pointer 0x20 is byte offset 512.
	const qb_uint32 PARAGRAPH = 16;

	const qb_ubyte INSTRUMENT_TAG[4] = {'D', 'S', 'I', 0x10};
	const qb_uint32 INSTRUMENT_SIZE = 47;
	const qb_uint32 NAME_OFFSET = 4;
	const qb_uint32 NAME_SIZE = 30;

	const qb_uint32 PATTERN_SIZE_FIELD = 2;
	// Added to every non-zero note.
	const qb_sint32 NOTE_OFFSET = 24;

	class DSMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		std::vector<qb_uword> instrumentPointers;
		std::vector<qb_uword> patternPointers;

		void readHeader();
		std::vector<qb_uint64> readInstruments();
		qb_sint32 readPatterns();
	};

	void DSMReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		file.readRecord(bytes, HEADER_SIZE);
		std::memcpy(song.signature, bytes, SIGNATURE_SIZE);
		std::memcpy(song.title, bytes + TITLE_OFFSET, TITLE_SIZE);
		// Bytes 37 to 43 hold channels, orders, instruments, patterns, speed, tempo and a 0..64
		// main volume.
		song.channelCount = DSMCommon::songChannels(bytes[37]);
		// The table holds 128 entries whatever the count says.
		song.orderCount = std::min<qb_uword>(bytes[38], ORDER_TABLE_SIZE);
		song.instrumentCount = bytes[39];
		song.patternCount = bytes[40];
		song.speed = bytes[41];
		song.tempo = bytes[42];
		song.mainVolume = LoaderToolkit::scaleVolume64(bytes[43]);
		std::memcpy(song.orders, bytes + ORDER_OFFSET, ORDER_TABLE_SIZE);

		// The header is followed by one pointer word per instrument, then one per pattern; a
		// pointer of 0 means there is no record.
		instrumentPointers.resize(song.instrumentCount);
		file.readWords(instrumentPointers.data(), song.instrumentCount);
		patternPointers.resize(song.patternCount);
		file.readWords(patternPointers.data(), song.patternCount);
	}

	// The file position of each made sample's data. A record without its
	// tag leaves its instrument empty; a sample without length is made by
	// none.
	std::vector<qb_uint64> DSMReader::readInstruments()
	{
		std::vector<qb_uint64> offsets;
		for (qb_uint32 i = 0; i < song.instrumentCount; i++)
		{
			if (instrumentPointers[i] == 0)
				continue;
			LoaderToolkit::seekInModule(file, (qb_uint64)instrumentPointers[i] * PARAGRAPH);
			qb_ubyte bytes[INSTRUMENT_SIZE];
			file.readRecord(bytes, INSTRUMENT_SIZE);
			if (std::memcmp(bytes, INSTRUMENT_TAG, sizeof(INSTRUMENT_TAG)) != 0)
				continue;
			std::memcpy(module.instruments[i].name, bytes + NAME_OFFSET, NAME_SIZE);
			const qb_uint32 length = LittleEndian::GET_WORD(bytes + 38);
			if (length == 0)
				continue;
			// Samples are numbered in the order they are made, so offsets[k] belongs to sample k.
			const qb_uint32 k = (qb_uint32)offsets.size();
			TXMSample& sample = module.samples[k];
			std::memcpy(sample.name, bytes + NAME_OFFSET, NAME_SIZE);
			sample.panning = 128;
			sample.flags = TXMSample::FLAG_SET_VOLUME;
			sample.length = length;
			// The words at 40 and 42 bound the loop, the word at 44 is the C-4 rate, and byte 46
			// is the 0..64 volume.
			LoaderToolkit::fitSampleLoop(sample, LittleEndian::GET_WORD(bytes + 40), LittleEndian::GET_WORD(bytes + 42), TXMSample::TYPE_LOOP_FORWARD);
			XModule::convertc4spd(LittleEndian::GET_WORD(bytes + 44), &sample.finetune, &sample.relativeNote);
			sample.volume = LoaderToolkit::scaleVolume64(bytes[46]);
			module.setSingleSampleInstrument(i, (qb_sint32)k);
			// The data position is a 24-bit paragraph number with byte 35 as its high part: byte
			// 35 = 1 and word 0x0002 give 0x10002 paragraphs, which is byte 0x100020.
			const qb_uint32 paragraphs = ((qb_uint32)bytes[35] << 16) | LittleEndian::GET_WORD(bytes + 36);
			offsets.push_back(paragraphs * PARAGRAPH);
		}
		song.sampleCount = (qb_uword)offsets.size();
		return offsets;
	}

	// A pattern without a position is an empty one of one channel.
	qb_sint32 DSMReader::readPatterns()
	{
		DSMCommon::Grid grid;
		for (qb_uint32 p = 0; p < song.patternCount; p++)
		{
			std::vector<qb_ubyte> packed;
			if (patternPointers[p])
			{
				LoaderToolkit::seekInModule(file, (qb_uint64)patternPointers[p] * PARAGRAPH);
				qb_ubyte sizeField[PATTERN_SIZE_FIELD];
				file.readRecord(sizeField, PATTERN_SIZE_FIELD);
				const qb_uint32 size = LittleEndian::GET_WORD(sizeField);
				// The size word counts itself, so 2 is taken off; a size of 2 or less gives no
				// bytes.
				packed = LoaderToolkit::readFileBytes(file, size > PATTERN_SIZE_FIELD ? size - PATTERN_SIZE_FIELD : 0);
			}
			// unpackDSMPattern clears the grid even when the cursor is empty, so a pattern without
			// a position comes out empty, and the grid can be reused across patterns.
			ByteCursor cursor(packed.data(), packed.size());
			// This layout stores its flag bytes XORed.
			const qb_uint32 highest = DSMCommon::unpackDSMPattern(cursor, true, grid);
			const qb_uint32 channels = patternPointers[p] ? DSMCommon::patternChannels(highest, song.channelCount) : 1;
			if (convertDSMPattern(module.patterns[p], grid, channels, NOTE_OFFSET) != MODULE_LOAD_OK)
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 DSMReader::load()
	{
		readHeader();
		const std::vector<qb_uint64> offsets = readInstruments();
		// readPatterns fails only when a pattern cannot be allocated.
		if (readPatterns() != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;
		// Decoded as 16-bit samples, each read from its recorded offset.
		const qb_sint32 result = module.loadModuleSamplesAt(file, offsets, 0, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;

		std::strcpy(song.tracker, "Digisound Interface Kit");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderDSMv1::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? "DSMv1" : nullptr;
}

qb_sint32 LoaderDSMv1::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<DSMReader>(file, module);
}
