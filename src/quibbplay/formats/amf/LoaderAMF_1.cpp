/*
 * Reads ASYLUM modules: one fixed block holds speed, tempo, counts, a 256-entry order table and 64
 * sample records, and the patterns and then the sample data follow it. `load` clears the module,
 * fills the song header and instruments from that block, reads the patterns through the shared
 * Amiga pattern reader with `convertCell`, and finally reads each record's sample bytes in record
 * order. Samples are numbered only for records long enough to play, so the record loop and the
 * data loop must count them the same way.
 */
#include "quibbplay/formats/amf/LoaderAMF_1.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char* const FORMAT_NAME = "AMF_1";
	const char SIGNATURE[] = "ASYLUM Music Format";
	const qb_uint32 SIGNATURE_SIZE = 19;
	const qb_uint32 KEPT_SIGNATURE_SIZE = 6;

	const qb_uint32 SPEED_AT = 32;
	const qb_uint32 TEMPO_AT = 33;
	const qb_uint32 SAMPLE_COUNT_AT = 34;
	const qb_uint32 PATTERN_COUNT_AT = 35;
	const qb_uint32 ORDER_COUNT_AT = 36;
	const qb_uint32 ORDERS_AT = 38;
	const qb_uint32 ORDER_TABLE_SIZE = 256;
	const qb_uint32 SAMPLES_AT = ORDERS_AT + ORDER_TABLE_SIZE;
	// The records fill 64 slots whatever the count; the patterns follow them.
	const qb_uint32 SAMPLE_SLOTS = 64;
	const qb_uint32 SAMPLE_RECORD_SIZE = 37;
	// The block is 38 + 256 = 294 bytes up to the first record, plus 64 × 37 = 2368 bytes of
	// records, 2662 bytes in all.
	const qb_uint32 HEADER_SIZE = SAMPLES_AT + SAMPLE_SLOTS * SAMPLE_RECORD_SIZE;

	const qb_uint32 NAME_SIZE = 22;
	const qb_uint32 FINETUNE_AT = 22;
	const qb_uint32 VOLUME_AT = 23;
	const qb_uint32 LENGTH_AT = 25;
	const qb_uint32 LOOP_START_AT = 29;
	const qb_uint32 LOOP_LENGTH_AT = 33;

	const qb_ubyte CHANNELS = 8;
	// Samples and loops of this many values or fewer play nothing; a loop
	// starting there starts at the sample's beginning.
	const qb_uint32 TINY = 2;

	// The record's loop, cut at the sample's end.
	void fitLoop(TXMSample& sample, qb_uint64 start, qb_uint64 length)
	{
		// A loop that starts at or past the sample's end becomes no loop. Otherwise its length is
		// cut to what remains: in a 1000-value sample, start 900 with length 500 becomes length
		// 100, ending at 1000.
		if (start >= sample.length)
			start = length = 0;
		length = std::min<qb_uint64>(length, sample.length - start);
		if (start <= TINY)
			start = 0;
		LoaderToolkit::fitSampleLoop(sample, (qb_sint64)start, length > TINY ? (qb_sint64)(start + length) : 0, TXMSample::TYPE_LOOP_FORWARD);
	}

	void makeSample(const qb_ubyte* record, TXMSample& sample)
	{
		std::memcpy(sample.name, record, NAME_SIZE);
		// The finetune is a ProTracker nibble; the bits above it name nothing.
		XModule::convertc4spd((qb_uint32)LoaderToolkit::sfinetunes[record[FINETUNE_AT] & 0x0F], &sample.finetune, &sample.relativeNote);
		sample.volume = LoaderToolkit::scaleVolume64(record[VOLUME_AT]);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.length = LittleEndian::GET_DWORD(record + LENGTH_AT);
		fitLoop(sample, LittleEndian::GET_DWORD(record + LOOP_START_AT), LittleEndian::GET_DWORD(record + LOOP_LENGTH_AT));
	}
}

