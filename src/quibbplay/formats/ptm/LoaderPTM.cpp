/*
 * Loads a PolyTracker module step by step. The 608-byte header is decoded and checked, and the
 * sample headers that follow it are read in sequence. The patterns are then fetched through their
 * parapointers and unpacked into a grid, and the sample data is read last from the offsets
 * gathered on the way. readSamples must run before readPatterns, because it sets patternDataEnd,
 * which bounds the last pattern's packed data. Only sample headers with a kind and a nonzero
 * length become samples; they are numbered densely, and dataOffsets lists their data offsets in
 * that order.
 */
#include "quibbplay/formats/ptm/LoaderPTM.h"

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
	// 608 = 352 + 128 two-byte parapointers; the order list fills bytes 96..351, so at most 256
	// orders fit before the pointers.
	const qb_uint32 HEADER_SIZE = 608;
	const qb_uint32 TITLE_SIZE = 28;
	const qb_uword VERSION = 0x0203;
	const qb_uint32 SIGNATURE_OFFSET = 44;
	const qb_uint32 ORDERS_OFFSET = 96;
	const qb_uint32 POINTERS_OFFSET = 352;
	const qb_uint32 MOST_ORDERS = 256;
	const qb_uint32 MOST_SAMPLES = 256;
	// The parapointer table holds 128 entries.
	const qb_uint32 MOST_PATTERNS = 128;

	const qb_uint32 SAMPLE_HEADER_SIZE = 80;
	const qb_uint32 DOS_NAME_SIZE = 12;
	const qb_uint32 SAMPLE_NAME_SIZE = 28;
	const qb_ubyte KIND_MASK = 0x03;
	const qb_ubyte LOOP_ON = 0x04;
	const qb_ubyte LOOP_PINGPONG = 0x08;
	const qb_ubyte SAMPLE_16BIT = 0x10;

	const qb_ubyte NOTE_CUT = 254;
	const qb_ubyte VOLUME_NONE = 255;
	// The brace list holds the values an event keeps for fields the packed data leaves out; volume
	// defaults to VOLUME_NONE so convertCell can tell a missing volume from volume 0.
	const LoaderToolkit::PackedLayout PACKING = {0x80, 0x40, {0, 0, VOLUME_NONE, 0, 0}};

	const qb_ubyte EFFECT_ARPEGGIO = 0;
	const qb_ubyte EFFECT_SET_VOLUME = 12;
	const qb_ubyte EFFECT_EXTENDED = 14;
	const qb_ubyte EFFECT_GLOBAL_VOLUME = 16;
	// PolyTracker's effects 0..18 in the internal numbering; those that need
	// their operand converted are handled apart.
	const qb_ubyte EFFECTS[19] = {
		EffectArpeggio, EffectFinePortamentoCapableUp, EffectFinePortamentoCapableDown, EffectTonePortamento, EffectVibrato,
		EffectTonePortamentoVolumeSlide, EffectVibratoVolumeSlide, EffectTremolo, EffectNone, EffectSampleOffset,
		EffectST3VolumeSlide, EffectPositionJump, EffectSetVolume, EffectPatternBreak, EffectNone, EffectSetSpeedOrTempo,
		EffectSetGlobalVolume, EffectMultiRetrigger, EffectFineVibrato};

	struct PTMHeader
	{
		char title[TITLE_SIZE];
		qb_ubyte terminator;
		qb_uword version;
		qb_uint32 orderCount;
		qb_uint32 sampleCount;
		qb_uint32 patternCount;
		qb_uint32 channels;
		qb_uword patternPointers[MOST_PATTERNS];
	};

	PTMHeader decodeHeader(const qb_ubyte* bytes)
	{
		PTMHeader header;
		std::memcpy(header.title, bytes, TITLE_SIZE);
		header.terminator = bytes[28];
		header.version = LittleEndian::GET_WORD(bytes + 29);
		header.orderCount = LittleEndian::GET_WORD(bytes + 32);
		header.sampleCount = LittleEndian::GET_WORD(bytes + 34);
		header.patternCount = LittleEndian::GET_WORD(bytes + 36);
		header.channels = LittleEndian::GET_WORD(bytes + 38);
		for (qb_uint32 p = 0; p < MOST_PATTERNS; p++)
			header.patternPointers[p] = LittleEndian::GET_WORD(bytes + POINTERS_OFFSET + p * 2);
		return header;
	}

	bool countsFit(const PTMHeader& header)
	{
		// The version must be exactly 0x0203, and the counts must fit the fixed tables: 256
		// orders, 256 samples, 128 pattern pointers, and 1..MAX_CHANNELS channels.
		return header.version == VERSION && header.orderCount <= MOST_ORDERS && header.sampleCount <= MOST_SAMPLES
			&& header.patternCount <= MOST_PATTERNS && header.channels >= 1 && header.channels <= XModule::MAX_CHANNELS;
	}

	// Loop end is the last byte of the loop; 16-bit lengths count bytes.
	void convertSample(const qb_ubyte* bytes, TXMSample& sample)
	{
		std::memcpy(sample.name, bytes + 1, DOS_NAME_SIZE);
		sample.volume = LoaderToolkit::scaleVolume64(bytes[13]);
		XModule::convertc4spd(LittleEndian::GET_WORD(bytes + 14), &sample.finetune, &sample.relativeNote);
		sample.panning = 128;
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		const qb_ubyte kind = bytes[0];
		const bool wide = (kind & SAMPLE_16BIT) != 0;
		const qb_uint32 shift = wide ? 1 : 0;
		sample.type = wide ? TXMSample::TYPE_16BIT : 0;
		sample.length = LittleEndian::GET_DWORD(bytes + 22) >> shift;
		const qb_sint64 start = LittleEndian::GET_DWORD(bytes + 26);
		// Signed 64-bit, so a loop end at or below the start gives a negative length and no loop
		// rather than a wrapped value. A 16-bit sample with start 200 and end 1201 gives 1201 -
		// 200 - 1 - 1 = 999, halved to 499, so 100 and 599 are passed to fitSampleLoop.
		const qb_sint64 loopLength = (qb_sint64)LittleEndian::GET_DWORD(bytes + 30) - start - 1 - (wide ? 1 : 0);
		const qb_ubyte loopType = (kind & LOOP_PINGPONG) ? TXMSample::TYPE_LOOP_PINGPONG : TXMSample::TYPE_LOOP_FORWARD;
		const bool looped = (kind & LOOP_ON) && loopLength > 0;
		LoaderToolkit::fitSampleLoop(sample, start >> shift, looped ? (start >> shift) + (loopLength >> shift) : 0, loopType);
	}

	void convertEffect(qb_ubyte command, qb_ubyte operand, qb_ubyte& effect, qb_ubyte& value)
	{
		// Commands past the 19-entry table become EffectNone; an EffectNone keeps its operand only
		// for command 14, which is remapped below.
		effect = command < sizeof(EFFECTS) ? EFFECTS[command] : (qb_ubyte)EffectNone;
		value = effect == EffectNone && command != EFFECT_EXTENDED ? 0 : operand;
		if (command == EFFECT_ARPEGGIO && operand == 0)
			effect = EffectNone;
		else if (command == EFFECT_SET_VOLUME || command == EFFECT_GLOBAL_VOLUME)
			value = LoaderToolkit::scaleVolume64(operand);
		else if (command == EFFECT_EXTENDED)
		{
			// The high nibble picks the extended effect and the low nibble is its operand: 0xC3
			// gives EffectExtendedBase + 12 with value 3.
			effect = (qb_ubyte)(EffectExtendedBase + (operand >> 4));
			value = operand & 15;
			LoaderToolkit::convertExtendedPanning(effect, value);
		}
	}

	void convertCell(const LoaderToolkit::PackedEvent& in, TXMCell cell)
	{
		cell.note() = LoaderToolkit::sanitizeNote(in.note, 0, NOTE_CUT);
		cell.instrument() = in.instrument;
		// Column 0 receives a volume only when the event carries one; the effect takes column 1 of
		// the two columns readPatterns allocates.
		if (in.volume != VOLUME_NONE)
		{
			cell.effect(0) = EffectSetVolume;
			cell.operand(0) = LoaderToolkit::scaleVolume64(in.volume);
		}
		convertEffect(in.effect, in.operand, cell.effect(1), cell.operand(1));
	}

	class PTMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		PTMHeader header;
		// Data offsets of the converted samples, indexed by sample number, not by instrument.
		std::vector<qb_uint64> dataOffsets;
		// Where the packed data of the last pattern ends, in paragraphs.
		qb_uint32 patternDataEnd = 0;

		qb_sint32 readHeader();
		qb_sint32 readSamples();
		qb_uint32 packedLength(qb_uint32 pattern);
		qb_sint32 readPatterns();
	};

	qb_sint32 PTMReader::readHeader()
	{
		qb_ubyte bytes[HEADER_SIZE];
		if (!file.readRecord(bytes, HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		header = decodeHeader(bytes);
		if (!countsFit(header))
			return MODULE_LOAD_MALFORMED;

		std::memcpy(song.title, header.title, TITLE_SIZE);
		song.titleTerminator = header.terminator;
		std::memcpy(song.signature, bytes + SIGNATURE_OFFSET, 4);
		song.flags = TModuleHeader::FLAG_SCREAM_TRACKER3_RULES;
		song.mainVolume = 255;
		song.speed = 6;
		song.tempo = 125;
		song.instrumentCount = (qb_uword)header.sampleCount;
		song.patternCount = (qb_uword)header.patternCount;
		song.channelCount = (qb_uword)header.channels;
		// orderCount is at most 256 after countsFit, so the copy stays within the header's order
		// bytes 96..351.
		std::copy_n(bytes + ORDERS_OFFSET, header.orderCount, song.orders);
		song.orderCount = (qb_uword)header.orderCount;
		return MODULE_LOAD_OK;
	}

	qb_sint32 PTMReader::readSamples()
	{
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < header.sampleCount; i++)
		{
			qb_ubyte bytes[SAMPLE_HEADER_SIZE];
			if (!file.readRecord(bytes, SAMPLE_HEADER_SIZE))
				return MODULE_LOAD_MALFORMED;
			std::memcpy(module.instruments[i].name, bytes + 48, SAMPLE_NAME_SIZE);
			const qb_uint32 dataOffset = LittleEndian::GET_DWORD(bytes + 18);
			// The first data offset of at least one paragraph is kept, in paragraphs, whether or
			// not that sample is converted; packedLength uses it as the end of the last pattern's
			// data.
			if (patternDataEnd == 0)
				patternDataEnd = dataOffset / 16;
			// A header with no sample kind or a zero length keeps its instrument name but gets no
			// sample and no data offset, so `made` stays dense.
			if ((bytes[0] & KIND_MASK) == 0 || LittleEndian::GET_DWORD(bytes + 22) == 0)
				continue;
			convertSample(bytes, module.samples[made]);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			dataOffsets.push_back(dataOffset);
			made++;
		}
		song.sampleCount = (qb_uword)made;
		return MODULE_LOAD_OK;
	}

	// A pattern's data runs to the next pattern's, the last one's to the
	// first sample's data (or, when no sample has data, to the end of the
	// file), in either case as far as a packed pattern can reach; a pattern
	// whose end does not lie above its start is empty.
	qb_uint32 PTMReader::packedLength(qb_uint32 pattern)
	{
		const qb_uint64 start = header.patternPointers[pattern] * 16ull;
		qb_uint64 end = std::min<qb_uint64>(file.sizeWithBaseOffset(), start + LoaderToolkit::PACKED_PATTERN_MAX_SIZE);
		if (pattern + 1 < header.patternCount)
			end = header.patternPointers[pattern + 1] * 16ull;
		else if (patternDataEnd != 0)
			end = std::min<qb_uint64>(end, patternDataEnd * 16ull);
		// Example: pointers 40 and then 38 give start 640 and end 608, so the pattern reads as
		// empty.
		return end > start ? (qb_uint32)(end - start) : 0;
	}

	qb_sint32 PTMReader::readPatterns()
	{
		std::vector<LoaderToolkit::PackedEvent> grid;
		for (qb_uint32 p = 0; p < header.patternCount; p++)
		{
			std::vector<qb_ubyte> packed;
			// With pointer 0 nothing is read: the cursor is empty and the pattern is made one
			// channel wide.
			if (header.patternPointers[p] != 0)
			{
				file.seekWithBaseOffset(header.patternPointers[p] * 16u);
				packed.resize(file.heldBytes(packedLength(p)));
				file.readRecord(packed.data(), (qb_uint32)packed.size());
			}
			ByteCursor cursor(packed.data(), packed.size());
			const qb_uint32 highest = LoaderToolkit::unpackPattern(cursor, PACKING, grid);
			// Channels are kept up to the highest one unpackPattern reports, within the header's
			// count: highest 3 with 8 channels gives 4.
			const qb_uint32 channels = header.patternPointers[p] ? std::min(highest + 1, header.channels) : 1;
			TXMPattern& pattern = module.patterns[p];
			// Two effect columns: the volume in column 0 and the effect in column 1.
			if (!pattern.allocate(LoaderToolkit::PACKED_ROWS, (qb_ubyte)channels, 2))
				return MODULE_LOAD_OUT_OF_MEMORY;
			for (qb_uint32 row = 0; row < LoaderToolkit::PACKED_ROWS; row++)
			{
				for (qb_uint32 channel = 0; channel < channels; channel++)
					convertCell(grid[row * LoaderToolkit::PACKED_CHANNELS + channel], pattern.cellAt(row, channel));
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 PTMReader::load()
	{
		// Each step runs only when the ones before it succeeded; the first failure is returned.
		qb_sint32 result = readHeader();
		if (result == MODULE_LOAD_OK)
			result = readSamples();
		if (result == MODULE_LOAD_OK)
			result = readPatterns();
		if (result == MODULE_LOAD_OK)
			result = module.loadModuleSamplesAt(file, dataOffsets, XModule::DECODE_DELTA,
				XModule::DECODE_16BIT | XModule::DECODE_BYTE_DELTA);
		if (result != MODULE_LOAD_OK)
			return result;

		// The tracker name, default panning and sample post-processing are applied only after
		// every step has succeeded.
		std::strcpy(song.tracker, "Polytracker");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderPTM::identifyModule(const qb_ubyte* header)
{
	// Reads the four bytes at offset 44, so `header` must hold at least 48 bytes.
	return std::memcmp(header + SIGNATURE_OFFSET, "PTMF", 4) == 0 ? "PTM" : nullptr;
}

qb_sint32 LoaderPTM::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<PTMReader>(file, module);
}
