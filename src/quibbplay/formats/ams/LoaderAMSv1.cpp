/*
 * Loads Extreme Tracker AMS modules whose version word is 0x130, reading the file strictly in
 * stored order: an 18-byte header, 17-byte sample entries, counted names, a blank-packed message,
 * orders, length-prefixed pattern event blocks and then the sample data. Each reader leaves the
 * file at the start of the next part, so reordering or dropping any read misaligns everything
 * after it. The counts decoded from the header drive every later loop, and pattern events and
 * sample data are decoded through AMSCommon.
 */
#include "quibbplay/formats/ams/LoaderAMSv1.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ams/AMSCommon.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	const char* const FORMAT_NAME = "AMSv1";
	const char SIGNATURE[] = "Extreme";
	const qb_uint32 SIGNATURE_SIZE = 7;
	const qb_uword VERSION = 0x130;
	const qb_uint32 HEADER_SIZE = 18;
	const qb_uint32 INSTRUMENT_HEADER_SIZE = 17;
	const qb_uword ROWS = 64;
	const qb_uint32 MESSAGE_LINE = 76;
	const qb_ubyte BLANK_RUN = 0x80;
	const qb_ubyte SAMPLE_PACKED = 0x01;
	const qb_ubyte SAMPLE_16BIT = 0x80;
	const qb_ubyte NOTE_OFFSET = 12;

	// Counts taken from the header that the later readers need; columns is already capped at
	// AMSCommon::MAX_EFFECT_COLUMNS.
	struct AmsHeader
	{
		qb_uint32 channels;
		qb_uint32 columns;
		qb_uint32 instruments;
		qb_uint32 patterns;
		qb_uint32 orders;
	};

	// Entry layout: length at 0, loop start at 4, loop end at 8, finetune and panning nibbles at
	// 12, C-4 rate word at 13, volume at 15, flags at 16. A loop end of 0 leaves the sample
	// unlooped.
	void makeSample(const qb_ubyte* entry, TXMSample& sample)
	{
		const qb_ubyte flags = entry[16];
		sample.length = LittleEndian::GET_DWORD(entry);
		sample.type = (flags & SAMPLE_16BIT) ? TXMSample::TYPE_16BIT : 0;
		sample.flags = TXMSample::FLAG_SET_VOLUME | ((flags & SAMPLE_PACKED) ? AMSCommon::FLAG_PACKED : 0);
		const qb_uint32 loopEnd = LittleEndian::GET_DWORD(entry + 8);
		LoaderToolkit::fitSampleLoop(sample, LittleEndian::GET_DWORD(entry + 4), loopEnd, loopEnd ? TXMSample::TYPE_LOOP_FORWARD : 0);
		AMSCommon::setSampleSound(sample, entry[12], LittleEndian::GET_WORD(entry + 13), 0, entry[15]);
	}

	// Bytes with bit 7 stand for runs of blanks.
	std::vector<qb_ubyte> expandBlanks(const std::vector<qb_ubyte>& stored)
	{
		std::vector<qb_ubyte> text;
		for (qb_ubyte byte : stored)
		{
			// The low seven bits are the blank count, so 0x85 gives five blanks and 0x80 gives
			// none.
			if (byte & BLANK_RUN)
				text.insert(text.end(), byte & 0x7F, ' ');
			else
				text.push_back(byte);
		}
		return text;
	}

	void readMessage(XMFileBase& file, XModule& module)
	{
		// A word gives the stored size; the expanded text is split into 76-character lines.
		std::vector<qb_ubyte> stored(file.heldBytes(file.readWord()));
		file.readRecord(stored.data(), (qb_uint32)stored.size());
		const std::vector<qb_ubyte> text = expandBlanks(stored);
		module.addSongMessageLines(text.data(), (qb_uint32)text.size(), MESSAGE_LINE, 0);
	}

	qb_ubyte convertNote(qb_ubyte note)
	{
		// Note 0 means no note and stays 0; others move up an octave before sanitizing, so 48
		// becomes 60.
		return note ? LoaderToolkit::sanitizeNote(note + NOTE_OFFSET) : 0;
	}

	qb_sint32 readPatterns(XMFileBase& file, XModule& module, const AmsHeader& header)
	{
		module.header.patternCount = (qb_uword)std::min(header.patterns, XModule::MAX_PATTERNS);
		for (qb_uint32 p = 0; p < header.patterns; p++)
		{
			// The length is read even for patterns past MAX_PATTERNS, so the skip keeps the
			// following blocks aligned.
			const qb_uint32 length = file.heldBytes(file.readDword());
			if (p >= XModule::MAX_PATTERNS)
			{
				LoaderToolkit::skipFileBytes(file, length);
				continue;
			}
			TXMPattern& pattern = module.patterns[p];
			// At least one effect column is allocated even for a header giving 0; with 0 columns
			// decodePattern still reads every effect but stores none.
			if (!pattern.allocate(ROWS, (qb_ubyte)header.channels, (qb_ubyte)std::max<qb_uint32>(header.columns, 1)))
				return MODULE_LOAD_OUT_OF_MEMORY;
			const std::vector<qb_ubyte> events = LoaderToolkit::readFileBytes(file, length, AMSCommon::PATTERN_DATA_LIMIT);
			ByteCursor cursor(events.data(), events.size());
			AMSCommon::decodePattern(cursor, pattern, header.columns, convertNote);
		}
		return MODULE_LOAD_OK;
	}

	void skipNames(XMFileBase& file, qb_uint32 count)
	{
		for (qb_uint32 i = 0; i < count && file.bytesLeft() > 0; i++)
			LoaderToolkit::skipFileBytes(file, file.readByte());
	}
}

