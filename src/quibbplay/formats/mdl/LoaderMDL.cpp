/*
 * Reads MDL modules, whose files start with DMDL and a version byte, into an XModule. load walks a
 * run of chunks, each a two-byte ID and a 32-bit length, and readChunk hands each chunk to a
 * reader. A reader fills either the module directly (header, envelopes, message) or an MdlSong
 * that stages patterns, packed tracks, instruments with note ranges and sample records. Sample
 * data is decoded through module sample slots and parked in the records, so sample information has
 * to come before sample data. finishSong then builds instruments and samples in one of two layouts
 * chosen by the version, frees sample blocks no slot took, and unpacks the tracks through
 * unpackTrack and convertCell into patterns with a volume column and two effect columns.
 */
#include "quibbplay/formats/mdl/LoaderMDL.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

namespace
{
	const char* const FORMAT_NAME = "MDL";
	const char SIGNATURE[] = "DMDL";
	const qb_uint32 SIGNATURE_SIZE = 4;
	// load refuses version bytes from this value up; the high nibble picks the layout, and 0 means
	// the old one.
	const qb_ubyte VERSION_LIMIT = 0x20;
	// A chunk head is a two-byte ID followed by a little-endian 32-bit length.
	const qb_uint32 CHUNK_HEAD_SIZE = 6;

	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 COMPOSER_SIZE = 20;
	// One byte per channel: bit 7 switches the channel off, and the low seven bits are its
	// panning, 0..127.
	const qb_uint32 CHANNEL_SETTINGS = 32;
	const qb_uint32 CHANNEL_NAME_SIZE = 8;
	const qb_ubyte CHANNEL_OFF = 0x80;
	const qb_uint32 PATTERN_NAME_SIZE = 16;
	// Tracks a pattern lists beyond this many are read past and dropped; version 0 patterns list
	// exactly this many.
	const qb_uint32 MAX_PATTERN_TRACKS = 32;
	const qb_uword VERSION0_ROWS = 64;
	const qb_uint32 NAME_SIZE = 32;
	const qb_uint32 FILE_NAME_SIZE = 8;
	// Range layout as read here: 0 sample number, 1 last note, 2 volume, 3 volume envelope, 4
	// panning, 5 panning envelope, 6-7 fadeout, 8-11 vibrato rate, depth, sweep and type, 13
	// frequency envelope.
	const qb_uint32 RANGE_SIZE = 14;
	const qb_uint32 MAX_RANGES = 16;
	const qb_ubyte LAST_NOTE_INDEX = 119;
	// Envelope record: byte 0 is its number, then come 15 pairs of step and value, then a settings
	// byte (sustain point in the low nibble, 0x10 sustain, 0x20 loop) and a byte holding the loop
	// start and end nibbles.
	const qb_uint32 ENVELOPE_RECORD_SIZE = 33;
	const qb_uint32 ENVELOPE_POINTS = 15;
	const qb_ubyte ENVELOPE_Y_MAX = 63;

	// Track note values from this one up all become note off.
	const qb_ubyte KEY_OFF_FIRST = 121;
	const qb_uint32 VOLUME_COLUMN = 0;
	const qb_uint32 FIRST_EFFECT_COLUMN = 1;
	const qb_uint32 SECOND_EFFECT_COLUMN = 2;
	const qb_uint32 EFFECT_COLUMNS = 3;

	// Record flags: bit 0 means 16-bit, bit 1 a ping-pong loop, and bits 2-3 the packing, where 0
	// is raw, 3 means no data in the file and other values are packed.
	const qb_ubyte SAMPLE_16BIT = 0x01;
	const qb_ubyte SAMPLE_PINGPONG = 0x02;
	const qb_ubyte PACKING_NONE = 0;
	const qb_ubyte PACKING_ABSENT = 3;

	// Range byte meanings.
	const qb_ubyte ENVELOPE_NUMBER = 0x3F;
	const qb_ubyte ENVELOPE_ON = 0x80;
	const qb_ubyte OWN_SETTING = 0x40;

	struct SampleRecord
	{
		qb_ubyte number = 0;
		char name[NAME_SIZE] = {0};
		char fileName[FILE_NAME_SIZE] = {0};
		qb_uint32 rate = 0;
		qb_uint32 length = 0;
		qb_uint32 loopStart = 0;
		qb_uint32 loopLength = 0;
		qb_ubyte volume = 0;
		qb_ubyte flags = 0;
		// The loaded values, owned by the song's sample memory.
		qb_ubyte* data = nullptr;
		qb_uint32 values = 0;
		// Set once a slot has taken ownership of `data`; any later slot gets its own copy, and
		// blocks left unplaced are freed after building.
		bool placed = false;

		bool is16Bit() const { return (flags & SAMPLE_16BIT) != 0; }
		qb_ubyte packing() const { return (qb_ubyte)((flags >> 2) & 3); }
	};

	struct Range
	{
		qb_ubyte bytes[RANGE_SIZE];

		qb_ubyte sample() const { return bytes[0]; }
		// Clamped so that filling the note map up to this value never goes past note index 119.
		qb_ubyte lastNote() const { return std::min(bytes[1], LAST_NOTE_INDEX); }
	};

	struct Instrument
	{
		char name[NAME_SIZE] = {0};
		std::vector<Range> ranges;
	};

