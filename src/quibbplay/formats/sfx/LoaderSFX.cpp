/*
 * Loads a SoundFX module, which is a fixed 660-byte header, then packed 4-byte pattern cells, then
 * raw sample data, read in that file order. load takes the sample lengths, the tempo delay, 15
 * instrument headers and the order table from the header. It makes a sample only for an instrument
 * longer than 4 bytes and records that sample's slot. It then decodes the patterns through
 * convertCell and finally reads or skips each instrument's data in instrument order. convertCell
 * maps stored effect numbers with convertEffect unless the cell holds one of the 0xFF special
 * codes, and bpmOfDelay turns the header's delay into a tempo.
 */
#include "quibbplay/formats/sfx/LoaderSFX.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstring>

namespace
{
	const char* const FORMAT_NAME = "SFX";
	const qb_uint32 INSTRUMENTS = 15;
	const qb_ubyte CHANNELS = 4;
	const qb_uint32 SIGNATURE_OFFSET = 60;
	const qb_uint32 SIGNATURE_SIZE = 4;
	// identifyModule rejects the header if any of the 15 length fields is above this.
	const qb_uint32 MAX_LENGTH = 0x20000;
	// 660 is 15 four-byte lengths + 4 signature bytes + 2 delay bytes + 14 unused bytes + 15 × 30
	// instrument bytes + the order count, the restart byte and 128 orders.
	const qb_uint32 HEADER_SIZE = 660;
	const qb_uint32 UNUSED_SIZE = 14;
	const qb_uint32 INSTRUMENT_HEADER_SIZE = 30;
	const qb_uint32 SAMPLE_NAME_SIZE = 22;
	const qb_uint32 ORDER_TABLE_SIZE = 128;
	// Bytes of the smallest sample that is made; shorter ones are skipped.
	const qb_uint32 TINY_SAMPLE = 4;
	const qb_uint32 MIN_LOOP_LENGTH = 4;

	// Dividend of bpmOfDelay. A delay of 14204 gives 125, a delay of 1000 gives 1776, held to 255,
	// and a delay of 65535 gives 27, raised to 32.
	const qb_uint32 DELAY_CLOCK = 0x1B1D22;
	const qb_uword DEFAULT_BPM = 125;
	const qb_uword MIN_BPM = 32;
	const qb_uword MAX_BPM = 255;

	const qb_ubyte SPECIAL_CODE = 0xFF;
	const qb_ubyte SPECIAL_FIRST = 0xFC;
	const qb_ubyte SPECIAL_RAW_NO_NOTE = 0xFC;
	const qb_ubyte SPECIAL_NOTE_ONLY = 0xFD;
	const qb_ubyte SPECIAL_SILENCE = 0xFE;

	// Rewrites a stored effect number and its operand in place; numbers without a case become no
	// effect with operand 0. For effect 2, operand 0x30 has no low nibble, so it becomes
	// portamento down by 3, while 0x05 becomes portamento up by 5.
	void convertEffect(qb_ubyte& effect, qb_ubyte& operand)
	{
		const qb_ubyte value = operand;
		operand = 0;
		switch (effect)
		{
			case 1:
				// Effect 1 with operand 0 is not dropped; it becomes portamento up with operand 0.
				effect = value ? EffectArpeggio : EffectPortamentoUp;
				operand = value;
				break;
			case 2:
				effect = (value & 0x0F) ? EffectPortamentoUp : EffectPortamentoDown;
				operand = (value & 0x0F) ? value : (qb_ubyte)(value >> 4);
				break;
			case 5:
				effect = EffectFineVolumeSlideUp;
				operand = value;
				break;
			case 6:
				effect = EffectSetVolume;
				// The volume is inverted: 255 minus the scaled value, so a larger stored value
				// gives a smaller result.
				operand = (qb_ubyte)(255 - LoaderToolkit::scaleVolume64(value));
				break;
			case 7:
				effect = EffectPortamentoUp;
				operand = value;
				break;
			case 8:
				effect = EffectPortamentoDown;
				operand = value;
				break;
			default:
				effect = EffectNone;
				break;
		}
	}

	// Sample k of the instrument header, its length from the table.
	void makeSample(const qb_ubyte* entry, qb_uint32 length, TXMSample& sample)
	{
		std::memcpy(sample.name, entry, SAMPLE_NAME_SIZE);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.relativeNote = 0;
		// Only the low nibble of byte 24 picks the finetune from the MOD table.
		sample.finetune = XModule::modfinetunes[entry[24] & 0x0F];
		sample.length = length;
		sample.loopStart = BigEndian::GET_WORD(entry + 26);
		sample.loopLength = BigEndian::GET_WORD(entry + 28) * 2u;
		// The stored volume range 0..63 is stretched toward 0..64 before scaling, so 63 becomes 64
		// and 32 stays 32.
		sample.volume = LoaderToolkit::scaleVolume64(entry[25] * 64u / 63u);
		sample.panning = 128;
		// The stored loop length counts words. A loop is kept only above 4 bytes, so a stored 2 (4
		// bytes) leaves the sample unlooped with its loop length zeroed.
		sample.type = sample.loopLength > MIN_LOOP_LENGTH ? TXMSample::TYPE_LOOP_FORWARD : 0;
		if (!sample.type)
			sample.loopLength = 0;
	}
}

