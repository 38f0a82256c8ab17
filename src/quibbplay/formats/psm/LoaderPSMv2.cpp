#include "quibbplay/formats/psm/LoaderPSMv2.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"
#include "quibbplay/formats/psm/PSMCommon.h"
#include "quibbplay/model/ModuleEffectCodes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	const qb_uint32 TAG_SIZE = 4;
	const qb_uint32 TITLE_SIZE = 32;
	// The song name, two bytes and the channel count.
	const qb_uint32 SONG_FIELDS = 11;
	const qb_uint32 MAX_NAME_LENGTH = 8;

	// Order data: the speed and tempo pair.
	const qb_ubyte SPEED_MARK = 0x07;
	const qb_ubyte TEMPO_MARK = 0x08;

	// Marker bodies between songs.
	const qb_uint32 MARKER_NAME_SIZE = 4;
	const qb_uint32 MARKER_NAMES = 999;
	const qb_ubyte MARKER_BYTE = 0xFF;
	const qb_ubyte EFFECT_SET_TEMPO = 62;
	const qb_ubyte EFFECT_SET_SPEED = 61;

	// Pattern bodies.
	const qb_uint32 NAME_OFFSET = 4;
	const qb_uint32 ROW_LENGTH_SIZE = 2;
	// The most of a body that a song uses: the head with the longer name,
	// then up to the grid's last row rows of an event of every field (with
	// four parameter bytes) for each of its channels.
	const qb_uint32 EVENT_MAX_SIZE = 10;
	const qb_uint32 BODY_LIMIT = NAME_OFFSET + MAX_NAME_LENGTH + ROW_LENGTH_SIZE
		+ PSMCommon::GRID_ROWS * (ROW_LENGTH_SIZE + PSMCommon::GRID_CHANNELS * EVENT_MAX_SIZE);
	// Order data past this are not read: the speed pair, 256 names and the
	// channel tables of a song take a few KiB.
	const qb_uint32 ORDER_DATA_LIMIT = 0x10000;
	const qb_ubyte NOTE_FOLLOWS = 0x80;
	const qb_ubyte INSTRUMENT_FOLLOWS = 0x40;
	const qb_ubyte VOLUME_FOLLOWS = 0x20;
	const qb_ubyte EFFECT_FOLLOWS = 0x10;
	const qb_ubyte EFFECT_OFFSET = 41;
	const qb_ubyte EFFECT_FOUR_BYTES = 45;
	const qb_ubyte NOTE_NONE = 255;
	const qb_ubyte NOTE_CUT = 254;
	const qb_ubyte NO_INSTRUMENT = 255;
	const qb_ubyte HIGHEST_VOLUME = 128;
	const qb_sint32 LONG_NAME_NOTE_BIAS = 23;
	const LoaderToolkit::PackedEvent EMPTY_EVENT = {NOTE_NONE, NO_INSTRUMENT, 0xFF, 0, 0};

	// Sample chunks.
	const qb_uint32 SAMPLE_HEADER_SIZE = 96;
	const qb_uint32 SAMPLE_NAME_SIZE = 24;
	const qb_ubyte SAMPLE_LOOPS = 0x80;
	const qb_uint64 PSM_RATE_BASE = 8448;

	// Where the fields of a sample chunk lie in its older and its newer
	// layout; the older has no finetune.
	struct SampleLayout
	{
		qb_uint32 name;
		qb_uint32 length;
		qb_uint32 loopStart;
		qb_uint32 loopEnd;
		qb_sint32 finetune;
		qb_uint32 volume;
		qb_uint32 rate;
	};
	const SampleLayout OLDER_SAMPLES = {13, 54, 58, 62, -1, 68, 73};
	const SampleLayout NEWER_SAMPLES = {17, 58, 62, 66, 72, 73, 78};

	const PSMCommon::EffectEntry EFFECTS[] = {
		{1, EffectFineVolumeSlideUp255, 2, 0}, {2, EffectVolumeSlideUp, 2, 0}, {3, EffectFineVolumeSlideDown255, 2, 0},
		{4, EffectVolumeSlideDown, 2, 0}, {11, EffectFinePortamentoUp, 1, 0}, {12, EffectPortamentoUpPeriodUnits, 1, 0},
		{13, EffectFinePortamentoDown, 1, 0}, {14, EffectPortamentoDownPeriodUnits, 1, 0}, {15, EffectTonePortamento, 1, 0},
		{16, EffectTonePortamento, 2, EffectVolumeSlideUp}, {17, EffectTonePortamento, 2, EffectVolumeSlideDown},
		{21, EffectVibrato, 1, 0}, {23, EffectVibrato, 2, EffectVolumeSlideUp}, {24, EffectVibrato, 2, EffectVolumeSlideDown},
		{31, EffectTremolo, 1, 0}, {41, EffectSampleOffset, 1, 0}, {42, EffectMultiRetrigger, 1, 0}, {43, EffectNoteCut, 1, 0},
		{44, EffectNoteDelay, 1, 0}, {50, EffectPositionJump, 1, 0}, {52, EffectPatternBreak, 1, 0}, {53, EffectPatternLoop, 1, 0},
		{54, EffectPatternDelay, 1, 0}, {61, EffectSetSpeed, 1, 0}, {62, EffectSetTempo, 1, 0}, {71, EffectArpeggio, 1, 0},
		{73, EffectSetPanning, 1, 0},
	};

	bool isBlankOrDigit(qb_ubyte c)
	{
		return c == ' ' || (c >= '0' && c <= '9');
	}

	// Notes 0..0x7F as octave and semitone nibbles; 8-character-name
	// patterns store notes counted from 1, 24 below ours (the grid keeps
	// them as nibbles too).
	void convertCell(const LoaderToolkit::PackedEvent& event, TXMCell cell)
	{
		if (event.note == NOTE_CUT)
			cell.note() = XModule::NOTE_CUT;
		else if (event.note != NOTE_NONE)
			cell.note() = LoaderToolkit::sanitizeNote((event.note & 0x0F) + (event.note >> 4) * 12 + 1);
		cell.instrument() = event.instrument == NO_INSTRUMENT ? 0 : (qb_ubyte)(event.instrument + 1);
		if (event.volume <= HIGHEST_VOLUME)
		{
			cell.effect(0) = EffectSetVolume;
			cell.operand(0) = LoaderToolkit::scaleVolume127(event.volume);
		}
		PSMCommon::convertEffect(EFFECTS, sizeof(EFFECTS) / sizeof(EFFECTS[0]), event.effect, event.operand, cell);
	}

	// A body's bytes with room behind them, so that a name test near the
	// end reads zeros.
	std::vector<qb_ubyte> padded(std::vector<qb_ubyte> bytes)
	{
		bytes.resize(bytes.size() + MAX_NAME_LENGTH, 0);
		return bytes;
	}

	class PSMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		// Pattern bodies in file order (marker bodies included), each with
		// MAX_NAME_LENGTH zero bytes behind it.
		std::vector<std::vector<qb_ubyte>> bodies;
		qb_uint32 instruments = 0;
		qb_uint32 songChannels = 0;
		bool songFound = false;
		bool longNames = false;

		qb_sint32 readChunk(ChunkWalker& chunk);
		void addBody(std::vector<qb_ubyte> body);
		std::vector<qb_ubyte> markerBody(qb_ubyte speed, qb_ubyte tempo) const;
		qb_sint32 readOrders(const std::vector<qb_ubyte>& data);
		void addOrder(qb_sint32 body);
		qb_sint32 readSample(qb_uint32 size);
		qb_uint32 decodeRows(ByteCursor& rows, bool longName, PSMCommon::Grid& grid) const;
		qb_sint32 readPatterns();
	};

	// Bodies past the song's table are left out.
	void PSMReader::addBody(std::vector<qb_ubyte> body)
	{
		if (bodies.size() < XModule::MAX_PATTERNS)
			bodies.push_back(padded(std::move(body)));
	}

	// A one-row body that sets the next song's tempo and speed.
	std::vector<qb_ubyte> PSMReader::markerBody(qb_ubyte speed, qb_ubyte tempo) const
	{
		std::vector<qb_ubyte> body = {MARKER_BYTE, MARKER_BYTE, MARKER_BYTE, MARKER_BYTE, ' ', ' ', ' ', ' ',
			1, 0, 10, 0, EFFECT_FOLLOWS, 0, EFFECT_SET_TEMPO, tempo, EFFECT_FOLLOWS, 1, EFFECT_SET_SPEED, speed};
		const std::string name = "P" + std::to_string(bodies.size() % MARKER_NAMES);
		std::copy_n(name.begin(), std::min<size_t>(name.size(), MARKER_NAME_SIZE), body.begin() + MARKER_NAME_SIZE);
		return body;
	}

	// With `body` -1 the entry keeps what the list held.
	void PSMReader::addOrder(qb_sint32 body)
	{
		if (song.orderCount >= XModule::MAX_ORDERS)
			return;
		if (body >= 0)
			song.orders[song.orderCount] = (qb_ubyte)body;
		song.orderCount++;
	}

	// The speed pair, then the names of the song's patterns. A name that
	// matches no body still takes its place in the list (pattern 0).
	qb_sint32 PSMReader::readOrders(const std::vector<qb_ubyte>& bytes)
	{
		const std::vector<qb_ubyte> data = padded(bytes);
		const size_t size = bytes.size();
		size_t p = 0;
		while (p + 3 < size && !(data[p] == SPEED_MARK && data[p + 2] == TEMPO_MARK))
			p++;
		if (p + 3 >= size)
			return MODULE_LOAD_MALFORMED;
		bool marker = false;
		if (song.orderCount == 0)
		{
			song.speed = data[p + 1];
			song.tempo = data[p + 3];
		}
		else if (bodies.size() < XModule::MAX_PATTERNS)
		{
			addBody(markerBody(data[p + 1], data[p + 3]));
			marker = true;
		}

		qb_sint32 length = 0;
		size_t q = p + 2;
		while (q < size && !PATTTest(&data[q], length))
			q++;
		if (q >= size)
			return MODULE_LOAD_MALFORMED;
		longNames = longNames || length == (qb_sint32)MAX_NAME_LENGTH;
		if (marker)
			addOrder((qb_sint32)bodies.size() - 1);
		for (; q + 4 < size && data[q] == 'P'; q += (size_t)length + 1)
		{
			const auto match = std::find_if(bodies.begin(), bodies.end(), [&](const std::vector<qb_ubyte>& body) {
				return std::equal(&data[q], &data[q] + length, body.begin() + NAME_OFFSET);
			});
			addOrder(match != bodies.end() ? (qb_sint32)(match - bodies.begin()) : -1);
		}
		return MODULE_LOAD_OK;
	}

	// A chunk of 96 bytes names an instrument; a larger one holds its
	// sample too, at most size − 96 values of it.
	qb_sint32 PSMReader::readSample(qb_uint32 size)
	{
		const qb_uint32 i = instruments;
		if (size < SAMPLE_HEADER_SIZE || i >= XModule::MAX_INSTRUMENTS)
			return MODULE_LOAD_OK;
		qb_ubyte bytes[SAMPLE_HEADER_SIZE];
		file.readRecord(bytes, SAMPLE_HEADER_SIZE);
		const SampleLayout& layout = longNames ? NEWER_SAMPLES : OLDER_SAMPLES;
		std::memcpy(module.instruments[i].name, bytes + layout.name, SAMPLE_NAME_SIZE);
		instruments++;
		if (size == SAMPLE_HEADER_SIZE)
			return MODULE_LOAD_OK;

		const qb_uint32 k = song.sampleCount++;
		module.setSingleSampleInstrument(i, (qb_sint32)k);
		TXMSample& sample = module.samples[k];
		sample.length = std::min(LittleEndian::GET_DWORD(bytes + layout.length), size - SAMPLE_HEADER_SIZE);
		const qb_sint64 loopStart = LittleEndian::GET_DWORD(bytes + layout.loopStart);
		const qb_sint64 loopEnd = (qb_sint64)LittleEndian::GET_DWORD(bytes + layout.loopEnd) + 1;
		LoaderToolkit::fitSampleLoop(sample, loopStart, (bytes[0] & SAMPLE_LOOPS) ? loopEnd : 0, TXMSample::TYPE_LOOP_FORWARD);
		sample.volume = LoaderToolkit::scaleVolume127(bytes[layout.volume]);
		sample.flags = TXMSample::FLAG_SET_VOLUME;
		const qb_uint32 finetune = layout.finetune < 0 ? 0 : bytes[layout.finetune] & 0x0F;
		const qb_uint64 rate = (qb_uint64)LittleEndian::GET_WORD(bytes + layout.rate) * (qb_uint32)LoaderToolkit::sfinetunes[finetune] / PSM_RATE_BASE;
		XModule::convertc4spd((qb_uint32)rate, &sample.finetune, &sample.relativeNote);
		return module.loadModuleSample(file, (qb_sint32)k, XModule::DECODE_DELTA, XModule::DECODE_16BIT);
	}

	// "PSM " holds the song's chunks behind its form type ("FILE"), "SONG"
	// those of one song behind its fields. Chunks of other tags (settings
	// the song does not use, and junk that other programs leave behind a
	// song) are passed over by their size.
	qb_sint32 PSMReader::readChunk(ChunkWalker& chunk)
	{
		if (chunk.is("PSM "))
		{
			char formType[ChunkWalker::TAG_SIZE];
			chunk.readTag(formType);
			chunk.enter();
			return MODULE_LOAD_OK;
		}
		if (chunk.is("SONG"))
		{
			qb_ubyte fields[SONG_FIELDS];
			file.readRecord(fields, SONG_FIELDS);
			songChannels = std::max<qb_uint32>(songChannels, fields[SONG_FIELDS - 1]);
			songFound = true;
			chunk.enter();
			return MODULE_LOAD_OK;
		}
		if (chunk.is("DSMP"))
			return readSample(chunk.size());
		if (chunk.is("TITL"))
		{
			const std::vector<qb_ubyte> title = LoaderToolkit::readFileBytes(file, chunk.size(), TITLE_SIZE);
			std::copy(title.begin(), title.end(), song.title);
		}
		else if (chunk.is("PBOD"))
			addBody(LoaderToolkit::readFileBytes(file, chunk.size(), BODY_LIMIT));
		else if (chunk.is("OPLH"))
			return readOrders(LoaderToolkit::readFileBytes(file, chunk.size(), ORDER_DATA_LIMIT));
		return MODULE_LOAD_OK;
	}

	// Rows of events into the grid; returns the highest channel met. A row
	// length below 2 ends the body, rows past the grid are dropped, and an
	// event cut by its row's end is not stored.
	qb_uint32 PSMReader::decodeRows(ByteCursor& rows, bool longName, PSMCommon::Grid& grid) const
	{
		qb_uint32 highest = 0;
		for (qb_uint32 row = 0; row < PSMCommon::GRID_ROWS && !rows.atEnd(); row++)
		{
			const qb_uint32 length = rows.le16();
			if (length < ROW_LENGTH_SIZE)
				break;
			std::vector<qb_ubyte> bytes(std::min<size_t>(length - ROW_LENGTH_SIZE, rows.remaining()));
			rows.read(bytes.data(), bytes.size());
			ByteCursor events(bytes.data(), bytes.size());
			while (!events.atEnd())
			{
				const qb_ubyte flags = events.u8();
				const qb_uint32 channel = events.u8();
				LoaderToolkit::PackedEvent event = EMPTY_EVENT;
				if (flags & NOTE_FOLLOWS)
				{
					const qb_ubyte note = events.u8();
					const qb_uint32 v = note + LONG_NAME_NOTE_BIAS;
					event.note = note == NOTE_NONE ? NOTE_CUT : longName ? (qb_ubyte)((v / 12) * 16 + v % 12) : note;
				}
				if (flags & INSTRUMENT_FOLLOWS)
					event.instrument = events.u8();
				if (flags & VOLUME_FOLLOWS)
					event.volume = events.u8();
				if (flags & EFFECT_FOLLOWS)
				{
					event.effect = events.u8();
					event.operand = events.u8();
					if (event.effect == EFFECT_OFFSET)
					{
						// Three parameter bytes: the middle one counts 256-byte steps.
						event.operand = events.u8();
						events.skip(1);
					}
					else if (event.effect == EFFECT_FOUR_BYTES)
					{
						events.skip(3);
						event.effect = 0;
						event.operand = 0;
					}
				}
				if (events.overrun())
					break;
				if (channel >= PSMCommon::GRID_CHANNELS)
					continue;
				LoaderToolkit::PackedEvent& cell = PSMCommon::at(grid, row, channel);
				if (flags & NOTE_FOLLOWS)
					cell.note = event.note;
				if (flags & INSTRUMENT_FOLLOWS)
					cell.instrument = event.instrument;
				if (flags & VOLUME_FOLLOWS)
					cell.volume = event.volume;
				if (flags & EFFECT_FOLLOWS)
				{
					cell.effect = event.effect;
					cell.operand = event.operand;
				}
				highest = std::max(highest, channel);
			}
		}
		return highest;
	}

	// One pattern per body; a body whose name is none cannot be read.
	qb_sint32 PSMReader::readPatterns()
	{
		const qb_uint32 channels = std::max<qb_uint32>(1, std::min<qb_uint32>(songChannels, XModule::MAX_CHANNELS));
		PSMCommon::Grid grid;
		for (size_t b = 0; b < bodies.size(); b++)
		{
			const std::vector<qb_ubyte>& body = bodies[b];
			const size_t size = body.size() - MAX_NAME_LENGTH;
			qb_sint32 nameLength = 0;
			if (!PATTTest(&body[NAME_OFFSET], nameLength))
				return MODULE_LOAD_MALFORMED;
			const size_t rowsAt = NAME_OFFSET + (size_t)nameLength;
			ByteCursor rows(body.data() + std::min(rowsAt, size), size - std::min(rowsAt, size));
			const qb_uint32 storedRows = rows.le16();
			const qb_uint32 rowCount = std::max<qb_uint32>(1, std::min<qb_uint32>(storedRows, PSMCommon::GRID_ROWS));
			PSMCommon::resetGrid(grid, EMPTY_EVENT);
			const qb_uint32 highest = decodeRows(rows, nameLength == (qb_sint32)MAX_NAME_LENGTH, grid);
			TXMPattern& pattern = module.patterns[b];
			if (PSMCommon::makePattern(pattern, grid, rowCount, std::min(highest + 1, channels), convertCell) != MODULE_LOAD_OK)
				return MODULE_LOAD_OUT_OF_MEMORY;
			const bool marker = std::all_of(body.begin(), body.begin() + MARKER_NAME_SIZE, [](qb_ubyte c) { return c == MARKER_BYTE; });
			if (marker && storedRows == 1)
			{
				pattern.cellAt(0, 0).effect(0) = EffectExtendedCommand;
				pattern.cellAt(0, 0).operand(0) = 0xFF;
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 PSMReader::load()
	{
		const qb_sint32 result = LoaderToolkit::readChunks(file, [this](ChunkWalker& chunk) { return readChunk(chunk); }, false);
		if (result != MODULE_LOAD_OK)
			return result;
		// Bytes that only begin as this format's, or a file cut before its
		// song, hold no song to load.
		if (!songFound)
			return MODULE_LOAD_MALFORMED;
		const qb_sint32 patterns = readPatterns();
		if (patterns != MODULE_LOAD_OK)
			return patterns;
		song.signature[0] = 'P';
		song.signature[1] = 'S';
		song.signature[2] = 'M';
		song.channelCount = (qb_uword)std::max<qb_uint32>(1, std::min<qb_uint32>(songChannels, XModule::MAX_CHANNELS));
		song.patternCount = (qb_uword)bodies.size();
		song.instrumentCount = (qb_uword)instruments;
		song.mainVolume = 255;
		std::strcpy(song.tracker, "Epic Megagames MASI <new>");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

bool PATTTest(const qb_ubyte* p, qb_sint32& length)
{
	const bool isDigit = p[1] >= '0' && p[1] <= '9';
	if (p[0] == 'P' && isDigit && isBlankOrDigit(p[2]) && isBlankOrDigit(p[3]))
	{
		length = 4;
		return true;
	}
	if (std::memcmp(p, "PATT", 4) == 0 && p[4] >= '0' && p[4] <= '9' && isBlankOrDigit(p[5]) && isBlankOrDigit(p[6]) && isBlankOrDigit(p[7]))
	{
		length = 8;
		return true;
	}
	return false;
}

const char* LoaderPSMv2::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, "PSM ", TAG_SIZE) == 0 ? "PSMv2" : nullptr;
}

qb_sint32 LoaderPSMv2::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<PSMReader>(file, module);
}
