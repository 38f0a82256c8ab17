/*
 * Loads Dynamic Studio modules into an XModule in one forward pass over a fixed layout.
 * DSmReader::load reads the 64-byte header, then the channel pannings and orders, which fix the
 * pattern count. From the position after these it computes where sample data begin, past the
 * instrument records and the patterns. readInstruments turns each record into a sample plus a data
 * offset, readPatterns converts the 64-row patterns through convertCell and convertEffect, and
 * loadModuleSamplesAt then reads every sample at its offset.
 */
#include "quibbplay/formats/dsm/LoaderDSm.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"
#include "quibbplay/model/ModuleEffectCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_ubyte SIGNATURE[5] = {'D', 'S', 'm', 0x1A, 0x20};
	// Only the first three signature bytes are copied into the song; byte 4 is checked separately
	// as the version.
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 VERSION_OFFSET = 4;
	const qb_uint32 HEADER_SIZE = 64;
	const qb_uint32 TITLE_OFFSET = 5;
	const qb_uint32 TITLE_SIZE = 20;
	const qb_uint32 DEFAULT_SPEED = 6;
	const qb_uint32 DEFAULT_TEMPO = 125;
	const qb_uint32 FULL_MAIN_VOLUME = 100;
	// Panning value 15 maps to 255 and lower values are multiplied by 16; readOrders also maps
	// values above 15 to 255.
	const qb_ubyte LAST_PANNING = 15;
	// Each pattern has 8 bytes per channel in a table that readOrders steps over.
	const qb_uint32 CHANNEL_TABLE_SIZE = 8;

	const qb_uint32 INSTRUMENT_SIZE = 32;
	const qb_uint32 NAME_SIZE = 22;
	const qb_ubyte TYPE_NONE = 0;
	const qb_ubyte TYPE_16BIT = 0x10;
	// Samples of 2 frames or fewer are left out, and loops of 2 frames or fewer are passed with
	// end 0.
	const qb_uint32 SHORTEST_SAMPLE = 2;
	const qb_uint32 SHORTEST_LOOP = 2;

	const qb_uint32 ROWS = 64;
	const qb_uint32 CELL_SIZE = 4;
	const qb_ubyte EFFECT_COLUMNS = 1;
	const qb_sint32 NOTE_BASE = 24;

	// Dynamic Studio effects (0..0x12) as ProTracker-like ones in the
	// internal numbering; 0x10 and all from 0x13 on are dropped, and some
	// take their operand apart below.
	void convertEffect(qb_ubyte dsmEffect, qb_ubyte operand, TXMCell cell)
	{
		// Effects go only to column 0, the single effect column; a result of EffectNone leaves the
		// cell's effect untouched.
		qb_ubyte effect = EffectNone;
		switch (dsmEffect)
		{
		case 0x00:
			// A zero operand on arpeggio, portamento or volume slide yields no effect, and 0x11
			// and 0x12 act like 0x01 and 0x02.
			effect = operand ? EffectArpeggio : EffectNone;
			break;
		case 0x01: case 0x11:
			effect = operand ? EffectPortamentoUp : EffectNone;
			break;
		case 0x02: case 0x12:
			effect = operand ? EffectPortamentoDown : EffectNone;
			break;
		case 0x03: case 0x04: case 0x07: case 0x09: case 0x0B: case 0x0D: case 0x0F:
			// These codes keep their own number as the internal effect.
			effect = dsmEffect;
			break;
		case 0x05:
			// 0x05 and 0x06 become the combined volume-slide forms only when an operand is given;
			// with operand 0 they become plain tone portamento and vibrato.
			effect = operand ? EffectTonePortamentoVolumeSlide : EffectTonePortamento;
			break;
		case 0x06:
			effect = operand ? EffectVibratoVolumeSlide : EffectVibrato;
			break;
		case 0x08:
			// A high nibble of 3 or 4 marks a fine portamento, with the low nibble as the amount,
			// so 0x35 gives fine portamento up by 5. Any other operand is a panning: 7 becomes
			// 112, 15 becomes 0xFF, and values above 15 are kept as they are.
			if ((operand >> 4) == 3 || (operand >> 4) == 4)
			{
				effect = (operand >> 4) == 3 ? EffectFinePortamentoUp : EffectFinePortamentoDown;
				operand &= 0x0F;
			}
			else
			{
				effect = EffectSetPanning;
				if (operand <= LAST_PANNING)
					operand = operand == LAST_PANNING ? 0xFF : (qb_ubyte)(operand * 16);
			}
			break;
		case 0x0A:
			effect = operand ? EffectVolumeSlide : EffectNone;
			break;
		case 0x0C:
			effect = EffectSetVolume;
			// The volume goes through scaleVolume64, as sample volumes do.
			operand = LoaderToolkit::scaleVolume64(operand);
			break;
		case 0x0E:
			// The high nibble picks the extended command and the low nibble is its operand, so
			// 0xA3 gives EffectExtendedBase + 10 with operand 3.
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			operand &= 0x0F;
			break;
		default:
			break;
		}
		if (effect == EffectNone)
			return;
		cell.effect(0) = effect;
		cell.operand(0) = operand;
	}

	// Instrument, note (0 none, else (byte >> 1) + 24), effect, operand.
	void convertCell(const qb_ubyte* bytes, TXMCell cell)
	{
		// Note byte 0x30 gives (0x30 >> 1) + 24 = 48 before sanitizeNote; the instrument byte is
		// stored as it stands.
		cell.instrument() = bytes[0];
		if (bytes[1])
			cell.note() = LoaderToolkit::sanitizeNote((bytes[1] >> 1) + NOTE_BASE);
		convertEffect(bytes[2], bytes[3], cell);
	}

	class DSmReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		bool readHeader();
		// Cells past the file's end read as empty.
		qb_sint32 readPatterns()
		{
			// Reads song.patternCount patterns of 64 rows, channelCount channels and 4 bytes a
			// cell from the current position, so the instrument records must already have been
			// read.
			return LoaderToolkit::loadFixedPatterns(file, module, song.patternCount, {ROWS, (qb_ubyte)song.channelCount, CELL_SIZE, EFFECT_COLUMNS}, convertCell);
		}
		void readOrders();
		std::vector<qb_uint64> readInstruments(qb_uint64 dataAt);
	};

	// False when the file cannot be read: another version, or a channel
	// count that cannot shape the patterns.
	bool DSmReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		file.readRecord(bytes, HEADER_SIZE);
		std::memcpy(song.signature, bytes, SIGNATURE_SIZE);
		std::memcpy(song.title, bytes + TITLE_OFFSET, TITLE_SIZE);
		// Header bytes 45, 46, 47 and 49 hold channels, instruments, orders and main volume. Speed
		// and tempo are not stored in the file and take 6 and 125.
		song.channelCount = bytes[45];
		song.instrumentCount = bytes[46];
		song.orderCount = bytes[47];
		song.speed = DEFAULT_SPEED;
		song.tempo = DEFAULT_TEMPO;
		// Main volume is a percentage scaled to 0..255: 100 gives 255, 50 gives 127, and anything
		// above 100 is capped at 255.
		song.mainVolume = (qb_ubyte)std::min<qb_uint32>(bytes[49] * 255u / FULL_MAIN_VOLUME, 255);
		// The fields are filled before the check, so a rejected header still leaves them set.
		return bytes[VERSION_OFFSET] == SIGNATURE[VERSION_OFFSET] && song.channelCount >= 1 && song.channelCount <= XModule::MAX_CHANNELS;
	}

	// The channel pannings (kept: the song gets no default panning) and the
	// orders; the pattern count is one above the highest order.
	void DSmReader::readOrders()
	{
		qb_ubyte pannings[XModule::MAX_CHANNELS];
		// The local table is sized for the most channels, and readHeader has made sure
		// channelCount fits it.
		file.readRecord(pannings, song.channelCount);
		for (qb_uint32 c = 0; c < song.channelCount; c++)
			song.panning[c] = pannings[c] < LAST_PANNING ? (qb_ubyte)(pannings[c] * 16) : 255;
		file.readRecord(song.orders, song.orderCount);
		// Orders {0, 3, 1} give 4 patterns; with no orders there are none.
		song.patternCount = song.orderCount ? (qb_uword)(*std::max_element(song.orders, song.orders + song.orderCount) + 1) : 0;
		// The per-pattern channel table is not used; with 4 channels and 4 patterns, 128 bytes are
		// skipped.
		LoaderToolkit::skipFileBytes(file, (qb_uint64)CHANNEL_TABLE_SIZE * song.channelCount * song.patternCount);
	}

	// The file offset of each made sample's data: every stored sample, made
	// or not, takes its bytes in the sequential data from `dataAt` on.
	std::vector<qb_uint64> DSmReader::readInstruments(qb_uint64 dataAt)
	{
		std::vector<qb_uint64> offsets;
		// Records are read in sequence while dataAt walks the sample data alongside them.
		for (qb_uint32 i = 0; i < song.instrumentCount; i++)
		{
			qb_ubyte bytes[INSTRUMENT_SIZE];
			file.readRecord(bytes, INSTRUMENT_SIZE);
			std::memcpy(module.instruments[i].name, bytes, NAME_SIZE);
			// Record layout: name at 0 (22 bytes), type at 22, length word at 23, finetune at 25,
			// volume at 26, loop start at 27 and loop length at 29.
			const qb_ubyte type = bytes[22];
			const qb_uint32 length = LittleEndian::GET_WORD(bytes + 23);
			const qb_uint64 at = dataAt;
			// dataAt advances before the skip test, so even a record of type 0 or of length 2
			// moves later samples along. A 16-bit sample of 1000 frames takes 2000 bytes.
			dataAt += (qb_uint64)length * (type == TYPE_16BIT ? 2 : 1);
			if (type == TYPE_NONE || length <= SHORTEST_SAMPLE)
				continue;

			// Samples are numbered by the offsets kept so far, so they run 0, 1, 2 over the
			// instruments that get one, and offsets[k] belongs to sample k.
			const qb_uint32 k = (qb_uint32)offsets.size();
			module.setSingleSampleInstrument(i, (qb_sint32)k);
			TXMSample& sample = module.samples[k];
			std::memcpy(sample.name, bytes, NAME_SIZE);
			// Only the low nibble indexes sfinetunes.
			XModule::convertc4spd((qb_uint32)LoaderToolkit::sfinetunes[bytes[25] & 0x0F], &sample.finetune, &sample.relativeNote);
			sample.volume = LoaderToolkit::scaleVolume64(bytes[26]);
			sample.flags = TXMSample::FLAG_SET_VOLUME;
			sample.length = length;
			sample.type = type == TYPE_16BIT ? TXMSample::TYPE_16BIT : 0;
			const qb_uint32 loopStart = LittleEndian::GET_WORD(bytes + 27);
			const qb_uint32 loopLength = LittleEndian::GET_WORD(bytes + 29);
			// A loop length of 2 or less passes end 0; otherwise start 100 and length 50 give end
			// 150.
			LoaderToolkit::fitSampleLoop(sample, loopStart, loopLength > SHORTEST_LOOP ? (qb_uint64)loopStart + loopLength : 0,
				TXMSample::TYPE_LOOP_FORWARD);
			offsets.push_back(at);
		}
		song.sampleCount = (qb_uword)offsets.size();
		return offsets;
	}

	qb_sint32 DSmReader::load()
	{
		std::strcpy(song.tracker, "Dynamic Studio");
		if (!readHeader())
			return MODULE_LOAD_MALFORMED;
		readOrders();
		// The instrument records and the patterns lie between here and the sample data. With 10
		// instruments, 4 channels and 4 patterns, the data begin 320 + 4096 bytes past this
		// position.
		const qb_uint64 dataAt = (qb_uint64)file.posWithBaseOffset() + (qb_uint64)INSTRUMENT_SIZE * song.instrumentCount
			+ (qb_uint64)ROWS * CELL_SIZE * song.channelCount * song.patternCount;
		const std::vector<qb_uint64> offsets = readInstruments(dataAt);
		// Patterns are read after the instrument records because they follow them in the file.
		if (readPatterns() != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;
		// Samples are read at their computed offsets, so the file position that readPatterns
		// leaves behind does not matter.
		const qb_sint32 result = module.loadModuleSamplesAt(file, offsets, 0, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderDSm::identifyModule(const qb_ubyte* header)
{
	// All five signature bytes must match, the version byte included.
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? "DSm" : nullptr;
}

qb_sint32 LoaderDSm::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<DSmReader>(file, module);
}
