#include "quibbplay/formats/amf/LoaderAMF_2.h"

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
	const char* const FORMAT_NAME = "AMF_2";
	const char COMPACT_SIGNATURE[] = "DMF";
	const char TITLED_SIGNATURE[] = "AMF";
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_ubyte FIRST_VERSION = 10;
	const qb_ubyte LAST_VERSION = 14;
	// Version 10 of the compact files places an order's tracks through a
	// channel table; 13 adds BPM and speed behind a longer block; 14 gives
	// every order its rows.
	const qb_ubyte REMAP_VERSION = 10;
	const qb_ubyte TIMING_VERSION = 13;
	const qb_ubyte ROWS_VERSION = 14;
	const qb_uint32 REMAP_SIZE = 16;
	const qb_uint32 TIMING_BLOCK_SIZE = 32;
	// The "AMF" files keep a panning byte per channel instead, for 16
	// channels in version 11 and 32 from version 12 on (where version 10
	// has its channel table, which places no channel).
	const qb_ubyte WIDE_PANNING_VERSION = 12;
	const qb_uint32 PANNING_SIZE = 16;
	const qb_uint32 WIDE_PANNING_SIZE = 32;
	const qb_uint32 VERSION_SIZE = 1;
	const qb_uint32 COUNTS_SIZE = 5;
	const qb_uint32 TIMING_SIZE = 2;
	const qb_uint32 LONGEST_HEADER = SIGNATURE_SIZE + VERSION_SIZE + TITLE_SIZE + COUNTS_SIZE + WIDE_PANNING_SIZE + TIMING_SIZE;
	// A panning byte is signed, -64 (left) to 64 (right); values beyond
	// hold at the sides, and the surround value plays centred. Channels
	// beyond the block play centred too. Of version 10's channel table
	// players take the side alone: an even entry plays right of centre,
	// an odd one left.
	const qb_sint32 PANNING_RANGE = 64;
	const qb_ubyte SURROUND = 100;
	const qb_ubyte CENTRE = 128;
	const qb_sint32 RIGHT = 255;
	const qb_ubyte EVEN_ENTRY_PANNING = 192;
	const qb_ubyte ODD_ENTRY_PANNING = 64;

	const qb_uint32 ABSENT = 0xFFFFFFFF;
	// Where a sample header keeps its fields: the compact one of "DMF"
	// files holds sizes and loop points in the upper 24 bits of its
	// fields, the one of "AMF" files holds a name and plain values. Some
	// version 10 "AMF" files end their headers in a 16-bit loop start and
	// store no loop end: a loop runs from a nonzero start to the end.
	struct SampleLayout
	{
		qb_uint32 size;
		qb_uint32 nameAt;
		qb_uint32 lengthAt;
		qb_uint32 rateAt;
		qb_uint32 volumeAt;
		qb_uint32 loopStartAt;
		qb_uint32 loopStartSize;
		qb_uint32 loopEndAt;
		qb_uint32 positionShift;
	};
	const qb_uint32 LONGEST_SAMPLE_HEADER = 65;
	const SampleLayout COMPACT_SAMPLES = {20, ABSENT, 5, 10, 9, 12, 4, 16, 8};
	const SampleLayout TITLED_SAMPLES = {LONGEST_SAMPLE_HEADER, 1, 50, 54, 56, 57, 4, 61, 0};
	const SampleLayout SHORT_TITLED_SAMPLES = {59, 1, 50, 54, 56, 57, 2, ABSENT, 0};
	const qb_ubyte SHORT_HEADER_VERSION = 10;
	const qb_uint32 SAMPLE_NAME_SIZE = 32;
	const qb_sint64 SHORTEST_LOOP = 2;

	// A sample's length and loop points as its header stores them.
	struct SampleExtent
	{
		qb_sint64 length;
		qb_sint64 loopStart;
		qb_sint64 loopEnd;
	};

	SampleExtent extentOf(const qb_ubyte* header, const SampleLayout& layout)
	{
		SampleExtent extent;
		extent.length = LittleEndian::GET_DWORD(header + layout.lengthAt) >> layout.positionShift;
		const qb_ubyte* loopStart = header + layout.loopStartAt;
		extent.loopStart = (layout.loopStartSize == 2 ? LittleEndian::GET_WORD(loopStart) : LittleEndian::GET_DWORD(loopStart)) >> layout.positionShift;
		if (layout.loopEndAt != ABSENT)
			extent.loopEnd = LittleEndian::GET_DWORD(header + layout.loopEndAt) >> layout.positionShift;
		else
			extent.loopEnd = extent.loopStart > 0 ? extent.length : 0;
		return extent;
	}

	qb_ubyte channelPanning(qb_ubyte stored, bool channelTable)
	{
		if (channelTable)
			return stored % 2 == 0 ? EVEN_ENTRY_PANNING : ODD_ENTRY_PANNING;
		if (stored == SURROUND)
			return CENTRE;
		const qb_sint32 position = std::clamp<qb_sint32>((qb_sbyte)stored, -PANNING_RANGE, PANNING_RANGE) + PANNING_RANGE;
		return (qb_ubyte)std::min(position * 2, RIGHT);
	}

	const qb_uint32 TRACK_ROWS = 64;
	const qb_uint32 DEFAULT_ROWS = 64;
	const qb_uint32 EVENT_SIZE = 3;
	const qb_uint32 TRACK_HEAD_SIZE = 3;
	const qb_uint32 ENTRIES = 3;
	const qb_ubyte EFFECT_COLUMNS = 3;
	const qb_ubyte NOTE_OFFSET = 12;

	const qb_ubyte LAST_NOTE_COMMAND = 126;
	const qb_ubyte COPY_BACK = 127;
	const qb_ubyte SET_INSTRUMENT = 128;
	const qb_ubyte ENTRY_BASE = 128;
	const qb_ubyte LAST_ENTRY_COMMAND = 151;
	const qb_ubyte IGNORED = 255;
	const qb_ubyte VOLUME_ENTRY = 3;

	// One row of a track: note and instrument (each 0 none, else the
	// file's value + 1) and up to three entries.
	struct TrackCell
	{
		qb_ubyte note;
		qb_ubyte instrument;
		qb_ubyte entryCount;
		qb_ubyte codes[ENTRIES];
		qb_ubyte arguments[ENTRIES];
	};

	struct Order
	{
		qb_uint32 rows;
		std::vector<qb_uword> tracks;   // by channel, 0 none
	};

	// A slide operand from a signed argument: up speeds in the high
	// nibble, down speeds in the low one.
	qb_ubyte slideOperand(qb_sbyte argument)
	{
		if (argument > 0)
			return (qb_ubyte)((argument & 15) << 4);
		return (qb_ubyte)(-argument & 15);
	}

	// A signed volume scaled as 0..64 is; a negative one wraps as it
	// always did.
	qb_ubyte volumeOperand(qb_sbyte argument)
	{
		const qb_sint64 scaled = (qb_sint64)std::min<qb_sint32>(argument, 64) * 261120 + 65535;
		return (qb_ubyte)(scaled >> 16);
	}

	// Cursor 0 sends an effect to column 1; otherwise an entry takes the
	// first free column, or the cursor's when all are taken.
	qb_uint32 entryColumn(TXMCell cell, qb_ubyte code, qb_uint32 cursor)
	{
		if (code != VOLUME_ENTRY && cursor == 0)
			return 1;
		for (qb_uint32 column = 0; column < EFFECT_COLUMNS; column++)
		{
			if (cell.effect(column) == EffectNone)
				return column;
		}
		return cursor;
	}

	void placeTrackCell(const TrackCell& source, TXMCell cell)
	{
		if (source.note)
			cell.note() = LoaderToolkit::sanitizeNote((qb_ubyte)(source.note - NOTE_OFFSET));
		cell.instrument() = source.instrument;
		qb_uint32 cursor = 0;
		for (qb_uint32 e = 0; e < source.entryCount; e++)
		{
			cursor = entryColumn(cell, source.codes[e], cursor);
			qb_ubyte effect;
			qb_ubyte operand;
			if (LoaderAMF_2::convertEntry(source.codes[e], source.arguments[e], effect, operand))
			{
				cell.effect(cursor) = effect;
				cell.operand(cursor) = operand;
			}
		}
	}

	bool addEntry(TrackCell& cell, qb_ubyte code, qb_ubyte argument)
	{
		if (cell.entryCount >= ENTRIES)
			return false;
		cell.codes[cell.entryCount] = code;
		cell.arguments[cell.entryCount] = argument;
		cell.entryCount++;
		return true;
	}

	// The `count` events of one track into its 64 cells. A row past the
	// track (other than the closing 255, 255, 255), an unknown command or
	// a fourth entry make the file unreadable.
	qb_sint32 decodeTrack(ByteCursor& cursor, qb_uint32 count, TrackCell* cells)
	{
		for (qb_uint32 i = 0; i < count; i++)
		{
			const qb_ubyte row = cursor.u8();
			const qb_ubyte command = cursor.u8();
			const qb_ubyte argument = cursor.u8();
			if (row == IGNORED && command == IGNORED && argument == IGNORED && i + 1 == count)
				break;
			if (row >= TRACK_ROWS)
				return MODULE_LOAD_MALFORMED;
			TrackCell& cell = cells[row];
			const qb_sint32 back = (qb_sbyte)argument;
			if (command <= LAST_NOTE_COMMAND)
			{
				cell.note = (qb_ubyte)(command + 1);
				addEntry(cell, VOLUME_ENTRY, argument);
			}
			else if (command == COPY_BACK)
			{
				if (back < 0 && row + back >= 0)
					cell = cells[row + back];
			}
			else if (command == SET_INSTRUMENT)
				cell.instrument = (qb_ubyte)(argument + 1);
			else if (command <= LAST_ENTRY_COMMAND)
			{
				if (!addEntry(cell, (qb_ubyte)(command - ENTRY_BASE), argument))
					return MODULE_LOAD_MALFORMED;
			}
			else if (command != IGNORED)
				return MODULE_LOAD_MALFORMED;
		}
		return MODULE_LOAD_OK;
	}

	// Reads what the headers describe and no more: the header, orders,
	// sample headers and track map as one block, each track by its event
	// count, then the sample data by the sample lengths; whatever follows
	// the song in the file is never read.
	class DMFReader : private ModuleReader
	{
	public:
		DMFReader(XMFileBase& file, XModule& module) : ModuleReader(file, module), cursor(nullptr, 0) {}

		qb_sint32 load();

	private:
		// The header up to the track map.
		std::vector<qb_ubyte> bytes;
		ByteCursor cursor;
		// A file DSMI's programs wrote ("AMF"), not a compact one ("DMF").
		bool titled = false;
		qb_ubyte version = 0;
		qb_uint32 instrumentCount = 0;
		qb_uint32 trackCount = 0;
		// The channel table or panning.
		qb_ubyte channelBlock[WIDE_PANNING_SIZE] = {};
		const SampleLayout* sampleLayout = &COMPACT_SAMPLES;
		std::vector<Order> orders;
		std::vector<qb_uword> trackMap;
		qb_uint32 tracksInFile = 0;
		std::vector<TrackCell> tracks;

		qb_sint32 readHeader();
		qb_uint32 channelBlockSize() const;
		void readChannelBlock();
		void holdTables();
		void setPanning();
		void readOrders();
		bool tablesFit(const SampleLayout& layout) const;
		const SampleLayout& chooseSampleLayout() const;
		void readSampleHeader(const qb_ubyte* header, TXMSample& sample);
		void readSampleHeaders();
		qb_sint32 readTracks();
		qb_sint32 readTrack(TrackCell* cells);
		const TrackCell* trackCell(const Order& order, qb_uint32 channel, qb_uint32 row) const;
		qb_sint32 buildPatterns();
		void mergeIdenticalPatterns();
	};

	qb_sint32 DMFReader::readHeader()
	{
		file.seekWithBaseOffset(0);
		bytes = LoaderToolkit::readFileBytes(file, LONGEST_HEADER);
		cursor = ByteCursor(bytes.data(), bytes.size());
		cursor.read((qb_ubyte*)song.signature, SIGNATURE_SIZE);
		titled = std::memcmp(song.signature, TITLED_SIGNATURE, SIGNATURE_SIZE) == 0;
		version = cursor.u8();
		if (titled)
			cursor.read((qb_ubyte*)song.title, TITLE_SIZE);
		instrumentCount = cursor.u8();
		const qb_uint32 orderCount = cursor.u8();
		trackCount = cursor.le16();
		const qb_uint32 channels = cursor.u8();
		if (version < FIRST_VERSION || version > LAST_VERSION || channels < 1 || channels > XModule::MAX_CHANNELS)
			return MODULE_LOAD_MALFORMED;
		readChannelBlock();
		if (cursor.overrun())
			return MODULE_LOAD_MALFORMED;
		song.channelCount = (qb_uword)channels;
		song.instrumentCount = (qb_uword)instrumentCount;
		song.orderCount = (qb_uword)orderCount;
		song.patternCount = (qb_uword)orderCount;
		for (qb_uint32 o = 0; o < orderCount; o++)
			song.orders[o] = (qb_ubyte)o;
		song.mainVolume = 255;
		return MODULE_LOAD_OK;
	}

	qb_uint32 DMFReader::channelBlockSize() const
	{
		if (titled)
			return version >= WIDE_PANNING_VERSION ? WIDE_PANNING_SIZE : version == REMAP_VERSION ? REMAP_SIZE : PANNING_SIZE;
		return version < TIMING_VERSION ? REMAP_SIZE : TIMING_BLOCK_SIZE;
	}

	// The block behind the counts: the channel table or panning, and from
	// version 13 on BPM and speed.
	void DMFReader::readChannelBlock()
	{
		song.speed = 6;
		song.tempo = 125;
		cursor.read(channelBlock, channelBlockSize());
		if (version >= TIMING_VERSION)
		{
			song.tempo = cursor.u8();
			song.speed = cursor.u8();
		}
	}

	// The orders, the sample headers in their longest layout and the track
	// map join the header in memory, as far as the file holds them.
	void DMFReader::holdTables()
	{
		const qb_uint64 orderSize = (version >= ROWS_VERSION ? 2 : 0) + 2 * (qb_uint64)song.channelCount;
		const qb_uint64 sampleHeaderSize = titled ? TITLED_SAMPLES.size : COMPACT_SAMPLES.size;
		const qb_uint64 end = cursor.tell() + song.orderCount * orderSize + instrumentCount * sampleHeaderSize + 2 * (qb_uint64)trackCount;
		const size_t at = cursor.tell();
		if (end > bytes.size())
		{
			const std::vector<qb_ubyte> more = LoaderToolkit::readFileBytes(file, end - bytes.size());
			bytes.insert(bytes.end(), more.begin(), more.end());
		}
		cursor = ByteCursor(bytes.data(), bytes.size());
		cursor.seek(at);
	}

	// Compact files store no panning.
	void DMFReader::setPanning()
	{
		if (!titled)
		{
			module.setDefaultPanning();
			return;
		}
		const qb_uint32 stored = channelBlockSize();
		for (qb_uint32 c = 0; c < song.channelCount; c++)
			song.panning[c] = c < stored ? channelPanning(channelBlock[c], version == REMAP_VERSION) : CENTRE;
	}

	// In a compact file of version 10 the j-th track number belongs to the
	// channel the remap table names; numbers without a channel of the song
	// are dropped.
	void DMFReader::readOrders()
	{
		orders.resize(song.orderCount);
		for (Order& order : orders)
		{
			order.rows = version >= ROWS_VERSION ? cursor.le16() : DEFAULT_ROWS;
			order.tracks.assign(song.channelCount, 0);
			for (qb_uint32 j = 0; j < song.channelCount; j++)
			{
				const qb_uword track = cursor.le16();
				qb_uint32 channel = j;
				if (version == REMAP_VERSION && !titled)
					channel = j < REMAP_SIZE ? channelBlock[j] : XModule::MAX_CHANNELS;
				if (channel < song.channelCount)
					order.tracks[channel] = track;
			}
		}
	}

	// Whether the sample headers in `layout` and the track map behind them
	// make sense together: a header that stores a loop end keeps both loop
	// points within its sample, and the map names no track beyond the
	// track count.
	bool DMFReader::tablesFit(const SampleLayout& layout) const
	{
		ByteCursor probe = cursor;
		for (qb_uint32 i = 0; i < instrumentCount; i++)
		{
			qb_ubyte header[LONGEST_SAMPLE_HEADER] = {};
			probe.read(header, layout.size);
			const SampleExtent extent = extentOf(header, layout);
			if (layout.loopEndAt != ABSENT && (extent.loopStart > extent.length || extent.loopEnd > extent.length))
				return false;
		}
		for (qb_uint32 t = 0; t < trackCount; t++)
		{
			if (probe.le16() > trackCount)
				return false;
		}
		return !probe.overrun();
	}

	// Version 10 "AMF" files come with either kind of header. Read in the
	// long layout, short headers run into the track map: their loop points
	// leave the samples, or the map names tracks beyond the track count.
	// The short layout is taken when the long one does not fit and it does.
	const SampleLayout& DMFReader::chooseSampleLayout() const
	{
		if (!titled)
			return COMPACT_SAMPLES;
		if (version != SHORT_HEADER_VERSION || tablesFit(TITLED_SAMPLES) || !tablesFit(SHORT_TITLED_SAMPLES))
			return TITLED_SAMPLES;
		return SHORT_TITLED_SAMPLES;
	}

	void DMFReader::readSampleHeader(const qb_ubyte* header, TXMSample& sample)
	{
		const SampleLayout& layout = *sampleLayout;
		const SampleExtent extent = extentOf(header, layout);
		sample.length = (qb_uint32)extent.length;
		sample.volume = LoaderToolkit::scaleVolume64(header[layout.volumeAt]);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		XModule::convertc4spd(LittleEndian::GET_WORD(header + layout.rateAt), &sample.finetune, &sample.relativeNote);
		const qb_sint64 loopEnd = extent.loopEnd - extent.loopStart > SHORTEST_LOOP ? extent.loopEnd : 0;
		LoaderToolkit::fitSampleLoop(sample, extent.loopStart, loopEnd, TXMSample::TYPE_LOOP_FORWARD);
		if (layout.nameAt != ABSENT)
			std::memcpy(sample.name, header + layout.nameAt, SAMPLE_NAME_SIZE);
	}

	// Instruments of type 0 have no sample and take no sample number; in
	// "AMF" files they keep their names.
	void DMFReader::readSampleHeaders()
	{
		const SampleLayout& layout = *sampleLayout;
		qb_uint32 made = 0;
		for (qb_uint32 i = 0; i < instrumentCount; i++)
		{
			qb_ubyte header[LONGEST_SAMPLE_HEADER] = {};
			cursor.read(header, layout.size);
			if (layout.nameAt != ABSENT)
				std::memcpy(module.instruments[i].name, header + layout.nameAt, SAMPLE_NAME_SIZE);
			if (header[0] == 0)
				continue;
			readSampleHeader(header, module.samples[made]);
			module.setSingleSampleInstrument(i, (qb_sint32)made);
			made++;
		}
		song.sampleCount = (qb_uword)made;
	}

	// The tracks in the file are as many as the largest map entry names;
	// each needs at least its 3-byte event count. They follow the map.
	qb_sint32 DMFReader::readTracks()
	{
		trackMap.resize(trackCount);
		for (qb_uword& entry : trackMap)
			entry = cursor.le16();
		if (cursor.overrun())
			return MODULE_LOAD_MALFORMED;
		tracksInFile = trackMap.empty() ? 0 : *std::max_element(trackMap.begin(), trackMap.end());
		file.seekWithBaseOffset(cursor.tell());
		if ((qb_uint64)tracksInFile * EVENT_SIZE > file.bytesLeft())
			return MODULE_LOAD_MALFORMED;
		tracks.assign((size_t)tracksInFile * TRACK_ROWS, TrackCell());
		for (qb_uint32 t = 0; t < tracksInFile; t++)
		{
			const qb_sint32 result = readTrack(&tracks[(size_t)t * TRACK_ROWS]);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// A 24-bit event count, then the events; a count beyond the file makes
	// it unreadable.
	qb_sint32 DMFReader::readTrack(TrackCell* cells)
	{
		qb_ubyte head[TRACK_HEAD_SIZE];
		if (!file.readRecord(head, TRACK_HEAD_SIZE))
			return MODULE_LOAD_MALFORMED;
		const qb_uint32 count = LittleEndian::GET_WORD(head) | ((qb_uint32)head[2] << 16);
		if ((qb_uint64)count * EVENT_SIZE > file.bytesLeft())
			return MODULE_LOAD_MALFORMED;
		const std::vector<qb_ubyte> events = LoaderToolkit::readFileBytes(file, (qb_uint64)count * EVENT_SIZE);
		ByteCursor cursor(events.data(), events.size());
		return decodeTrack(cursor, count, cells);
	}

	// Track and map numbers outside their tables name no track.
	const TrackCell* DMFReader::trackCell(const Order& order, qb_uint32 channel, qb_uint32 row) const
	{
		const qb_uint32 number = order.tracks[channel];
		if (number == 0 || number > trackCount)
			return nullptr;
		const qb_uint32 mapped = trackMap[number - 1];
		if (mapped == 0 || mapped > tracksInFile)
			return nullptr;
		return &tracks[(size_t)(mapped - 1) * TRACK_ROWS + row];
	}

	// Rows are held to 1..256; those past a track's 64 stay empty.
	qb_sint32 DMFReader::buildPatterns()
	{
		for (qb_uint32 o = 0; o < orders.size(); o++)
		{
			const Order& order = orders[o];
			const qb_uint32 rows = std::clamp<qb_uint32>(order.rows, 1, XModule::MAX_ROWS);
			TXMPattern& pattern = module.patterns[o];
			if (!pattern.allocate((qb_uword)rows, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			for (qb_uint32 row = 0; row < std::min(rows, TRACK_ROWS); row++)
			{
				for (qb_uint32 channel = 0; channel < song.channelCount; channel++)
				{
					const TrackCell* source = trackCell(order, channel, row);
					if (source)
						placeTrackCell(*source, pattern.cellAt(row, channel));
				}
			}
		}
		return MODULE_LOAD_OK;
	}

	bool samePattern(const TXMPattern& a, const TXMPattern& b)
	{
		return a.rows == b.rows && a.effectColumns == b.effectColumns && a.channels == b.channels &&
			std::memcmp(a.data, b.data, a.dataSize()) == 0;
	}

	// Orders that built the same pattern play the first of them; the
	// copies are dropped.
	void DMFReader::mergeIdenticalPatterns()
	{
		const qb_uint32 count = song.patternCount;
		std::vector<qb_uint32> original(count);
		for (qb_uint32 a = 0; a < count; a++)
		{
			original[a] = a;
			for (qb_uint32 b = 0; b < a && original[a] == a; b++)
			{
				if (original[b] == b && samePattern(module.patterns[a], module.patterns[b]))
					original[a] = b;
			}
		}
		for (qb_uint32 o = 0; o < song.orderCount; o++)
			song.orders[o] = (qb_ubyte)original[song.orders[o]];
		module.removeUnusedPatterns(false);
	}

	qb_sint32 DMFReader::load()
	{
		qb_sint32 result = readHeader();
		if (result != MODULE_LOAD_OK)
			return result;
		holdTables();
		readOrders();
		sampleLayout = &chooseSampleLayout();
		readSampleHeaders();
		if (cursor.overrun())
			return MODULE_LOAD_MALFORMED;
		result = readTracks();
		if (result == MODULE_LOAD_OK)
			result = buildPatterns();
		if (result != MODULE_LOAD_OK)
			return result;
		tracks = std::vector<TrackCell>();
		result = module.loadModuleSamples(file, 0, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;
		mergeIdenticalPatterns();

		std::strcpy(song.tracker, "..converted..");
		setPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

bool LoaderAMF_2::convertEntry(qb_ubyte code, qb_ubyte argument, qb_ubyte& effect, qb_ubyte& operand)
{
	const qb_sbyte value = (qb_sbyte)argument;
	effect = EffectNone;
	operand = argument;
	switch (code)
	{
		case 1: effect = EffectSetSpeed; break;
		case 2: effect = EffectVolumeSlide; operand = slideOperand(value); break;
		case 3: effect = EffectSetVolume; operand = volumeOperand(value); break;
		case 4:
			effect = value < 0 ? EffectPortamentoUp : EffectPortamentoDown;
			operand = (qb_ubyte)((value < 0 ? -value : value) & 15);
			break;
		case 6: effect = EffectTonePortamento; break;
		case 7: effect = EffectTremor; break;
		case 8: effect = EffectArpeggio; break;
		case 9: effect = EffectVibrato; break;
		case 10: effect = EffectTonePortamentoVolumeSlide; operand = slideOperand(value); break;
		case 11: effect = EffectVibratoVolumeSlide; operand = slideOperand(value); break;
		// The row as two decimal digits.
		case 12: effect = EffectPatternBreak; operand = (qb_ubyte)(value / 10 * 16 + value % 10); break;
		case 13: effect = EffectPositionJump; break;
		case 15: effect = EffectMultiRetrigger; break;
		case 16: effect = EffectSampleOffset; break;
		case 17:
			if (value != 0)
				effect = value > 0 ? EffectFineVolumeSlideUp : EffectFineVolumeSlideDown;
			operand = (qb_ubyte)((value < 0 ? -value : value) & 15);
			break;
		case 18:
			if (value != 0)
				effect = value > 0 ? EffectFinePortamentoDown : EffectFinePortamentoUp;
			operand = (qb_ubyte)((value < 0 ? -value : value) & 15);
			break;
		case 19: effect = EffectNoteDelay; break;
		case 20: effect = EffectNoteCut; break;
		case 21: effect = EffectSetTempo; break;
		case 23:
			if (value > 64)
				effect = EffectSetPanning;
			operand = 0xFF;
			break;
		default: break;
	}
	if (effect == EffectNone)
		operand = 0;
	return effect != EffectNone;
}

const char* LoaderAMF_2::identifyModule(const qb_ubyte* header)
{
	const bool known = std::memcmp(header, COMPACT_SIGNATURE, SIGNATURE_SIZE) == 0 || std::memcmp(header, TITLED_SIGNATURE, SIGNATURE_SIZE) == 0;
	return known && header[3] >= FIRST_VERSION && header[3] <= LAST_VERSION ? FORMAT_NAME : nullptr;
}

qb_sint32 LoaderAMF_2::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<DMFReader>(file, module);
}
