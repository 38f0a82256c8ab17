/*
 * Reads an Imago Orpheus module into an XModule in one forward pass over the file: the 832-byte
 * header, then every pattern, then each instrument followed directly by its own sample headers and
 * sample data. IMFReader keeps the pattern and instrument counts that readHeader finds, so load
 * must run readHeader, readPatterns and the instrument step in that order, and it stops at the
 * first result that is not MODULE_LOAD_OK. Pattern events are turned into two-column cells through
 * convertNote and convertEffect. Samples are numbered one after another across all instruments
 * through the base counter that readInstrument advances.
 */
#include "quibbplay/formats/imf/LoaderIMF.h"

#include "quibbplay/core/ByteCursor.h"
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
	const char SIGNATURE[] = "IM10";
	const qb_uint32 SIGNATURE_AT = 60;
	const qb_uint32 SIGNATURE_SIZE = 4;
	const qb_uint32 HEADER_SIZE = 832;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 CHANNEL_RECORDS_AT = 64;
	const qb_uint32 CHANNEL_RECORD_SIZE = 16;
	// Byte 15 of each 16-byte channel record holds the channel's status; readHeader treats the
	// value 2 as off.
	const qb_uint32 CHANNEL_STATUS_AT = 15;
	const qb_ubyte CHANNEL_OFF = 2;
	const qb_uint32 ORDERS_AT = 576;
	// readHeader copies the order list with every end marker (255) replaced by the skip marker
	// (254).
	const qb_ubyte ORDER_END = 255;
	const qb_ubyte ORDER_SKIP = 254;
	const qb_uword FLAG_LINEAR = 0x01;

	const qb_uint32 PATTERN_HEAD_SIZE = 4;
	// The event byte: the low 5 bits give the channel (0..31), bit 5 says a note and instrument
	// pair follows, and bits 6 and 7 say that the first or second effect pair follows.
	const qb_ubyte EVENT_CHANNEL = 0x1F;
	const qb_ubyte EVENT_NOTE = 0x20;
	const qb_ubyte EVENT_EFFECT1 = 0x40;
	const qb_ubyte EVENT_EFFECT2 = 0x80;
	const qb_ubyte NO_NOTE = 255;
	const qb_uint32 EFFECT_COLUMNS = 2;

	const qb_uint32 INSTRUMENT_SIZE = 384;
	const qb_uint32 INSTRUMENT_NAME_SIZE = 32;
	const qb_uint32 NOTE_MAP_AT = 32;
	const qb_uint32 NOTE_MAP_SIZE = 120;
	const qb_uint32 VOLUME_POINTS_AT = 160;
	const qb_uint32 PANNING_POINTS_AT = 224;
	const qb_uint32 VOLUME_SETTINGS_AT = 352;
	const qb_uint32 PANNING_SETTINGS_AT = 360;
	const qb_uint32 ENVELOPE_POINTS = 16;
	const qb_uint32 ENVELOPE_FLAGS_AT = 4;
	// Passed as the scale to LoaderToolkit::convertEnvelope for the volume envelope; the panning
	// envelope passes 1.
	const qb_uint32 VOLUME_ENVELOPE_SCALE = 4;
	const qb_uint32 FADEOUT_AT = 376;
	const qb_uint32 SAMPLE_COUNT_AT = 378;

	const qb_uint32 SAMPLE_HEADER_SIZE = 64;
	const qb_uint32 SAMPLE_NAME_SIZE = 13;
	const qb_ubyte SAMPLE_LOOP = 0x01;
	const qb_ubyte SAMPLE_PINGPONG = 0x02;
	const qb_ubyte SAMPLE_16BIT = 0x04;
	const qb_ubyte SAMPLE_OWN_PANNING = 0x08;

	// The extended command 33 (0xzy) by its sub-command z.
	qb_ubyte extendedEffect(qb_ubyte sub)
	{
		// Sub-commands other than A..D give EffectNone, which convertEffect then uses to clear the
		// operand.
		switch (sub)
		{
			case 0xA: return EffectPatternLoop;
			case 0xB: return EffectPatternDelay;
			case 0xC: return EffectNoteCut;
			case 0xD: return EffectNoteDelay;
			default: return EffectNone;
		}
	}

	// Effects that keep their operand, by IMF number 0..32 (0 for the
	// dropped ones and those converted apart).
	const qb_ubyte KEPT_EFFECTS[33] = {
		EffectNone, EffectSetSpeed, EffectSetTempo, EffectTonePortamento, EffectTonePortamentoVolumeSlide,
		EffectVibrato, EffectVibratoVolumeSlide, EffectFineVibrato, EffectTremolo, EffectArpeggio,
		EffectSetPanning, EffectPanningSlide, EffectNone, EffectVolumeSlide, EffectNone, EffectSetFinetune,
		EffectNone, EffectNone, EffectPortamentoUp, EffectPortamentoDown, EffectExtraFinePortamentoUp,
		EffectExtraFinePortamentoDown, EffectNone, EffectNone, EffectSampleOffset, EffectNone,
		EffectKeyOffAtTick, EffectMultiRetrigger, EffectNone, EffectPositionJump, EffectPatternBreak,
		EffectNone, EffectGlobalVolumeSlide};
	// These IMF numbers have their own cases in convertEffect; their slots in KEPT_EFFECTS hold
	// EffectNone, and 33 lies past the table.
	const qb_ubyte IMF_SET_VOLUME = 12;
	const qb_ubyte IMF_FINE_VOLUME_SLIDE = 14;
	const qb_ubyte IMF_SET_GLOBAL_VOLUME = 31;
	const qb_ubyte IMF_EXTENDED = 33;

	// One IMF effect in the internal numbering; this reader's own, the
	// library has other converters of the name.
	void convertEffect(qb_ubyte& effect, qb_ubyte& operand)
	{
		// The operand is copied first because every case below overwrites it.
		const qb_ubyte x = operand;
		switch (effect)
		{
			case IMF_SET_VOLUME:
				effect = EffectSetVolume;
				operand = LoaderToolkit::scaleVolume64(x);
				return;
			case IMF_FINE_VOLUME_SLIDE:
				// Down by x, or up by x div 16, in the S3M slide's fine form.
				effect = EffectST3VolumeSlide;
				// For example, x = 5 gives 0xF5 (fine down by 5), and x = 0x30 gives 0x3F (fine up
				// by 3); for x = 0x35 the low digit is dropped and the result is also 0x3F.
				operand = x == 0 ? 0 : x < 16 ? (qb_ubyte)(0xF0 + x) : (qb_ubyte)(x | 0x0F);
				return;
			case IMF_SET_GLOBAL_VOLUME:
				effect = EffectSetGlobalVolume;
				operand = LoaderToolkit::scaleVolume64(x);
				return;
			case IMF_EXTENDED:
				// For example, 0xC3 gives EffectNoteCut with operand 3, while 0x53 gives
				// EffectNone with operand 0.
				effect = extendedEffect(x >> 4);
				operand = effect ? (qb_ubyte)(x & 0x0F) : 0;
				return;
			default:
				// Numbers above 33 fall outside the table and become EffectNone, as do the table's
				// EffectNone slots; in both cases the operand is cleared.
				effect = effect < sizeof(KEPT_EFFECTS) ? KEPT_EFFECTS[effect] : (qb_ubyte)EffectNone;
				if (effect == EffectNone)
					operand = 0;
				return;
		}
	}

	qb_ubyte convertNote(qb_ubyte note)
	{
		// 255 marks an empty note and stays 0. Otherwise the high nibble is the octave and the low
		// one the semitone: for example, 0x25 gives 2 * 12 + 5 + 1 = 30 before
		// LoaderToolkit::sanitizeNote.
		if (note == NO_NOTE)
			return 0;
		// Octave 10, semitone 0 is the key off (0xA0).
		return LoaderToolkit::sanitizeNote((note >> 4) * 12 + (note & 0x0F) + 1, XModule::NOTE_OFF);
	}

	class IMFReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		// Both counts are set by readHeader and then drive the loops of readPatterns and load.
		qb_uint32 patternCount = 0;
		qb_uint32 instrumentCount = 0;

		qb_sint32 readHeader();
		qb_sint32 readPatterns();
		void decodeEvents(ByteCursor& events, TXMPattern& pattern);
		qb_sint32 readInstrument(qb_uint32 index, qb_uint32& base);
		bool addEnvelope(XModule::EnvelopeKinds kind, const qb_ubyte* record, qb_uint32 pointsAt, qb_uint32 settingsAt, qb_uint32 scale, qb_uword& number);
		qb_sint32 readSample(qb_uint32 index, qb_uword fadeout, qb_uword volumeEnvelope, qb_uword panningEnvelope);
	};

	qb_sint32 IMFReader::readHeader()
	{
		qb_ubyte header[HEADER_SIZE];
		if (!file.readRecord(header, HEADER_SIZE))
			return MODULE_LOAD_MALFORMED;
		// The stored order count is kept here and clamped to XModule::MAX_ORDERS further down.
		const qb_uint32 orderCount = LittleEndian::GET_WORD(header + 32);
		patternCount = LittleEndian::GET_WORD(header + 34);
		instrumentCount = LittleEndian::GET_WORD(header + 36);
		// The counts are checked before they are used as indices into module.patterns and
		// module.instruments.
		if (patternCount > XModule::MAX_PATTERNS || instrumentCount > XModule::MAX_INSTRUMENTS)
			return MODULE_LOAD_MALFORMED;

		std::memcpy(song.signature, SIGNATURE, SIGNATURE_SIZE);
		std::memcpy(song.title, header, TITLE_SIZE);
		std::strcpy(song.tracker, "Imago Orpheus");
		song.frequencyTable = LittleEndian::GET_WORD(header + 38) & FLAG_LINEAR;
		song.speed = header[48];
		song.tempo = header[49];
		song.mainVolume = LoaderToolkit::scaleVolume64(header[50]);
		song.flags = TModuleHeader::FLAG_SCREAM_TRACKER_FAMILY;

		// Trailing channels that are off are dropped; muted ones count.
		song.channelCount = 1;
		for (qb_uint32 c = 0; c < XModule::MAX_CHANNELS; c++)
		{
			if (header[CHANNEL_RECORDS_AT + c * CHANNEL_RECORD_SIZE + CHANNEL_STATUS_AT] != CHANNEL_OFF)
				song.channelCount = (qb_uword)(c + 1);
		}

		song.orderCount = (qb_uword)std::min<qb_uint32>(orderCount, XModule::MAX_ORDERS);
		// All XModule::MAX_ORDERS bytes are copied, whatever the stored order count is.
		std::replace_copy(header + ORDERS_AT, header + ORDERS_AT + XModule::MAX_ORDERS, song.orders, ORDER_END, ORDER_SKIP);
		song.patternCount = (qb_uword)patternCount;
		song.instrumentCount = (qb_uword)instrumentCount;
		return MODULE_LOAD_OK;
	}

	qb_sint32 IMFReader::readPatterns()
	{
		for (qb_uint32 p = 0; p < patternCount; p++)
		{
			qb_ubyte head[PATTERN_HEAD_SIZE];
			file.readRecord(head, PATTERN_HEAD_SIZE);
			// The stored length includes this 4-byte head, so the event data is length - 4 bytes
			// long; a length below 4 is rejected.
			const qb_uint32 length = LittleEndian::GET_WORD(head);
			const qb_uint32 rows = LittleEndian::GET_WORD(head + 2);
			if (rows == 0 || rows > XModule::MAX_ROWS || length < PATTERN_HEAD_SIZE)
				return MODULE_LOAD_MALFORMED;
			TXMPattern& pattern = module.patterns[p];
			// The pattern has one column per song channel and two effect columns per cell.
			if (!pattern.allocate((qb_uword)rows, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			// The event data is read into its own buffer, so decoding stops at the end of this
			// pattern, and the next pattern's head is read from the right place.
			const std::vector<qb_ubyte> bytes = LoaderToolkit::readFileBytes(file, length - PATTERN_HEAD_SIZE);
			ByteCursor events(bytes.data(), bytes.size());
			decodeEvents(events, pattern);
		}
		return MODULE_LOAD_OK;
	}

	// Events outside the song's channels or the pattern's rows, and one cut
	// by the end of the data, are dropped.
	void IMFReader::decodeEvents(ByteCursor& events, TXMPattern& pattern)
	{
		// Rows restart at 0 for every pattern; each zero byte moves to the next row.
		qb_uint32 row = 0;
		while (!events.atEnd())
		{
			const qb_ubyte what = events.u8();
			if (what == 0)
			{
				row++;
				continue;
			}
			// The event is built in a local cell and copied into the pattern only when it passes
			// the checks below, so a dropped event leaves the pattern unchanged.
			qb_ubyte event[TXMCell::size(EFFECT_COLUMNS)] = {0};
			const TXMCell cell(event);
			if (what & EVENT_NOTE)
			{
				cell.note() = convertNote(events.u8());
				cell.instrument() = events.u8();
			}
			for (qb_uint32 column = 0; column < EFFECT_COLUMNS; column++)
			{
				// Column 0 is read when bit 6 is set and column 1 when bit 7 is set, in that order
				// in the data.
				if (!(what & (column ? EVENT_EFFECT2 : EVENT_EFFECT1)))
					continue;
				cell.effect(column) = events.u8();
				cell.operand(column) = events.u8();
				convertEffect(cell.effect(column), cell.operand(column));
			}
			const qb_uint32 channel = what & EVENT_CHANNEL;
			// An event whose bytes ran past the end of the data is dropped, as are events outside
			// the pattern's channels or rows.
			if (!events.overrun() && channel < pattern.channels && row < pattern.rows)
				std::copy_n(event, sizeof(event), pattern.cell(row, channel));
		}
	}

	// An envelope is appended only when its flags are set; it then gets
	// the next number of its list.
	bool IMFReader::addEnvelope(XModule::EnvelopeKinds kind, const qb_ubyte* record, qb_uint32 pointsAt, qb_uint32 settingsAt,
		qb_uint32 scale, qb_uword& number)
	{
		const qb_ubyte* settings = record + settingsAt;
		// A number of 0 means no envelope, and that is what the caller stores when the flags byte
		// is 0.
		number = 0;
		if (settings[ENVELOPE_FLAGS_AT] == 0)
			return true;
		TEnvelope envelope;
		LoaderToolkit::convertEnvelope({record + pointsAt, ENVELOPE_POINTS, scale, settings[0], settings[1], settings[2],
			settings[3], settings[ENVELOPE_FLAGS_AT]}, envelope);
		if (!module.addEnvelope(kind, envelope))
			return false;
		// After the append, the list's count is the new envelope's 1-based number.
		number = (qb_uword)module.envelopeCount[kind];
		return true;
	}

	qb_sint32 IMFReader::readInstrument(qb_uint32 index, qb_uint32& base)
	{
		qb_ubyte record[INSTRUMENT_SIZE];
		file.readRecord(record, INSTRUMENT_SIZE);
		const qb_uint32 count = LittleEndian::GET_WORD(record + SAMPLE_COUNT_AT);
		// Each instrument's samples take the next free sample numbers. For example, with base 10
		// and a count of 3 the instrument uses samples 10..12, and base becomes 13 for the next
		// instrument.
		if (base + count > XModule::MAX_SAMPLES)
			return MODULE_LOAD_MALFORMED;
		TModuleInstrument& instrument = module.instruments[index];
		std::memcpy(instrument.name, record, INSTRUMENT_NAME_SIZE);
		instrument.sampleCount = (qb_uword)count;
		LoaderToolkit::mapInstrumentSamples(instrument, record + NOTE_MAP_AT, NOTE_MAP_SIZE, base, count);

		qb_uword volumeEnvelope;
		qb_uword panningEnvelope;
		// Only a failed append returns false, so a failure here is reported as running out of
		// memory.
		if (!addEnvelope(XModule::EnvelopeVolume, record, VOLUME_POINTS_AT, VOLUME_SETTINGS_AT, VOLUME_ENVELOPE_SCALE, volumeEnvelope)
			|| !addEnvelope(XModule::EnvelopePanning, record, PANNING_POINTS_AT, PANNING_SETTINGS_AT, 1, panningEnvelope))
			return MODULE_LOAD_OUT_OF_MEMORY;
		// The stored fade-out is doubled and truncated to a word: for example, 1000 gives 2000.
		const qb_uword fadeout = (qb_uword)(LittleEndian::GET_WORD(record + FADEOUT_AT) * 2);
		// The sample headers and sample data come straight after the instrument record, so they
		// are read in order here.
		for (qb_uint32 s = base; s < base + count; s++)
		{
			const qb_sint32 result = readSample(s, fadeout, volumeEnvelope, panningEnvelope);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		base += count;
		return MODULE_LOAD_OK;
	}

	// The data follows the header and ends exactly at its stored length,
	// whatever part of it the sample keeps.
	qb_sint32 IMFReader::readSample(qb_uint32 index, qb_uword fadeout, qb_uword volumeEnvelope, qb_uword panningEnvelope)
	{
		qb_ubyte header[SAMPLE_HEADER_SIZE];
		file.readRecord(header, SAMPLE_HEADER_SIZE);
		TXMSample& sample = module.samples[index];
		std::memcpy(sample.name, header, SAMPLE_NAME_SIZE);
		// This is the data's size in bytes; for 16-bit samples it is twice the frame count.
		const qb_uint32 bytes = LittleEndian::GET_DWORD(header + 16);
		qb_sint64 loopStart = LittleEndian::GET_DWORD(header + 20);
		qb_sint64 loopEnd = LittleEndian::GET_DWORD(header + 24);
		XModule::convertc4spd(LittleEndian::GET_DWORD(header + 28), &sample.finetune, &sample.relativeNote);
		sample.volume = LoaderToolkit::scaleVolume64(header[32]);
		sample.panning = header[33];
		const qb_ubyte flags = header[48];
		sample.flags = TXMSample::FLAG_SET_VOLUME | ((flags & SAMPLE_OWN_PANNING) ? TXMSample::FLAG_SET_PANNING : 0);
		sample.fadeout = fadeout;
		sample.volumeEnvelope = volumeEnvelope;
		sample.panningEnvelope = panningEnvelope;
		sample.length = bytes;
		// The length and loop points become frame counts: for example, 2000 bytes give 1000
		// frames, and a loop end of 1800 becomes 900.
		if (flags & SAMPLE_16BIT)
		{
			sample.type = TXMSample::TYPE_16BIT;
			sample.length /= 2;
			loopStart /= 2;
			loopEnd /= 2;
		}

		// The start of the data is kept so that the file position can be set from the stored byte
		// size after loading.
		const qb_uint64 dataAt = file.pos();
		const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)index, 0, XModule::DECODE_16BIT);
		if (result != MODULE_LOAD_OK)
			return result;
		file.seek(dataAt);
		LoaderToolkit::skipFileBytes(file, bytes);
		// The loop is fitted only after the length is known, so LoaderToolkit::fitSampleLoop sees
		// the final frame count.
		if (flags & (SAMPLE_LOOP | SAMPLE_PINGPONG))
		{
			const qb_ubyte kind = (flags & SAMPLE_PINGPONG) ? TXMSample::TYPE_LOOP_PINGPONG : TXMSample::TYPE_LOOP_FORWARD;
			LoaderToolkit::fitSampleLoop(sample, loopStart, loopEnd, kind);
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 IMFReader::load()
	{
		qb_sint32 result = readHeader();
		if (result == MODULE_LOAD_OK)
			result = readPatterns();
		if (result == MODULE_LOAD_OK)
			result = LoaderToolkit::readInstruments(module, instrumentCount,
				[this](qb_uint32 index, qb_uint32& base) { return readInstrument(index, base); });
		if (result != MODULE_LOAD_OK)
			return result;
		// Default panning and sample post-processing run only after every part has loaded without
		// error.
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderIMF::identifyModule(const qb_ubyte* header)
{
	// The signature sits at bytes 60..63, so the header passed in must hold at least 64 bytes.
	return std::memcmp(header + SIGNATURE_AT, SIGNATURE, SIGNATURE_SIZE) == 0 ? "IMF" : nullptr;
}

qb_sint32 LoaderIMF::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<IMFReader>(file, module);
}
