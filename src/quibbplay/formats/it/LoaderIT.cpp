/*
 * Reads an Impulse Tracker module into an XModule in two phases. ITReader first reads the header,
 * the offset tables, the instrument records, the sample headers and the packed patterns into its
 * own members, then converts them into the song. Records are reached by seeking to offsets from
 * the tables, so the read steps depend only on readTables running first. The channel count comes
 * from unpacking every pattern once while reading, and convertHeader and convertPatterns rely on
 * it. Without the header's instrument flag, each sample gets a one-sample instrument instead. The
 * envelope helpers at the end are LoaderIT members, not part of the anonymous namespace.
 */
#include "quibbplay/formats/it/LoaderIT.h"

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
	const qb_uint32 HEADER_SIZE = 192;
	const qb_uint32 INSTRUMENT_SIZE = 554;
	const qb_uint32 SAMPLE_HEADER_SIZE = 80;
	const qb_uint32 PATTERN_HEADER_SIZE = 8;
	const qb_uint32 TITLE_SIZE = 26;
	const qb_uint32 NAME_SIZE = 26;
	const qb_uint32 CHANNEL_FIELDS = 64;
	const qb_uint32 NOTE_TABLE_PAIRS = 120;
	// In the old instrument layout the volume envelope's nodes start here, two bytes each (tick,
	// value).
	const qb_uint32 OLD_NODE_OFFSET = 504;
	// The new layout's volume, panning and pitch envelopes start here, LoaderIT::ENVELOPE_SIZE
	// bytes apart.
	const qb_uint32 NEW_ENVELOPE_OFFSET = 304;
	const qb_ubyte ORDER_END = 255;
	// A compatibleWith value below this selects the old instrument layout.
	const qb_uword OLD_LAYOUT_BELOW = 0x200;
	// When a compressed sample's convert flags are 0, a compatibleWith value equal to this selects
	// 2.15 decoding.
	const qb_uword COMPRESSION_215 = 0x215;
	// When an uncompressed sample's convert flags are 0, a createdWith value above this marks its
	// data as signed.
	const qb_uword UNSIGNED_UP_TO = 0x201;
	// A pattern whose offset is 0 has no data and gets this many empty rows.
	const qb_uint32 EMPTY_PATTERN_ROWS = 64;

	// Header flags.
	const qb_uword SONG_INSTRUMENTS = 0x04;
	const qb_uword SONG_LINEAR = 0x08;
	const qb_uword SONG_OLD_EFFECTS = 0x10;
	const qb_uword SONG_COMPATIBLE_GXX = 0x20;

	// Sample flags and convert flags.
	const qb_ubyte SAMPLE_DATA = 0x01;
	const qb_ubyte SAMPLE_16BIT = 0x02;
	const qb_ubyte SAMPLE_COMPRESSED = 0x08;
	const qb_ubyte SAMPLE_LOOP = 0x10;
	const qb_ubyte SAMPLE_PINGPONG = 0x40;
	const qb_ubyte CONVERT_SIGNED = 0x01;
	const qb_ubyte CONVERT_DELTA = 0x04;
	const qb_ubyte PAN_USED = 0x80;
	// Envelope flags.
	const qb_ubyte ENVELOPE_ON = 0x01;
	const qb_ubyte ENVELOPE_LOOP = 0x02;
	const qb_ubyte ENVELOPE_SUSTAIN = 0x04;
	const qb_ubyte ENVELOPE_FILTER = 0x80;

	// Notes of pattern data.
	const qb_ubyte IT_NOTE_OFF = 255;
	const qb_ubyte IT_NOTE_CUT = 254;

	// The fields that decodeHeader takes from fixed offsets of the 192-byte header; the order list
	// and the offset tables follow it in the file.
	struct ITHeader
	{
		char title[TITLE_SIZE];
		qb_uword orderCount;
		qb_uword instrumentCount;
		qb_uword sampleCount;
		qb_uword patternCount;
		qb_uword createdWith;
		qb_uword compatibleWith;
		qb_uword flags;
		qb_ubyte globalVolume;
		qb_ubyte speed;
		qb_ubyte tempo;
		qb_uword messageLength;
		qb_uint32 messageOffset;
		qb_ubyte channelPanning[CHANNEL_FIELDS];
	};

	ITHeader decodeHeader(const qb_ubyte* bytes)
	{
		ITHeader header;
		std::memcpy(header.title, bytes + 4, TITLE_SIZE);
		header.orderCount = LittleEndian::GET_WORD(bytes + 32);
		header.instrumentCount = LittleEndian::GET_WORD(bytes + 34);
		header.sampleCount = LittleEndian::GET_WORD(bytes + 36);
		header.patternCount = LittleEndian::GET_WORD(bytes + 38);
		header.createdWith = LittleEndian::GET_WORD(bytes + 40);
		header.compatibleWith = LittleEndian::GET_WORD(bytes + 42);
		header.flags = LittleEndian::GET_WORD(bytes + 44);
		header.globalVolume = bytes[48];
		header.speed = bytes[50];
		header.tempo = bytes[51];
		header.messageLength = LittleEndian::GET_WORD(bytes + 54);
		header.messageOffset = LittleEndian::GET_DWORD(bytes + 56);
		std::memcpy(header.channelPanning, bytes + 64, CHANNEL_FIELDS);
		return header;
	}

	// Both instrument layouts are decoded into this one form, which convertInstruments then reads.
	struct ITInstrument
	{
		qb_uword flags;
		qb_uint32 fadeout;
		qb_ubyte globalVolume;
		char name[NAME_SIZE];
		qb_ubyte filterCutoff;
		qb_ubyte filterResonance;
		// 120 (note, sample) byte pairs, one pair for each key.
		qb_ubyte noteTable[NOTE_TABLE_PAIRS * 2];
		// Volume, panning and pitch; the old layout has a volume envelope only.
		LoaderIT::ITEnvelope envelopes[3];
		// The number of leading entries of envelopes that convertInstruments converts: 3 for the
		// new layout and 1 for the old one.
		qb_uint32 envelopeCount;
	};

	// New-note action and the duplicate checks are 0..3; other values are 0.
	qb_uword action(qb_ubyte value)
	{
		// For example, 2 stays 2, and 5 becomes 0.
		return value > 3 ? 0 : value;
	}

	ITInstrument decodeNewInstrument(const qb_ubyte* bytes)
	{
		ITInstrument instrument;
		instrument.flags = (qb_uword)(TModuleInstrument::FLAGS_IT | (action(bytes[17]) << TModuleInstrument::NEW_NOTE_ACTION_SHIFT) |
			(action(bytes[18]) << TModuleInstrument::DUPLICATE_CHECK_TYPE_SHIFT) | (action(bytes[19]) << TModuleInstrument::DUPLICATE_CHECK_ACTION_SHIFT));
		// New-layout fade-out is the stored word times 64; the old layout multiplies by 128.
		// convertInstruments later caps both at 0xFFFF.
		instrument.fadeout = LittleEndian::GET_WORD(bytes + 20) * 64u;
		instrument.globalVolume = LoaderToolkit::scaleVolume128(bytes[24]);
		std::memcpy(instrument.name, bytes + 32, NAME_SIZE);
		instrument.filterCutoff = bytes[58];
		instrument.filterResonance = bytes[59];
		std::memcpy(instrument.noteTable, bytes + 64, sizeof(instrument.noteTable));
		for (qb_uint32 e = 0; e < 3; e++)
			LoaderIT::readITEnvelope(bytes + NEW_ENVELOPE_OFFSET + e * LoaderIT::ENVELOPE_SIZE, instrument.envelopes[e]);
		instrument.envelopeCount = 3;
		return instrument;
	}

	// The old layout keeps its volume envelope as (tick, value) nodes ended
	// by tick 255; they become points of the new form.
	ITInstrument decodeOldInstrument(const qb_ubyte* bytes)
	{
		ITInstrument instrument;
		// The old layout has only a duplicate note check, kept where the check type goes.
		instrument.flags = (qb_uword)(TModuleInstrument::FLAGS_IT | (action(bytes[26]) << TModuleInstrument::NEW_NOTE_ACTION_SHIFT) |
			(action(bytes[27]) << TModuleInstrument::DUPLICATE_CHECK_TYPE_SHIFT));
		instrument.fadeout = LittleEndian::GET_WORD(bytes + 24) * 128u;
		// The old layout stores no instrument volume or filter, so fixed values are used.
		instrument.globalVolume = 255;
		std::memcpy(instrument.name, bytes + 32, NAME_SIZE);
		instrument.filterCutoff = 0;
		instrument.filterResonance = 0;
		std::memcpy(instrument.noteTable, bytes + 64, sizeof(instrument.noteTable));

		LoaderIT::ITEnvelope& volume = instrument.envelopes[0];
		// Zeroing also sets pointCount to 0, which the node loop below counts up from.
		std::memset(&volume, 0, sizeof(volume));
		volume.flags = bytes[17];
		volume.loopBegin = bytes[18];
		volume.loopEnd = bytes[19];
		volume.sustainBegin = bytes[20];
		volume.sustainEnd = bytes[21];
		const qb_ubyte* nodes = bytes + OLD_NODE_OFFSET;
		// Nodes are read until the tick is 255 or LoaderIT::ENVELOPE_POINTS points are full. Each
		// point is stored as value, tick low byte and tick high byte, as convertITEnvelope
		// expects: node (10, 32) becomes {32, 10, 0}.
		while (volume.pointCount < LoaderIT::ENVELOPE_POINTS && nodes[volume.pointCount * 2] != 255)
		{
			qb_ubyte* point = volume.points + volume.pointCount * 3;
			point[0] = nodes[volume.pointCount * 2 + 1];
			point[1] = nodes[volume.pointCount * 2];
			point[2] = 0;
			volume.pointCount++;
		}
		instrument.envelopeCount = 1;
		return instrument;
	}

	struct ITSampleHeader
	{
		qb_ubyte globalVolume;
		qb_ubyte flags;
		qb_ubyte volume;
		char name[NAME_SIZE];
		qb_ubyte convert;
		qb_ubyte pan;
		qb_uint32 length;
		qb_uint32 loopBegin;
		qb_uint32 loopEnd;
		qb_uint32 c5speed;
		qb_uint32 dataOffset;
		qb_ubyte vibratoSpeed;
		qb_ubyte vibratoDepth;
		qb_ubyte vibratoRate;
		qb_ubyte vibratoWaveform;
	};

	ITSampleHeader decodeSampleHeader(const qb_ubyte* bytes)
	{
		ITSampleHeader header;
		header.globalVolume = bytes[17];
		header.flags = bytes[18];
		header.volume = bytes[19];
		std::memcpy(header.name, bytes + 20, NAME_SIZE);
		header.convert = bytes[46];
		header.pan = bytes[47];
		header.length = LittleEndian::GET_DWORD(bytes + 48);
		header.loopBegin = LittleEndian::GET_DWORD(bytes + 52);
		header.loopEnd = LittleEndian::GET_DWORD(bytes + 56);
		header.c5speed = LittleEndian::GET_DWORD(bytes + 60);
		header.dataOffset = LittleEndian::GET_DWORD(bytes + 72);
		header.vibratoSpeed = bytes[76];
		header.vibratoDepth = bytes[77];
		header.vibratoRate = bytes[78];
		header.vibratoWaveform = bytes[79];
		return header;
	}

	// A pattern with offset 0 is not present; it keeps 64 rows and no packed bytes.
	struct ITPattern
	{
		bool present;
		qb_uword rows;
		std::vector<qb_ubyte> packed;
	};

	// One event of a packed pattern, with the channel's remembered values
	// filled in where the mask asks for them.
	struct ITEvent
	{
		qb_uint32 row;
		qb_uint32 channel;
		bool hasNote;
		bool hasInstrument;
		bool hasVolume;
		bool hasCommand;
		qb_ubyte note;
		qb_ubyte instrument;
		qb_ubyte volume;
		qb_ubyte command;
		qb_ubyte operand;
	};

	// Walks the events of a packed pattern. Masks and remembered values
	// start at 0 for every pattern; an event cut off by the end of the data
	// ends the pattern.
	class ITPatternUnpacker
	{
	public:
		ITPatternUnpacker(const ITPattern& pattern) : cursor(pattern.packed.data(), pattern.packed.size()), rows(pattern.rows), row(0)
		{
			std::memset(masks, 0, sizeof(masks));
			std::memset(last, 0, sizeof(last));
		}

		// Returns false once all rows have been passed, the data ends, or an event runs past the
		// end of the data.
		bool next(ITEvent& event)
		{
			while (row < rows && !cursor.atEnd())
			{
				const qb_ubyte channelByte = cursor.u8();
				if (channelByte == 0)
				{
					row++;
					continue;
				}
				// The channel byte is 1-based in its low 6 bits: 0x05 gives channel 4, and 0x81
				// gives channel 0 followed by a new mask byte.
				const qb_uint32 channel = (channelByte - 1u) & 63;
				// Without bit 7 the channel reuses the mask it had last, which starts at 0.
				if (channelByte & 0x80)
					masks[channel] = cursor.u8();
				const qb_ubyte mask = masks[channel];
				qb_ubyte* remembered = last[channel];
				// Bits 0..3 of the mask read new values into the channel's memory; bits 4..7 reuse
				// the remembered ones without reading any bytes.
				if (mask & 0x01)
					remembered[0] = cursor.u8();
				if (mask & 0x02)
					remembered[1] = cursor.u8();
				if (mask & 0x04)
					remembered[2] = cursor.u8();
				if (mask & 0x08)
				{
					remembered[3] = cursor.u8();
					remembered[4] = cursor.u8();
				}
				if (cursor.overrun())
					return false;
				event.row = row;
				event.channel = channel;
				// Each field is present whether it was just read or taken from memory.
				event.hasNote = (mask & 0x11) != 0;
				event.hasInstrument = (mask & 0x22) != 0;
				event.hasVolume = (mask & 0x44) != 0;
				event.hasCommand = (mask & 0x88) != 0;
				event.note = remembered[0];
				event.instrument = remembered[1];
				event.volume = remembered[2];
				event.command = remembered[3];
				event.operand = remembered[4];
				return true;
			}
			return false;
		}

	private:
		ByteCursor cursor;
		qb_uint32 rows;
		qb_uint32 row;
		qb_ubyte masks[64];
		qb_ubyte last[64][5];
	};

	// Note off and note cut map to their own marks. Other notes below XModule::NOTE_LAST shift up
	// by one, so note 0 becomes 1; any other value becomes NOTE_FADE.
	qb_ubyte convertNote(qb_ubyte note)
	{
		if (note == IT_NOTE_OFF)
			return XModule::NOTE_OFF;
		if (note == IT_NOTE_CUT)
			return XModule::NOTE_CUT;
		return note < XModule::NOTE_LAST ? (qb_ubyte)(note + 1) : XModule::NOTE_FADE;
	}

	// Indexed by the volume byte minus 193, for volume-column values 193..202.
	const qb_ubyte TONE_PORTAMENTO_SPEEDS[10] = {0, 1, 4, 8, 16, 32, 64, 96, 128, 255};

	void convertVolumeColumn(qb_ubyte volume, qb_ubyte& effect, qb_ubyte& operand)
	{
		// Values that fall in no range below (125..127, and 213 and up) leave the column empty.
		effect = EffectNone;
		operand = 0;
		if (volume <= 64)
		{
			effect = EffectSetVolume;
			operand = LoaderToolkit::scaleVolume64(volume);
		}
		else if (volume <= 74)
		{
			const qb_ubyte x = volume - 65;
			effect = EffectST3VolumeSlide;
			// Values 65..74 are fine slides up: for example, 67 gives x = 2 and operand 0x2F, and
			// 65 gives 0.
			operand = x ? (qb_ubyte)((x << 4) | 0x0F) : 0;
		}
		else if (volume <= 84)
		{
			const qb_ubyte x = volume - 75;
			effect = EffectST3VolumeSlide;
			// Values 75..84 are fine slides down: for example, 78 gives 0xF3.
			operand = x ? (qb_ubyte)(0xF0 | x) : 0;
		}
		else if (volume <= 94)
		{
			effect = EffectST3VolumeSlide;
			// Values 85..94 slide up by x and values 95..104 slide down by x, with no fine form.
			operand = (qb_ubyte)((volume - 85) << 4);
		}
		else if (volume <= 104)
		{
			effect = EffectST3VolumeSlide;
			operand = volume - 95;
		}
		// Pitch slides in the volume column move four times as far as the
		// same number in the effect column.
		else if (volume <= 114)
		{
			effect = EffectFinePortamentoCapableDown;
			// For example, 110 gives a slide down of 5 * 4 = 20.
			operand = (qb_ubyte)((volume - 105) * 4);
		}
		else if (volume <= 124)
		{
			effect = EffectFinePortamentoCapableUp;
			operand = (qb_ubyte)((volume - 115) * 4);
		}
		else if (volume >= 128 && volume <= 192)
		{
			effect = EffectSetPanning;
			operand = LoaderToolkit::scaleVolume64(volume - 128);
		}
		else if (volume >= 193 && volume <= 202)
		{
			effect = EffectTonePortamento;
			operand = TONE_PORTAMENTO_SPEEDS[volume - 193];
		}
		else if (volume >= 203 && volume <= 212)
		{
			effect = EffectVibrato;
			operand = volume - 203;
		}
	}

	// The volume column goes to effect column 0 and the command to column 1.
	void convertEvent(const ITEvent& event, TXMCell cell)
	{
		if (event.hasNote)
			cell.note() = convertNote(event.note);
		// Instrument 0 means no instrument, so the cell keeps its own value.
		if (event.hasInstrument && event.instrument > 0)
			cell.instrument() = event.instrument;
		if (event.hasVolume)
			convertVolumeColumn(event.volume, cell.effect(0), cell.operand(0));
		if (event.hasCommand)
			LoaderToolkit::convertS3MEffect(event.command, event.operand, true, cell.effect(1), cell.operand(1));
	}

	// Maps IT vibrato waveforms 0..2 to the internal numbers; other waveforms become 0.
	const qb_ubyte VIBRATO_WAVEFORMS[3] = {0, 2, 1};

	class ITReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		ITHeader header;
		bool useInstruments = false;
		// The header's sample count capped at 256; the offset table still holds every stored
		// offset.
		qb_uint32 sampleCount = 0;
		std::vector<qb_ubyte> orders;
		std::vector<qb_uint32> instrumentOffsets;
		std::vector<qb_uint32> sampleOffsets;
		std::vector<qb_uint32> patternOffsets;
		std::vector<ITInstrument> instruments;
		std::vector<ITSampleHeader> sampleHeaders;
		std::vector<ITPattern> packedPatterns;

		qb_sint32 readTables();
		qb_sint32 readInstruments();
		qb_sint32 readSampleHeaders();
		qb_sint32 readPatterns();
		void convertHeader();
		qb_sint32 convertInstruments();
		qb_sint32 convertSamples();
		void giveSamplesInstrumentEnvelopes();
		qb_sint32 convertPatterns();
		qb_sint32 loadMessage();
	};

	// The header and the tables behind it, checked against the file and the
	// song's limits before anything is stored.
	qb_sint32 ITReader::readTables()
	{
		qb_ubyte bytes[HEADER_SIZE];
		if (!file.readRecord(bytes, HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		header = decodeHeader(bytes);
		// Orders take one byte each and the three offset tables four bytes per entry: 100 orders,
		// 10 instruments, 20 samples and 30 patterns need 100 + 4 * 60 = 340 bytes. This total is
		// checked before any vector is sized.
		const qb_uint64 tableBytes = (qb_uint64)header.orderCount
			+ 4ull * ((qb_uint64)header.instrumentCount + header.sampleCount + header.patternCount);
		if (tableBytes > file.bytesLeft() || header.instrumentCount > XModule::MAX_INSTRUMENTS
			|| header.patternCount > XModule::MAX_PATTERNS)
			return MODULE_LOAD_MALFORMED;
		useInstruments = (header.flags & SONG_INSTRUMENTS) != 0;
		sampleCount = std::min<qb_uint32>(header.sampleCount, 256);

		orders.resize(header.orderCount);
		instrumentOffsets.resize(header.instrumentCount);
		sampleOffsets.resize(header.sampleCount);
		patternOffsets.resize(header.patternCount);
		file.readRecord(orders.data(), header.orderCount);
		file.readDwords(instrumentOffsets.data(), header.instrumentCount);
		file.readDwords(sampleOffsets.data(), header.sampleCount);
		file.readDwords(patternOffsets.data(), header.patternCount);
		return MODULE_LOAD_OK;
	}

	// A record that the file does not hold in full, or without its tag, makes
	// the file malformed.
	bool readTaggedRecord(XMFileBase& file, qb_uint32 offset, qb_ubyte* bytes, qb_uint32 size, const char* tag)
	{
		// Offsets are taken from the base offset, so the record is found wherever the module
		// starts.
		file.seekWithBaseOffset(offset);
		return file.readRecord(bytes, size) && std::memcmp(bytes, tag, 4) == 0;
	}

	qb_sint32 ITReader::readInstruments()
	{
		// Without instruments the song plays its samples directly, whatever
		// instrument records the file carries.
		if (!useInstruments)
			return MODULE_LOAD_OK;
		// One layout is chosen for the whole file, from the header's compatibleWith version.
		const bool oldLayout = header.compatibleWith < OLD_LAYOUT_BELOW;
		for (qb_uint32 offset : instrumentOffsets)
		{
			qb_ubyte bytes[INSTRUMENT_SIZE];
			if (!readTaggedRecord(file, offset, bytes, INSTRUMENT_SIZE, "IMPI"))
				return MODULE_LOAD_MALFORMED;
			// Instruments are kept in table order, so entry i later fills module.instruments[i].
			instruments.push_back(oldLayout ? decodeOldInstrument(bytes) : decodeNewInstrument(bytes));
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 ITReader::readSampleHeaders()
	{
		// Only the first sampleCount headers are read; samples past 256 are ignored.
		for (qb_uint32 j = 0; j < sampleCount; j++)
		{
			qb_ubyte bytes[SAMPLE_HEADER_SIZE];
			if (!readTaggedRecord(file, sampleOffsets[j], bytes, SAMPLE_HEADER_SIZE, "IMPS"))
				return MODULE_LOAD_MALFORMED;
			sampleHeaders.push_back(decodeSampleHeader(bytes));
		}
		return MODULE_LOAD_OK;
	}

	// Every pattern's packed bytes, as many as the file holds, and its rows
	// within the song's limits; the first pass over them finds the channels.
	qb_sint32 ITReader::readPatterns()
	{
		qb_uint32 highest = 0;
		for (qb_uint32 offset : patternOffsets)
		{
			// Absent patterns are still pushed, so packedPatterns keeps the same numbering as the
			// pattern table.
			ITPattern pattern = {offset != 0, EMPTY_PATTERN_ROWS, {}};
			if (pattern.present)
			{
				file.seekWithBaseOffset(offset);
				qb_ubyte bytes[PATTERN_HEADER_SIZE];
				if (!file.readRecord(bytes, PATTERN_HEADER_SIZE))
					return MODULE_LOAD_MALFORMED;
				const qb_uword rows = LittleEndian::GET_WORD(bytes + 2);
				// A stored row count of 0 becomes 1, and counts over XModule::MAX_ROWS become
				// MAX_ROWS.
				pattern.rows = (qb_uword)std::clamp<qb_uint32>(rows, 1, XModule::MAX_ROWS);
				// The first word is the packed length, cut down by heldBytes to what the file
				// holds.
				pattern.packed.resize(file.heldBytes(LittleEndian::GET_WORD(bytes)));
				file.readRecord(pattern.packed.data(), (qb_uint32)pattern.packed.size());

				// This pass only looks for the highest channel used; convertPatterns unpacks the
				// same bytes again from the start.
				ITPatternUnpacker unpacker(pattern);
				ITEvent event;
				while (unpacker.next(event))
					highest = std::max(highest, event.channel);
			}
			packedPatterns.push_back(std::move(pattern));
		}
		// Channels beyond the song's limit are dropped.
		song.channelCount = (qb_uword)std::min<qb_uint32>(highest + 1, XModule::MAX_CHANNELS);
		return MODULE_LOAD_OK;
	}

	void ITReader::convertHeader()
	{
		std::memcpy(song.signature, "IMPM", 4);
		std::memcpy(song.title, header.title, TITLE_SIZE);
		song.frequencyTable = (header.flags & SONG_LINEAR) ? 1 : 0;
		song.mainVolume = LoaderToolkit::scaleVolume128(header.globalVolume);
		song.flags = TModuleHeader::FLAG_IMPULSE_TRACKER | TModuleHeader::FLAG_SCREAM_TRACKER3_RULES |
			TModuleHeader::FLAG_SHARE_COLUMN_1 | TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY;
		if (!(header.flags & SONG_OLD_EFFECTS))
			song.flags |= TModuleHeader::FLAG_IT_NEW_EFFECTS;
		song.flags |= (header.flags & SONG_COMPATIBLE_GXX) ? TModuleHeader::FLAG_IT_COMPATIBLE_GXX : TModuleHeader::FLAG_IT_SEPARATE_GXX_MEMORY;
		song.relativeNoteOffset = -12;
		song.speed = header.speed;
		song.tempo = header.tempo;
		song.patternCount = header.patternCount;
		song.sampleCount = (qb_uword)sampleCount;
		// Without instruments, each sample becomes an instrument of its own, so both counts are
		// equal.
		song.instrumentCount = useInstruments ? header.instrumentCount : (qb_uword)sampleCount;

		// The orders are handed over together with 255 as their end marker.
		module.setOrderList(orders.data(), (qb_uint32)orders.size(), ORDER_END);

		// Surround and disabled channels (above 64) play in the centre.
		for (qb_uint32 c = 0; c < song.channelCount; c++)
		{
			const qb_ubyte pan = header.channelPanning[c];
			// For example, 100 becomes 128, and 32 is scaled by LoaderToolkit::scaleVolume64.
			song.panning[c] = pan > 64 ? 128 : LoaderToolkit::scaleVolume64(pan);
		}
		std::strcpy(song.tracker, "Impulse Tracker");
	}

	// Appends an envelope to one of the song's lists; its 1-based number,
	// or 0 when memory runs out.
	qb_uword appendEnvelope(XModule& module, XModule::EnvelopeKinds kind, const TEnvelope& envelope)
	{
		if (!module.addEnvelope(kind, envelope))
			return 0;
		return (qb_uword)module.envelopeCount[kind];
	}

	qb_sint32 ITReader::convertInstruments()
	{
		const XModule::EnvelopeKinds kinds[3] = {XModule::EnvelopeVolume, XModule::EnvelopePanning, XModule::EnvelopePitch};
		// Added to the signed value before it is scaled by 4 in convertITEnvelope: a volume of 64
		// gives 256, and a panning of -32 gives 0 while +32 gives 256.
		const short offsets[3] = {0, 32, 32};
		for (qb_uint32 i = 0; i < instruments.size(); i++)
		{
			const ITInstrument& in = instruments[i];
			TModuleInstrument& instrument = module.instruments[i];
			instrument.flags = in.flags;
			instrument.fadeout = (qb_uword)std::min<qb_uint32>(in.fadeout, 0xFFFF);
			instrument.globalVolume = in.globalVolume;
			std::memcpy(instrument.name, in.name, NAME_SIZE);
			// NUL bytes in the name become spaces.
			LoaderIT::replace(instrument.name, NAME_SIZE, 0, ' ');
			instrument.filterCutoff = in.filterCutoff;
			instrument.filterResonance = in.filterResonance;

			// The note table: a key either plays a note of a sample or nothing.
			bool named[256] = {false};
			instrument.sampleCount = 0;
			for (qb_uint32 n = 0; n < NOTE_TABLE_PAIRS; n++)
			{
				const qb_ubyte note = in.noteTable[n * 2];
				const qb_ubyte sample = in.noteTable[n * 2 + 1];
				const bool used = note < XModule::NOTE_LAST;
				// Sample numbers are 1-based and 0 means none: the pair (60, 3) gives sample index
				// 2 and note 60, while a note at or above NOTE_LAST gives -1 and 255.
				instrument.sampleMap[n] = (used && sample) ? (qb_sword)(sample - 1) : -1;
				instrument.noteMap[n] = used ? note : 255;
				if (used && sample && !named[sample])
				{
					named[sample] = true;
					instrument.sampleCount++;
				}
			}

			// These two arrays run in step with kinds, so entry e of each belongs to the same
			// envelope kind.
			qb_uword* numbers[3] = {&instrument.volumeEnvelope, &instrument.panningEnvelope, &instrument.pitchEnvelope};
			qb_uword* counts[3] = {&song.volumeEnvelopeCount, &song.panningEnvelopeCount, &song.pitchEnvelopeCount};
			// Old-layout instruments convert only the volume envelope; their panning and pitch
			// numbers are not set here.
			for (qb_uint32 e = 0; e < in.envelopeCount; e++)
			{
				TEnvelope envelope;
				LoaderIT::convertITEnvelope(envelope, in.envelopes[e], offsets[e]);
				if (kinds[e] == XModule::EnvelopePitch && (in.envelopes[e].flags & ENVELOPE_FILTER))
					envelope.type |= TEnvelope::TYPE_FILTER;
				*numbers[e] = appendEnvelope(module, kinds[e], envelope);
				// appendEnvelope returns 0 only when the append fails, since a successful append's
				// number is at least 1.
				if (!*numbers[e])
					return MODULE_LOAD_OUT_OF_MEMORY;
				(*counts[e])++;
			}
		}
		return MODULE_LOAD_OK;
	}

	void convertSample(const ITSampleHeader& in, TXMSample& sample)
	{
		std::memcpy(sample.name, in.name, NAME_SIZE);
		LoaderIT::replace(sample.name, NAME_SIZE, 0, ' ');
		sample.volume = LoaderToolkit::scaleVolume64(in.volume);
		// The sample's global volume 0..64 is scaled like the default volume.
		sample.setGlobalVolume(LoaderToolkit::scaleVolume64(in.globalVolume));
		// Bit 7 of the default pan says the sample sets the channel's panning.
		if (in.pan & PAN_USED)
		{
			sample.panning = LoaderToolkit::scaleVolume64(in.pan & 0x7F);
			sample.flags = TXMSample::FLAGS_DEFAULT | TXMSample::FLAG_IT_MARKS;
		}
		else
		{
			sample.panning = 128;
			sample.flags = TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_IT_MARKS;
		}
		// Without data a sample is empty, whatever length its header gives.
		const bool hasData = (in.flags & SAMPLE_DATA) != 0;
		sample.length = hasData ? in.length : 0;
		sample.loopStart = in.loopBegin;
		// A loop end at or before the loop begin gives a loop length of 0.
		sample.loopLength = in.loopEnd > in.loopBegin ? in.loopEnd - in.loopBegin : 0;
		sample.type = (in.flags & SAMPLE_16BIT) ? TXMSample::TYPE_16BIT : 0;
		if (in.flags & SAMPLE_LOOP)
			sample.type |= (in.flags & SAMPLE_PINGPONG) ? TXMSample::TYPE_LOOP_PINGPONG : TXMSample::TYPE_LOOP_FORWARD;
		XModule::convertc4spd(in.c5speed, &sample.finetune, &sample.relativeNote);
		sample.vibratoRate = in.vibratoSpeed;
		// Depth is doubled, and the IT vibrato rate is stored as the sweep.
		sample.vibratoDepth = (qb_ubyte)(in.vibratoDepth * 2);
		sample.vibratoSweep = in.vibratoRate;
		sample.vibratoType = in.vibratoWaveform < 3 ? VIBRATO_WAVEFORMS[in.vibratoWaveform] : 0;
	}

	// The decode flags of a sample's data. The convert flags say signed
	// (bit 0) and 2.15 compression (bit 2); files that leave them 0 are told
	// apart by the tracker versions.
	qb_sint32 sampleDecodeFlags(const ITSampleHeader& in, const ITHeader& header)
	{
		qb_sint32 flags;
		if (in.flags & SAMPLE_COMPRESSED)
		{
			// Non-zero convert flags decide by bit 2; when they are 0, only compatibleWith 0x215
			// selects 2.15 decoding.
			const bool it215 = in.convert ? (in.convert & CONVERT_DELTA) != 0 : header.compatibleWith == COMPRESSION_215;
			flags = it215 ? XModule::DECODE_IT215 : XModule::DECODE_IT214;
		}
		else
		{
			const bool isSigned = in.convert ? (in.convert & CONVERT_SIGNED) != 0 : header.createdWith > UNSIGNED_UP_TO;
			flags = isSigned ? 0 : XModule::DECODE_UNSIGNED;
		}
		// The 16-bit flag is added to both the compressed and the plain flags.
		return (in.flags & SAMPLE_16BIT) ? flags | XModule::DECODE_16BIT : flags;
	}

	qb_sint32 ITReader::convertSamples()
	{
		for (qb_uint32 j = 0; j < sampleCount; j++)
		{
			const ITSampleHeader& in = sampleHeaders[j];
			TXMSample& sample = module.samples[j];
			convertSample(in, sample);
			if (!useInstruments)
			{
				// Each one-sample instrument shares its sample's number and takes its sample's
				// name.
				module.setSingleSampleInstrument(j, (qb_sint32)j);
				std::memcpy(module.instruments[j].name, sample.name, NAME_SIZE);
			}
			// Samples without data are converted but read nothing, so the file position is set
			// only for samples that have data.
			if (!(in.flags & SAMPLE_DATA))
				continue;
			file.seekWithBaseOffset(in.dataOffset);
			const qb_sint32 flags = sampleDecodeFlags(in, header);
			const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)j, flags, flags);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// The replayer and the XM writer take envelopes and fade-out from the
	// samples: each sample gets those of the first instrument whose note
	// map names it.
	void ITReader::giveSamplesInstrumentEnvelopes()
	{
		std::vector<bool> given(sampleCount, false);
		for (qb_uint32 i = 0; i < instruments.size(); i++)
		{
			const TModuleInstrument& instrument = module.instruments[i];
			// instruments is empty for songs without instruments, so then no sample is changed
			// here. This step must run after convertInstruments has filled the sample maps.
			for (const qb_sword index : instrument.sampleMap)
			{
				// The given flags make the first instrument that names a sample win; later ones
				// leave it unchanged.
				if (index < 0 || (qb_uint32)index >= sampleCount || given[index])
					continue;
				given[index] = true;
				TXMSample& sample = module.samples[index];
				sample.volumeEnvelope = instrument.volumeEnvelope;
				sample.panningEnvelope = instrument.panningEnvelope;
				sample.pitchEnvelope = instrument.pitchEnvelope;
				sample.fadeout = instrument.fadeout;
			}
		}
	}

	qb_sint32 ITReader::convertPatterns()
	{
		const qb_uint32 channels = song.channelCount;
		for (qb_uint32 p = 0; p < packedPatterns.size(); p++)
		{
			const ITPattern& packed = packedPatterns[p];
			TXMPattern& pattern = module.patterns[p];
			// Two columns per cell: the volume column and the command.
			if (!pattern.allocate(packed.rows, (qb_ubyte)channels, 2))
				return MODULE_LOAD_OUT_OF_MEMORY;
			ITPatternUnpacker unpacker(packed);
			ITEvent event;
			while (unpacker.next(event))
			{
				// Events on channels past the song's channel count are dropped.
				if (event.channel < channels)
					convertEvent(event, pattern.cellAt(event.row, event.channel));
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 ITReader::loadMessage()
	{
		// A message needs both an offset and a length that are not zero; without one, loading
		// still succeeds.
		if (header.messageOffset == 0 || header.messageLength == 0)
			return MODULE_LOAD_OK;
		file.seekWithBaseOffset(header.messageOffset);
		module.loadSongMessage(file, header.messageLength);
		return MODULE_LOAD_OK;
	}

	qb_sint32 ITReader::load()
	{
		qb_sint32 result = readTables();
		if (result == MODULE_LOAD_OK)
			result = readInstruments();
		if (result == MODULE_LOAD_OK)
			result = readSampleHeaders();
		if (result == MODULE_LOAD_OK)
			result = readPatterns();
		if (result != MODULE_LOAD_OK)
			return result;

		// convertHeader needs the channel count that readPatterns found, so it can only run after
		// the whole read phase.
		convertHeader();
		result = convertInstruments();
		if (result == MODULE_LOAD_OK)
			result = convertSamples();
		if (result == MODULE_LOAD_OK)
			giveSamplesInstrumentEnvelopes();
		if (result == MODULE_LOAD_OK)
			result = convertPatterns();
		if (result == MODULE_LOAD_OK)
			result = loadMessage();
		if (result != MODULE_LOAD_OK)
			return result;

		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

// The layout is flags, point count, loop begin and end, sustain begin and end, then the points
// from byte 6, three bytes each (value, then the tick as a word), then one trailing byte.
void LoaderIT::readITEnvelope(const qb_ubyte* bytes, ITEnvelope& envelope)
{
	envelope.flags = bytes[0];
	envelope.pointCount = bytes[1];
	envelope.loopBegin = bytes[2];
	envelope.loopEnd = bytes[3];
	envelope.sustainBegin = bytes[4];
	envelope.sustainEnd = bytes[5];
	std::memcpy(envelope.points, bytes + 6, sizeof(envelope.points));
	envelope.reserved = bytes[6 + sizeof(envelope.points)];
}

void LoaderIT::convertITEnvelope(TEnvelope& envelope, const ITEnvelope& source, short offset)
{
	std::memset(&envelope, 0, sizeof(envelope));
	// Point counts past ENVELOPE_POINTS are cut down to that number.
	envelope.pointCount = std::min<qb_ubyte>(source.pointCount, ENVELOPE_POINTS);
	envelope.sustainStart = source.sustainBegin;
	envelope.sustainEnd = source.sustainEnd;
	envelope.loopStart = source.loopBegin;
	envelope.loopEnd = source.loopEnd;
	if (source.flags & ENVELOPE_ON)
		envelope.type |= TEnvelope::TYPE_ON;
	if (source.flags & ENVELOPE_LOOP)
		envelope.type |= TEnvelope::TYPE_LOOP;
	if (source.flags & ENVELOPE_SUSTAIN)
		envelope.type |= source.sustainBegin == source.sustainEnd ? TEnvelope::TYPE_SUSTAIN : TEnvelope::TYPE_SUSTAIN_LOOP;
	// All ENVELOPE_POINTS points are converted, including those past pointCount.
	for (qb_uint32 i = 0; i < ENVELOPE_POINTS; i++)
	{
		const qb_ubyte* point = source.points + i * 3;
		envelope.points[i].x = LittleEndian::GET_WORD(point + 1);
		// Values outside the format's range stay within the song's 0..256.
		const qb_sint32 y = (offset + (qb_sbyte)point[0]) * 4;
		envelope.points[i].y = (qb_uword)std::clamp(y, 0, 256);
	}
}

void LoaderIT::replace(char* buffer, unsigned length, char from, char to)
{
	std::replace(buffer, buffer + length, from, to);
}

const char* LoaderIT::identifyModule(const qb_ubyte* header)
{
	// Only the first four bytes are compared.
	return std::memcmp(header, "IMPM", 4) == 0 ? "IT" : nullptr;
}

qb_sint32 LoaderIT::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<ITReader>(file, module);
}
