/*
 * Loads a Game Music Creator module. A 444-byte header holds 15 sample headers, the order count
 * and a table of 100 order words; four-channel Amiga-style patterns follow, then the sample data
 * in header order. identifyModule checks volumes, padding and order words. load keeps each
 * header's stored byte count so that, after the patterns, it can read or skip every sample's bytes
 * in step with the file, even when a sample was emptied as too short.
 */
#include "quibbplay/formats/gmc/LoaderGMC.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char* const FORMAT_NAME = "GMC";
	const qb_uint32 INSTRUMENTS = 15;
	const qb_ubyte CHANNELS = 4;
	const qb_uint32 SAMPLE_HEADER_SIZE = 16;
	const qb_uint32 VOLUME_OFFSET = 7;
	const qb_ubyte MAX_VOLUME = 64;
	const qb_uint32 PADDING_OFFSET = 240;
	const qb_uint32 PADDING_SIZE = 3;
	const qb_uint32 ORDER_COUNT_OFFSET = 243;
	const qb_uint32 ORDERS_OFFSET = 244;
	const qb_uint32 ORDER_TABLE_SIZE = 100;
	const qb_uint32 HEADER_SIZE = 444;
	const qb_uword PATTERN_OFFSET_LOW_BITS = 0x3FF;
	const qb_uint32 PATTERN_OFFSET_SHIFT = 10;
	// Samples and loops of this many bytes or fewer are none.
	const qb_sint32 TINY = 4;

	struct GmcLoop
	{
		qb_sint32 start;
		qb_sint32 length;
	};

	// A above 4 bytes counts back from the sample's end; B then shortens
	// the loop. A loop formed outside the sample is none.
	GmcLoop loopOf(qb_sint32 length, qb_sint32 a, qb_sint32 b)
	{
		// Example: length 1000, A 200 and B 50 give start 800 and length 150; with A of 4 or less,
		// B is the start and A the length.
		GmcLoop loop = a > TINY ? GmcLoop{length - a, a - b} : GmcLoop{b, a};
		if (loop.start < 0 || loop.length <= TINY)
			loop = {0, 0};
		return loop;
	}

	void makeSample(const qb_ubyte* entry, TXMSample& sample)
	{
		// Lengths and loop values are stored in 16-bit words and doubled to bytes.
		const qb_sint32 length = BigEndian::GET_WORD(entry + 4) * 2;
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.relativeNote = 0;
		sample.finetune = XModule::modfinetunes[entry[6] & 0x0F];
		sample.volume = LoaderToolkit::scaleVolume64(entry[VOLUME_OFFSET]);
		sample.panning = 128;
		const GmcLoop loop = loopOf(length, BigEndian::GET_WORD(entry + 12) * 2, BigEndian::GET_WORD(entry + 14) * 2);
		sample.loopStart = (qb_uint32)loop.start;
		sample.loopLength = (qb_uint32)loop.length;
		sample.type = loop.length ? TXMSample::TYPE_LOOP_FORWARD : 0;
		// A sample of 4 bytes or fewer gets length 0, which load uses to skip its data.
		sample.length = length > TINY ? (qb_uint32)length : 0;
	}

	void convertEffect(qb_ubyte& effect, qb_ubyte& operand)
	{
		switch (effect)
		{
			case 1: effect = EffectPortamentoUp; break;
			case 2: effect = EffectPortamentoDown; break;
			case 3:
				effect = EffectSetVolume;
				operand = LoaderToolkit::scaleVolume64(operand);
				break;
			case 4: effect = EffectPatternBreak; break;
			case 5: effect = EffectPositionJump; break;
			// Codes 6, 7 and anything above 8 become no effect with a cleared operand.
			case 8: effect = EffectSetSpeedOrTempo; break;
			default:
				effect = EffectNone;
				operand = 0;
				break;
		}
	}
}

