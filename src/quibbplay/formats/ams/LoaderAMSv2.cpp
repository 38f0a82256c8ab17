/*
 * Loads AMS version 0x201 and 0x202 modules into an XModule in one forward pass that follows the
 * file's layout. The pass reads the header and tempo, then each instrument with its note map,
 * three envelopes and sample headers. It then reads the skipped texts, the packed message, the
 * orders, the patterns and, last, the sample data. AmsSong holds the header counts plus two
 * tables: slots gives the sample range of each instrument, and owners gives, for each module
 * sample, the instrument and position it came from. Between the instrument pass and copyShadows,
 * each instrument's globalVolume holds its shadow instrument number.
 */
#include "quibbplay/formats/ams/LoaderAMSv2.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/LittleEndian.h"
#include "quibbplay/core/XMFileBase.h"
#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/formats/ams/AMSCommon.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
	const char* const FORMAT_NAME = "AMSv2";
	const char SIGNATURE[] = "AMShdr\x1A";
	const qb_uint32 SIGNATURE_SIZE = 7;
	// Only the first six signature bytes are stored in the header; the seventh is skipped.
	const qb_uint32 SIGNATURE_KEPT = 6;
	const qb_uword VERSION_201 = 0x201;
	const qb_uword VERSION_202 = 0x202;
	const qb_uword FLAG_LINEAR = 0x40;
	const qb_uint32 NOTE_MAP_SIZE = 120;
	const qb_uint32 ENVELOPE_HEAD_SIZE = 5;
	const qb_uint32 ENVELOPE_POINT_SIZE = 3;
	const qb_uint32 MAX_ENVELOPE_POINTS = 64;
	const qb_uint32 SAMPLE_HEADER_SIZE = 20;
	// Number of names read and thrown away after the instruments, before the message.
	const qb_uint32 SKIPPED_TEXTS = 33;
	const qb_uint32 MESSAGE_HEAD_SIZE = 11;
	const qb_ubyte MESSAGE_RUN = 0xFF;
	const qb_uint32 MESSAGE_LINE = 74;
	const qb_uint32 PATTERN_HEAD_SIZE = 3;
	const qb_ubyte NOTE_KEY_OFF = 1;
	const qb_uword FADEOUT_MASK = 0xFFF;
	const qb_uint32 VIBRATO_DEPTH_SHIFT = 12;

	const qb_ubyte SAMPLE_PACKED = 0x01;
	const qb_ubyte SAMPLE_16BIT = 0x04;
	const qb_ubyte SAMPLE_LOOP_BITS = 0x18;
	const qb_ubyte SAMPLE_LOOP = 0x08;
	const qb_ubyte SAMPLE_PINGPONG = 0x10;
	const qb_ubyte SAMPLE_REVERSED = 0x40;

	enum AmsEnvelope
	{
		VolumeEnvelope,
		PanningEnvelope,
		VibratoEnvelope,
		AmsEnvelopeCount
	};

	const XModule::EnvelopeKinds ENVELOPE_LISTS[AmsEnvelopeCount] = {XModule::EnvelopeVolume, XModule::EnvelopePanning,
		XModule::EnvelopeVibrato};

	// Per envelope the flag-word bits that OR 1 (on), 2, 4 and 8 into its type.
	const qb_uint32 ENVELOPE_FLAG_BITS[AmsEnvelopeCount][4] = {{2, 1, 0, 9}, {5, 4, 3, 10}, {8, 7, 6, 11}};

	// Where each instrument's samples lie, for the shadow copies.
	struct InstrumentSlots
	{
		// Index in module.samples of the instrument's first sample.
		qb_uint32 first;
		qb_uint32 count;
	};

	// Indexed by module sample number: the instrument that sample came from and its position
	// within that instrument.
	struct SampleOwner
	{
		qb_uint32 instrument;
		qb_uint32 index;
	};

	struct AmsSong
	{
		qb_uword version = 0;
		qb_uint32 patterns = 0;
		qb_uint32 orders = 0;
		std::vector<InstrumentSlots> slots;
		std::vector<SampleOwner> owners;
	};

	// Copies only the name's bytes and writes no terminator, so the field must be at least that
	// long and its bytes past the name stay as they were.
	void copyName(const std::string& name, char* field)
	{
		std::memcpy(field, name.data(), name.size());
	}

	// Points at the running sum of their 9-bit steps; volume values are
	// scaled like volumes.
	TEnvelope readEnvelope(XMFileBase& file, AmsEnvelope kind)
	{
		qb_ubyte head[ENVELOPE_HEAD_SIZE];
		file.readRecord(head, ENVELOPE_HEAD_SIZE);
		TEnvelope envelope;
		std::memset(&envelope, 0, sizeof(envelope));
		envelope.speed = head[0];
		envelope.sustainStart = head[1];
		envelope.loopStart = head[2];
		envelope.loopEnd = head[3];
		const qb_uint32 count = head[4];
		// All count points are read, even beyond 64, so that the file stays lined up with the next
		// record.
		std::vector<qb_ubyte> points(count * ENVELOPE_POINT_SIZE);
		file.readRecord(points.data(), (qb_uint32)points.size());
		qb_uint32 x = 0;
		for (qb_uint32 i = 0; i < count && i < MAX_ENVELOPE_POINTS; i++)
		{
			const qb_ubyte* point = &points[i * ENVELOPE_POINT_SIZE];
			// Each step is 9 bits wide. Bytes 0x2C,0x01 give 44 + 256 = 300, so steps 10 and 300
			// put the points at x = 10 and 310.
			x += point[0] | ((point[1] & 1u) << 8);
			envelope.points[i].x = (qb_uword)x;
			envelope.points[i].y = kind == VolumeEnvelope ? LoaderToolkit::scaleVolume127(point[2]) : point[2];
		}
		envelope.pointCount = (qb_ubyte)std::min(count, MAX_ENVELOPE_POINTS);
		return envelope;
	}

	// Example for the vibrato envelope: flags with bit 8 set give TYPE_ON. A fadeout word of
	// 0x2000 then adds (2 << 6) = 0x80 to the type.
	qb_ubyte envelopeType(qb_uword flags, AmsEnvelope kind, qb_uword fadeoutWord)
	{
		qb_ubyte type = 0;
		for (qb_uint32 b = 0; b < 4; b++)
		{
			if (flags & (1u << ENVELOPE_FLAG_BITS[kind][b]))
				type = (qb_ubyte)(type | (1u << b));
		}
		// The vibrato envelope's depth shift rides in type bits 6..7.
		if (kind == VibratoEnvelope && (type & TEnvelope::TYPE_ON))
			type = (qb_ubyte)(type | (((fadeoutWord >> VIBRATO_DEPTH_SHIFT) & 3) << 6));
		return type;
	}

	void makeSample(const qb_ubyte* header, const std::string& name, TXMSample& sample)
	{
		copyName(name, sample.name);
		const qb_ubyte flags = header[19];
		sample.length = LittleEndian::GET_DWORD(header);
		// Byte 19 holds the flags and the first four bytes the length. Bytes 4 and 8 give the loop
		// start and loop end.
		sample.type = (qb_ubyte)(((flags & SAMPLE_16BIT) ? TXMSample::TYPE_16BIT : 0) | ((flags & SAMPLE_REVERSED) ? TXMSample::TYPE_BACKWARD : 0));
		qb_ubyte loop = 0;
		// The loop field is two bits wide. 0x08 alone means forward; 0x10 means ping-pong, and so
		// does 0x18, which has both bits set.
		if ((flags & SAMPLE_LOOP_BITS) == SAMPLE_LOOP)
			loop = TXMSample::TYPE_LOOP_FORWARD;
		else if (flags & SAMPLE_PINGPONG)
			loop = TXMSample::TYPE_LOOP_PINGPONG;
		LoaderToolkit::fitSampleLoop(sample, LittleEndian::GET_DWORD(header + 4), LittleEndian::GET_DWORD(header + 8), loop);
		// FLAG_PACKED tells the shared sample loader to unpack this sample's data.
		sample.flags = (qb_ubyte)(TXMSample::FLAG_SET_VOLUME | ((flags & SAMPLE_PACKED) ? AMSCommon::FLAG_PACKED : 0));
		AMSCommon::setSampleSound(sample, header[14], LittleEndian::GET_WORD(header + 15), (qb_sbyte)header[17], header[18]);
	}

	qb_sint32 readInstrument(XMFileBase& file, XModule& module, AmsSong& song, qb_uint32 index)
	{
		TModuleInstrument& instrument = module.instruments[index];
		copyName(AMSCommon::readName(file), instrument.name);
		const qb_uint32 count = file.readByte();
		// Samples are numbered on from the previous instrument, so each instrument's samples form
		// one block in module.samples.
		const qb_uint32 first = (qb_uint32)song.owners.size();
		// The slot is pushed before the early return, so slots[i] always belongs to instrument i;
		// copyShadows relies on this when it looks up an instrument number.
		song.slots.push_back({first, count});
		// An instrument without samples has no note map, envelopes or sample headers in the file,
		// so nothing more is read for it.
		if (count == 0)
			return MODULE_LOAD_OK;
		if (first + count > XModule::MAX_SAMPLES)
			return MODULE_LOAD_MALFORMED;

		qb_ubyte map[NOTE_MAP_SIZE];
		file.readRecord(map, NOTE_MAP_SIZE);
		instrument.sampleCount = (qb_uword)count;
		LoaderToolkit::mapInstrumentSamples(instrument, map, NOTE_MAP_SIZE, first, count);

		// An envelope counts for this instrument only when it appended one.
		qb_uword numbers[AmsEnvelopeCount] = {0, 0, 0};
		TEnvelope envelopes[AmsEnvelopeCount];
		for (int kind = 0; kind < AmsEnvelopeCount; kind++)
			envelopes[kind] = readEnvelope(file, (AmsEnvelope)kind);
		const qb_ubyte shadow = file.readByte();
		const qb_uword fadeout = file.readWord();
		const qb_uword flags = file.readWord();
		for (int kind = 0; kind < AmsEnvelopeCount; kind++)
		{
			// Envelopes with no points are not added, so their number stays 0.
			if (envelopes[kind].pointCount == 0)
				continue;
			envelopes[kind].type = envelopeType(flags, (AmsEnvelope)kind, fadeout);
			if (!module.addEnvelope(ENVELOPE_LISTS[kind], envelopes[kind]))
				return MODULE_LOAD_OUT_OF_MEMORY;
			// Envelope numbers start at 1: after the add, envelopeCount is the new envelope's
			// index plus one. An envelope that is added but switched off still leaves the sample's
			// number at 0.
			if (envelopes[kind].type & TEnvelope::TYPE_ON)
				numbers[kind] = (qb_uword)module.envelopeCount[ENVELOPE_LISTS[kind]];
		}
		// The shadow number waits here for the sample-data pass.
		instrument.globalVolume = shadow;

		for (qb_uint32 j = 0; j < count; j++)
		{
			const std::string name = AMSCommon::readName(file);
			qb_ubyte header[SAMPLE_HEADER_SIZE];
			file.readRecord(header, SAMPLE_HEADER_SIZE);
			TXMSample& sample = module.samples[first + j];
			makeSample(header, name, sample);
			if (shadow)
				sample.flags |= AMSCommon::FLAG_SHADOW;
			sample.volumeEnvelope = numbers[VolumeEnvelope];
			sample.panningEnvelope = numbers[PanningEnvelope];
			sample.vibratoEnvelope = numbers[VibratoEnvelope];
			// Only the low 12 bits are fadeout, because bits 12 and 13 carry the vibrato depth
			// shift. For example, 0x3123 gives 0x123 × 2 = 0x246.
			sample.fadeout = (qb_uword)((fadeout & FADEOUT_MASK) * 2);
			song.owners.push_back({index, j});
		}
		return MODULE_LOAD_OK;
	}

	// 0xFF v c stands for c copies of v; at most `length` characters, and
	// no more than a song message holds: a character takes three bytes at
	// most (a run of one), and packed bytes beyond those are not read.
	qb_sint32 readMessage(XMFileBase& file, XModule& module)
	{
		qb_ubyte head[MESSAGE_HEAD_SIZE];
		file.readRecord(head, MESSAGE_HEAD_SIZE);
		const qb_uint32 size = LittleEndian::GET_DWORD(head);
		// The size counts the 11 head bytes as well, so a smaller value cannot be right.
		if (size < MESSAGE_HEAD_SIZE)
			return MODULE_LOAD_MALFORMED;
		const qb_uint32 length = std::min(LittleEndian::GET_DWORD(head + 4), XModule::MAX_MESSAGE_BYTES);
		// At most three packed bytes are kept for each character wanted. For example, a length of
		// 100 keeps up to 300 bytes.
		const std::vector<qb_ubyte> packed = LoaderToolkit::readFileBytes(file, size - MESSAGE_HEAD_SIZE, 3 * (qb_uint64)length);
		ByteCursor cursor(packed.data(), packed.size());
		std::vector<qb_ubyte> text;
		while (!cursor.atEnd() && text.size() < length)
		{
			const qb_ubyte byte = cursor.u8();
			qb_ubyte value = byte;
			qb_uint32 copies = 1;
			if (byte == MESSAGE_RUN)
			{
				value = cursor.u8();
				copies = cursor.u8();
				// A run cut off by the end of the data is dropped whole.
				if (cursor.overrun())
					break;
			}
			// Runs are clipped to what is still missing. FF v 05 with three characters left
			// appends v three times.
			text.insert(text.end(), std::min<size_t>(copies, length - text.size()), value);
		}
		// The text is split into lines of 74 characters.
		module.addSongMessageLines(text.data(), (qb_uint32)text.size(), MESSAGE_LINE, 0);
		return MODULE_LOAD_OK;
	}

	qb_ubyte convertNote(qb_ubyte note)
	{
		// Note 1 is key off and 0 stays empty; every other note moves down by one, so 2 becomes 1
		// before sanitizeNote.
		if (note == NOTE_KEY_OFF)
			return XModule::NOTE_OFF;
		return note ? LoaderToolkit::sanitizeNote(note - 1) : 0;
	}

	qb_sint32 readPatterns(XMFileBase& file, XModule& module, const AmsSong& song)
	{
		qb_uint32 channels = 0;
		// Patterns past MAX_PATTERNS are not kept, but their length is still read so that the file
		// moves past them.
		module.header.patternCount = (qb_uword)std::min(song.patterns, XModule::MAX_PATTERNS);
		for (qb_uint32 p = 0; p < song.patterns; p++)
		{
			const qb_uint32 length = file.readDword();
			if (p >= XModule::MAX_PATTERNS)
			{
				LoaderToolkit::skipFileBytes(file, length);
				continue;
			}
			// The row count is stored minus one: 0 gives 1 row and 255 gives 256.
			const qb_uword rows = (qb_uword)(file.readByte() + 1);
			const qb_ubyte shape = file.readByte();
			const qb_uint32 nameLength = file.readByte();
			// The length covers the three head bytes and the name, so a shorter length cannot hold
			// them.
			if (length < PATTERN_HEAD_SIZE + nameLength)
				return MODULE_LOAD_MALFORMED;
			LoaderToolkit::skipFileBytes(file, nameLength);
			// The low five bits give the channel count minus one (1..32). The top three bits give
			// the effect columns, capped at MAX_EFFECT_COLUMNS.
			const qb_ubyte patternChannels = (qb_ubyte)((shape & 0x1F) + 1);
			const qb_uint32 columns = std::min<qb_uint32>(shape >> 5, AMSCommon::MAX_EFFECT_COLUMNS);
			channels = std::max<qb_uint32>(channels, patternChannels);
			TXMPattern& pattern = module.patterns[p];
			// At least one effect column is allocated, even for patterns that store none.
			if (!pattern.allocate(rows, patternChannels, (qb_ubyte)std::max<qb_uint32>(columns, 1)))
				return MODULE_LOAD_OUT_OF_MEMORY;
			const std::vector<qb_ubyte> events = LoaderToolkit::readFileBytes(file, length - PATTERN_HEAD_SIZE - nameLength, AMSCommon::PATTERN_DATA_LIMIT);
			ByteCursor cursor(events.data(), events.size());
			AMSCommon::decodePattern(cursor, pattern, columns, convertNote);
		}
		// The song's channel count is that of its widest pattern.
		module.header.channelCount = (qb_uword)channels;
		return MODULE_LOAD_OK;
	}

	// A shadow sample plays a copy of the same sample of the instrument its
	// instrument names, as far as both reach within the source's values;
	// without a source with data it stays empty.
	qb_sint32 copyShadows(XModule& module, const AmsSong& song)
	{
		for (qb_uint32 s = 0; s < song.owners.size(); s++)
		{
			TXMSample& sample = module.samples[s];
			if (!(sample.flags & AMSCommon::FLAG_SHADOW))
				continue;
			const SampleOwner& owner = song.owners[s];
			// The instrument's globalVolume still holds the shadow number stored there by
			// readInstrument.
			const qb_uint32 shadow = module.instruments[owner.instrument].globalVolume;
			const TXMSample* source = nullptr;
			// Shadow numbers start at 1. For example, shadow 2 with owner.index 1 takes
			// module.samples[slots[1].first + 1], if that instrument has at least two samples.
			if (shadow >= 1 && shadow <= song.slots.size() && owner.index < song.slots[shadow - 1].count)
				source = &module.samples[song.slots[shadow - 1].first + owner.index];
			if (!source || !source->data)
			{
				sample.length = 0;
				continue;
			}
			const qb_uint32 width = sample.is16Bit() ? 2 : 1;
			const qb_uint32 sourceBytes = source->length * (source->is16Bit() ? 2 : 1);
			// The length is counted in values. A 1000-value 8-bit source has 1000 bytes, so a
			// 16-bit shadow is held to 500 values.
			sample.length = std::min(sample.length, sourceBytes / width);
			const qb_uint32 bytes = sample.length * width;
			sample.data = bytes ? module.allocSampleMem(bytes) : nullptr;
			if (bytes && !sample.data)
				return MODULE_LOAD_OUT_OF_MEMORY;
			if (bytes)
				std::memcpy(sample.data, source->data, bytes);
		}
		return MODULE_LOAD_OK;
	}

	void readTempo(XMFileBase& file, TModuleHeader& header, qb_uword version)
	{
		qb_uword flags;
		if (version == VERSION_202)
		{
			// In 0x202 files only the high byte of the tempo word is kept: 0x7D40 gives 125.
			header.tempo = file.readWord() >> 8;
			header.speed = file.readByte();
			LoaderToolkit::skipFileBytes(file, 3);
			flags = file.readWord();
		}
		else
		{
			header.tempo = file.readByte();
			header.speed = file.readByte();
			flags = file.readByte();
		}
		// Bit 0x40 of the flags selects the linear frequency table in both versions.
		header.frequencyTable = (flags & FLAG_LINEAR) ? 1 : 0;
	}
}

