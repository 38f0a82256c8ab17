/*
 * Loads Digitrekker songs from a tree of chunks. load walks the chunk heads. readChunk enters the
 * container chunks (SONG, INIT, TRAK, and the first INST and SAMP lists) so that their children
 * come next. Every other chunk goes to readLeafChunk, after which the walker skips to that chunk's
 * end. The instrument and sample counters run through INST once for sample headers and through
 * SAMP again for sample data, pairing the nth data chunk with the nth header. Tracks and the
 * pattern table are only stored during the walk; buildPatterns assembles patterns from them once
 * all required chunks have been seen.
 */
#include "quibbplay/formats/dtm/LoaderDTM_1.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/ChunkWalker.h"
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
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 NAME_SIZE = 32;
	const qb_uint32 FILE_NAME_SIZE = 13;
	// Channels, a word passed over, patterns, tracks and instruments.
	const qb_uint32 INFO_SIZE = 10;
	const qb_uint32 SPEED_SIZE = 4;
	const qb_uint32 TRACK_NUMBER_SIZE = 2;
	// The name, length, loop start and end, rate, volume, width and the
	// file name.
	const qb_uint32 SAMPLE_HEADER_SIZE = NAME_SIZE + 3 * 4 + 2 + 1 + 1 + FILE_NAME_SIZE;
	// A track: a word counting its rows, then six columns of that many
	// bytes each.
	const qb_uint32 TRACK_HEAD_SIZE = 2;
	// The columns, in order: note, instrument, volume, effect, and the effect's two operands, as
	// fillChannel reads them.
	const qb_uint32 TRACK_COLUMNS = 6;
	// A track's row count is a 16-bit word, so 0xFFFF rows is the most its columns can hold.
	const qb_uint32 MOST_TRACK_ROWS = 0xFFFF;
	const qb_ubyte SIXTEEN_BITS = 16;
	// Column 0 carries the volume and column 1 the converted effect.
	const qb_uint32 EFFECT_COLUMNS = 2;
	const qb_ubyte KEY_OFF = 128;

	// The Digitrekker effect numbers that convertEffect handles; any other number leaves the
	// effect column empty.
	const qb_ubyte EFFECT_TREMOLO = 8;
	const qb_ubyte EFFECT_OFFSET = 10;
	const qb_ubyte EFFECT_VOLUME_SLIDE = 11;
	const qb_ubyte EFFECT_TEMPO = 17;
	const qb_ubyte EFFECT_PANNING = 18;

	// The chunks a song must hold, as bits of what was seen.
	enum RequiredChunks
	{
		// load wants all six bits set, the INFO leaf's included; a song lacking any of these
		// chunks is rejected.
		SEEN_SONG = 1,
		SEEN_INFO = 2,
		SEEN_INIT = 4,
		SEEN_INST = 8,
		SEEN_TRAK = 16,
		SEEN_SAMP = 32,
		SEEN_ALL = 63
	};

	// Levels of the left and right side at panning position j.
	qb_sint32 leftLevel(qb_sint32 j) { return std::min(j, 128); }
	// Position 0 gives levels (0, 128), 128 gives (128, 127) and 255 gives (128, 0). The left
	// level rises to 128 while the right only falls after position 127.
	qb_sint32 rightLevel(qb_sint32 j) { return j == 0 ? 128 : std::min(255 - j, 128); }

	// The panning position whose levels lie nearest to (2a, 2b); the lowest
	// position wins a tie.
	qb_ubyte nearestPanning(qb_uint32 a, qb_uint32 b)
	{
		// Each input is capped at 64 and doubled to reach the 0..128 scale of the levels. For
		// example, (64, 64) becomes (128, 128); positions 127 and 128 both miss it by a distance
		// of 1, so 127 is returned.
		const qb_sint32 left = 2 * (qb_sint32)std::min<qb_uint32>(a, 64);
		const qb_sint32 right = 2 * (qb_sint32)std::min<qb_uint32>(b, 64);
		qb_sint32 best = 0;
		qb_sint64 bestDistance = -1;
		for (qb_sint32 j = 0; j < 256; j++)
		{
			const qb_sint64 dl = leftLevel(j) - left;
			const qb_sint64 dr = rightLevel(j) - right;
			const qb_sint64 distance = dl * dl + dr * dr;
			// The strict less-than keeps the lowest position on a tie, and bestDistance starts at
			// -1 so position 0 is taken first.
			if (bestDistance < 0 || distance < bestDistance)
			{
				best = j;
				bestDistance = distance;
			}
		}
		return (qb_ubyte)best;
	}

	void convertEffect(qb_ubyte effect, qb_ubyte a, qb_ubyte b, TXMCell cell)
	{
		// Results go to effect column 1, beside the volume in column 0.
		switch (effect)
		{
		case EFFECT_TREMOLO:
			cell.effect(1) = EffectTremolo;
			// Both operands are capped at 15 and packed as nibbles; for example, a = 3 and b = 20
			// give 0x3F.
			cell.operand(1) = (qb_ubyte)(std::min<qb_ubyte>(a, 15) * 16 + std::min<qb_ubyte>(b, 15));
			return;
		case EFFECT_OFFSET:
			cell.effect(1) = EffectSampleOffset;
			// The two bytes form a 16-bit offset shifted down by 4; for example, a = 1 and b = 0
			// give 0x10.
			cell.operand(1) = (qb_ubyte)((a * 256 + b) >> 4);
			return;
		case EFFECT_VOLUME_SLIDE:
			// A first operand of 1..254 goes to the high nibble, capped at 15, so 20 gives 0xF0.
			// Otherwise a second operand of 1..254 goes to the low nibble; with neither, no effect
			// is set.
			if (a >= 1 && a <= 254)
			{
				cell.effect(1) = EffectVolumeSlide;
				cell.operand(1) = (qb_ubyte)(std::min<qb_ubyte>(a, 15) * 16);
			}
			else if (b >= 1 && b <= 254)
			{
				cell.effect(1) = EffectVolumeSlide;
				cell.operand(1) = std::min<qb_ubyte>(b, 15);
			}
			return;
		case EFFECT_TEMPO:
			cell.effect(1) = EffectSetTempo;
			// Only the second operand holds the tempo.
			cell.operand(1) = b;
			return;
		case EFFECT_PANNING:
			cell.effect(1) = EffectSetPanning;
			// The two operands are taken as left and right levels and turned into one panning
			// position.
			cell.operand(1) = nearestPanning(a, b);
			return;
		default:
			return;
		}
	}

	// A track: its row count and six columns of that many bytes; what the
	// chunk does not hold reads as zero.
	struct Track
	{
		// The chunk body as read, at most usedBytes of it; its first word is the row count.
		std::vector<qb_ubyte> bytes;

		qb_uint32 rows() const { return bytes.size() >= 2 ? LittleEndian::GET_WORD(bytes.data()) : 0; }
		qb_ubyte field(qb_uint32 column, qb_uint32 row) const
		{
			// Columns follow each other, each as long as the row count, so with 64 rows, column 3
			// at row 5 lies at 2 + 192 + 5 = 199.
			const size_t at = 2 + (size_t)column * rows() + row;
			return at < bytes.size() ? bytes[at] : 0;
		}
	};

	class DTMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		// Bits from RequiredChunks for the chunks met so far; a second INST or SAMP list is
		// recognised by its bit already being set.
		qb_uint32 seen = 0;
		// True inside the SAMP list, where each samp chunk holds sample data rather than a header.
		bool sampleData = false;
		// Per-list counters: instrument counts every samp chunk in the current list, while sample
		// counts only those that make or fill a sample. Both reset when a list starts.
		qb_uint32 instrument = 0;
		qb_uint32 sample = 0;
		// The number of samples made in the INST list, kept because the SAMP list reuses sample.
		qb_uint32 samplesMade = 0;
		std::vector<Track> tracks;
		// The next slot in tracks for a trak chunk.
		qb_uint32 tracksRead = 0;
		// The PATT body: one 16-bit track number per channel for each pattern, in order.
		std::vector<qb_ubyte> trackNumbers;

		qb_sint32 readChunk(ChunkWalker& chunk, bool& entered);
		qb_sint32 readLeafChunk(const ChunkWalker& chunk);
		qb_sint32 readInfo(ByteCursor body);
		void readSampleHeader(ByteCursor body);
		qb_sint32 readSampleData(const ChunkWalker& chunk);
		qb_sint32 buildPatterns();
		void fillChannel(TXMPattern& pattern, qb_uint32 channel, const Track& track);
	};

	// The channel count shapes the pattern table: outside 1..32 the song
	// cannot be read. Patterns and instruments past the song's limits are
	// left out.
	qb_sint32 DTMReader::readInfo(ByteCursor body)
	{
		// Fields: channels, a skipped word, patterns, tracks and instruments.
		song.channelCount = body.le16();
		body.skip(2);
		const qb_uint32 patternsAnnounced = body.le16();
		const qb_uint32 trackCount = body.le16();
		const qb_uint32 instrumentsAnnounced = body.le16();
		song.patternCount = (qb_uword)std::min<qb_uint32>(patternsAnnounced, XModule::MAX_PATTERNS);
		song.instrumentCount = (qb_uword)std::min<qb_uint32>(instrumentsAnnounced, XModule::MAX_INSTRUMENTS);
		// Track slots are made from the count as given, without a cap; a later INFO starts the
		// tracks afresh.
		tracks.assign(trackCount, Track());
		tracksRead = 0;
		// Checked after the counts are stored.
		if (song.channelCount < 1 || song.channelCount > XModule::MAX_CHANNELS)
			return MODULE_LOAD_MALFORMED;
		return MODULE_LOAD_OK;
	}

	void DTMReader::readSampleHeader(ByteCursor body)
	{
		// The counter moves for every header, so later data chunks stay paired with their
		// instrument even past the limit.
		const qb_uint32 i = instrument++;
		if (i >= song.instrumentCount)
			return;
		body.read((qb_ubyte*)module.instruments[i].name, NAME_SIZE);
		const qb_uint32 length = body.le32();
		const qb_sint64 loopStart = body.le32();
		const qb_sint64 loopEnd = body.le32();
		const qb_uint32 rate = body.le16();
		const qb_ubyte volume = body.u8();
		const bool wide = body.u8() == SIXTEEN_BITS;
		// The header is written into the next sample slot before the length is known. A length of
		// 0 leaves sample where it is, so the next header overwrites that slot.
		TXMSample& target = module.samples[sample];
		body.read((qb_ubyte*)target.name, FILE_NAME_SIZE);
		target.length = length;
		target.type = wide ? TXMSample::TYPE_16BIT : 0;
		// Loop start and end are used as given; no loop flag is involved.
		LoaderToolkit::fitSampleLoop(target, loopStart, loopEnd, TXMSample::TYPE_LOOP_FORWARD);
		XModule::convertc4spd(rate, &target.finetune, &target.relativeNote);
		target.volume = LoaderToolkit::scaleVolume64(volume);
		target.panning = 128;
		target.flags = TXMSample::FLAG_SET_VOLUME;
		// An empty sample leaves the instrument named but without a sample, and readSampleData
		// then passes it over by its zero sampleCount.
		if (length == 0)
			return;
		module.setSingleSampleInstrument(i, (qb_sint32)sample);
		// samplesMade follows sample so the count survives the SAMP list resetting sample.
		samplesMade = ++sample;
	}

	// The data end with their chunk.
	qb_sint32 DTMReader::readSampleData(const ChunkWalker& chunk)
	{
		// The nth samp chunk of the SAMP list belongs to the nth instrument. Instruments without a
		// sample are passed over without moving sample, matching the numbering readSampleHeader
		// used.
		const qb_uint32 i = instrument++;
		if (i >= song.instrumentCount || module.instruments[i].sampleCount == 0)
			return MODULE_LOAD_OK;
		TXMSample& target = module.samples[sample];
		// The length is cut to what the chunk holds; for example, a 1000-byte chunk limits a
		// 16-bit sample to 500 frames.
		target.length = std::min(target.length, chunk.size() / (target.is16Bit() ? 2u : 1u));
		// The sample counter advances even if loading fails, and the result is returned so load
		// can stop.
		const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)sample, 0, XModule::DECODE_16BIT);
		sample++;
		return result;
	}

	qb_sint32 DTMReader::readChunk(ChunkWalker& chunk, bool& entered)
	{
		// Containers are entered by default, so load does not skip them and the walker reads their
		// first child next.
		entered = true;
		if (chunk.is("SONG"))
			seen |= SEEN_SONG;
		else if (chunk.is("INIT"))
			seen |= SEEN_INIT;
		else if (chunk.is("TRAK"))
			seen |= SEEN_TRAK;
		else if (chunk.is("INST") || chunk.is("SAMP"))
		{
			const qb_uint32 kind = chunk.is("INST") ? SEEN_INST : SEEN_SAMP;
			// The first list of each kind is the song's: headers read again
			// would describe samples whose data are already in.
			if (seen & kind)
			{
				entered = false;
				return MODULE_LOAD_OK;
			}
			seen |= kind;
			// Both counters restart, so the SAMP list pairs its data chunks with the INST list's
			// headers from the first one on.
			sampleData = chunk.is("SAMP");
			instrument = 0;
			sample = 0;
		}
		else
		{
			entered = false;
			// Leaves are read here and then skipped by load, so reading only part of a body does
			// not throw the walk off.
			return readLeafChunk(chunk);
		}
		return MODULE_LOAD_OK;
	}

	// The most of a chunk that a song can use: a pattern table of the most
	// patterns and channels, a track of the most rows its word can count.
	// Chunks the song does not use are not read.
	qb_uint32 usedBytes(const ChunkWalker& chunk)
	{
		if (chunk.is("INFO"))
			return INFO_SIZE;
		if (chunk.is("NAME"))
			return TITLE_SIZE;
		if (chunk.is("sped"))
			return SPEED_SIZE;
		if (chunk.is("PSEQ"))
			return XModule::MAX_ORDERS;
		// The PATT cap fits the most patterns of the most channels at two bytes per track number;
		// the trak cap fits six columns of the most rows.
		if (chunk.is("PATT"))
			return XModule::MAX_PATTERNS * XModule::MAX_CHANNELS * TRACK_NUMBER_SIZE;
		if (chunk.is("samp"))
			return SAMPLE_HEADER_SIZE;
		if (chunk.is("trak"))
			return TRACK_HEAD_SIZE + TRACK_COLUMNS * MOST_TRACK_ROWS;
		return 0;
	}

	qb_sint32 DTMReader::readLeafChunk(const ChunkWalker& chunk)
	{
		// Within the SAMP list a samp chunk is data read straight from the file; elsewhere it is a
		// header read as a body.
		if (chunk.is("samp") && sampleData)
			return readSampleData(chunk);
		// Only as much of the chunk as usedBytes allows is brought into memory.
		const std::vector<qb_ubyte> body = LoaderToolkit::readFileBytes(file, chunk.size(), usedBytes(chunk));
		const ByteCursor cursor(body.data(), body.size());
		if (chunk.is("INFO"))
		{
			seen |= SEEN_INFO;
			return readInfo(cursor);
		}
		// The title copy stops at 32 bytes or at the body's end.
		if (chunk.is("NAME"))
			std::copy_n(body.begin(), std::min<size_t>(body.size(), TITLE_SIZE), song.title);
		else if (chunk.is("sped"))
		{
			ByteCursor fields = cursor;
			song.speed = fields.le16();
			song.tempo = fields.le16();
		}
		else if (chunk.is("PSEQ"))
		{
			// Each body byte is one order, capped at the most orders.
			song.orderCount = (qb_uword)std::min<size_t>(body.size(), XModule::MAX_ORDERS);
			std::copy_n(body.begin(), song.orderCount, song.orders);
		}
		else if (chunk.is("PATT"))
			trackNumbers = body;
		else if (chunk.is("samp"))
			readSampleHeader(cursor);
		else if (chunk.is("trak"))
		{
			// tracks is sized by INFO, so a trak before INFO, or more trak chunks than INFO
			// counted, makes the song malformed.
			if (tracksRead >= tracks.size())
				return MODULE_LOAD_MALFORMED;
			tracks[tracksRead++].bytes = body;
		}
		return MODULE_LOAD_OK;
	}

	void DTMReader::fillChannel(TXMPattern& pattern, qb_uint32 channel, const Track& track)
	{
		// Rows past the track's own count stay empty, and track rows past the pattern are dropped.
		const qb_uint32 rows = std::min<qb_uint32>(track.rows(), pattern.rows);
		for (qb_uint32 row = 0; row < rows; row++)
		{
			TXMCell cell(pattern.cell(row, channel));
			cell.note() = LoaderToolkit::sanitizeNote(track.field(0, row), KEY_OFF);
			cell.instrument() = track.field(1, row);
			const qb_ubyte volume = track.field(2, row);
			// A volume byte v > 0 means set-volume v - 1, so 1 sets volume 0 and 0 sets nothing.
			if (volume)
			{
				cell.effect(0) = EffectSetVolume;
				cell.operand(0) = LoaderToolkit::scaleVolume64(volume - 1u);
			}
			convertEffect(track.field(3, row), track.field(4, row), track.field(5, row), cell);
		}
	}

	// Each pattern is as long as its longest valid track, held to 1..256.
	qb_sint32 DTMReader::buildPatterns()
	{
		// Track numbers are read in one running pass, channel by channel within each pattern.
		ByteCursor numbers(trackNumbers.data(), trackNumbers.size());
		std::vector<const Track*> used(song.channelCount);
		for (qb_uint32 p = 0; p < song.patternCount; p++)
		{
			qb_uint32 rows = 1;
			for (qb_uint32 c = 0; c < song.channelCount; c++)
			{
				const qb_uint32 number = numbers.le16();
				// A number past the tracks, or one missing because the PATT body ended, leaves the
				// channel empty.
				used[c] = !numbers.overrun() && number < tracks.size() ? &tracks[number] : nullptr;
				if (used[c])
					rows = std::max(rows, std::min<qb_uint32>(used[c]->rows(), XModule::MAX_ROWS));
			}
			TXMPattern& pattern = module.patterns[p];
			if (!pattern.allocate((qb_uword)rows, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			for (qb_uint32 c = 0; c < song.channelCount; c++)
			{
				if (used[c])
					fillChannel(pattern, c, *used[c]);
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 DTMReader::load()
	{
		// The defaults come before the walk so a sped chunk can override speed and tempo.
		song.mainVolume = 255;
		song.speed = 6;
		song.tempo = 125;
		ChunkWalker chunk(file, false, false);
		while (chunk.readHeader())
		{
			bool entered = false;
			const qb_sint32 result = readChunk(chunk, entered);
			if (result != MODULE_LOAD_OK)
				return result;
			// A failed skip ends the walk, as the end of the file does.
			if (!entered && !chunk.skip())
				break;
		}
		if (seen != SEEN_ALL)
			return MODULE_LOAD_MALFORMED;
		song.sampleCount = (qb_uword)samplesMade;
		LoaderToolkit::emptySamplesWithoutData(module);
		if (buildPatterns() != MODULE_LOAD_OK)
			return MODULE_LOAD_OUT_OF_MEMORY;

		std::strcpy(song.tracker, "Digitrekker");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderDTM_1::identifyModule(const qb_ubyte* header)
{
	// The first chunk must be SONG, and INFO, INIT and PSEQ must all be found walking from just
	// behind the SONG head.
	if (std::memcmp(header, "SONG", 4) != 0)
		return nullptr;
	const char* const required[] = {"INFO", "INIT", "PSEQ"};
	return LoaderToolkit::chunksSeen(header, ChunkWalker::HEADER_SIZE, false, required, 3) ? "DTM_1" : nullptr;
}

qb_sint32 LoaderDTM_1::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<DTMReader>(file, module);
}