const char* LoaderAMSv1::identifyModule(const qb_ubyte* header)
{
	const bool signature = std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0;
	return signature && LittleEndian::GET_WORD(header + SIGNATURE_SIZE) == VERSION ? FORMAT_NAME : nullptr;
}

qb_sint32 LoaderAMSv1::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte bytes[HEADER_SIZE];
	file.readRecord(bytes, HEADER_SIZE);
	TModuleHeader& song = module->header;
	std::memcpy(song.signature, bytes, SIGNATURE_SIZE);
	if (LittleEndian::GET_WORD(bytes + SIGNATURE_SIZE) != VERSION)
		return MODULE_LOAD_MALFORMED;
	song.mainVolume = 255;
	std::strcpy(song.tracker, "Extreme Tracker");
	song.speed = 6;
	song.tempo = 125;

	AmsHeader header;
	// Byte 9 packs both counts: 0x43 has low bits 3, giving 4 channels, and top bits 2, giving 2
	// effect columns.
	header.channels = (bytes[9] & 0x1F) + 1u;
	header.columns = std::min<qb_uint32>(bytes[9] >> 5, AMSCommon::MAX_EFFECT_COLUMNS);
	header.instruments = bytes[10];
	header.patterns = LittleEndian::GET_WORD(bytes + 11);
	header.orders = LittleEndian::GET_WORD(bytes + 13);
	// The word at 16 counts bytes after the header that are passed over unread.
	LoaderToolkit::skipFileBytes(file, LittleEndian::GET_WORD(bytes + 16));
	song.channelCount = (qb_uword)header.channels;
	song.instrumentCount = (qb_uword)header.instruments;

	qb_uint32 made = 0;
	for (qb_uint32 i = 0; i < header.instruments; i++)
	{
		qb_ubyte entry[INSTRUMENT_HEADER_SIZE];
		file.readRecord(entry, INSTRUMENT_HEADER_SIZE);
		// Entries of length 0 take no sample slot, so slots are packed: entries with lengths 100,
		// 0 and 50 give instruments 0 and 2 the samples 0 and 1.
		if (LittleEndian::GET_DWORD(entry) == 0)
			continue;
		makeSample(entry, module->samples[made]);
		module->setSingleSampleInstrument(i, (qb_sint32)made);
		made++;
	}
	song.sampleCount = (qb_uword)made;

	const std::string title = AMSCommon::readName(file);
	std::memcpy(song.title, title.data(), title.size());
	for (qb_uint32 i = 0; i < header.instruments; i++)
	{
		const std::string name = AMSCommon::readName(file);
		std::memcpy(module->instruments[i].name, name.data(), name.size());
	}
	// Channel names and then pattern names, each a length byte and its characters, are read and
	// discarded.
	skipNames(file, header.channels + header.patterns);
	readMessage(file, *module);
	AMSCommon::readOrders(file, *module, header.orders);

	const qb_sint32 result = readPatterns(file, *module, header);
	if (result != MODULE_LOAD_OK)
		return result;
	// Sample data follows the patterns in slot order; the packed flag set from entry byte 16 picks
	// the packed decoder for a sample.
	const qb_sint32 loaded = AMSCommon::loadAMSSamples(module, file);
	if (loaded != MODULE_LOAD_OK)
		return loaded;
	module->setDefaultPanning();
	module->postProcessSamples(false);
	return MODULE_LOAD_OK;
}
