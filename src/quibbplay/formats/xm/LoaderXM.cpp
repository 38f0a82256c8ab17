#include "quibbplay/formats/xm/LoaderXM.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/xm/XMLayout.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace
{
	using namespace XMLayout;

	const qb_uint32 SAMPLE_SLOTS = XModule::MAX_XM_INSTRUMENT_SAMPLES;
	// Other trackers write up to this many sample headers per instrument;
	// the song keeps the first SAMPLE_SLOTS of them that have data.
	const qb_uint32 FILE_SAMPLE_HEADERS = 32;
	const qb_uint32 NOTE_MAP_SIZE = 120;

	const qb_ubyte HEADER_RESERVED_VALUE = 119;
	const qb_ubyte EFFECT_COLUMNS = 2;
	const qb_uword DEFAULT_PATTERN_ROWS = 64;

	// A readInstrument result: the instruments end here, the song keeps
	// those read so far.
	const qb_sint32 END_OF_INSTRUMENTS = 1;

	struct FileHeader
	{
		char signature[SIGNATURE_SIZE];
		char title[TITLE_SIZE];
		char tracker[TRACKER_SIZE];
		qb_uword version;
		qb_uint32 headerSize;
	};

	void decodeFileHeader(const qb_ubyte* bytes, FileHeader& header)
	{
		std::memcpy(header.signature, bytes, SIGNATURE_SIZE);
		std::memcpy(header.title, bytes + TITLE_AT, TITLE_SIZE);
		std::memcpy(header.tracker, bytes + TRACKER_AT, TRACKER_SIZE);
		header.version = LittleEndian::GET_WORD(bytes + VERSION_AT);
		header.headerSize = LittleEndian::GET_DWORD(bytes + HEADER_SIZE_AT);
	}

	// The header from offset 64 on; the offsets below are from there.
	struct SongHeader
	{
		qb_uword orderCount;
		qb_uword restartPosition;
		qb_uword channelCount;
		qb_uword patternCount;
		qb_uword instrumentCount;
		qb_uword frequencyTable;
		qb_uword speed;
		qb_uword tempo;
		qb_ubyte orders[ORDER_TABLE_SIZE];
	};

	void decodeSongHeader(const qb_ubyte* bytes, SongHeader& header)
	{
		header.orderCount = LittleEndian::GET_WORD(bytes + ORDER_COUNT_AT);
		header.restartPosition = LittleEndian::GET_WORD(bytes + RESTART_POSITION_AT);
		header.channelCount = LittleEndian::GET_WORD(bytes + CHANNEL_COUNT_AT);
		header.patternCount = LittleEndian::GET_WORD(bytes + PATTERN_COUNT_AT);
		header.instrumentCount = LittleEndian::GET_WORD(bytes + INSTRUMENT_COUNT_AT);
		header.frequencyTable = LittleEndian::GET_WORD(bytes + FREQUENCY_TABLE_AT);
		header.speed = LittleEndian::GET_WORD(bytes + SPEED_AT);
		header.tempo = LittleEndian::GET_WORD(bytes + TEMPO_AT);
		std::memcpy(header.orders, bytes + ORDERS_AT, ORDER_TABLE_SIZE);
	}

	struct PatternHeader
	{
		qb_uint32 headerLength;
		qb_ubyte packing;
		qb_uint32 rows;
		qb_uword packedSize;
	};

	void decodePatternHeader(const qb_ubyte* bytes, qb_uword version, PatternHeader& header)
	{
		header.headerLength = LittleEndian::GET_DWORD(bytes);
		header.packing = bytes[PATTERN_PACKING_AT];
		if (version == VERSION_102)
		{
			header.rows = bytes[PATTERN_ROWS_AT] + 1u;
			header.packedSize = LittleEndian::GET_WORD(bytes + PATTERN_PACKED_SIZE_AT_102);
		}
		else
		{
			header.rows = LittleEndian::GET_WORD(bytes + PATTERN_ROWS_AT);
			header.packedSize = LittleEndian::GET_WORD(bytes + PATTERN_PACKED_SIZE_AT);
		}
	}

	// The first 33 bytes of an instrument; a short header leaves the later
	// fields zero.
	struct InstrumentHeader
	{
		qb_uint32 size;
		char name[NAME_SIZE];
		qb_ubyte type;
		qb_uword sampleCount;
		qb_uint32 sampleHeaderSize;
	};

	void decodeInstrumentHeader(const qb_ubyte* bytes, InstrumentHeader& header)
	{
		header.size = LittleEndian::GET_DWORD(bytes);
		std::memcpy(header.name, bytes + INSTRUMENT_NAME_AT, NAME_SIZE);
		header.type = bytes[INSTRUMENT_TYPE_AT];
		header.sampleCount = LittleEndian::GET_WORD(bytes + INSTRUMENT_SAMPLE_COUNT_AT);
		header.sampleHeaderSize = LittleEndian::GET_DWORD(bytes + INSTRUMENT_SAMPLE_HEADER_SIZE_AT);
	}

	struct EnvelopeRecord
	{
		qb_uword x[ENVELOPE_POINTS];
		qb_uword y[ENVELOPE_POINTS];
		qb_ubyte pointCount;
		qb_ubyte sustain;
		qb_ubyte loopStart;
		qb_ubyte loopEnd;
		qb_ubyte type;
	};

	// The instrument header from offset 33 on; the offsets below are from there.
	struct InstrumentExtra
	{
		qb_ubyte noteSamples[NOTE_TABLE_SIZE];
		EnvelopeRecord volume;
		EnvelopeRecord panning;
		qb_ubyte vibratoType;
		qb_ubyte vibratoSweep;
		qb_ubyte vibratoDepth;
		qb_ubyte vibratoRate;
		qb_uword fadeout;
	};

	void decodeEnvelopePoints(const qb_ubyte* bytes, EnvelopeRecord& envelope)
	{
		for (qb_uint32 i = 0; i < ENVELOPE_POINTS; i++)
		{
			envelope.x[i] = LittleEndian::GET_WORD(bytes + i * ENVELOPE_POINT_SIZE);
			envelope.y[i] = LittleEndian::GET_WORD(bytes + i * ENVELOPE_POINT_SIZE + 2);
		}
	}

	void decodeInstrumentExtra(const qb_ubyte* bytes, InstrumentExtra& extra)
	{
		std::memcpy(extra.noteSamples, bytes, NOTE_TABLE_SIZE);
		decodeEnvelopePoints(bytes + VOLUME_POINTS_AT, extra.volume);
		decodeEnvelopePoints(bytes + PANNING_POINTS_AT, extra.panning);
		const qb_ubyte* settings = bytes + ENVELOPE_SETTINGS_AT;
		extra.volume.pointCount = settings[0];
		extra.panning.pointCount = settings[1];
		extra.volume.sustain = settings[2];
		extra.volume.loopStart = settings[3];
		extra.volume.loopEnd = settings[4];
		extra.panning.sustain = settings[5];
		extra.panning.loopStart = settings[6];
		extra.panning.loopEnd = settings[7];
		extra.volume.type = settings[8];
		extra.panning.type = settings[9];
		extra.vibratoType = bytes[VIBRATO_TYPE_AT];
		extra.vibratoSweep = bytes[VIBRATO_SWEEP_AT];
		extra.vibratoDepth = bytes[VIBRATO_DEPTH_AT];
		extra.vibratoRate = bytes[VIBRATO_RATE_AT];
		extra.fadeout = LittleEndian::GET_WORD(bytes + FADEOUT_AT);
	}

	// One event of the packed pattern data: a mask byte with bit 7 set names
	// the fields that follow; otherwise the byte is the note and all five
	// fields are present. Past the packed size the cursor yields zeros.
	void readEvent(ByteCursor& cursor, qb_ubyte* event)
	{
		qb_ubyte first = cursor.u8();
		if (!(first & PACKED_EVENT))
		{
			event[0] = first;
			for (qb_uint32 i = 1; i < EVENT_SIZE; i++)
				event[i] = cursor.u8();
			return;
		}
		for (qb_uint32 i = 0; i < EVENT_SIZE; i++)
			event[i] = (first & (1 << i)) ? cursor.u8() : 0;
	}

	void convertEnvelope(const EnvelopeRecord& record, TEnvelope& envelope)
	{
		std::memset(&envelope, 0, sizeof(envelope));
		for (qb_uint32 i = 0; i < ENVELOPE_POINTS; i++)
		{
			envelope.points[i].x = record.x[i];
			envelope.points[i].y = (qb_uword)(record.y[i] * 4);
		}
		envelope.pointCount = record.pointCount < ENVELOPE_POINTS ? record.pointCount : (qb_ubyte)ENVELOPE_POINTS;
		envelope.sustainStart = record.sustain;
		envelope.loopStart = record.loopStart;
		envelope.loopEnd = record.loopEnd;
		envelope.type = record.type;
	}

	void convertSample(const qb_ubyte* record, const InstrumentExtra& instrument, qb_uword envelope, TXMSample& sample)
	{
		LoaderToolkit::convertXMSampleHeader(record, sample);
		sample.flags = TXMSample::FLAGS_DEFAULT;
		sample.volumeEnvelope = envelope;
		sample.panningEnvelope = envelope;
		sample.vibratoType = instrument.vibratoType;
		sample.vibratoSweep = instrument.vibratoSweep;
		sample.vibratoDepth = (qb_ubyte)(instrument.vibratoDepth * 2);
		sample.vibratoRate = instrument.vibratoRate;
		sample.fadeout = (qb_uword)(instrument.fadeout * 2);
	}

	// Halves a stereo sample into the mean of its two channels, which are
	// stored one after the other.
	void mixDownStereo(TXMSample& sample)
	{
		sample.type &= TXMSample::TYPE_PREPARED_MASK;
		if (!sample.data || sample.length == 0)
			return;
		qb_uint32 half = sample.length / 2;
		for (qb_uint32 i = 0; i < half; i++)
		{
			// The mean of two values of one width always fits that width.
			qb_sint32 mixed = (sample.getSampleValue(i) + sample.getSampleValue(half + i)) >> 1;
			sample.setSampleValue(i, mixed);
		}
		sample.length = half;
		sample.loopStart /= 2;
		sample.loopLength /= 2;
	}

	// Where one of an instrument's sample headers went: its sample in the
	// song, or -1 when it was dropped (its data is passed over).
	struct FileSample
	{
		qb_sint32 slot;
		qb_uint64 droppedBytes;
	};

	class XMReader
	{
	public:
		XMReader(XMFileBase& file, XModule& module) :
			file(file),
			module(module),
			header(module.header),
			version(0),
			instrumentsRead(0),
			instrumentsWithSamples(0)
		{
		}

		qb_sint32 load();

	private:
		XMFileBase& file;
		XModule& module;
		TModuleHeader& header;
		qb_uword version;
		qb_uint32 instrumentsRead;
		qb_uint32 instrumentsWithSamples;
		// Per instrument, its sample headers in file order.
		std::vector<std::vector<FileSample>> fileSamples;

		qb_sint32 readSongHeader();
		void storeSongHeader(const FileHeader& fileHeader, const SongHeader& song);
		qb_sint32 readInterleavedLayout();
		qb_sint32 readGroupedLayout();
		qb_sint32 readPatterns();
		qb_sint32 readPattern(TXMPattern& pattern);
		qb_sint32 readInstrumentsWithData();
		qb_sint32 readInstrumentHeaders();
		qb_sint32 readAllSampleData();
		qb_sint32 readInstrument(qb_uint32 index);
		qb_sint32 truncatedInstrument() const;
		bool isPadding(qb_ubyte* head);
		void storeInstrument(qb_uint32 index, const InstrumentHeader& record);
		qb_sint32 storeSamples(qb_uint32 index, const InstrumentExtra& extra, const qb_ubyte* sampleHeaders, qb_uint32 count);
		bool isADPCM(const TXMSample& sample) const;
		void addNameToMessage(const TXMSample& sample);
		qb_sint32 readSampleData(qb_uint32 index);
		qb_sint32 readSample(qb_uint32 slot);
		void finishSamples();
		qb_sint32 addMissingPatterns();
		void readTextChunk();
	};

	qb_sint32 XMReader::load()
	{
		if (!LoaderToolkit::clearModule(module))
			return MODULE_LOAD_OUT_OF_MEMORY;

		qb_sint32 result = readSongHeader();
		if (result == MODULE_LOAD_OK)
			result = version >= VERSION_104 ? readInterleavedLayout() : readGroupedLayout();
		if (result != MODULE_LOAD_OK)
			return result;

		header.sampleCount = (qb_uword)(SAMPLE_SLOTS * instrumentsRead);
		header.volumeEnvelopeCount = (qb_uword)instrumentsWithSamples;
		header.panningEnvelopeCount = (qb_uword)instrumentsWithSamples;
		finishSamples();
		result = addMissingPatterns();
		if (result != MODULE_LOAD_OK)
			return result;
		readTextChunk();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}

	// Version 0x104: all patterns, then each instrument with its headers and
	// its sample data.
	qb_sint32 XMReader::readInterleavedLayout()
	{
		qb_sint32 result = readPatterns();
		return result == MODULE_LOAD_OK ? readInstrumentsWithData() : result;
	}

	// Versions 0x102 and 0x103: all instrument and sample headers, then all
	// patterns, then all sample data.
	qb_sint32 XMReader::readGroupedLayout()
	{
		qb_sint32 result = readInstrumentHeaders();
		if (result == MODULE_LOAD_OK)
			result = readPatterns();
		return result == MODULE_LOAD_OK ? readAllSampleData() : result;
	}

	qb_sint32 XMReader::readSongHeader()
	{
		qb_ubyte bytes[FILE_HEADER_SIZE];
		if (!file.readRecord(bytes, FILE_HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		FileHeader fileHeader;
		decodeFileHeader(bytes, fileHeader);
		if (fileHeader.version < VERSION_102 || fileHeader.version > VERSION_104)
			return MODULE_LOAD_MALFORMED;
		if (fileHeader.headerSize < HEADER_SIZE_FIELD || fileHeader.headerSize - HEADER_SIZE_FIELD > file.bytesLeft())
			return MODULE_LOAD_MALFORMED;

		// Fields beyond a short header read as 0; a longer one is skipped.
		qb_uint32 stored = fileHeader.headerSize - HEADER_SIZE_FIELD;
		qb_ubyte songBytes[SONG_HEADER_SIZE] = {};
		file.readRecord(songBytes, stored < SONG_HEADER_SIZE ? stored : SONG_HEADER_SIZE);
		SongHeader song;
		decodeSongHeader(songBytes, song);
		if (song.channelCount == 0 || song.channelCount > XModule::MAX_CHANNELS)
			return MODULE_LOAD_MALFORMED;
		if (song.patternCount > XModule::MAX_PATTERNS || song.instrumentCount > XModule::MAX_INSTRUMENTS)
			return MODULE_LOAD_MALFORMED;

		version = fileHeader.version;
		storeSongHeader(fileHeader, song);
		if (file.seekWithBaseOffset(HEADER_SIZE_BASE + fileHeader.headerSize) != 0)
			return MODULE_LOAD_MALFORMED;
		return MODULE_LOAD_OK;
	}

	void XMReader::storeSongHeader(const FileHeader& fileHeader, const SongHeader& song)
	{
		std::memcpy(header.signature, fileHeader.signature, SIGNATURE_SIZE);
		std::memcpy(header.title, fileHeader.title, TITLE_SIZE);
		header.titleTerminator = 0;
		std::memcpy(header.tracker, fileHeader.tracker, TITLE_SIZE);
		header.version = fileHeader.version;
		header.headerSize = fileHeader.headerSize - HEADER_SIZE_FIELD;
		header.orderCount = song.orderCount < XModule::MAX_ORDERS ? song.orderCount : (qb_uword)XModule::MAX_ORDERS;
		// A restart beyond the song cannot be played; the song restarts at its start.
		header.restartPosition = song.restartPosition < header.orderCount ? song.restartPosition : 0;
		header.channelCount = song.channelCount;
		header.patternCount = song.patternCount;
		header.instrumentCount = song.instrumentCount;
		header.frequencyTable = song.frequencyTable;
		header.speed = song.speed;
		header.tempo = song.tempo;
		std::memcpy(header.orders, song.orders, ORDER_TABLE_SIZE);
		header.flags = TModuleHeader::FLAGS_FASTTRACKER2;
		header.reserved = HEADER_RESERVED_VALUE;
		std::memset(header.panning, 128, CHANNELS);
		header.mainVolume = 255;
	}

	qb_sint32 XMReader::readPatterns()
	{
		for (qb_uint32 i = 0; i < header.patternCount; i++)
		{
			qb_sint32 result = readPattern(module.patterns[i]);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 XMReader::readPattern(TXMPattern& pattern)
	{
		qb_ubyte bytes[PATTERN_HEADER_SIZE];
		if (!file.readRecord(bytes, version == VERSION_102 ? PATTERN_HEADER_SIZE_102 : PATTERN_HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		PatternHeader record;
		decodePatternHeader(bytes, version, record);
		// A pattern without rows is taken as the 64 rows every tracker
		// starts a pattern with.
		if (record.rows == 0)
			record.rows = DEFAULT_PATTERN_ROWS;
		if (record.rows > XModule::MAX_ROWS || record.packedSize > file.bytesLeft())
			return MODULE_LOAD_MALFORMED;

		if (!pattern.allocate((qb_uword)record.rows, (qb_ubyte)header.channelCount, EFFECT_COLUMNS))
			return MODULE_LOAD_OUT_OF_MEMORY;
		pattern.headerSize = record.headerLength;
		pattern.packing = record.packing;
		pattern.packedSize = record.packedSize;
		if (record.packedSize == 0)
			return MODULE_LOAD_OK;

		std::unique_ptr<qb_ubyte[]> packed(new (std::nothrow) qb_ubyte[record.packedSize]);
		if (!packed)
			return MODULE_LOAD_OUT_OF_MEMORY;
		if (!file.readRecord(packed.get(), record.packedSize))
			return MODULE_LOAD_MALFORMED;
		ByteCursor cursor(packed.get(), record.packedSize);
		for (qb_uint32 row = 0; row < pattern.rows; row++)
		{
			for (qb_uint32 channel = 0; channel < pattern.channels; channel++)
			{
				qb_ubyte event[EVENT_SIZE];
				readEvent(cursor, event);
				LoaderToolkit::convertXMEvent(event, pattern.cellAt(row, channel));
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 XMReader::readInstrumentsWithData()
	{
		for (qb_uint32 i = 0; i < header.instrumentCount && file.bytesLeft() > 0; i++)
		{
			qb_sint32 result = readInstrument(i);
			if (result == END_OF_INSTRUMENTS)
				break;
			if (result == MODULE_LOAD_OK)
				result = readSampleData(i);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 XMReader::readInstrumentHeaders()
	{
		for (qb_uint32 i = 0; i < header.instrumentCount; i++)
		{
			qb_sint32 result = readInstrument(i);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 XMReader::readAllSampleData()
	{
		for (qb_uint32 i = 0; i < instrumentsRead; i++)
		{
			qb_sint32 result = readSampleData(i);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// A version 0x104 file that ends inside an instrument, or whose
	// instrument header is larger than any, keeps the instruments before
	// it; in the older layouts the patterns and all sample data would still
	// follow, so the file is broken.
	qb_sint32 XMReader::truncatedInstrument() const
	{
		return version >= VERSION_104 ? END_OF_INSTRUMENTS : MODULE_LOAD_MALFORMED;
	}

	// Zeros where an instrument header starts (size 0, no name, no samples,
	// as far as the file holds the header's first 29 bytes) are padding
	// behind the song, as a download or a copy to a block device leaves it;
	// when the file cut the last sample short, the padding first completes
	// it. Other players read such a header as an instrument without name or
	// samples, and each one after it alike: the song's instruments end
	// there as at the end of the file.
	bool XMReader::isPadding(qb_ubyte* head)
	{
		file.read(head + INSTRUMENT_SIZE_FIELD, 1, INSTRUMENT_SHORT_HEADER_SIZE - INSTRUMENT_SIZE_FIELD);
		return std::all_of(head, head + INSTRUMENT_SHORT_HEADER_SIZE, [](qb_ubyte b) { return b == 0; });
	}

	// Reads instrument `index` with its sample headers and stores it, or
	// stops at a header that does not fit.
	qb_sint32 XMReader::readInstrument(qb_uint32 index)
	{
		qb_ubyte head[INSTRUMENT_HEADER_SIZE] = {};
		if (!file.readRecord(head, INSTRUMENT_SIZE_FIELD))
			return truncatedInstrument();
		qb_uint32 size = LittleEndian::GET_DWORD(head);
		if (size == 0 && isPadding(head))
			return truncatedInstrument();
		if (size < INSTRUMENT_SIZE_FIELD)
			return MODULE_LOAD_MALFORMED;

		// Only a header longer than 29 bytes has the rest of the fields and
		// sample headers; version 0x104 also knows headers shorter than 29.
		qb_ubyte extraBytes[INSTRUMENT_EXTRA_SIZE] = {};
		bool shortHeader = size < INSTRUMENT_SHORT_HEADER_SIZE && version >= VERSION_104;
		qb_uint32 headSize = shortHeader ? size : INSTRUMENT_SHORT_HEADER_SIZE;
		if (!file.readRecord(head + INSTRUMENT_SIZE_FIELD, headSize - INSTRUMENT_SIZE_FIELD))
			return truncatedInstrument();
		bool full = !shortHeader && size != INSTRUMENT_SHORT_HEADER_SIZE;
		if (full)
		{
			if (size < INSTRUMENT_HEADER_SIZE || size - INSTRUMENT_HEADER_SIZE > INSTRUMENT_EXTRA_SIZE)
				return truncatedInstrument();
			if (!file.readRecord(head + INSTRUMENT_SHORT_HEADER_SIZE, INSTRUMENT_HEADER_SIZE - INSTRUMENT_SHORT_HEADER_SIZE)
				|| !file.readRecord(extraBytes, size - INSTRUMENT_HEADER_SIZE))
				return truncatedInstrument();
		}

		InstrumentHeader record;
		decodeInstrumentHeader(head, record);
		if (record.sampleCount > FILE_SAMPLE_HEADERS)
			return MODULE_LOAD_MALFORMED;
		qb_uint32 sampleHeaderCount = full ? record.sampleCount : 0;
		qb_ubyte sampleHeaders[FILE_SAMPLE_HEADERS * SAMPLE_HEADER_SIZE];
		if (!file.readRecord(sampleHeaders, sampleHeaderCount * SAMPLE_HEADER_SIZE))
			return truncatedInstrument();

		storeInstrument(index, record);
		instrumentsRead = index + 1;
		fileSamples.resize(instrumentsRead);
		fileSamples[index].clear();
		if (sampleHeaderCount == 0)
			return MODULE_LOAD_OK;
		InstrumentExtra extra;
		decodeInstrumentExtra(extraBytes, extra);
		return storeSamples(index, extra, sampleHeaders, sampleHeaderCount);
	}

	void XMReader::storeInstrument(qb_uint32 index, const InstrumentHeader& record)
	{
		TModuleInstrument& instrument = module.instruments[index];
		instrument.headerSize = record.size;
		std::memcpy(instrument.name, record.name, NAME_SIZE);
		instrument.type = record.type;
		instrument.sampleCount = (qb_uword)std::min<qb_uint32>(record.sampleCount, SAMPLE_SLOTS);
		instrument.sampleHeaderSize = record.sampleHeaderSize;
		for (qb_uint32 note = 0; note < NOTE_MAP_SIZE; note++)
			instrument.sampleMap[note] = -1;
	}

	qb_sint32 XMReader::storeSamples(qb_uint32 index, const InstrumentExtra& extra, const qb_ubyte* sampleHeaders, qb_uint32 count)
	{
		TEnvelope envelope;
		convertEnvelope(extra.volume, envelope);
		if (!module.addEnvelope(XModule::EnvelopeVolume, envelope))
			return MODULE_LOAD_OUT_OF_MEMORY;
		convertEnvelope(extra.panning, envelope);
		if (!module.addEnvelope(XModule::EnvelopePanning, envelope))
			return MODULE_LOAD_OUT_OF_MEMORY;
		instrumentsWithSamples++;

		// Up to 16 headers fill the slots as they stand; from more, the
		// samples with data take the slots in file order, the rest are dropped.
		TModuleInstrument& instrument = module.instruments[index];
		const qb_uint32 base = SAMPLE_SLOTS * index;
		const bool onlyWithData = count > SAMPLE_SLOTS;
		std::vector<FileSample>& layout = fileSamples[index];
		qb_uint32 kept = 0;
		for (qb_uint32 k = 0; k < count; k++)
		{
			TXMSample sample{};
			convertSample(sampleHeaders + k * SAMPLE_HEADER_SIZE, extra, (qb_uword)instrumentsWithSamples, sample);
			addNameToMessage(sample);
			if (onlyWithData && (sample.length == 0 || kept == SAMPLE_SLOTS))
			{
				const bool packed = isADPCM(sample) && sample.length > 0;
				layout.push_back({-1, packed ? ADPCM_TABLE_SIZE + ((qb_uint64)sample.length + 1) / 2 : sample.length});
				continue;
			}
			QB_ASSERT(base + kept < XModule::MAX_SAMPLES);
			module.samples[base + kept] = sample;
			layout.push_back({(qb_sint32)(base + kept), 0});
			kept++;
		}
		instrument.sampleCount = (qb_uword)kept;

		// A note naming a sample the instrument does not have plays its
		// first; one naming a dropped sample plays nothing.
		for (qb_uint32 note = 0; note < NOTE_TABLE_SIZE; note++)
		{
			qb_uint32 number = extra.noteSamples[note];
			instrument.sampleMap[note] = (qb_sword)layout[number < count ? number : 0].slot;
		}
		for (qb_uint32 note = NOTE_TABLE_SIZE; note < NOTE_MAP_SIZE; note++)
			instrument.sampleMap[note] = 0;
		return MODULE_LOAD_OK;
	}

	void XMReader::addNameToMessage(const TXMSample& sample)
	{
		char line[NAME_SIZE + 1];
		XModule::convertStr(line, sample.name, NAME_SIZE, false);
		if (line[0])
			module.addSongMessageLine(line);
	}

	qb_sint32 XMReader::readSampleData(qb_uint32 index)
	{
		const TModuleInstrument& instrument = module.instruments[index];
		if (instrument.headerSize <= INSTRUMENT_SHORT_HEADER_SIZE)
			return MODULE_LOAD_OK;
		for (const FileSample& sample : fileSamples[index])
		{
			if (sample.slot < 0)
			{
				file.seek((qb_sint64)(file.pos() + std::min<qb_uint64>(sample.droppedBytes, file.bytesLeft())));
				continue;
			}
			qb_sint32 result = readSample((qb_uint32)sample.slot);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// The marker only means ADPCM for 8-bit data of version 0x104; 16-bit
	// data so marked is plain delta data.
	bool XMReader::isADPCM(const TXMSample& sample) const
	{
		return version >= VERSION_104 && sample.hasADPCMMark() && !sample.is16Bit();
	}

	// Loads one sample's data and leaves the file right behind it. Lengths
	// beyond the end of the file shrink to what the file holds.
	qb_sint32 XMReader::readSample(qb_uint32 slot)
	{
		TXMSample& sample = module.samples[slot];
		bool adpcm = isADPCM(sample);
		if (sample.hasADPCMMark())
			sample.setADPCMMark(false);

		const qb_uint32 available = file.heldBytes(UINT32_MAX);
		qb_uint32 dataBytes = sample.length;
		if (adpcm)
		{
			qb_uint64 needed = sample.length ? ADPCM_TABLE_SIZE + ((qb_uint64)sample.length + 1) / 2 : 0;
			if (needed > available)
				sample.length = available > ADPCM_TABLE_SIZE ? (available - ADPCM_TABLE_SIZE) * 2 : 0;
			dataBytes = sample.length ? ADPCM_TABLE_SIZE + (sample.length + 1) / 2 : 0;
		}
		else if (dataBytes > available)
		{
			dataBytes = available;
			sample.length = available;
		}
		if (sample.is16Bit())
		{
			sample.length /= 2;
			sample.loopStart /= 2;
			sample.loopLength /= 2;
		}

		const qb_uint64 start = file.pos();
		if (sample.length > 0)
		{
			qb_sint32 flags8 = adpcm ? XModule::DECODE_ADPCM : XModule::DECODE_DELTA;
			qb_sint32 flags16 = XModule::DECODE_DELTA | XModule::DECODE_16BIT;
			const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)slot, flags8, flags16, adpcm ? 0 : dataBytes);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		// An odd byte count of 16-bit data leaves a byte the values do not use.
		file.seek(start + dataBytes);
		return MODULE_LOAD_OK;
	}

	void XMReader::finishSamples()
	{
		for (qb_uint32 i = 0; i < header.sampleCount; i++)
		{
			TXMSample& sample = module.samples[i];
			if (sample.type & TXMSample::TYPE_STEREO)
				mixDownStereo(sample);
			if (sample.loopKind() == 3)
				sample.type = (qb_ubyte)((sample.type & ~TXMSample::TYPE_LOOP_MASK) | TXMSample::TYPE_LOOP_PINGPONG);
		}
	}

	// Orders may name patterns the file does not hold; they become empty
	// 64-row patterns.
	qb_sint32 XMReader::addMissingPatterns()
	{
		qb_uint32 needed = header.patternCount;
		for (qb_uint32 i = 0; i < header.orderCount; i++)
		{
			if (header.orders[i] + 1u > needed)
				needed = header.orders[i] + 1u;
		}
		if (needed == header.patternCount)
			return MODULE_LOAD_OK;
		for (qb_uint32 i = 0; i < needed; i++)
		{
			TXMPattern& pattern = module.patterns[i];
			if (!pattern.data && !pattern.allocate(DEFAULT_PATTERN_ROWS, (qb_ubyte)header.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		header.patternCount = (qb_uword)needed;
		return MODULE_LOAD_OK;
	}

	// The optional song message after the last instrument replaces the
	// sample names collected so far. A length beyond the end of the file
	// marks a damaged chunk, which is skipped like one that cannot be stored.
	void XMReader::readTextChunk()
	{
		qb_ubyte bytes[TEXT_CHUNK_HEADER_SIZE];
		if (file.bytesLeft() < TEXT_CHUNK_HEADER_SIZE || !file.readRecord(bytes, TEXT_CHUNK_HEADER_SIZE))
			return;
		if (std::memcmp(bytes, "text", 4) != 0)
			return;
		qb_uint32 length = LittleEndian::GET_DWORD(bytes + 4);
		if (length <= file.bytesLeft())
			module.loadSongMessage(file, length);
	}
}

const char* LoaderXM::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, "Extended Module:", 16) == 0 ? "XM" : nullptr;
}

qb_sint32 LoaderXM::load(XMFileBase& file, XModule* module)
{
	XMReader reader(file, *module);
	return reader.load();
}