	struct Pattern
	{
		qb_uword rows = 0;
		std::vector<qb_uword> tracks;
	};

	// Holds what the chunks contain until finishSong turns it into instruments, samples and
	// patterns.
	struct MdlSong
	{
		qb_ubyte version = 0;
		qb_uint32 channels = 0;
		std::vector<Pattern> patterns;
		// Packed track bytes; pattern track number n refers to entry n-1, and 0 means an empty
		// channel.
		std::vector<std::vector<qb_ubyte>> tracks;
		// Indexed by instrument number minus 1.
		std::vector<Instrument> instruments = std::vector<Instrument>(XModule::MAX_INSTRUMENTS);
		// The number of the last instrument read, not a count; buildVersion1 builds instruments 1
		// up to it, so any higher number read earlier is left out.
		qb_uint32 instrumentCount = 0;
		std::vector<SampleRecord> records;
		// The number of the appended default volume envelope.
		qb_uword defaultVolumeEnvelope = 0;

		// Version bytes 0x00..0x0F use the old layout: fixed 64-row patterns of 32 tracks, 16-bit
		// sample rates and one sample per instrument.
		bool isVersion0() const { return (version >> 4) == 0; }
	};

	// Chunk IDs are two bytes, so only the first two characters are compared.
	bool isId(const char* id, const char* name)
	{
		return id[0] == name[0] && id[1] == name[1];
	}

	// Multiplying by 65795 and shifting by 16 scales by about 1.004: 255 gives (254 * 65795) >> 16
	// = 255, 128 gives 127, and 1 gives 0.
	qb_ubyte scaleVolume255(qb_ubyte value)
	{
		// 1..255 onto 0..255; 0 stays 0.
		return value ? (qb_ubyte)(((value - 1) * 65795) >> 16) : 0;
	}

	// Scales by about 2.008: 127 gives (127 * 131589) >> 16 = 255, 64 gives 128, and 0 stays 0.
	qb_ubyte scalePanning127(qb_ubyte value)
	{
		return (qb_ubyte)((value * 131589) >> 16);
	}

	// Reads `size` bytes of the file, zeros where it ends.
	void readField(XMFileBase& file, void* field, qb_uint32 size)
	{
		file.readRecord(field, size);
	}

	// The channel settings switch trailing channels off.
	void readSongInfo(XMFileBase& file, XModule& module, MdlSong& song)
	{
		TModuleHeader& header = module.header;
		readField(file, header.title, TITLE_SIZE);
		LoaderToolkit::skipFileBytes(file, COMPOSER_SIZE);
		const qb_uint32 orderCount = file.readWord();
		// The order list is clamped to the module's maximum, but all orderCount bytes are still
		// read below so the file stays in step.
		header.orderCount = (qb_uword)std::min(orderCount, XModule::MAX_ORDERS);
		header.restartPosition = file.readWord();
		header.mainVolume = file.readByte();
		header.speed = file.readByte();
		header.tempo = file.readByte();
		qb_ubyte settings[CHANNEL_SETTINGS];
		readField(file, settings, CHANNEL_SETTINGS);
		// Channels are counted down from 32 past each trailing switched-off channel: if only
		// channels 21..32 have bit 7 set, 20 remain; a switched-off channel before the last one
		// kept stays in.
		song.channels = CHANNEL_SETTINGS;
		while (song.channels > 0 && (settings[song.channels - 1] & CHANNEL_OFF))
			song.channels--;
		for (qb_uint32 c = 0; c < song.channels; c++)
			header.panning[c] = scalePanning127(settings[c] & 0x7F);
		std::vector<qb_ubyte> orders(orderCount);
		readField(file, orders.data(), orderCount);
		std::copy_n(orders.begin(), header.orderCount, header.orders);
		// Names are skipped only for the channels kept.
		LoaderToolkit::skipFileBytes(file, (qb_uint64)CHANNEL_NAME_SIZE * song.channels);
	}

	void readPatterns(XMFileBase& file, MdlSong& song)
	{
		song.patterns.assign(file.readByte(), Pattern());
		for (Pattern& pattern : song.patterns)
		{
			qb_uint32 trackCount = MAX_PATTERN_TRACKS;
			pattern.rows = VERSION0_ROWS;
			// Later versions store the track count, the row count minus one (so 1..256 rows) and a
			// 16-byte name for each pattern.
			if (!song.isVersion0())
			{
				trackCount = file.readByte();
				pattern.rows = (qb_uword)(file.readByte() + 1);
				LoaderToolkit::skipFileBytes(file, PATTERN_NAME_SIZE);
			}
			// Every listed track number is read to keep the file position, even past the 32 kept.
			for (qb_uint32 t = 0; t < trackCount; t++)
			{
				const qb_uword track = file.readWord();
				if (t < MAX_PATTERN_TRACKS)
					pattern.tracks.push_back(track);
			}
		}
	}