const char* LoaderGMC::identifyModule(const qb_ubyte* header)
{
	for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
	{
		// Each of the 15 sample volumes must be at most 64.
		if (header[i * SAMPLE_HEADER_SIZE + VOLUME_OFFSET] > MAX_VOLUME)
			return nullptr;
	}
	const qb_ubyte* padding = header + PADDING_OFFSET;
	if (std::any_of(padding, padding + PADDING_SIZE, [](qb_ubyte b) { return b != 0; }) || header[ORDER_COUNT_OFFSET] == 0)
		return nullptr;
	for (qb_uint32 i = 0; i < header[ORDER_COUNT_OFFSET]; i++)
	{
		// Each order word in use must have its low 10 bits clear; shifted right by 10, it gives
		// the pattern number.
		if (BigEndian::GET_WORD(header + ORDERS_OFFSET + i * 2) & PATTERN_OFFSET_LOW_BITS)
			return nullptr;
	}
	return FORMAT_NAME;
}

void LoaderGMC::convertCell(const qb_ubyte* bytes, TXMCell cell)
{
	LoaderToolkit::decodeAmigaCell(bytes, cell.note(), cell.instrument(), cell.effect(0), cell.operand(0));
	convertEffect(cell.effect(0), cell.operand(0));
}

qb_sint32 LoaderGMC::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte bytes[HEADER_SIZE];
	file.readRecord(bytes, HEADER_SIZE);
	TModuleHeader& header = module->header;
	header.instrumentCount = INSTRUMENTS;
	header.channelCount = CHANNELS;

	// Every header with a length keeps its slot, also one emptied as too short.
	qb_uint32 storedBytes[INSTRUMENTS];
	qb_uint32 made = 0;
	for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
	{
		const qb_ubyte* entry = bytes + i * SAMPLE_HEADER_SIZE;
		// Zero means the header has no data in the file and takes no sample slot.
		storedBytes[i] = BigEndian::GET_WORD(entry + 4) * 2u;
		if (storedBytes[i] == 0)
			continue;
		TXMSample& sample = module->samples[made];
		makeSample(entry, sample);
		module->setSingleSampleInstrument(i, (qb_sint32)made);
		if (sample.length == 0)
			module->instruments[i].sampleCount = 0;
		made++;
	}
	header.sampleCount = (qb_uword)made;

	ByteCursor cursor(bytes + ORDER_COUNT_OFFSET, HEADER_SIZE - ORDER_COUNT_OFFSET);
	// The count is capped at 100, the table size.
	header.orderCount = (qb_uword)std::min<qb_uint32>(cursor.u8(), ORDER_TABLE_SIZE);
	for (qb_uint32 i = 0; i < ORDER_TABLE_SIZE; i++)
		header.orders[i] = (qb_ubyte)((cursor.be16() >> PATTERN_OFFSET_SHIFT) & 0xFF);
	// Every entry counts, also those past the song length.
	header.patternCount = (qb_uword)(1 + *std::max_element(header.orders, header.orders + ORDER_TABLE_SIZE));

	// Patterns begin right after the header.
	file.seekWithBaseOffset(HEADER_SIZE);
	const qb_sint32 result = LoaderToolkit::loadAmigaPatterns(file, *module, header.patternCount, CHANNELS, convertCell);
	if (result != MODULE_LOAD_OK)
		return result;

	// The bytes of samples emptied as too short are stored all the same.
	for (qb_uint32 i = 0, slot = 0; i < INSTRUMENTS; i++)
	{
		if (storedBytes[i] == 0)
			continue;
		if (module->samples[slot].length == 0)
			LoaderToolkit::skipFileBytes(file, storedBytes[i]);
		else if (const qb_sint32 loaded = module->loadModuleSample(file, (qb_sint32)slot))
			return loaded;
		slot++;
	}

	// Tempo, speed and main volume are fixed values.
	header.tempo = 125;
	header.speed = 6;
	header.mainVolume = 255;
	module->setAmigaPanning();
	module->postProcessSamples(false);
	std::strcpy(header.tracker, "Game Music Creator");
	return MODULE_LOAD_OK;
}
