/*
 * Loads CBA modules through a ModuleReader subclass. The fixed 332-byte header gives the counts,
 * tempo, channel pannings and order list. Instrument records, fixed 64-row patterns, delta-coded
 * sample data and the song message follow in that order. An instrument without sample data takes
 * no sample slot, so sample numbers stay packed and are counted as the samples are made.
 */
#include "quibbplay/formats/cba/LoaderCBA.h"

#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"
#include "quibbplay/model/ModuleEffectCodes.h"

#include <algorithm>
#include <cstring>

namespace
{
	const qb_ubyte SIGNATURE[4] = {'C', 'B', 'A', 0xF9};
	// identifyModule matches all four bytes of SIGNATURE, but only the first three are copied into
	// the song's signature.
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 HEADER_SIZE = 332;
	const qb_uint32 TITLE_OFFSET = 4;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 PANNING_OFFSET = 45;
	const qb_uint32 PANNING_COUNT = 32;
	const qb_uint32 ORDER_OFFSET = 77;
	const qb_uint32 ORDER_TABLE_SIZE = 255;

	const qb_uint32 INSTRUMENT_SIZE = 48;
	const qb_uint32 NAME_SIZE = 32;
	const qb_ubyte SAMPLE_PRESENT = 0x02;
	const qb_ubyte SAMPLE_LOOPS = 0x08;

	const qb_uint32 ROWS = 64;
	const qb_uint32 CELL_SIZE = 5;
	const qb_uint32 EFFECT_COLUMNS = 2;
	const qb_ubyte NOTE_CUT = 255;

	// CBA effects 0x00..0x20 in the internal numbering; effects from 0x21
	// on are dropped. 0x17 (panning) has its operand scaled as well.
	const qb_ubyte LAST_EFFECT = 0x20;
	const qb_ubyte PANNING_EFFECT = 0x17;
	const qb_ubyte EFFECTS[LAST_EFFECT + 1] = {
		EffectNone, EffectArpeggio, EffectFinePortamentoCapableUp, EffectFinePortamentoCapableDown,
		EffectTonePortamento, EffectVibrato, EffectTonePortamentoVolumeSlide, EffectVibratoVolumeSlide,
		EffectTremolo, EffectSetPanning, EffectSampleOffset, EffectST3VolumeSlide,
		EffectPositionJump, EffectNone, EffectPatternBreak, EffectNone,
		EffectFinePortamentoUp, EffectFinePortamentoDown, EffectGlissando, EffectVibratoWaveform,
		EffectSetFinetune, EffectPatternLoop, EffectTremoloWaveform, EffectSetPanning,
		EffectMultiRetrigger, EffectFineVolumeSlideUp, EffectFineVolumeSlideDown, EffectNoteCut,
		EffectNoteDelay, EffectPatternDelay, EffectNone, EffectSetSpeed,
		EffectSetTempo,
	};

	// Effects go to column 1, because column 0 is taken by the volume from convertCell. For
	// panning, an operand of 0x0A becomes 0xA0.
	void convertEffect(qb_ubyte cbaEffect, qb_ubyte operand, TXMCell cell)
	{
		const qb_ubyte effect = cbaEffect <= LAST_EFFECT ? EFFECTS[cbaEffect] : (qb_ubyte)EffectNone;
		if (effect == EffectNone)
			return;
		cell.effect(1) = effect;
		cell.operand(1) = cbaEffect == PANNING_EFFECT ? (qb_ubyte)(operand * 16) : operand;
	}

	// Instrument, note, volume (0 none, else volume + 1), effect, operand.
	void convertCell(const qb_ubyte* bytes, TXMCell cell)
	{
		cell.instrument() = bytes[0];
		cell.note() = LoaderToolkit::sanitizeNote(bytes[1], 0, NOTE_CUT);
		if (bytes[2])
		{
			cell.effect(0) = EffectSetVolume;
			// The file stores volume plus one so that 0 can mean none: a byte of 65 sets volume 64
			// before scaling.
			cell.operand(0) = LoaderToolkit::scaleVolume64(bytes[2] - 1u);
		}
		convertEffect(bytes[3], bytes[4], cell);
	}