	// Tracks stay packed; each is checked by unpacking it once.
	qb_sint32 readTracks(XMFileBase& file, MdlSong& song)
	{
		// The track count is a 16-bit word; track t read here becomes track number t+1.
		const qb_uint32 count = file.readWord();
		song.tracks.clear();
		std::vector<qb_ubyte> scratch(LoaderMDL::TRACK_ROWS * LoaderMDL::TRACK_CELL_SIZE);
		for (qb_uint32 t = 0; t < count; t++)
		{
			const qb_uint32 length = file.readWord();
			// A length beyond the packed limit or beyond the bytes left in the file refuses the
			// whole module before a buffer of that size is made.
			if (length > LoaderMDL::MAX_PACKED_TRACK || length > file.bytesLeft())
				return MODULE_LOAD_MALFORMED;
			std::vector<qb_ubyte> packed(length);
			readField(file, packed.data(), length);
			// This trial unpack is why buildPatterns can leave unpackTrack's result unchecked
			// later.
			if (!LoaderMDL::unpackTrack(packed.data(), length, scratch.data()))
				return MODULE_LOAD_MALFORMED;
			song.tracks.push_back(std::move(packed));
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 readInstruments(XMFileBase& file, MdlSong& song)
	{
		const qb_uint32 count = file.readByte();
		song.instrumentCount = 0;
		for (qb_uint32 i = 0; i < count; i++)
		{
			const qb_ubyte number = file.readByte();
			// Instrument number 0 would index before the list, so it refuses the module.
			if (number == 0)
				return MODULE_LOAD_MALFORMED;
			const qb_uint32 rangeCount = file.readByte();
			// A repeated number overwrites the earlier instrument's name and ranges.
			Instrument& instrument = song.instruments[number - 1];
			readField(file, instrument.name, NAME_SIZE);
			instrument.ranges.clear();
			for (qb_uint32 r = 0; r < rangeCount; r++)
			{
				Range range;
				readField(file, range.bytes, RANGE_SIZE);
				// Ranges past 16 are read and dropped to keep the file position.
				if (r < MAX_RANGES)
					instrument.ranges.push_back(range);
			}
			song.instrumentCount = number;
		}
		return MODULE_LOAD_OK;
	}

	void readSampleInfo(XMFileBase& file, MdlSong& song)
	{
		song.records.assign(file.readByte(), SampleRecord());
		for (SampleRecord& record : song.records)
		{
			record.number = file.readByte();
			readField(file, record.name, NAME_SIZE);
			readField(file, record.fileName, FILE_NAME_SIZE);
			// Version 0 stores the rate in 16 bits, later versions in 32.
			record.rate = song.isVersion0() ? file.readWord() : file.readDword();
			record.length = file.readDword();
			record.loopStart = file.readDword();
			record.loopLength = file.readDword();
			record.volume = file.readByte();
			record.flags = file.readByte();
		}
	}

	// The record's values go through a sample slot of the song (the one
	// with its index, free until the samples are built) and are kept
	// with the record.
	qb_sint32 loadRecordData(XMFileBase& file, XModule& module, SampleRecord& record, qb_uint32 slot)
	{
		const qb_ubyte packing = record.packing();
		// With no data in the file, the record keeps a null block and nothing is read.
		if (packing == PACKING_ABSENT)
			return MODULE_LOAD_OK;
		const bool packed = packing != PACKING_NONE;
		// Only packed data is preceded by a 32-bit size.
		const qb_uint32 claimed = packed ? file.readDword() : 0;
		const qb_uint32 size = file.heldBytes(claimed);
		TXMSample& sample = module.samples[slot];
		// The slot is cleared and given just a type and a length, the amount loadModuleSample is
		// asked to decode.
		std::memset(&sample, 0, sizeof(sample));
		sample.type = record.is16Bit() ? TXMSample::TYPE_16BIT : 0;
		// The record length is in bytes, and 16-bit samples hold half as many values: 1000 bytes
		// give 500.
		sample.length = record.is16Bit() ? record.length / 2 : record.length;
		// An empty sample, or packed data for which heldBytes gives zero, has its bytes skipped
		// and leaves the record without a block.
		if (sample.length == 0 || (packed && size == 0))
		{
			LoaderToolkit::skipFileBytes(file, size);
			return MODULE_LOAD_OK;
		}
		const qb_sint32 flags8 = packed ? XModule::DECODE_MDL : 0;
		// Packed records add DECODE_MDL to both flag sets passed, and `claimed` goes along as the
		// packed size.
		const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)slot, flags8, flags8 | XModule::DECODE_16BIT, claimed);
		// The block moves to the record and the slot is wiped, so building can fill the slot
		// afresh without freeing data still in use; values is read from the slot after loading.
		record.data = sample.data;
		record.values = sample.length;
		std::memset(&sample, 0, sizeof(sample));
		return result;
	}