const char* LoaderSFX::identifyModule(const qb_ubyte* header)
{
	// Reads header bytes 0..63: the tag at offset 60 and the 15 big-endian lengths before it.
	if (std::memcmp(header + SIGNATURE_OFFSET, "SONG", SIGNATURE_SIZE) != 0)
		return nullptr;
	for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
	{
		if (BigEndian::GET_DWORD(header + i * 4) > MAX_LENGTH)
			return nullptr;
	}
	return FORMAT_NAME;
}

qb_uword LoaderSFX::bpmOfDelay(qb_uword delay)
{
	if (delay == 0)
		return DEFAULT_BPM;
	return (qb_uword)std::clamp<qb_uint32>(DELAY_CLOCK / delay, MIN_BPM, MAX_BPM);
}

void LoaderSFX::convertCell(const qb_ubyte* bytes, TXMCell cell)
{
	LoaderToolkit::decodeAmigaCell(bytes, cell.note(), cell.instrument(), cell.effect(0), cell.operand(0));
	// A cell is special only when its first byte is 0xFF and its second is 0xFC or more. Every
	// other cell takes the normal effect conversion, including 0xFF followed by a lower byte.
	if (bytes[0] != SPECIAL_CODE || bytes[1] < SPECIAL_FIRST)
	{
		convertEffect(cell.effect(0), cell.operand(0));
		return;
	}
	// The special codes keep their effect nibble and operand unconverted.
	switch (bytes[1])
	{
		case SPECIAL_SILENCE:
			cell.note() = 0;
			cell.instrument() = 0;
			cell.effect(0) = EffectSetVolume;
			cell.operand(0) = 0;
			break;
		case SPECIAL_NOTE_ONLY:
			cell.instrument() = 0;
			cell.effect(0) = EffectNone;
			cell.operand(0) = 0;
			break;
		case SPECIAL_RAW_NO_NOTE:
			cell.note() = 0;
			break;
		default:
			break;
	}
}

qb_sint32 LoaderSFX::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte bytes[HEADER_SIZE];
	// The whole header is read at once, and the cursor walks that copy in file order, so the
	// cursor reads below must keep their order.
	file.readRecord(bytes, HEADER_SIZE);
	ByteCursor cursor(bytes, HEADER_SIZE);
	TModuleHeader& header = module->header;
	header.instrumentCount = INSTRUMENTS;
	header.channelCount = CHANNELS;

	qb_uint32 lengths[INSTRUMENTS];
	for (qb_uint32& length : lengths)
		length = cursor.be32();
	cursor.read(reinterpret_cast<qb_ubyte*>(header.signature), SIGNATURE_SIZE);
	header.tempo = bpmOfDelay(cursor.be16());
	header.speed = 6;
	header.mainVolume = 255;
	cursor.skip(UNUSED_SIZE);

	// slots holds each instrument's sample index, or -1 when no sample was made. Samples are
	// packed: with instruments 0 and 2 long enough and 1 too short, slots starts {0, -1, 1}.
	qb_sint32 slots[INSTRUMENTS];
	qb_uint32 made = 0;
	for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
	{
		qb_ubyte entry[INSTRUMENT_HEADER_SIZE];
		cursor.read(entry, INSTRUMENT_HEADER_SIZE);
		// The name is copied even for instruments that get no sample.
		std::memcpy(module->instruments[i].name, entry, SAMPLE_NAME_SIZE);
		slots[i] = -1;
		if (lengths[i] <= TINY_SAMPLE)
			continue;
		makeSample(entry, lengths[i], module->samples[made]);
		module->setSingleSampleInstrument(i, (qb_sint32)made);
		slots[i] = (qb_sint32)made++;
	}
	header.sampleCount = (qb_uword)made;

	// The order count is capped at 128, the table's size; the table itself is always read in full.
	header.orderCount = (qb_uword)std::min<qb_uint32>(cursor.u8(), ORDER_TABLE_SIZE);
	header.restartPosition = cursor.u8();
	cursor.read(header.orders, ORDER_TABLE_SIZE);
	// Every entry counts, also those past the song length.
	header.patternCount = (qb_uword)(1 + *std::max_element(header.orders, header.orders + ORDER_TABLE_SIZE));

	// Patterns start right after the 660-byte header, however far the cursor got.
	file.seekWithBaseOffset(HEADER_SIZE);
	const qb_sint32 result = LoaderToolkit::loadAmigaPatterns(file, *module, header.patternCount, CHANNELS, convertCell);
	if (result != MODULE_LOAD_OK)
		return result;

	// The bytes of samples too short to be made are stored all the same.
	for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
	{
		// The data follow in instrument order, so an instrument without a sample still advances
		// the file by its stored length. A failing sample load stops the loop and its code is
		// returned.
		if (slots[i] < 0)
			LoaderToolkit::skipFileBytes(file, lengths[i]);
		else if (const qb_sint32 loaded = module->loadModuleSample(file, slots[i]))
			return loaded;
	}

	module->setAmigaPanning();
	module->postProcessSamples(false);
	std::strcpy(header.tracker, "SoundFX");
	return MODULE_LOAD_OK;
}