	class CBAReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		// Length of the song message, read at the end of load after the sample data.
		qb_uint32 messageLength = 0;

		bool readHeader();
		// Cells past the file's end read as empty.
		qb_sint32 readPatterns()
		{
			// Each cell is five bytes (instrument, note, volume, effect, operand) in patterns of
			// 64 rows, with the song's channel count and two effect columns.
			return LoaderToolkit::loadFixedPatterns(file, module, song.patternCount, {ROWS, (qb_ubyte)song.channelCount, CELL_SIZE, EFFECT_COLUMNS}, convertCell);
		}
		void readInstruments();
	};

	// False when the channel count cannot shape the patterns.
	bool CBAReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		file.readRecord(bytes, HEADER_SIZE);
		std::memcpy(song.signature, bytes, SIGNATURE_SIZE);
		std::memcpy(song.title, bytes + TITLE_OFFSET, TITLE_SIZE);
		messageLength = LittleEndian::GET_WORD(bytes + 37);
		song.channelCount = bytes[39];
		// The pattern count is stored minus one, so 0 means one pattern.
		song.patternCount = (qb_uword)(bytes[40] + 1);
		song.orderCount = bytes[41];
		song.instrumentCount = bytes[42];
		song.speed = bytes[43];
		song.tempo = bytes[44];
		song.flags = TModuleHeader::FLAG_SCREAM_TRACKER3_RULES;
		song.mainVolume = 255;
		std::memcpy(song.panning, bytes + PANNING_OFFSET, PANNING_COUNT);
		std::memcpy(song.orders, bytes + ORDER_OFFSET, ORDER_TABLE_SIZE);
		// Channel counts from 1 to MAX_CHANNELS are accepted.
		return song.channelCount >= 1 && song.channelCount <= XModule::MAX_CHANNELS;
	}

	void CBAReader::readInstruments()
	{
		// Samples are numbered only for instruments with data. If instruments 0 and 2 have data
		// and 1 does not, they get samples 0 and 1.
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < song.instrumentCount; i++)
		{
			qb_ubyte bytes[INSTRUMENT_SIZE];
			file.readRecord(bytes, INSTRUMENT_SIZE);
			std::memcpy(module.instruments[i].name, bytes, NAME_SIZE);
			const qb_ubyte flags = bytes[32];
			const qb_uint32 length = LittleEndian::GET_DWORD(bytes + 36);
			// An instrument with no sample keeps only its name.
			if (length == 0 || !(flags & SAMPLE_PRESENT))
				continue;
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			TXMSample& sample = module.samples[made];
			std::memcpy(sample.name, bytes, NAME_SIZE);
			sample.volume = LoaderToolkit::scaleVolume64(bytes[33]);
			sample.flags = TXMSample::FLAG_SET_VOLUME;
			sample.length = length;
			const qb_sint64 loopStart = LittleEndian::GET_DWORD(bytes + 40);
			const qb_sint64 loopEnd = LittleEndian::GET_DWORD(bytes + 44);
			// When the loop bit is clear, 0 is passed as the loop end.
			LoaderToolkit::fitSampleLoop(sample, loopStart, (flags & SAMPLE_LOOPS) ? loopEnd : 0, TXMSample::TYPE_LOOP_FORWARD);
			// The word at offset 34 is the sample's C4 speed, turned into a finetune and a
			// relative note.
			XModule::convertc4spd(LittleEndian::GET_WORD(bytes + 34), &sample.finetune, &sample.relativeNote);
			made++;
		}
		song.sampleCount = (qb_uword)made;
	}

	qb_sint32 CBAReader::load()
	{
		if (!readHeader())
			return MODULE_LOAD_MALFORMED;
		readInstruments();
		// Every failure from the pattern loader is reported as out of memory.
		if (readPatterns() != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;
		// The sample data follow the patterns and are delta coded.
		const qb_sint32 result = module.loadModuleSamples(file, XModule::DECODE_DELTA, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;
		module.loadSongMessage(file, messageLength);

		std::strcpy(song.tracker, "..converted..");
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderCBA::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? "CBA" : nullptr;
}

qb_sint32 LoaderCBA::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<CBAReader>(file, module);
}
