/*
 * Loads DBM0 modules by walking the file's chunks and handing each to readChunk. INFO must come
 * before the chunks that need its counts: it sizes the instrument and sample vectors and
 * patternRead. The DBMLayout flags record which chunks were seen, so later copies are passed over
 * and files in the wrong order are rejected. SMPL is only indexed (each sample's type, length and
 * offset); fillInstruments later seeks back to load the sample each instrument names into the
 * module sample of the instrument's own number. Patterns that PATT never filled are made empty
 * with 64 rows.
 */
#include "quibbplay/formats/dbm/LoaderDBM.h"

#include "quibbplay/core/BigEndian.h"
#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/ChunkWalker.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ModuleReader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const char* const FORMAT_NAME = "DBM";
	const char SIGNATURE[] = "DBM0";
	const qb_uint32 SIGNATURE_SIZE = 4;
	// The version word stands where a chunk's size would.
	const qb_uint32 FILE_HEADER_SIZE = 8;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 INFO_SIZE = 10;

	const qb_uint32 INSTRUMENT_SIZE = 50;
	const qb_uint32 INSTRUMENT_NAME_SIZE = 30;
	// Loop bits: 1 alone means forward, and any value with bit 2 set means ping-pong, including 3.
	const qb_uword LOOP_BITS = 0x03;
	const qb_uword FORWARD_LOOP = 0x01;
	const qb_uword PINGPONG_LOOP_BIT = 0x02;

	const qb_uint32 TYPE_8BIT = 1;
	const qb_uint32 TYPE_16BIT = 2;
	const qb_uint32 TYPE_32BIT = 4;
	const qb_uint32 SAMPLE_HEAD_SIZE = 8;

	const qb_uint32 SONG_NAME_SIZE = 44;
	const qb_uint32 ENVELOPE_RECORD_SIZE = 134;
	const qb_uint32 ENVELOPE_POINTS = 32;
	const qb_uint32 ENVELOPE_POINTS_AT = 6;
	const qb_uword ENVELOPE_VALUE_MAX = 64;
	const qb_ubyte ENVELOPE_FLAGS = 0x07;
	const qb_ubyte ENVELOPE_FLAGS_WITHOUT_POINTS = 0x06;

	const qb_ubyte EFFECT_COLUMNS = 2;
	const qb_uword EMPTY_PATTERN_ROWS = 64;
	const qb_ubyte KEY_OFF = 0x1F;
	const qb_ubyte EVENT_NOTE = 0x01;
	const qb_ubyte EVENT_INSTRUMENT = 0x02;
	const qb_ubyte EVENT_EFFECT_1 = 0x04;
	const qb_ubyte EVENT_OPERAND_1 = 0x08;
	const qb_ubyte EVENT_EFFECT_2 = 0x10;
	const qb_ubyte EVENT_OPERAND_2 = 0x20;
	const qb_uint32 PATTERN_HEAD_SIZE = 6;
	// The most packed data a pattern can use: an event of every field for
	// each channel number on each of the most rows, and the rows' ends.
	const qb_uint32 EVENT_MAX_SIZE = 8;
	// An event is at most eight bytes: channel, flag byte and six fields. Each of up to 255
	// channels can have one per row, plus one 0 byte to end the row.
	const qb_uint32 PATTERN_DATA_LIMIT = XModule::MAX_ROWS * (0xFF * EVENT_MAX_SIZE + 1);

	struct DBMInstrument
	{
		qb_uint32 sample = 0;   // from 1, 0 none
		qb_uint32 volume = 0;
		qb_uint32 rate = 0;
		qb_uint32 loopStart = 0;
		qb_uint32 loopLength = 0;
		// Signed offset from centre; 0 means the instrument sets no panning.
		qb_sword panning = 0;
		qb_uword flags = 0;
		qb_sint32 envelope[2] = {-1, -1};   // volume, panning: list index or -1
	};

	// Where a sample's values lie in the file, as many as its chunk holds;
	// a sample of a kind that is not read has none.
	struct DBMSample
	{
		// True for 16-bit big-endian values.
		bool wide = false;
		qb_uint32 length = 0;
		// File offset of the sample's first value, used when the data are loaded.
		qb_uint64 dataAt = 0;
	};

	// The chunks read so far: the counts of "INFO" size every other one.
	struct DBMLayout
	{
		bool info = false;
		bool instruments = false;
		bool patterns = false;
		bool samples = false;
		bool song = false;
		qb_uint32 sampleCount = 0;
		qb_uint32 songCount = 0;
	};

	class DBMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		DBMLayout layout;
		std::vector<DBMInstrument> instruments;
		std::vector<DBMSample> samples;
		// Marks the patterns allocated from PATT, so that load can give every other pattern an
		// empty one.
		std::vector<bool> patternRead;

		qb_sint32 readChunk(const ChunkWalker& chunk);
		qb_uint32 usedBytes(const ChunkWalker& chunk) const;
		qb_sint32 readInfo(ByteCursor body);
		void readInstruments(ByteCursor body);
		qb_sint32 readPatterns(const ChunkWalker& chunk);
		void readPattern(ByteCursor& packed, TXMPattern& pattern);
		void readSamples(const ChunkWalker& chunk);
		void readSong(ByteCursor body);
		qb_sint32 readEnvelopes(ByteCursor body, XModule::EnvelopeKinds kind);
		qb_sint32 fillInstruments();
		qb_sint32 fillSample(qb_uint32 index, const DBMInstrument& instrument, const DBMSample& source);
	};

	qb_sint32 DBMReader::readInfo(ByteCursor body)
	{
		const qb_uint32 instrumentCount = body.be16();
		layout.sampleCount = body.be16();
		layout.songCount = body.be16();
		const qb_uint32 patternCount = body.be16();
		const qb_uint32 channels = body.be16();
		// The overrun check rejects an INFO chunk shorter than its ten bytes.
		if (body.overrun() || instrumentCount > XModule::MAX_INSTRUMENTS || layout.sampleCount > XModule::MAX_SAMPLES ||
			patternCount > XModule::MAX_PATTERNS || channels < 1 || channels > XModule::MAX_CHANNELS)
			return MODULE_LOAD_MALFORMED;
		layout.info = true;
		song.instrumentCount = (qb_uword)instrumentCount;
		// The sample count is set to the instrument count, because instrument k plays module
		// sample k.
		song.sampleCount = (qb_uword)instrumentCount;
		song.patternCount = (qb_uword)patternCount;
		song.channelCount = (qb_uword)channels;
		instruments.resize(instrumentCount);
		// The samples vector follows the file's own sample count, which an instrument's sample
		// number indexes.
		samples.resize(layout.sampleCount);
		patternRead.assign(patternCount, false);
		return MODULE_LOAD_OK;
	}

	// Records past the song's instruments are left out.
	void DBMReader::readInstruments(ByteCursor body)
	{
		layout.instruments = true;
		// Only whole 50-byte records are read. A 120-byte body yields two, and never more than the
		// song's instrument count.
		const qb_uint32 count = std::min<qb_uint32>((qb_uint32)(body.remaining() / INSTRUMENT_SIZE), song.instrumentCount);
		for (qb_uint32 i = 0; i < count; i++)
		{
			body.read((qb_ubyte*)module.instruments[i].name, INSTRUMENT_NAME_SIZE);
			DBMInstrument& instrument = instruments[i];
			instrument.sample = body.be16();
			instrument.volume = body.be16();
			instrument.rate = body.be32();
			instrument.loopStart = body.be32();
			instrument.loopLength = body.be32();
			instrument.panning = (qb_sword)body.be16();
			instrument.flags = body.be16();
		}
	}

	// Note (octave and semitone, or key off), instrument and two effects,
	// each announced by its flag bit; events of channels the song does not
	// have are passed over.
	void DBMReader::readPattern(ByteCursor& packed, TXMPattern& pattern)
	{
		qb_uint32 row = 0;
		while (!packed.atEnd() && row < pattern.rows)
		{
			const qb_uint32 channel = packed.u8();
			// A channel byte of 0 ends the row.
			if (channel == 0)
			{
				row++;
				continue;
			}
			const qb_ubyte what = packed.u8();
			qb_ubyte fields[6] = {0, 0, 0, 0, 0, 0};
			const qb_ubyte bits[6] = {EVENT_NOTE, EVENT_INSTRUMENT, EVENT_EFFECT_1, EVENT_OPERAND_1, EVENT_EFFECT_2, EVENT_OPERAND_2};
			for (qb_uint32 f = 0; f < 6; f++)
			{
				if (what & bits[f])
					fields[f] = packed.u8();
			}
			// An event cut off by the end of the data, or for a channel beyond the pattern, is
			// dropped after its bytes are consumed.
			if (packed.overrun() || channel > pattern.channels)
				continue;
			TXMCell cell = pattern.cellAt(row, channel - 1);
			if (what & EVENT_NOTE)
				cell.note() = fields[0] == KEY_OFF ? XModule::NOTE_OFF : LoaderToolkit::sanitizeNote((fields[0] >> 4) * 12 + (fields[0] & 0x0F) + 1);
			else
				cell.note() = 0;
			cell.instrument() = fields[1];
			for (qb_uint32 column = 0; column < EFFECT_COLUMNS; column++)
			{
				// The effect and operand are rewritten in place before being stored; a dropped
				// effect becomes 0 and 0.
				convertDBMffects(fields[2 + column * 2], fields[3 + column * 2]);
				cell.effect(column) = fields[2 + column * 2];
				cell.operand(column) = fields[3 + column * 2];
			}
		}
	}

	// Rows are held to 1..256; a pattern's packed data end with the chunk,
	// and what no pattern can use of them is passed over unread.
	qb_sint32 DBMReader::readPatterns(const ChunkWalker& chunk)
	{
		layout.patterns = true;
		// The chunk end is held to the file size, so a chunk claiming more bytes than the file has
		// stops at the file's end.
		const qb_uint64 end = std::min<qb_uint64>(chunk.dataPosition() + chunk.size(), file.size());
		for (qb_uint32 p = 0; p < song.patternCount && file.pos() < end; p++)
		{
			qb_ubyte head[PATTERN_HEAD_SIZE] = {};
			// A pattern head cut off by the end keeps zeros in its missing bytes.
			file.readRecord(head, (qb_uint32)std::min<qb_uint64>(PATTERN_HEAD_SIZE, end - file.pos()));
			// A row count of 0 gives 1 row, and anything above MAX_ROWS is held to MAX_ROWS.
			const qb_uint32 rows = std::clamp<qb_uint32>(BigEndian::GET_WORD(head), 1, XModule::MAX_ROWS);
			const qb_uint64 size = std::min<qb_uint64>(BigEndian::GET_DWORD(head + 2), end - file.pos());
			const std::vector<qb_ubyte> data = LoaderToolkit::readFileBytes(file, size, PATTERN_DATA_LIMIT);
			TXMPattern& pattern = module.patterns[p];
			// Every pattern uses the song's channel count; events for higher channels are dropped
			// in readPattern.
			if (!pattern.allocate((qb_uword)rows, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			patternRead[p] = true;
			ByteCursor packed(data.data(), data.size());
			readPattern(packed, pattern);
		}
		return MODULE_LOAD_OK;
	}

	// Each sample's type and length, then its values: 8-bit, 16-bit
	// big-endian, or 32-bit ones that are not read. Another type ends the
	// list.
	void DBMReader::readSamples(const ChunkWalker& chunk)
	{
		layout.samples = true;
		const qb_uint64 end = std::min<qb_uint64>(chunk.dataPosition() + chunk.size(), file.size());
		qb_uint64 at = chunk.dataPosition();
		for (DBMSample& sample : samples)
		{
			if (at + SAMPLE_HEAD_SIZE > end)
				break;
			qb_ubyte head[SAMPLE_HEAD_SIZE];
			// Each head is sought to by offset, since reading data elsewhere can move the file
			// position.
			file.seek((qb_sint64)at);
			file.readRecord(head, SAMPLE_HEAD_SIZE);
			at += SAMPLE_HEAD_SIZE;
			const qb_uint32 type = BigEndian::GET_DWORD(head);
			const qb_uint64 width = type == TYPE_8BIT ? 1 : type == TYPE_16BIT ? 2 : type == TYPE_32BIT ? 4 : 0;
			if (width == 0)
				break;
			const qb_uint64 bytes = BigEndian::GET_DWORD(head + 4) * width;
			// 32-bit samples are stepped over and keep length 0, so instruments naming them stay
			// silent.
			if (type != TYPE_32BIT)
			{
				sample.wide = type == TYPE_16BIT;
				// The length is held to what the chunk still holds. For example, 1000 16-bit
				// values with 1500 bytes left give 750.
				sample.length = (qb_uint32)(std::min(bytes, end - at) / width);
				sample.dataAt = at;
			}
			// The offset moves on by the full declared size, so after a cut-off sample the next
			// head test ends the loop.
			at += bytes;
		}
	}

	// Song 0 gives the order list; an order naming no pattern becomes a
	// skip (left out when every byte names a pattern).
	void DBMReader::readSong(ByteCursor body)
	{
		layout.song = layout.songCount > 0;
		if (!layout.song)
			return;
		body.skip(SONG_NAME_SIZE);
		// The order count from the file is capped at MAX_ORDERS.
		const qb_uint32 count = std::min<qb_uint32>(body.be16(), XModule::MAX_ORDERS);
		qb_uint32 kept = 0;
		for (qb_uint32 i = 0; i < count && !body.atEnd(); i++)
		{
			const qb_uint32 order = body.be16();
			if (order < song.patternCount || song.patternCount < XModule::MAX_PATTERNS)
				song.orders[kept++] = (qb_ubyte)std::min<qb_uint32>(order, 0xFF);
		}
		song.orderCount = (qb_uword)kept;
	}

	// An envelope belongs to the instrument it names (a later one for the
	// same instrument takes its place); one naming none is passed over.
	qb_sint32 DBMReader::readEnvelopes(ByteCursor body, XModule::EnvelopeKinds kind)
	{
		const qb_uint32 count = body.be16();
		// Each record needs a 2-byte instrument number and 134 bytes; a cut-off record ends the
		// loop.
		for (qb_uint32 e = 0; e < count && body.remaining() >= 2 + ENVELOPE_RECORD_SIZE; e++)
		{
			const qb_uint32 number = body.be16();
			qb_ubyte record[ENVELOPE_RECORD_SIZE];
			body.read(record, ENVELOPE_RECORD_SIZE);
			if (number == 0 || number > instruments.size())
				continue;
			TEnvelope envelope;
			convertDBMEnvelope(envelope, record);
			qb_sint32& index = instruments[number - 1].envelope[kind];
			if (index >= 0)
				module.envelopes[kind][index] = envelope;
			else if (module.addEnvelope(kind, envelope))
				index = (qb_sint32)module.envelopeCount[kind] - 1;
			else
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		return MODULE_LOAD_OK;
	}

	// The counts of "INFO" come first, instruments before their envelopes;
	// a file in another order cannot be read. Later copies of a chunk are
	// passed over.
	qb_sint32 DBMReader::readChunk(const ChunkWalker& chunk)
	{
		const bool needsInfo = chunk.is("INST") || chunk.is("PATT") || chunk.is("SMPL") || chunk.is("SONG");
		const bool envelopes = chunk.is("VENV") || chunk.is("PENV");
		if ((needsInfo && !layout.info) || (envelopes && !layout.instruments))
			return MODULE_LOAD_MALFORMED;
		// SMPL and PATT are read straight from the file rather than buffered, since their data can
		// be large.
		if (chunk.is("SMPL"))
		{
			if (!layout.samples)
				readSamples(chunk);
			return MODULE_LOAD_OK;
		}
		if (chunk.is("PATT"))
			return layout.patterns ? MODULE_LOAD_OK : readPatterns(chunk);
		// All other chunks are buffered only up to what usedBytes allows.
		const std::vector<qb_ubyte> body = LoaderToolkit::readFileBytes(file, chunk.size(), usedBytes(chunk));
		const ByteCursor cursor(body.data(), body.size());
		if (chunk.is("INFO") && !layout.info)
			return readInfo(cursor);
		// Unlike the other chunks, every NAME chunk is read, so a later one overwrites the title.
		if (chunk.is("NAME"))
			std::copy_n(body.begin(), std::min<size_t>(body.size(), TITLE_SIZE), song.title);
		else if (chunk.is("INST") && !layout.instruments)
			readInstruments(cursor);
		else if (chunk.is("SONG") && !layout.song)
			readSong(cursor);
		else if (envelopes)
			return readEnvelopes(cursor, chunk.is("VENV") ? XModule::EnvelopeVolume : XModule::EnvelopePanning);
		return MODULE_LOAD_OK;
	}

	// The most of a chunk that the song can use; chunks it does not use are
	// not read.
	qb_uint32 DBMReader::usedBytes(const ChunkWalker& chunk) const
	{
		if (chunk.is("INFO"))
			return INFO_SIZE;
		if (chunk.is("NAME"))
			return TITLE_SIZE;
		if (chunk.is("INST"))
			return song.instrumentCount * INSTRUMENT_SIZE;
		if (chunk.is("SONG"))
			return SONG_NAME_SIZE + 2 + XModule::MAX_ORDERS * 2;
		if (chunk.is("VENV") || chunk.is("PENV"))
			return 2 + 0xFFFF * (2 + ENVELOPE_RECORD_SIZE);
		// Chunks not listed here are read with a limit of 0.
		return 0;
	}

	qb_sint32 DBMReader::fillSample(qb_uint32 index, const DBMInstrument& instrument, const DBMSample& source)
	{
		TXMSample& sample = module.samples[index];
		// Panning 0 means centre with no panning flag. Otherwise the offset is added to 128 and
		// clamped, so -128 gives 0 and 127 gives 255.
		if (instrument.panning == 0)
		{
			sample.panning = 128;
			sample.flags = TXMSample::FLAG_SET_VOLUME;
		}
		else
		{
			sample.panning = (qb_ubyte)std::clamp(instrument.panning + 128, 0, 255);
			sample.flags = TXMSample::FLAG_SET_VOLUME | TXMSample::FLAG_SET_PANNING;
		}
		sample.volume = LoaderToolkit::scaleVolume64(instrument.volume);
		sample.length = source.length;
		sample.type = source.wide ? TXMSample::TYPE_16BIT : 0;
		XModule::convertc4spd(instrument.rate, &sample.finetune, &sample.relativeNote);
		qb_ubyte loop = 0;
		if ((instrument.flags & LOOP_BITS) == FORWARD_LOOP)
			loop = TXMSample::TYPE_LOOP_FORWARD;
		else if (instrument.flags & PINGPONG_LOOP_BIT)
			loop = TXMSample::TYPE_LOOP_PINGPONG;
		// A loop length of 0 passes loop end 0. Start 100 with length 50 gives end 150.
		const qb_uint64 loopEnd = instrument.loopLength ? (qb_uint64)instrument.loopStart + instrument.loopLength : 0;
		LoaderToolkit::fitSampleLoop(sample, instrument.loopStart, (qb_sint64)loopEnd, loop);
		// List index -1 becomes 0 (none), and index 0 becomes envelope 1.
		sample.volumeEnvelope = (qb_uword)(instrument.envelope[XModule::EnvelopeVolume] + 1);
		sample.panningEnvelope = (qb_uword)(instrument.envelope[XModule::EnvelopePanning] + 1);
		file.seek((qb_sint64)source.dataAt);
		return module.loadModuleSample(file, (qb_sint32)index, 0, XModule::DECODE_16BIT | XModule::DECODE_BIG_ENDIAN);
	}

	// Instrument k plays song sample k, a copy of the sample it names;
	// naming none, or one without values, it stays silent.
	qb_sint32 DBMReader::fillInstruments()
	{
		for (qb_uint32 k = 0; k < instruments.size(); k++)
		{
			const DBMInstrument& instrument = instruments[k];
			// Every instrument is tied to sample k first; those left silent then get their sample
			// count set back to 0.
			module.setSingleSampleInstrument(k, (qb_sint32)k);
			const bool named = instrument.sample >= 1 && instrument.sample <= samples.size();
			if (!named || samples[instrument.sample - 1].length == 0)
			{
				module.instruments[k].sampleCount = 0;
				continue;
			}
			const qb_sint32 result = fillSample(k, instrument, samples[instrument.sample - 1]);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 DBMReader::load()
	{
		file.readRecord(song.signature, SIGNATURE_SIZE);
		// Reading starts after the eight-byte file header, which is the signature and version.
		file.seekWithBaseOffset(FILE_HEADER_SIZE);
		const qb_sint32 walked = LoaderToolkit::readChunks(file, [this](ChunkWalker& chunk) { return readChunk(chunk); });
		if (walked != MODULE_LOAD_OK)
			return walked;
		// A file without a SONG chunk that has at least one song is rejected.
		if (!layout.song)
			return MODULE_LOAD_MALFORMED;
		for (qb_uint32 p = 0; p < song.patternCount; p++)
		{
			if (!patternRead[p] && !module.patterns[p].allocate(EMPTY_PATTERN_ROWS, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
		}
		const qb_sint32 result = fillInstruments();
		if (result != MODULE_LOAD_OK)
			return result;

		song.flags = TModuleHeader::FLAG_PROTRACKER_RULES | TModuleHeader::FLAG_PROTRACKER2_SWAP;
		song.volumeEnvelopeCount = (qb_uword)module.envelopeCount[XModule::EnvelopeVolume];
		song.panningEnvelopeCount = (qb_uword)module.envelopeCount[XModule::EnvelopePanning];
		song.mainVolume = 255;
		song.tempo = 125;
		song.speed = 6;
		std::strcpy(song.tracker, "Digibooster Pro");
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

// Rewrites a DBM effect and operand in place. Numbers in the long pass-through case keep their
// value. Unlisted numbers, and the cases that clear keep, set both effect and operand to 0. For
// example, 0x01 with 0xF3 becomes a fine portamento up of 3, while 0x05 with 0x3F is dropped
// because one nibble is F.
void convertDBMffects(qb_ubyte& effect, qb_ubyte& operand)
{
	const qb_ubyte high = operand >> 4;
	const qb_ubyte low = operand & 0x0F;
	bool keep = true;
	switch (effect)
	{
		case 0x00:
			// Effect 0 with operand 0 stays 0 and means no effect.
			if (operand)
				effect = EffectArpeggio;
			break;
		case 0x01:
		case 0x02:
			if (high == 0x0F)
			{
				effect = effect == 0x01 ? EffectFinePortamentoUp : EffectFinePortamentoDown;
				operand = low;
			}
			break;
		case 0x03: case 0x04: case 0x07: case 0x08: case 0x09: case 0x0B: case 0x0D: case 0x0F: case 0x11: case 0x15:
			break;
		case 0x05:
		case 0x06:
			keep = high != 0x0F && low != 0x0F;
			break;
		case 0x0A:
			effect = EffectST3VolumeSlide;
			break;
		case 0x0C:
		case 0x10:
			// Volume-type operands are brought from the 0..64 range onto the internal scale.
			operand = LoaderToolkit::scaleVolume64(operand);
			break;
		case 0x0E:
			// E1x, E2x fine portamentos, E3x plays backwards, E8x..EFx as
			// the extended commands; the rest do nothing here.
			if (high == 1 || high == 2 || high >= 8)
			{
				effect = (qb_ubyte)(EffectExtendedBase + high);
				operand = low;
			}
			else if (high == 3)
			{
				effect = EffectPlayDirection;
				operand = 1;
			}
			else
				keep = false;
			break;
		case 0x14:
			// Effect 0x14 with operand 0 becomes a key off on tick 0; any other operand keeps
			// 0x14.
			if (operand == 0)
				effect = EffectKeyOffAtTick;
			break;
		case 0x1C:
			effect = EffectSetTempoScale;
			break;
		default:
			keep = false;
			break;
	}
	if (!keep)
		effect = operand = 0;
}

// The record holds flags, the last point index, sustain, loop start and loop end, with points from
// offset 6 at four bytes each. That gives 6 + 32 × 4 = 134 bytes.
void convertDBMEnvelope(TEnvelope& envelope, const qb_ubyte* record)
{
	std::memset(&envelope, 0, sizeof(envelope));
	const qb_ubyte flags = record[0];
	const qb_uint32 last = record[1];
	if (last == 0)
	{
		// With a last index of 0 no points are read, and the lowest flag bit is dropped.
		envelope.type = flags & ENVELOPE_FLAGS_WITHOUT_POINTS;
		return;
	}
	envelope.type = flags & ENVELOPE_FLAGS;
	envelope.pointCount = (qb_ubyte)std::min(last + 1, ENVELOPE_POINTS);
	const qb_ubyte* points = record + ENVELOPE_POINTS_AT;
	for (qb_uint32 j = 0; j < envelope.pointCount; j++)
	{
		envelope.points[j].x = BigEndian::GET_WORD(points + j * 4);
		// Values above 64 are held to 64, then scaled by four: 64 gives 256 and 10 gives 40.
		envelope.points[j].y = (qb_uword)(std::min(BigEndian::GET_WORD(points + j * 4 + 2), ENVELOPE_VALUE_MAX) * 4);
	}
	// Points beyond the record switch their feature off.
	const qb_ubyte sustain = record[2];
	if (sustain < envelope.pointCount)
		envelope.sustainStart = envelope.sustainEnd = sustain;
	else
		envelope.type &= (qb_ubyte)~TEnvelope::TYPE_SUSTAIN;
	const qb_ubyte loopStart = record[3];
	const qb_ubyte loopEnd = record[4];
	// A loop is kept only when start ≤ end and the end point exists.
	if (loopStart <= loopEnd && loopEnd < envelope.pointCount)
	{
		envelope.loopStart = loopStart;
		envelope.loopEnd = loopEnd;
	}
	else
		envelope.type &= (qb_ubyte)~TEnvelope::TYPE_LOOP;
}

const char* LoaderDBM::identifyModule(const qb_ubyte* header)
{
	// All four bytes, "DBM0", must match.
	return std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0 ? FORMAT_NAME : nullptr;
}

qb_sint32 LoaderDBM::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<DBMReader>(file, module);
}