const char* LoaderAMF_1::identifyModule(const qb_ubyte* header)
{
	// All 19 signature bytes must match; the first 3 bytes are not enough.
	return std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0 ? FORMAT_NAME : nullptr;
}

void LoaderAMF_1::convertCell(const qb_ubyte* bytes, TXMCell cell)
{
	// A stored 0 stays an empty note; any other value is raised by one before it is held to the
	// note range.
	cell.note() = bytes[0] ? LoaderToolkit::sanitizeNote((qb_ubyte)(bytes[0] + 1)) : 0;
	cell.instrument() = bytes[1];
	cell.effect(0) = bytes[2];
	cell.operand(0) = bytes[3];
	// The ProTracker commands keep their numbers; E8x is set panning.
	if (cell.effect(0) <= 0x0F)
	{
		LoaderToolkit::convertProtrackerEffect(cell.effect(0), cell.operand(0));
		LoaderToolkit::convertExtendedPanning(cell.effect(0), cell.operand(0));
	}
}

qb_sint32 LoaderAMF_1::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte bytes[HEADER_SIZE];
	file.readRecord(bytes, HEADER_SIZE);
	TModuleHeader& header = module->header;
	const qb_uint32 instruments = bytes[SAMPLE_COUNT_AT];
	// The record area has only 64 slots, so a larger count would read records past the block.
	if (instruments > SAMPLE_SLOTS)
		return MODULE_LOAD_MALFORMED;
	// Only the first six bytes of the signature are kept in the song header.
	std::memcpy(header.signature, bytes, KEPT_SIGNATURE_SIZE);
	header.speed = bytes[SPEED_AT];
	header.tempo = bytes[TEMPO_AT];
	header.instrumentCount = (qb_uword)instruments;
	header.patternCount = bytes[PATTERN_COUNT_AT];
	header.orderCount = bytes[ORDER_COUNT_AT];
	std::memcpy(header.orders, bytes + ORDERS_AT, ORDER_TABLE_SIZE);
	header.channelCount = CHANNELS;
	header.flags = TModuleHeader::FLAG_PROTRACKER_RULES;
	header.mainVolume = 255;

	// A record too short to play leaves its instrument without a sample and
	// its slot to the next instrument; its bytes are stored all the same.
	qb_uint32 storedBytes[SAMPLE_SLOTS];
	qb_uint32 made = 0;
	for (qb_uint32 i = 0; i < instruments; i++)
	{
		const qb_ubyte* record = bytes + SAMPLES_AT + i * SAMPLE_RECORD_SIZE;
		std::memcpy(module->instruments[i].name, record, NAME_SIZE);
		storedBytes[i] = LittleEndian::GET_DWORD(record + LENGTH_AT);
		// These records still keep their instrument name, but they get neither a sample nor a
		// sample number.
		if (storedBytes[i] <= TINY)
			continue;
		// Samples are numbered densely: instrument i takes sample `made`, which counts only the
		// records read so far that are long enough to play.
		makeSample(record, module->samples[made]);
		module->setSingleSampleInstrument(i, (qb_sint32)made);
		made++;
	}
	header.sampleCount = (qb_uword)made;

	const qb_sint32 result = LoaderToolkit::loadAmigaPatterns(file, *module, header.patternCount, CHANNELS, convertCell);
	if (result != MODULE_LOAD_OK)
		return result;
	// Sample data follows the patterns in record order. `slot` advances only for records that got
	// a sample, so it matches the numbering used above. The bytes of a record too short to play
	// are skipped, so the next record's data starts where it should.
	for (qb_uint32 i = 0, slot = 0; i < instruments; i++)
	{
		if (storedBytes[i] <= TINY)
			LoaderToolkit::skipFileBytes(file, storedBytes[i]);
		else if (const qb_sint32 loaded = module->loadModuleSample(file, (qb_sint32)slot++))
			return loaded;
	}

	std::strcpy(header.tracker, "..converted..");
	// The format stores no panning, so every channel takes the default.
	module->setDefaultPanning();
	module->postProcessSamples(false);
	return MODULE_LOAD_OK;
}