	qb_sint32 readSampleData(XMFileBase& file, XModule& module, MdlSong& song)
	{
		// Record i borrows slot i; the first failure stops the loop, and load frees the blocks
		// already parked.
		for (qb_uint32 i = 0; i < song.records.size(); i++)
		{
			const qb_sint32 result = loadRecordData(file, module, song.records[i], i);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// Points from running step sums; sustain and loop points the envelope
	// does not have switch their part off.
	void decodeEnvelope(const qb_ubyte* record, TEnvelope& envelope)
	{
		qb_uint32 sum = 0;
		qb_uint32 points = 0;
		// Points stop at the first zero step or after 15; x is the running sum minus 1, so steps
		// 1, 10 and 5 give ticks 0, 10 and 15.
		for (; points < ENVELOPE_POINTS && record[1 + points * 2] != 0; points++)
		{
			sum += record[1 + points * 2];
			envelope.points[points].x = (qb_uword)(sum - 1);
			// Values are clamped to 63 and scaled by about 4.06: 63 gives 256 and 32 gives 130.
			envelope.points[points].y = (qb_uword)((std::min(record[2 + points * 2], ENVELOPE_Y_MAX) * 266306) >> 16);
		}
		envelope.pointCount = (qb_ubyte)points;
		const qb_ubyte settings = record[31];
		const qb_ubyte loop = record[32];
		envelope.sustainStart = settings & 0x0F;
		envelope.loopStart = loop & 0x0F;
		envelope.loopEnd = loop >> 4;
		envelope.type = TEnvelope::TYPE_ON;
		// Sustain and loop are switched on only when their points lie among the decoded points.
		if ((settings & 0x10) && envelope.sustainStart < points)
			envelope.type |= TEnvelope::TYPE_SUSTAIN;
		if ((settings & 0x20) && envelope.loopStart < points && envelope.loopEnd < points)
			envelope.type |= TEnvelope::TYPE_LOOP;
	}

	// The list of that kind is replaced by one that holds every number read.
	qb_sint32 readEnvelopes(XMFileBase& file, XModule& module, XModule::EnvelopeKinds kind)
	{
		const qb_uint32 count = file.readByte();
		std::vector<qb_ubyte> records((size_t)count * ENVELOPE_RECORD_SIZE);
		readField(file, records.data(), (qb_uint32)records.size());
		// The list is as long as the highest envelope number plus one, and at least 1: numbers 0
		// and 3 give 4 entries, and entries no record names stay zero-filled from calloc.
		qb_uint32 listSize = 1;
		for (qb_uint32 i = 0; i < count; i++)
			listSize = std::max<qb_uint32>(listSize, records[i * ENVELOPE_RECORD_SIZE] + 1u);
		TEnvelope* list = static_cast<TEnvelope*>(std::calloc(listSize, sizeof(TEnvelope)));
		if (!list)
			return MODULE_LOAD_OUT_OF_MEMORY;
		for (qb_uint32 i = 0; i < count; i++)
		{
			const qb_ubyte* record = &records[i * ENVELOPE_RECORD_SIZE];
			// Records are placed by their own number, so when a number repeats, the later record
			// wins.
			decodeEnvelope(record, list[record[0]]);
		}
		// The previous list of this kind is freed and replaced, and the count includes the unnamed
		// entries.
		std::free(module.envelopes[kind]);
		module.envelopes[kind] = list;
		module.envelopeCapacity[kind] = listSize;
		module.envelopeCount[kind] = listSize;
		return MODULE_LOAD_OK;
	}

	// False at the end of the file and at a blank head (no ID, length 0):
	// no chunk is named so, and a run of zero bytes would otherwise be read
	// as millions of empty chunks.
	bool readChunkHead(XMFileBase& file, qb_ubyte* head)
	{
		static const qb_ubyte BLANK[CHUNK_HEAD_SIZE] = {};
		return file.read(head, 1, CHUNK_HEAD_SIZE) == (qb_sint32)CHUNK_HEAD_SIZE && std::memcmp(head, BLANK, CHUNK_HEAD_SIZE) != 0;
	}

	qb_sint32 readChunk(XMFileBase& file, const char* id, qb_uint32 length, XModule& module, MdlSong& song)
	{
		// Known chunks are parsed field by field, not positioned by `length`; only the message and
		// unknown chunks use it, so a known chunk whose length disagrees leaves the next head to
		// be read where its reader stopped.
		if (isId(id, "IN"))
			readSongInfo(file, module, song);
		else if (isId(id, "PA"))
			readPatterns(file, song);
		else if (isId(id, "TR"))
			return readTracks(file, song);
		else if (isId(id, "II"))
			return readInstruments(file, song);
		else if (isId(id, "IS"))
			readSampleInfo(file, song);
		else if (isId(id, "SA"))
			return readSampleData(file, module, song);
		else if (isId(id, "VE"))
			return readEnvelopes(file, module, XModule::EnvelopeVolume);
		else if (isId(id, "PE"))
			return readEnvelopes(file, module, XModule::EnvelopePanning);
		else if (isId(id, "FE"))
			return readEnvelopes(file, module, XModule::EnvelopeFrequency);
		else if (isId(id, "ME"))
			module.loadSongMessage(file, length);
		else
			LoaderToolkit::skipFileBytes(file, length);
		return MODULE_LOAD_OK;
	}

	// Sample fields both versions take from a record.
	void setRecordFields(const SampleRecord& record, TXMSample& sample)
	{
		// The sample rate becomes a finetune and a relative note.
		XModule::convertc4spd(record.rate, &sample.finetune, &sample.relativeNote);
		// The length is already in values, but loop points are in bytes and are halved below for
		// 16-bit samples.
		sample.length = record.values;
		sample.loopStart = record.loopStart;
		sample.loopLength = record.loopLength;
		sample.type = 0;
		// Only a nonzero loop length makes the sample loop, and it is ping-pong when flag bit 1 is
		// set.
		if (record.loopLength)
			sample.type = (record.flags & SAMPLE_PINGPONG) ? TXMSample::TYPE_LOOP_PINGPONG : TXMSample::TYPE_LOOP_FORWARD;
		if (record.is16Bit())
		{
			sample.loopStart /= 2;
			sample.loopLength /= 2;
			sample.type |= TXMSample::TYPE_16BIT;
		}
	}

	// Every slot owns its values: the first slot of a record takes its
	// block, later ones get a copy.
	qb_sint32 placeData(XModule& module, SampleRecord& record, TXMSample& sample)
	{
		// A record without a block (none in the file, empty, or freed) leaves the slot's data
		// null.
		if (!record.data)
			return MODULE_LOAD_OK;
		if (!record.placed)
		{
			record.placed = true;
			sample.data = record.data;
			return MODULE_LOAD_OK;
		}
		// Copies are sized from the value count: 500 16-bit values take 1000 bytes.
		const qb_uint32 bytes = record.values * (record.is16Bit() ? 2 : 1);
		sample.data = module.allocSampleMem(bytes);
		if (!sample.data)
			return MODULE_LOAD_OUT_OF_MEMORY;
		std::memcpy(sample.data, record.data, bytes);
		return MODULE_LOAD_OK;
	}

	// Version 0 has no instrument chunk: record i becomes sample i and the single sample of
	// instrument number-1.
	qb_sint32 buildVersion0(XModule& module, MdlSong& song)
	{
		qb_uint32 highest = 0;
		for (qb_uint32 i = 0; i < song.records.size(); i++)
		{
			SampleRecord& record = song.records[i];
			// Number 0 would index before the instruments, so it refuses the module.
			if (record.number == 0)
				return MODULE_LOAD_MALFORMED;
			highest = std::max<qb_uint32>(highest, record.number);
			TModuleInstrument& instrument = module.instruments[record.number - 1];
			module.setSingleSampleInstrument(record.number - 1, (qb_sint32)i);
			// The instrument takes the record's 32-byte name, and the sample takes its 8-byte file
			// name.
			std::memcpy(instrument.name, record.name, NAME_SIZE);
			TXMSample& sample = module.samples[i];
			std::memcpy(sample.name, record.fileName, FILE_NAME_SIZE);
			setRecordFields(record, sample);
			sample.volume = scaleVolume255(record.volume);
			sample.flags = TXMSample::FLAG_SET_VOLUME;
			const qb_sint32 result = placeData(module, record, sample);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		// The instrument count is the highest number seen, so gaps in the numbering count as
		// instruments.
		module.header.instrumentCount = (qb_uword)highest;
		module.header.sampleCount = (qb_uword)song.records.size();
		return MODULE_LOAD_OK;
	}

	// An envelope number of a range byte: (number + 1) when switched on and
	// inside the list, else `fallback`.
	qb_uword envelopeOf(qb_ubyte byte, qb_uint32 listCount, qb_uword fallback)
	{
		// Example: byte 0x82 is switched on with number 3 and is kept when the list has at least 3
		// entries, so list entry 2 is referred to as 3; byte 0x02 gives the fallback.
		const qb_uint32 number = (byte & ENVELOPE_NUMBER) + 1u;
		return (byte & ENVELOPE_ON) && number <= listCount ? (qb_uword)number : fallback;
	}

	void setRangeFields(const XModule& module, const MdlSong& song, const Range& range, TXMSample& sample)
	{
		const qb_ubyte* bytes = range.bytes;
		// Bit 0x40 of an envelope byte says the range brings its own volume or panning.
		sample.flags = (qb_ubyte)(((bytes[3] & OWN_SETTING) ? TXMSample::FLAG_SET_VOLUME : 0)
			| ((bytes[5] & OWN_SETTING) ? TXMSample::FLAG_SET_PANNING : 0));
		// The default envelope is the last of the volume list.
		const qb_uint32 readVolumeEnvelopes = module.envelopeCount[XModule::EnvelopeVolume] - 1;
		// Only the volume envelopes read from the file count here; a range without a valid one of
		// its own gets the appended default.
		sample.volumeEnvelope = envelopeOf(bytes[3], readVolumeEnvelopes, song.defaultVolumeEnvelope);
		sample.panningEnvelope = envelopeOf(bytes[5], module.envelopeCount[XModule::EnvelopePanning], 0);
		sample.frequencyEnvelope = envelopeOf(bytes[13], module.envelopeCount[XModule::EnvelopeFrequency], 0);
		sample.volume = scaleVolume255(bytes[2]);
		sample.panning = scalePanning127(bytes[4]);
		sample.vibratoType = bytes[11];
		sample.vibratoSweep = bytes[10];
		sample.vibratoDepth = bytes[9];
		sample.vibratoRate = bytes[8];
		// The fadeout is a little-endian word in bytes 6-7.
		sample.fadeout = LittleEndian::GET_WORD(bytes + 6);
	}

	// Every record with the range's sample number becomes a slot of its own.
	qb_sint32 makeRangeSamples(XModule& module, MdlSong& song, const Range& range, qb_uint32& slot, bool& matched)
	{
		// matched reports whether any record carried the range's sample number; the note map
		// depends on it.
		matched = false;
		for (SampleRecord& record : song.records)
		{
			if (record.number != range.sample())
				continue;
			// The slot is checked before use, so too many range and record matches refuse the
			// module rather than write past the samples.
			if (slot >= XModule::MAX_SAMPLES)
				return MODULE_LOAD_MALFORMED;
			matched = true;
			// slot keeps advancing across ranges and instruments, so slots are handed out in
			// order.
			TXMSample& sample = module.samples[slot++];
			std::memcpy(sample.name, record.name, NAME_SIZE);
			setRecordFields(record, sample);
			setRangeFields(module, song, range, sample);
			const qb_sint32 result = placeData(module, record, sample);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// A flat envelope for ranges without one of their own.
	qb_sint32 appendDefaultEnvelope(XModule& module, MdlSong& song)
	{
		TEnvelope envelope;
		std::memset(&envelope, 0, sizeof(envelope));
		// Two points at 256, from tick 0 to tick 128 and looped between them, keep the level
		// constant.
		envelope.pointCount = 2;
		envelope.points[0] = {0, 256};
		envelope.points[1] = {128, 256};
		envelope.loopStart = 0;
		envelope.loopEnd = 1;
		envelope.type = TEnvelope::TYPE_ON | TEnvelope::TYPE_LOOP;
		if (!module.addEnvelope(XModule::EnvelopeVolume, envelope))
			return MODULE_LOAD_OUT_OF_MEMORY;
		// The count after appending is the 1-based number of the new last entry.
		song.defaultVolumeEnvelope = (qb_uword)module.envelopeCount[XModule::EnvelopeVolume];
		return MODULE_LOAD_OK;
	}

	// Records whose number no range names go to no slot: their blocks are
	// given back before the slots are made, so that the song's blocks are
	// no more than its slots (and a song of too many is refused as such,
	// not as out of memory).
	void freeUnnamedRecords(XModule& module, MdlSong& song)
	{
		// Only ranges of instruments 1 up to instrumentCount count, matching what buildVersion1
		// builds.
		std::set<qb_ubyte> named;
		for (qb_uint32 i = 0; i < song.instrumentCount; i++)
		{
			for (const Range& range : song.instruments[i].ranges)
				named.insert(range.sample());
		}
		for (SampleRecord& record : song.records)
		{
			if (record.data && !named.count(record.number))
			{
				// The block goes back to the song's sample memory, and data is nulled so placeData
				// and freeUnplacedData skip it.
				module.freeSampleMem(record.data);
				record.data = nullptr;
			}
		}
	}

	qb_sint32 buildVersion1(XModule& module, MdlSong& song)
	{
		// Unnamed blocks go first, and the default envelope must exist before any range is set up,
		// since setRangeFields reads the volume envelope count.
		freeUnnamedRecords(module, song);
		qb_sint32 result = appendDefaultEnvelope(module, song);
		if (result != MODULE_LOAD_OK)
			return result;
		qb_uint32 slot = 0;
		for (qb_uint32 i = 0; i < song.instrumentCount; i++)
		{
			const Instrument& source = song.instruments[i];
			TModuleInstrument& instrument = module.instruments[i];
			std::memcpy(instrument.name, source.name, NAME_SIZE);
			// sampleCount is the number of ranges, not the number of slots they made.
			instrument.sampleCount = (qb_uword)source.ranges.size();
			// Notes no range covers play nothing.
			std::fill(std::begin(instrument.sampleMap), std::end(instrument.sampleMap), (qb_sword)-1);
			// note carries over between ranges: each range covers from where the previous one
			// stopped up to its own last note.
			qb_uint32 note = 0;
			for (const Range& range : source.ranges)
			{
				const qb_uint32 firstSlot = slot;
				bool matched = false;
				result = makeRangeSamples(module, song, range, slot, matched);
				if (result != MODULE_LOAD_OK)
					return result;
				// Ranges ending at 47 and 119 map notes 0..47 to the first range's first slot and
				// 48..119 to the second; a range ending below the note already reached covers
				// nothing, a range no record matches maps its notes to -1, and when several
				// records match, notes go only to the first of their slots.
				for (; note <= range.lastNote(); note++)
					instrument.sampleMap[note] = matched ? (qb_sword)firstSlot : (qb_sword)-1;
			}
		}
		module.header.instrumentCount = (qb_uword)song.instrumentCount;
		module.header.sampleCount = (qb_uword)slot;
		return MODULE_LOAD_OK;
	}

	// Blocks of records no slot took are given back.
	void freeUnplacedData(XModule& module, const MdlSong& song)
	{
		for (const SampleRecord& record : song.records)
		{
			// This runs after building and after a failed chunk; placed blocks belong to their
			// slots and are left alone.
			if (record.data && !record.placed)
				module.freeSampleMem(record.data);
		}
	}

	qb_sint32 buildPatterns(XModule& module, const MdlSong& song)
	{
		// There is at least one channel even when every channel setting is switched off.
		const qb_ubyte channels = (qb_ubyte)std::max<qb_uint32>(song.channels, 1);
		std::vector<qb_ubyte> rows(LoaderMDL::TRACK_ROWS * LoaderMDL::TRACK_CELL_SIZE);
		module.header.patternCount = (qb_uword)song.patterns.size();
		for (qb_uint32 p = 0; p < song.patterns.size(); p++)
		{
			const Pattern& source = song.patterns[p];
			TXMPattern& pattern = module.patterns[p];
			// Each pattern gets rows × channels cells, each with a volume column and two effect
			// columns.
			if (!pattern.allocate(source.rows, channels, (qb_ubyte)EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			// Channel c plays the pattern's track c; a channel with no track number, with 0, or
			// with a number past the tracks read stays empty.
			for (qb_uint32 c = 0; c < channels && c < source.tracks.size(); c++)
			{
				const qb_uint32 track = source.tracks[c];
				if (track == 0 || track > song.tracks.size())
					continue;
				const std::vector<qb_ubyte>& packed = song.tracks[track - 1];
				// The result is not checked because readTracks already unpacked the same bytes
				// successfully.
				LoaderMDL::unpackTrack(packed.data(), (qb_uint32)packed.size(), rows.data());
				for (qb_uint32 row = 0; row < source.rows; row++)
					LoaderMDL::convertCell(&rows[row * LoaderMDL::TRACK_CELL_SIZE], pattern.cellAt(row, c));
			}
		}
		module.header.channelCount = channels;
		return MODULE_LOAD_OK;
	}

	qb_sint32 finishSong(XModule& module, MdlSong& song)
	{
		// The high nibble of the version picks the layout.
		qb_sint32 result = song.isVersion0() ? buildVersion0(module, song) : buildVersion1(module, song);
		// Unplaced blocks are freed whether or not building succeeded.
		freeUnplacedData(module, song);
		if (result != MODULE_LOAD_OK)
			return result;
		result = buildPatterns(module, song);
		if (result != MODULE_LOAD_OK)
			return result;
		LoaderToolkit::countEnvelopes(module);
		return MODULE_LOAD_OK;
	}

	// Effect conversion ------------------------------------------------------------

	enum EffectSlot
	{
		FirstEffect,
		SecondEffect
	};

	void put(TXMCell cell, qb_uint32 column, qb_ubyte effect, qb_ubyte operand)
	{
		cell.effect(column) = effect;
		cell.operand(column) = operand;
	}

	// Extended commands (xy) in the effect's own column; EFx spreads over both.
	void convertExtended(qb_ubyte operand, qb_ubyte otherOperand, qb_uint32 column, TXMCell cell)
	{
		// Example: an extended command with operand 0x63 becomes EffectExtendedBase + 6 with
		// operand 3.
		const qb_ubyte x = operand >> 4;
		const qb_ubyte y = operand & 0x0F;
		switch (x)
		{
			case 0x1:
			case 0x2:
			case 0xA:
			case 0xB:
				// Subcommands 1, 2, A and B keep the whole operand under a single command.
				put(cell, column, EffectExtendedCommand, operand);
				break;
			case 0x6:
			case 0x7:
			case 0x9:
			case 0xC:
			case 0xD:
			case 0xE:
				put(cell, column, (qb_ubyte)(EffectExtendedBase + x), y);
				break;
			case 0xF:
				// EFx: the other effect's operand becomes a long sample offset in the first
				// column, and the second column is cleared but keeps y; a first operand of 0xF3
				// with a second operand of 0x40 gives offset 0x40 and 3.
				put(cell, FIRST_EFFECT_COLUMN, EffectLongSampleOffset, otherOperand);
				put(cell, SECOND_EFFECT_COLUMN, EffectNone, y);
				break;
			// Any other subcommand is dropped.
			default:
				break;
		}
	}

	void convertEffect(qb_ubyte command, qb_ubyte operand, qb_ubyte otherOperand, EffectSlot slot, TXMCell cell)
	{
		const bool first = slot == FirstEffect;
		const qb_uint32 column = first ? FIRST_EFFECT_COLUMN : SECOND_EFFECT_COLUMN;
		switch (command)
		{
			// Commands 1..4 mean different effects in the first and the second column.
			case 0x1: put(cell, column, first ? EffectST3PortamentoUp : EffectVolumeSlideUp, operand); break;
			case 0x2: put(cell, column, first ? EffectST3PortamentoDown : EffectVolumeSlideDown, operand); break;
			case 0x3: put(cell, column, first ? EffectTonePortamento : EffectMultiRetrigger, operand); break;
			case 0x4: put(cell, column, first ? EffectVibrato : EffectTremolo, operand); break;
			case 0x5:
				// Arpeggio exists only in the first column.
				if (first)
					put(cell, column, EffectArpeggio, operand);
				break;
			case 0x7: put(cell, column, EffectSetTempo, operand); break;
			// Panning and global volume operands are rescaled to 0..255.
			case 0x8: put(cell, column, EffectSetPanning, scalePanning127(operand)); break;
			case 0xB: put(cell, column, EffectPositionJump, operand); break;
			case 0xC: put(cell, column, EffectSetGlobalVolume, scaleVolume255(operand)); break;
			case 0xD: put(cell, column, EffectPatternBreak, operand); break;
			case 0xE: convertExtended(operand, otherOperand, column, cell); break;
			case 0xF: put(cell, column, EffectSetSpeed, operand); break;
			// Commands 0, 6, 9 and A are dropped.
			default: break;
		}
	}
}

const char* LoaderMDL::identifyModule(const qb_ubyte* header)
{
	// Only the four signature bytes are checked here; load also refuses version bytes of 0x20 and
	// up.
	return std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0 ? FORMAT_NAME : nullptr;
}

bool LoaderMDL::unpackTrack(const qb_ubyte* packed, qb_uint32 length, qb_ubyte* rows)
{
	// Rows the data does not reach stay zero.
	std::memset(rows, 0, TRACK_ROWS * TRACK_CELL_SIZE);
	ByteCursor cursor(packed, length);
	qb_uint32 row = 0;
	while (!cursor.atEnd())
	{
		const qb_ubyte control = cursor.u8();
		const qb_uint32 k = control >> 2;
		// The low two bits choose the mode and the upper six give k: mode 0 skips k+1 empty rows,
		// 1 repeats the previous row k+1 times, 2 copies row k into one row, and 3 reads the
		// fields of one row. Control 0x0D is mode 1 with k = 3, repeating four times.
		const qb_uint32 count = (control & 3) <= 1 ? k + 1 : 1;
		// The check comes before writing, so data that would go past the last row fails the track.
		if (row + count > TRACK_ROWS)
			return false;
		qb_ubyte* cell = rows + row * TRACK_CELL_SIZE;
		switch (control & 3)
		{
			case 0:
				break;
			case 1:
				// A repeat in the first row repeats an empty cell.
				for (qb_uint32 i = 0; i < count && row > 0; i++)
					std::memcpy(cell + i * TRACK_CELL_SIZE, cell - TRACK_CELL_SIZE, TRACK_CELL_SIZE);
				break;
			case 2:
				// A row k at or after the current row is copied as it stands, still zero.
				std::memcpy(cell, rows + k * TRACK_CELL_SIZE, TRACK_CELL_SIZE);
				break;
			default:
				for (qb_uint32 field = 0; field < TRACK_CELL_SIZE; field++)
				{
					// Bit (2 + field) says whether that field's byte follows: control 0x0F reads
					// the note and instrument bytes.
					if (control & (0x04 << field))
						cell[field] = cursor.u8();
				}
				break;
		}
		row += count;
	}
	// A track also fails when the cursor reports reading past its bytes.
	return !cursor.overrun();
}

void LoaderMDL::convertCell(const qb_ubyte* trackCell, TXMCell cell)
{
	cell.clear(EFFECT_COLUMNS);
	const qb_ubyte note = trackCell[0];
	// Notes 121 and up become note off; other values pass through unchanged.
	cell.note() = note >= KEY_OFF_FIRST ? XModule::NOTE_OFF : note;
	cell.instrument() = trackCell[1];
	// Volume 0 means no volume, and a note-off cell gets none.
	if (trackCell[2] && cell.note() != XModule::NOTE_OFF)
		put(cell, VOLUME_COLUMN, EffectSetVolume, scaleVolume255(trackCell[2]));
	const qb_ubyte effects = trackCell[3];
	// The low nibble is the first effect with operand byte 4, and the high nibble the second with
	// byte 5; each also gets the other operand for EFx. The second effect is converted last, so it
	// overwrites a second column written by an EFx in the first, while an EFx in the second
	// replaces the first column's effect.
	convertEffect(effects & 0x0F, trackCell[4], trackCell[5], FirstEffect, cell);
	convertEffect(effects >> 4, trackCell[5], trackCell[4], SecondEffect, cell);
}

qb_sint32 LoaderMDL::load(XMFileBase& file, XModule* module)
{
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	qb_ubyte head[SIGNATURE_SIZE + 1];
	// The signature and version byte are read as one record; a short file leaves zeros, which fail
	// the compare.
	file.readRecord(head, sizeof(head));
	if (std::memcmp(head, SIGNATURE, SIGNATURE_SIZE) != 0 || head[SIGNATURE_SIZE] >= VERSION_LIMIT)
		return MODULE_LOAD_MALFORMED;
	TModuleHeader& header = module->header;
	std::memcpy(header.signature, SIGNATURE, SIGNATURE_SIZE);
	std::strcpy(header.tracker, "Digitracker 3");
	header.version = head[SIGNATURE_SIZE];
	// Speed 6 and tempo 125 stand until a song info chunk sets them.
	header.speed = 6;
	header.tempo = 125;

	MdlSong song;
	song.version = head[SIGNATURE_SIZE];
	// A chunk that runs past the end of the file is read as far as it goes
	// when it is the first of its kind: the song's own, cut short. One of a
	// kind the song already has is no part of it but bytes behind it (a
	// SAUCE record starts as a sample data chunk) and ends the chunks.
	const qb_uint64 fileEnd = file.size();
	std::set<qb_uword> kindsRead;
	qb_ubyte chunk[CHUNK_HEAD_SIZE];
	while (readChunkHead(file, chunk))
	{
		const qb_uint32 length = LittleEndian::GET_DWORD(chunk + 2);
		// Kinds are keyed by the two ID bytes; the first chunk of each kind is always read, even
		// when its length runs past the end.
		const bool firstOfItsKind = kindsRead.insert(LittleEndian::GET_WORD(chunk)).second;
		if (!firstOfItsKind && file.pos() + length > fileEnd)
			break;
		const qb_sint32 result = readChunk(file, reinterpret_cast<const char*>(chunk), length, *module, song);
		if (result != MODULE_LOAD_OK)
		{
			// Blocks parked by a sample data chunk are freed here; none has been placed yet.
			freeUnplacedData(*module, song);
			return result;
		}
	}
	const qb_sint32 result = finishSong(*module, song);
	// finishSong has already freed unplaced blocks when it fails.
	if (result != MODULE_LOAD_OK)
		return result;
	module->postProcessSamples(false);
	return MODULE_LOAD_OK;
}