const char* LoaderAMSv2::identifyModule(const qb_ubyte* header)
{
	// All seven signature bytes must match, including the final 0x1A.
	return std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0 ? FORMAT_NAME : nullptr;
}

qb_sint32 LoaderAMSv2::load(XMFileBase& file, XModule* module)
{
	// The module is cleared first, since every later step fills it assuming it starts empty.
	if (!LoaderToolkit::clearModule(*module))
		return MODULE_LOAD_OUT_OF_MEMORY;

	TModuleHeader& header = module->header;
	file.readRecord(header.signature, SIGNATURE_KEPT);
	LoaderToolkit::skipFileBytes(file, SIGNATURE_SIZE - SIGNATURE_KEPT);
	copyName(AMSCommon::readName(file), header.title);
	AmsSong song;
	song.version = file.readWord();
	if (song.version != VERSION_201 && song.version != VERSION_202)
		return MODULE_LOAD_MALFORMED;
	header.mainVolume = 255;
	std::strcpy(header.tracker, "Velvet Studio");
	const qb_uint32 instruments = file.readByte();
	song.patterns = file.readWord();
	song.orders = file.readWord();
	readTempo(file, header, song.version);
	header.instrumentCount = (qb_uword)instruments;

	for (qb_uint32 i = 0; i < instruments; i++)
	{
		const qb_sint32 result = readInstrument(file, *module, song, i);
		if (result != MODULE_LOAD_OK)
			return result;
	}
	// The sample count is the total over all instruments, because owners has one entry for each
	// sample read.
	header.sampleCount = (qb_uword)song.owners.size();
	LoaderToolkit::countEnvelopes(*module);

	// The order of the reads below must follow the file, because the file is read sequentially
	// with no seeks.
	for (qb_uint32 i = 0; i < SKIPPED_TEXTS; i++)
		AMSCommon::readName(file);
	qb_sint32 result = readMessage(file, *module);
	if (result != MODULE_LOAD_OK)
		return result;
	AMSCommon::readOrders(file, *module, song.orders);
	result = readPatterns(file, *module, song);
	if (result != MODULE_LOAD_OK)
		return result;
	result = AMSCommon::loadAMSSamples(module, file);
	if (result != MODULE_LOAD_OK)
		return result;
	// This runs only after loadAMSSamples, because shadows copy sample data that must already be
	// loaded.
	result = copyShadows(*module, song);
	if (result != MODULE_LOAD_OK)
		return result;

	header.flags |= TModuleHeader::FLAG_ENVELOPES_OWN_CLOCK;
	module->setDefaultPanning();
	module->postProcessSamples(false);
	return MODULE_LOAD_OK;
}
