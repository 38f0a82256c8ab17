/*
 * Loads a Scream Tracker 2 module through STMReader, which reads in file order: the 48-byte
 * header, 31 sample headers, the 128-entry order list, the patterns and then the sample data.
 * readSamples makes a sample only for headers whose length is at least 32. For each sample it
 * makes, it stores the data's byte offset in dataOffsets in the order the samples were made, and
 * load hands that list to loadModuleSamplesAt. Each pattern cell becomes two columns: column 0
 * carries the volume and column 1 the converted effect.
 */
#include "quibbplay/formats/stm/LoaderSTM.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_uint32 HEADER_SIZE = 48;
	const qb_uint32 TITLE_SIZE = 20;
	const qb_uint32 TAG_OFFSET = 20;
	const qb_uint32 TAG_SIZE = 8;
	const qb_uint32 INSTRUMENTS = 31;
	const qb_uint32 SAMPLE_HEADER_SIZE = 32;
	const qb_uint32 FILE_NAME_SIZE = 12;
	const qb_uint32 ORDER_TABLE_SIZE = 128;
	const qb_ubyte ORDER_END = 99;
	const qb_uint32 CHANNELS = 4;
	const qb_uint32 ROWS = 64;
	const qb_uint32 CELL_SIZE = 4;
	const qb_uint32 PATTERN_SIZE = ROWS * CHANNELS * CELL_SIZE;
	const qb_uint32 SHORTEST_SAMPLE = 32;
	const qb_uint32 NO_LOOP = 0xFFFF;
	const qb_ubyte NOTE_NONE = 255;
	const qb_ubyte VOLUME_MAX = 64;
	// Scream Tracker 2 tunes its samples to C-3; the song plays them as C-4 rates.
	const qb_uint32 C3_RATE_SCALE = 8363;
	const qb_uint32 C3_RATE_BASE = 8448;

	const qb_ubyte EFFECT_ARPEGGIO = 0;
	const qb_ubyte EFFECT_SET_SPEED = 1;
	// The effects B to O in the internal numbering.
	const qb_ubyte EFFECTS[16] = {
		EffectArpeggio, EffectSetSpeed, EffectPositionJump, EffectPatternBreak, EffectST3VolumeSlide,
		EffectFinePortamentoCapableDown, EffectFinePortamentoCapableUp, EffectTonePortamento, EffectVibrato, EffectTremor,
		EffectArpeggio, EffectVibratoVolumeSlide, EffectTonePortamentoVolumeSlide, EffectTremolo, EffectSampleOffset,
		EffectSampleOffset};

	bool isSTMTag(const qb_ubyte* tag)
	{
		return std::memcmp(tag, "!Scream!", TAG_SIZE) == 0 || std::memcmp(tag, "BMOD2STM", TAG_SIZE) == 0;
	}

	// Loop points in bytes; the loop end is stored as an absolute position.
	void convertSample(const qb_ubyte* bytes, TXMSample& sample)
	{
		// The first 12 bytes are the file name; bytes 14..15, the paragraph offset, are read by
		// readSamples instead.
		std::memcpy(sample.name, bytes, FILE_NAME_SIZE);
		sample.length = LittleEndian::GET_WORD(bytes + 16);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		sample.volume = LoaderToolkit::scaleVolume64(bytes[22]);
		// The stored rate is rescaled by 8363/8448, so a stored 8448 becomes 8363.
		const qb_uint32 rate = LittleEndian::GET_WORD(bytes + 24) * C3_RATE_SCALE / C3_RATE_BASE;
		XModule::convertc4spd(rate, &sample.finetune, &sample.relativeNote);
		const qb_uint32 loopEnd = LittleEndian::GET_WORD(bytes + 20);
		// A stored loop end of 0xFFFF means no loop and is passed on as 0.
		LoaderToolkit::fitSampleLoop(sample, LittleEndian::GET_WORD(bytes + 18), loopEnd == NO_LOOP ? 0 : loopEnd,
			TXMSample::TYPE_LOOP_FORWARD);
	}

	// The 4-bit command indexes the 16-entry table, so every value has an entry. Arpeggio with
	// operand 0 becomes no effect, and set speed keeps only the high nibble, so 0x60 gives 6.
	void convertEffect(qb_ubyte command, qb_ubyte operand, qb_ubyte& effect, qb_ubyte& value)
	{
		effect = EFFECTS[command];
		value = operand;
		if (command == EFFECT_ARPEGGIO && operand == 0)
			effect = EffectNone;
		else if (command == EFFECT_SET_SPEED)
			value = operand >> 4;
	}

	void convertCell(const qb_ubyte* bytes, TXMCell cell)
	{
		// A note byte of 255 leaves the note empty. Otherwise the high nibble is the octave and
		// the low nibble the semitone, so 0x21 gives 2 × 12 + 1 + 25 = 50 before sanitizing.
		if (bytes[0] != NOTE_NONE)
			cell.note() = LoaderToolkit::sanitizeNote((bytes[0] >> 4) * 12 + (bytes[0] & 15) + 25);
		// The top five bits of byte 1 are the instrument.
		cell.instrument() = bytes[1] >> 3;
		// The volume takes its high part from byte 2's high nibble and its low three bits from
		// byte 1. Bytes 0x0C and 0x40 give 4 × 8 + 4 = 36; values above 64 set no volume.
		const qb_uint32 volume = (bytes[2] >> 4) * 8u + (bytes[1] & 7);
		if (volume <= VOLUME_MAX)
		{
			cell.effect(0) = EffectSetVolume;
			cell.operand(0) = LoaderToolkit::scaleVolume64(volume);
		}
		convertEffect(bytes[2] & 15, bytes[3], cell.effect(1), cell.operand(1));
	}

	class STMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		std::vector<qb_uint64> dataOffsets;

		void readHeader();
		void readSamples();
		qb_sint32 readPatterns();
	};

	void STMReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		file.readRecord(bytes, HEADER_SIZE);
		std::memcpy(song.title, bytes, TITLE_SIZE);
		std::memcpy(song.signature, bytes + TAG_OFFSET, TAG_SIZE);
		// Speed sits in the high nibble of byte 32.
		song.speed = bytes[32] >> 4;
		song.patternCount = bytes[33];
		song.mainVolume = LoaderToolkit::scaleVolume64(bytes[34]);
		song.flags = TModuleHeader::FLAG_SLIDES_ON_FIRST_TICK | TModuleHeader::FLAG_ARPEGGIO_SETS_PERIOD;
		// The header holds no tempo, so a fixed 124 is used.
		song.tempo = 124;
		song.instrumentCount = INSTRUMENTS;
		song.channelCount = CHANNELS;
	}

	void STMReader::readSamples()
	{
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < INSTRUMENTS; i++)
		{
			qb_ubyte bytes[SAMPLE_HEADER_SIZE];
			file.readRecord(bytes, SAMPLE_HEADER_SIZE);
			std::memcpy(module.instruments[i].name, bytes, FILE_NAME_SIZE);
			// Shorter samples get no sample, no data offset and no slot, though the instrument
			// keeps its name.
			if (LittleEndian::GET_WORD(bytes + 16) < SHORTEST_SAMPLE)
				continue;
			convertSample(bytes, module.samples[made]);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			// The paragraph offset times 16 gives the data's byte position. It is pushed only for
			// samples that are made, so dataOffsets lines up with the sample slots.
			dataOffsets.push_back(LittleEndian::GET_WORD(bytes + 14) * 16u);
			made++;
		}
		song.sampleCount = (qb_uword)made;
	}

	// Cells the file does not hold stay empty.
	qb_sint32 STMReader::readPatterns()
	{
		std::vector<qb_ubyte> bytes(PATTERN_SIZE);
		for (qb_uint32 p = 0; p < song.patternCount; p++)
		{
			TXMPattern& pattern = module.patterns[p];
			// Two columns per cell: volume, then effect.
			if (!pattern.allocate(ROWS, CHANNELS, 2))
				return MODULE_LOAD_OUT_OF_MEMORY;
			// A full pattern is 64 × 4 × 4 = 1024 bytes. Only whole 4-byte cells of the bytes read
			// are converted.
			const qb_uint32 held = file.heldBytes(PATTERN_SIZE);
			file.readRecord(bytes.data(), held);
			for (qb_uint32 i = 0; i < held / CELL_SIZE; i++)
				convertCell(&bytes[i * CELL_SIZE], TXMCell(pattern.data + i * pattern.cellSize()));
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 STMReader::load()
	{
		// The file is read sequentially, so these calls follow its layout; changing their order
		// would misread every later part.
		readHeader();
		readSamples();
		module.readOrderList(file, ORDER_TABLE_SIZE, ORDER_END);
		qb_sint32 result = readPatterns();
		if (result == MODULE_LOAD_OK)
			result = module.loadModuleSamplesAt(file, dataOffsets, 0, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;

		std::strcpy(song.tracker, "Screamtracker 2");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderSTM::identifyModule(const qb_ubyte* header)
{
	// Either 8-byte tag at offset 20 identifies the file.
	return isSTMTag(header + TAG_OFFSET) ? "STM" : nullptr;
}

qb_sint32 LoaderSTM::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<STMReader>(file, module);
}
