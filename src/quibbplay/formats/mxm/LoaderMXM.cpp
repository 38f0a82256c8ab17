/*
 * Reads an MXM module into the XModule model in four passes that MXMReader::load runs in a fixed
 * order: the fixed-size header, then the instruments each followed by their sample headers, then
 * the patterns found through offsets kept in the header bytes, and last the sample data. The
 * header pass decides whether a table of sample file offsets follows the header, and that choice
 * sets how every sample header is read. Sample headers give only positions, which are collected in
 * places. Lengths and loops are worked out only in the last pass, once both data areas are read,
 * so the passes share the reader's fields and cannot be reordered.
 */
#include "quibbplay/formats/mxm/LoaderMXM.h"

#include "quibbplay/core/FileCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
	const qb_uint32 HEADER_SIZE = 1872;
	const qb_uint32 ORDERS_AT = 80;
	const qb_uint32 PATTERN_OFFSETS_AT = 848;
	const qb_uint32 ORDER_TABLE_SIZE = 256;
	const qb_uint32 POSITION_TABLE_SIZE = 2048;
	// Instruments start here when a position table follows the header: 1872 + 2048 × 4 = 10064
	// bytes into the file.
	const qb_uint32 INSTRUMENTS_AFTER_TABLE = HEADER_SIZE + POSITION_TABLE_SIZE * 4;
	// A first instrument record with more samples than this is taken as the start of a position
	// table instead.
	const qb_uint32 VARIANT_TEST_MAX_SAMPLES = 16;
	const qb_uint32 NOTE_TABLE_SIZE = 96;
	const qb_uint32 INSTRUMENT_SIZE = 256;
	const qb_uint32 SAMPLE_HEADER_SIZE = 16;
	const qb_uint32 ENVELOPE_POINTS = 12;
	// An envelope whose last-point index is above this, or is 0, is left switched off.
	const qb_uint32 LAST_POINT_LIMIT = 23;
	const qb_uint32 VOLUME_ENVELOPE_AT = 106;
	const qb_uint32 PANNING_ENVELOPE_AT = 158;
	const qb_uint32 POSITION_MASK = 0xFFFFFF;
	const qb_ubyte OPTION_LINEAR = 0x01;
	const qb_ubyte OPTION_DELTA = 0x04;
	const qb_ubyte SAMPLE_16BIT = 0x04;
	const qb_ubyte SAMPLE_LOOP = 0x08;
	const qb_ubyte SAMPLE_PINGPONG = 0x10;
	// The low five bits of an event's lead byte give the channel, 0 to 31; the three bits above
	// say which fields follow.
	const qb_ubyte EVENT_CHANNEL = 0x1F;
	const qb_ubyte EVENT_NOTE = 0x20;
	const qb_ubyte EVENT_VOLUME = 0x40;
	const qb_ubyte EVENT_EFFECT = 0x80;
	const qb_ubyte KEY_OFF = 97;
	const qb_ubyte LAST_XM_EFFECT = 35;
	const qb_ubyte XM_EXTENDED = 0x0E;
	// An effect number above LAST_XM_EFFECT becomes an extended effect whose sub-command is the
	// number minus this, kept to four bits.
	const qb_ubyte EXTENDED_BASE = 36;
	const qb_ubyte HEADER_RESERVED_VALUE = 119;
	const qb_uint32 EFFECT_COLUMNS = 2;

	// Header fields as stored, before any check. bytes8 is the size in bytes of the 8-bit area
	// that starts at dataOffset, and values16 is the number of 16-bit values in the area after it.
	struct SongHeader
	{
		qb_uint32 orders;
		qb_uint32 restart;
		qb_uint32 channels;
		qb_uint32 patterns;
		qb_uint32 instruments;
		qb_ubyte speed;
		qb_ubyte tempo;
		qb_uword options;
		qb_uint32 dataOffset;
		qb_uint32 bytes8;
		qb_uint32 values16;
	};

	// Where a sample lies in its area (in values) while the instruments
	// are read; the length and loop follow once all are known.
	struct SamplePlace
	{
		qb_sint64 start;
		qb_sint64 loopStart;
		// Also the sample's end: placeSample takes the length as loopEnd − start, so a loop always
		// runs to the end of its sample.
		qb_sint64 loopEnd;
	};

	// An area's bytes from its start, as far as its samples reach.
	typedef std::vector<qb_ubyte> Area;

	qb_sint32 placeSample(TXMSample& sample, const SamplePlace& place);

	class MXMReader
	{
	public:
		MXMReader(XMFileBase& file, XModule& module) : module(module), song(module.header), cursor(file) {}

		qb_sint32 load();

	private:
		XModule& module;
		TModuleHeader& song;
		// The module from its start: what the header, the instruments and
		// the patterns describe is read, the rest of the file is not.
		FileCursor cursor;
		// Kept whole after readHeader because readPatterns takes the pattern offsets from it.
		qb_ubyte head[HEADER_SIZE];
		SongHeader header;
		// Set by readHeader. It chooses the sample header layout and makes positions the source of
		// each sample's start.
		bool withTable = false;
		// One file offset per sample index, filled only when withTable is set; sample s uses entry
		// s, which is why readInstruments keeps the sample count within the table.
		std::vector<qb_uint32> positions;
		// One entry per sample in sample order, pushed by readSampleHeader; entry s belongs to
		// module.samples[s].
		std::vector<SamplePlace> places;
		// Set when a table start lies past the stated size of its area; readArea then reads that
		// area to the end of the file.
		bool wide8Area = false;
		bool wide16Area = false;
		// File offset of the first 16-bit sample met in table mode, −1 until one is met; it is the
		// start of the 16-bit area when wide16Area is set.
		qb_sint64 first16Position = -1;

		qb_sint32 readHeader();
		qb_sint32 readInstruments();
		qb_sint32 readInstrument(qb_uint32 index, qb_uint32 base, const qb_ubyte* record);
		void readSampleHeader(qb_uint32 index, const qb_ubyte* record, TXMSample& sample);
		qb_sint32 readPatterns();
		void readRow(TXMPattern& pattern, qb_uint32 row);
		qb_sint32 readSampleData();
		qb_uint64 reach(bool wide, qb_sint64 base16) const;
		Area readArea(bool wide, qb_sint64 base16);
		qb_sint32 copySample(TXMSample& sample, qb_sint64 start, const Area& area);
	};

	// Tests whether the bytes after the header read as an instrument record: a sample count of at
	// most 16 and a note table whose every entry names one of those samples. Example: a count of 3
	// passes only if all 96 entries are 0, 1 or 2.
	bool isFirstInstrument(const qb_ubyte* bytes)
	{
		const qb_uint32 count = LittleEndian::GET_DWORD(bytes);
		if (count > VARIANT_TEST_MAX_SAMPLES)
			return false;
		// c − 1 taken without sign: a count of 0 accepts every entry.
		const qb_uint32 highest = count - 1;
		return std::all_of(bytes + 4, bytes + 4 + NOTE_TABLE_SIZE, [highest](qb_ubyte entry) { return entry <= highest; });
	}

	qb_uint32 read24(const qb_ubyte* bytes)
	{
		// Three bytes, least significant first: 0x10 0x20 0x03 gives 0x032010.
		return LittleEndian::GET_WORD(bytes) | ((qb_uint32)bytes[2] << 16);
	}

	// Points stop at the record's twelve; a sustain or loop point beyond
	// the points switches that feature off.
	void convertEnvelope(const qb_ubyte* record, TEnvelope& envelope)
	{
		// Starts from all zero, so an envelope rejected below stays fully off.
		std::memset(&envelope, 0, sizeof(envelope));
		const qb_uint32 last = record[0];
		if (last == 0 || last > LAST_POINT_LIMIT)
			return;
		// record[0] is the index of the last point, so there is one more point than that; more
		// than twelve are cut to twelve.
		envelope.pointCount = (qb_ubyte)std::min(last + 1, ENVELOPE_POINTS);
		envelope.type = TEnvelope::TYPE_ON;
		qb_uint32 x = 0;
		const qb_ubyte* points = record + 4;
		for (qb_uint32 j = 0; j < envelope.pointCount; j++)
		{
			// A point's x is the sum of the distances stored in the points before it: distances 10
			// and 20 put the first three points at 0, 10 and 30. Each point is four bytes, the
			// distance and then the value, which is scaled by four.
			envelope.points[j].x = (qb_uword)x;
			envelope.points[j].y = (qb_uword)(LittleEndian::GET_WORD(points + j * 4 + 2) * 4);
			// Distances add up; held at the largest position a point can take.
			x = std::min<qb_uint32>(x + LittleEndian::GET_WORD(points + j * 4), 0xFFFF);
		}
		// A sustain point outside the points kept is dropped; sustain covers that single point.
		if (record[1] < envelope.pointCount)
		{
			envelope.sustainStart = record[1];
			envelope.sustainEnd = record[1];
			envelope.type |= TEnvelope::TYPE_SUSTAIN;
		}
		// A loop needs its end among the points kept and its start not after its end.
		if (record[3] < envelope.pointCount && record[2] <= record[3])
		{
			envelope.loopStart = record[2];
			envelope.loopEnd = record[3];
			envelope.type |= TEnvelope::TYPE_LOOP;
		}
	}

	qb_ubyte convertVibratoType(qb_ubyte type)
	{
		static const qb_ubyte types[4] = {0, 3, 1, 2};
		// Types 0 to 3 are reordered to the model's numbering; any other value gives 0.
		return type < 4 ? types[type] : 0;
	}

	qb_sint32 MXMReader::readHeader()
	{
		// Besides the header, the file must hold the first instrument's sample count and note
		// table, which are read below to tell the two layouts apart.
		if (cursor.size() < HEADER_SIZE + 4 + NOTE_TABLE_SIZE)
			return MODULE_LOAD_MALFORMED;
		cursor.read(head, HEADER_SIZE);
		const qb_ubyte* b = head;
		header.orders = LittleEndian::GET_DWORD(b + 4);
		header.restart = LittleEndian::GET_DWORD(b + 8);
		header.channels = LittleEndian::GET_DWORD(b + 12);
		header.patterns = LittleEndian::GET_DWORD(b + 16);
		header.instruments = LittleEndian::GET_DWORD(b + 20);
		header.speed = b[24];
		header.tempo = b[25];
		header.options = LittleEndian::GET_WORD(b + 26);
		header.dataOffset = LittleEndian::GET_DWORD(b + 28);
		header.bytes8 = LittleEndian::GET_DWORD(b + 32);
		header.values16 = LittleEndian::GET_DWORD(b + 36);
		// Zero orders or channels, or counts above the model's limits, mean a broken file; the
		// pattern and instrument counts may be zero.
		if (header.orders == 0 || header.orders > XModule::MAX_ORDERS || header.channels == 0 ||
			header.channels > XModule::MAX_CHANNELS || header.patterns > XModule::MAX_PATTERNS ||
			header.instruments > XModule::MAX_INSTRUMENTS)
			return MODULE_LOAD_MALFORMED;

		std::memcpy(song.signature, b, 3);
		std::strcpy(song.tracker, "..converted..");
		song.speed = header.speed;
		song.tempo = header.tempo;
		song.frequencyTable = header.options & OPTION_LINEAR;
		song.flags = TModuleHeader::FLAGS_FASTTRACKER2;
		song.reserved = HEADER_RESERVED_VALUE;
		song.orderCount = (qb_uword)header.orders;
		// A restart position past the last order falls back to the first order.
		song.restartPosition = (qb_uword)(header.restart < header.orders ? header.restart : 0);
		song.patternCount = (qb_uword)header.patterns;
		song.channelCount = (qb_uword)header.channels;
		song.instrumentCount = (qb_uword)header.instruments;
		song.mainVolume = 255;
		// All 256 order bytes are copied from the header, whatever the order count.
		std::memcpy(song.orders, b + ORDERS_AT, ORDER_TABLE_SIZE);

		qb_ubyte first[4 + NOTE_TABLE_SIZE];
		// Probes the bytes right after the header and seeks back, so that the position table or
		// the first instrument is read from HEADER_SIZE either way.
		cursor.read(first, sizeof(first));
		cursor.seek(HEADER_SIZE);
		withTable = !isFirstInstrument(first);
		if (withTable)
		{
			// The whole table must be present; reading it leaves the cursor where the instruments
			// begin.
			if (cursor.size() < INSTRUMENTS_AFTER_TABLE)
				return MODULE_LOAD_MALFORMED;
			positions.resize(POSITION_TABLE_SIZE);
			for (qb_uint32& position : positions)
				position = cursor.le32();
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 MXMReader::readInstruments()
	{
		// With a table, a sample's index also indexes positions, so the sample count may not pass
		// the table's 2048 entries.
		const qb_uint32 sampleLimit = withTable ? POSITION_TABLE_SIZE : XModule::MAX_SAMPLES;
		qb_uint32 base = 0;
		for (qb_uint32 i = 0; i < header.instruments; i++)
		{
			if (cursor.remaining() < INSTRUMENT_SIZE)
				return MODULE_LOAD_MALFORMED;
			qb_ubyte record[INSTRUMENT_SIZE];
			cursor.read(record, INSTRUMENT_SIZE);
			// Kept 64 bits wide so that base + count and count × 16 cannot wrap before they are
			// compared.
			const qb_uint64 count = LittleEndian::GET_DWORD(record);
			// Each instrument's sample headers follow its record directly, so they must all still
			// be in the file.
			if (base + count > sampleLimit || count * SAMPLE_HEADER_SIZE > cursor.remaining())
				return MODULE_LOAD_MALFORMED;
			qb_sint32 result = readInstrument(i, base, record);
			if (result != MODULE_LOAD_OK)
				return result;
			// Samples of all instruments are numbered in one run: instrument i owns the count
			// samples starting at base.
			base += (qb_uint32)count;
		}
		song.sampleCount = (qb_uword)base;
		song.volumeEnvelopeCount = (qb_uword)header.instruments;
		song.panningEnvelopeCount = (qb_uword)header.instruments;
		return MODULE_LOAD_OK;
	}

	qb_sint32 MXMReader::readInstrument(qb_uint32 index, qb_uint32 base, const qb_ubyte* record)
	{
		TModuleInstrument& instrument = module.instruments[index];
		const qb_uint32 count = LittleEndian::GET_DWORD(record);
		instrument.sampleCount = (qb_uword)count;
		// The note table's entries are sample numbers within this instrument; base shifts them to
		// the module-wide numbering.
		LoaderToolkit::mapInstrumentSamples(instrument, record + 4, NOTE_TABLE_SIZE, base, count);

		TEnvelope volume;
		TEnvelope panning;
		convertEnvelope(record + VOLUME_ENVELOPE_AT, volume);
		convertEnvelope(record + PANNING_ENVELOPE_AT, panning);
		// Both envelopes are added for every instrument, even switched-off ones, so the n-th pair
		// added always belongs to instrument n.
		if (!module.addEnvelope(XModule::EnvelopeVolume, volume) || !module.addEnvelope(XModule::EnvelopePanning, panning))
			return MODULE_LOAD_OUT_OF_MEMORY;

		for (qb_uint32 s = base; s < base + count; s++)
		{
			TXMSample& sample = module.samples[s];
			sample.flags = TXMSample::FLAGS_DEFAULT;
			sample.volumeEnvelope = (qb_uword)(index + 1);
			sample.panningEnvelope = (qb_uword)(index + 1);
			sample.vibratoType = convertVibratoType(record[102]);
			sample.vibratoSweep = record[103];
			sample.vibratoDepth = (qb_ubyte)(record[104] * 2);
			sample.vibratoRate = record[105];
			// Vibrato depth is doubled. The fadeout is doubled too, and is kept only when the
			// volume envelope is on.
			sample.fadeout = volume.type ? (qb_uword)(LittleEndian::GET_WORD(record + 100) * 2) : 0;
			qb_ubyte sampleRecord[SAMPLE_HEADER_SIZE];
			// The sample headers are read in turn from the cursor, right after the instrument
			// record.
			cursor.read(sampleRecord, SAMPLE_HEADER_SIZE);
			readSampleHeader(s, sampleRecord, sample);
		}
		return MODULE_LOAD_OK;
	}

	void MXMReader::readSampleHeader(qb_uint32 index, const qb_ubyte* record, TXMSample& sample)
	{
		SamplePlace place;
		qb_uint32 settingsAt;
		// With a table, the start comes from positions and the settings begin at byte 8. Without
		// one, three 24-bit values (start, loop start, end) come first and the settings begin at
		// byte 9.
		if (withTable)
		{
			place.start = positions[index];
			settingsAt = 8;
		}
		else
		{
			place.start = read24(record);
			settingsAt = 9;
		}
		const qb_ubyte flags = record[settingsAt];
		const bool wide = (flags & SAMPLE_16BIT) != 0;
		if (withTable)
		{
			// Table positions are file offsets: the 16-bit area follows the 8-bit one.
			place.start -= header.dataOffset;
			// A 16-bit start becomes a value index into the 16-bit area. Example: data offset
			// 20000, an 8-bit area of 5000 bytes and table position 25400 give (25400 − 20000 −
			// 5000) / 2 = 200.
			if (wide)
				place.start = (place.start - header.bytes8) / 2;
			// A start past its area's stated size makes readArea take that area to the end of the
			// file instead.
			if (wide && place.start > header.values16)
				wide16Area = true;
			if (!wide && place.start > header.bytes8)
				wide8Area = true;
			// Bytes 0–3 and 4–7 hold the loop start and the end as offsets from the start; the
			// sums are kept to 24 bits.
			place.loopStart = (place.start + LittleEndian::GET_DWORD(record)) & POSITION_MASK;
			place.loopEnd = (place.start + LittleEndian::GET_DWORD(record + 4)) & POSITION_MASK;
			// The raw file offset is kept, since readArea starts a widened 16-bit area there.
			if (wide && first16Position < 0)
				first16Position = positions[index];
		}
		else
		{
			place.loopStart = read24(record + 3);
			place.loopEnd = read24(record + 6);
		}
		places.push_back(place);

		// After the flags byte come the volume, the panning and a two-byte pitch word.
		sample.volume = LoaderToolkit::scaleVolume64(record[settingsAt + 1]);
		sample.panning = record[settingsAt + 2];
		qb_sint32 relativeNote;
		qb_sint32 finetune;
		LoaderMXM::decodePitch(LittleEndian::GET_WORD(record + settingsAt + 3), relativeNote, finetune);
		sample.relativeNote = (qb_sbyte)relativeNote;
		sample.finetune = (qb_sbyte)finetune;
		// With both loop bits set, ping-pong wins; with neither, the type is left as it was.
		if (flags & SAMPLE_PINGPONG)
			sample.type = TXMSample::TYPE_LOOP_PINGPONG;
		else if (flags & SAMPLE_LOOP)
			sample.type = TXMSample::TYPE_LOOP_FORWARD;
		if (wide)
			sample.type |= TXMSample::TYPE_16BIT;
	}

	qb_sint32 MXMReader::readPatterns()
	{
		for (qb_uint32 p = 0; p < header.patterns; p++)
		{
			// Pattern p's file offset is the p-th little-endian dword at header byte 848.
			const qb_uint64 offset = LittleEndian::GET_DWORD(head + PATTERN_OFFSETS_AT + p * 4);
			if (offset + 4 > cursor.size())
				return MODULE_LOAD_MALFORMED;
			cursor.seek(offset);
			// A row count of 0 becomes 1, and counts above the model's maximum are cut to it; rows
			// past the cut stay unread.
			const qb_uint32 rowCount = std::min<qb_uint32>(std::max<qb_uint32>(cursor.le32(), 1), XModule::MAX_ROWS);
			TXMPattern& pattern = module.patterns[p];
			if (!pattern.allocate((qb_uword)rowCount, (qb_ubyte)header.channels, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			// Rows lie back to back, so each must be read to its closing 0 byte for the next one
			// to start at the right place.
			for (qb_uint32 row = 0; row < rowCount; row++)
				readRow(pattern, row);
		}
		return MODULE_LOAD_OK;
	}

	// Events up to the row's 0 byte; an event cut by the end of the data
	// and events of channels the song does not have are dropped.
	void MXMReader::readRow(TXMPattern& pattern, qb_uint32 row)
	{
		for (qb_ubyte what = cursor.u8(); what != 0 && !cursor.overrun(); what = cursor.u8())
		{
			qb_ubyte event[5] = {0, 0, 0, 0, 0};
			// Fields follow the lead byte in this order: note and instrument, then volume, then
			// effect and operand; each bit that is set adds its bytes.
			if (what & EVENT_NOTE)
			{
				event[0] = cursor.u8();
				event[1] = cursor.u8();
			}
			if (what & EVENT_VOLUME)
				event[2] = cursor.u8();
			if (what & EVENT_EFFECT)
			{
				event[3] = cursor.u8();
				event[4] = cursor.u8();
			}
			const qb_uint32 channel = what & EVENT_CHANNEL;
			// A dropped event's bytes have still been read, which keeps the stream in step for the
			// next event.
			if (cursor.overrun() || channel >= header.channels)
				continue;
			if (event[3] > LAST_XM_EFFECT)
			{
				// Example: effect 38 with operand 5 becomes extended effect 0x0E with operand
				// 0x25.
				event[4] = (qb_ubyte)((((event[3] - EXTENDED_BASE) & 15) << 4) + event[4]);
				event[3] = XM_EXTENDED;
			}
			// Notes past the model's range, other than key off, are cleared; the rest of the event
			// is kept.
			if (event[0] != KEY_OFF && event[0] > XModule::NOTE_LAST)
				event[0] = 0;
			LoaderToolkit::convertXMEvent(event, pattern.cellAt(row, channel));
		}
	}

	// How far into its area the samples of one width reach, in bytes: the
	// area's data beyond that are no sample's.
	qb_uint64 MXMReader::reach(bool wide, qb_sint64 base16) const
	{
		qb_sint64 end = 0;
		for (qb_uint32 s = 0; s < song.sampleCount; s++)
		{
			// For 16-bit samples the end is a value index, made relative to base16 and doubled:
			// base16 100 and end 300 reach 400 bytes. An end before the area's start leaves the
			// reach at 0.
			if (module.samples[s].is16Bit() == wide)
				end = std::max(end, wide ? (places[s].loopEnd - base16) * 2 : places[s].loopEnd);
		}
		return (qb_uint64)end;
	}

	// Each value becomes the running sum of itself and all values before it, wrapping at the
	// width: 8-bit 10, 5, 250 gives 10, 15, 9. 16-bit data is summed in little-endian words, and a
	// trailing odd byte is left as it is.
	void undoDelta(std::vector<qb_ubyte>& bytes, bool wide)
	{
		if (!wide)
		{
			qb_ubyte sum = 0;
			for (qb_ubyte& value : bytes)
				value = sum = (qb_ubyte)(sum + value);
			return;
		}
		qb_uword sum = 0;
		for (size_t i = 0; i + 1 < bytes.size(); i += 2)
		{
			sum = (qb_uword)(sum + LittleEndian::GET_WORD(&bytes[i]));
			bytes[i] = (qb_ubyte)sum;
			bytes[i + 1] = (qb_ubyte)(sum >> 8);
		}
	}

	// With table positions past an area's stated size, the 8-bit area is
	// the rest of the file and the 16-bit one runs from the first 16-bit
	// sample's position to the end; either is read as far as its samples
	// reach, and decoded on its own.
	Area MXMReader::readArea(bool wide, qb_sint64 base16)
	{
		const qb_uint64 fileSize = cursor.size();
		const qb_uint64 from8 = std::min<qb_uint64>(header.dataOffset, fileSize);
		qb_uint64 from;
		qb_uint64 size;
		if (!wide)
		{
			from = from8;
			size = wide8Area ? fileSize - from8 : header.bytes8;
		}
		else if (wide16Area && first16Position >= 0)
		{
			from = std::min<qb_uint64>((qb_uint64)first16Position, fileSize);
			size = fileSize - from;
		}
		else
		{
			from = std::min<qb_uint64>(from8 + header.bytes8, fileSize);
			size = (qb_uint64)header.values16 * 2;
		}
		// The area never runs past the file or past what its samples reach; an area whose samples
		// reach nowhere is empty.
		size = std::min({size, fileSize - from, reach(wide, base16)});
		// A 16-bit area is cut to whole words.
		Area area((size_t)(wide ? size & ~(qb_uint64)1 : size));
		cursor.seek(from);
		cursor.read(area.data(), area.size());
		// Decoding runs per area, so the running sum starts again at the 16-bit area's first
		// value.
		if (header.options & OPTION_DELTA)
			undoDelta(area, wide);
		return area;
	}

	qb_sint32 MXMReader::readSampleData()
	{
		// The start of the first 16-bit sample, or −1 when there is none; 16-bit starts are taken
		// relative to it.
		qb_sint64 base16 = -1;
		for (qb_uint32 s = 0; s < song.sampleCount; s++)
		{
			if (module.samples[s].is16Bit() && base16 < 0)
				base16 = places[s].start;
		}
		// Both areas are read before any sample is placed, since reach needs every sample's end.
		const Area area8 = readArea(false, base16);
		const Area area16 = readArea(true, base16);
		for (qb_uint32 s = 0; s < song.sampleCount; s++)
		{
			TXMSample& sample = module.samples[s];
			const bool wide = sample.is16Bit();
			// A sample whose positions give a bad length or loop ends the load; one that only
			// falls outside its area is kept empty by copySample.
			qb_sint32 result = placeSample(sample, places[s]);
			if (result == MODULE_LOAD_OK)
				result = copySample(sample, places[s].start - (wide ? base16 : 0), wide ? area16 : area8);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// Length and loop from the positions; a loop that does not fit its
	// sample is a broken file.
	qb_sint32 placeSample(TXMSample& sample, const SamplePlace& place)
	{
		// Example: start 1000, loop start 1200 and end 1500 give length 500, loop start 200 and
		// loop length 300.
		const qb_sint64 length = place.loopEnd - place.start;
		const qb_sint64 loopStart = place.loopStart - place.start;
		if (length < 0 || length > XModule::maxSampleLength(sample.is16Bit()))
			return MODULE_LOAD_MALFORMED;
		sample.length = (qb_uint32)length;
		sample.loopStart = 0;
		sample.loopLength = 0;
		// hasLoop follows the type set from the sample flags; a sample without a loop keeps loop
		// start and length at 0.
		if (!sample.hasLoop())
			return MODULE_LOAD_OK;
		const qb_sint64 loopLength = place.loopEnd - place.loopStart;
		if (loopStart < 0 || loopLength > length || length < loopStart)
			return MODULE_LOAD_MALFORMED;
		sample.loopStart = (qb_uint32)loopStart;
		sample.loopLength = (qb_uint32)loopLength;
		return MODULE_LOAD_OK;
	}

	// A sample that does not lie inside its area keeps neither data nor length.
	qb_sint32 MXMReader::copySample(TXMSample& sample, qb_sint64 start, const Area& area)
	{
		const qb_uint64 width = sample.is16Bit() ? 2 : 1;
		// start + length, in values, times the width must not pass the area's size.
		if (sample.length == 0 || start < 0 || ((qb_uint64)start + sample.length) * width > area.size())
		{
			sample.length = 0;
			sample.loopStart = 0;
			sample.loopLength = 0;
			// The loop bits are cleared too, so an emptied sample is never looped.
			sample.type &= (qb_ubyte)~TXMSample::TYPE_LOOP_MASK;
			return MODULE_LOAD_OK;
		}
		sample.data = module.allocSampleMem((qb_uint32)(sample.length * width));
		if (!sample.data)
			return MODULE_LOAD_OUT_OF_MEMORY;
		const qb_ubyte* data = area.data() + (qb_uint64)start * width;
		for (qb_uint32 i = 0; i < sample.length; i++)
			sample.setSampleValue(i, width == 2 ? (qb_sword)LittleEndian::GET_WORD(data + i * 2) : (qb_sbyte)data[i]);
		return MODULE_LOAD_OK;
	}

	qb_sint32 MXMReader::load()
	{
		qb_sint32 result = readHeader();
		if (result == MODULE_LOAD_OK)
			result = readInstruments();
		if (result == MODULE_LOAD_OK)
			result = readPatterns();
		if (result == MODULE_LOAD_OK)
			result = readSampleData();
		if (result != MODULE_LOAD_OK)
			return result;
		// Runs only after every sample has its length and data.
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

void LoaderMXM::decodePitch(qb_uword pitch, qb_sint32& relativeNote, qb_sint32& finetune)
{
	relativeNote = 0;
	finetune = 0;
	if (pitch & 1)
		return;
	// The word is 0x9F00 + 256 × (note + 96) + 2 × (finetune + 128) modulo
	// 65536; of the pairs that give it, the smallest note is taken.
	const qb_sint32 d = (qb_uword)(pitch - 0x9F00);
	const qb_sint32 highestFine = 510;
	// k is the smallest step that brings d − 256k to at most 510, the most that 2 × (finetune +
	// 128) can be. Example: pitch 0xA100 gives d 512, k 1, note −95, finetune 0; pitch 0xA000
	// gives d 256, k 0, note −96, finetune 0.
	const qb_sint32 k = d <= highestFine ? 0 : (d - highestFine + 255) / 256;
	// Notes above 127 are cut to 127, while finetune is still taken from k: the largest d, 65534,
	// gives k 254, note 127 and finetune 127.
	relativeNote = std::min(k - 96, 127);
	finetune = (d - 256 * k) / 2 - 128;
}

const char* LoaderMXM::identifyModule(const qb_ubyte* header)
{
	return std::memcmp(header, "MXM", 3) == 0 ? "MXM" : nullptr;
}

qb_sint32 LoaderMXM::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<MXMReader>(file, module);
}
