/*
 * Loads a UNI module through UNIReader, which walks the file with a FileCursor in the file's own
 * order. It reads the header and three length-prefixed texts, then each instrument with its note
 * map, envelopes and the headers of its samples. Next come the pattern row counts, the per-channel
 * track numbers and the track byte streams, and last the sample data. version5 and directFinetune,
 * set by readHeader, pick the sample flag layout, the restart field and how pitch words are read.
 * decodeTrack expands a track's run-length entries into 256 rows, and decodeEntry turns each
 * entry's opcode pairs into a cell whose effect columns grow as needed. Loop ends wait in pending
 * until each sample's data are loaded, and then the loop is fitted.
 */
#include "quibbplay/formats/uni/LoaderUNI.h"

#include "quibbplay/core/ByteCursor.h"
#include "quibbplay/core/FileCursor.h"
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
	const char SIGNATURE[] = "UN0";
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 SIGNATURE_TEXT_SIZE = 16;
	const qb_uint32 NAME_SIZE = 32;
	const qb_uint32 ORDER_TABLE_SIZE = 256;
	const qb_uint32 PANNING_TABLE_SIZE = 32;
	// Bit 0 of the header flags makes readPitch take the pitch word as a biased finetune; bit 1
	// selects the linear frequency table.
	const qb_ubyte FLAG_DIRECT_FINETUNE = 0x01;
	const qb_ubyte FLAG_LINEAR = 0x02;

	const qb_uint32 NOTE_MAP_SIZE = 96;
	const qb_uint32 ENVELOPE_POINTS = 12;
	const qb_uint32 ENVELOPE_SCALE = 4;
	const qb_uint32 ENVELOPE_SETTINGS_SIZE = 5;
	// 209 is the count byte + the 96-byte note map + two 53-byte envelope records + 4 vibrato
	// bytes + 2 fadeout bytes. readInstrument checks for 208 because the count byte is already
	// consumed.
	const qb_uint32 INSTRUMENT_FIXED_SIZE = 209;
	// 19 bytes: pitch word, transpose, volume, panning, length, loop start, loop end and flags
	// word.
	const qb_uint32 SAMPLE_FIXED_SIZE = 19;
	const qb_uint32 FINETUNE_BIAS = 128;

	const qb_uint32 TRACK_ROWS = 256;
	// The low five bits give the entry length including its head byte; the top three give the
	// repeat count minus one.
	const qb_ubyte ENTRY_LENGTH = 0x1F;
	const qb_uint32 ENTRY_REPEAT_SHIFT = 5;
	const qb_uint32 MAX_COLUMNS = 4;
	const qb_uint32 VOLUME_SLOT = 0;
	// A note argument of 96, which is 97 after adding 1, is key off.
	const qb_ubyte KEY_OFF = 97;

	// The MOD finetune rates (in the toolkit's order) and the finetune each
	// stands for here: the top three are 96, 112 and 127.
	const qb_sbyte RATE_FINETUNES[16] = {0, 16, 32, 48, 64, 96, 112, 127, -128, -112, -96, -80, -64, -48, -32, -16};

	enum Opcodes
	{
		OpEnd = 0,
		OpNote = 1,
		OpInstrument = 2,
		OpArpeggio = 3,
		OpVolumeSlide = 13,
		OpSetVolume = 15,
		OpPatternBreak = 16,
		OpExtended = 17,
		OpSpeed = 19,
		OpST3VolumeSlide = 20,
		OpST3PortamentoDown = 21,
		OpST3PortamentoUp = 22,
		OpTremor = 23,
		OpRetrigger = 24,
		OpTempo = 25,
		OpVolumeSlideXM = 26,
		OpGlobalVolume = 27,
		OpGlobalVolumeSlide = 28,
		OpPanningSlide = 29,
		OpFirstUnknown = 30
	};

	// The XM effects that opcodes 4..12, 14 and 18 carry, 3 above their number.
	const qb_ubyte XM_OPCODE_OFFSET = 3;

	struct Flags
	{
		bool wide;
		bool isSigned;
		bool delta;
		qb_ubyte loop;
	};

	// Sample flags, whose bits moved between the versions.
	Flags sampleFlags(qb_uword flags, bool version5)
	{
		if (version5)
		{
			// Version 5 example: flags 0x13 give 16-bit, signed and a forward loop; a loop field
			// of 2 gives no loop.
			const qb_uword loop = (flags >> 4) & 3;
			return {(flags & 0x01) != 0, (flags & 0x02) != 0, (flags & 0x04) != 0,
				loop == 1 ? TXMSample::TYPE_LOOP_FORWARD : loop == 3 ? TXMSample::TYPE_LOOP_PINGPONG : (qb_ubyte)0};
		}
		// In the older layout, bit 4 (ping-pong) wins over bit 3 (forward).
		return {(flags & 0x01) != 0, (flags & 0x04) != 0, (flags & 0x20) != 0,
			(flags & 0x10) ? TXMSample::TYPE_LOOP_PINGPONG : (flags & 0x08) ? TXMSample::TYPE_LOOP_FORWARD : (qb_ubyte)0};
	}

	// One decoded row of a track: the note, the instrument and the effect
	// slots (slot 0 the volume column), with the slots its opcodes asked for.
	struct TrackRow
	{
		// Room for the note, the instrument and four slots; slots that are not set stay zero.
		qb_ubyte cell[TXMCell::size(MAX_COLUMNS)];
		// Slots in use: the volume slot plus effect slots, 1..4.
		qb_uint32 columns;
	};

	// An opcode that takes an effect slot, in the internal numbering;
	// false when it stores nothing there.
	bool convertOpcode(qb_ubyte opcode, qb_ubyte a, qb_ubyte& effect, qb_ubyte& operand)
	{
		operand = a;
		switch (opcode)
		{
			case OpArpeggio: effect = EffectArpeggio; return true;
			// A volume slide with argument 0 stores nothing, but decodeEntry still uses up its
			// slot.
			case OpVolumeSlide: effect = EffectVolumeSlide; return a != 0;
			// The decimal argument is packed into two digits, so 25 becomes 0x25.
			case OpPatternBreak: effect = EffectPatternBreak; operand = (qb_ubyte)((a / 10) * 16 + a % 10); return true;
			// Argument 0xC3 becomes extended effect 12 with operand 3.
			case OpExtended: effect = (qb_ubyte)(EffectExtendedBase + (a >> 4)); operand = a & 0x0F; return true;
			case OpSpeed:
			// Speed and tempo share one effect and keep the argument as it is.
			case OpTempo: effect = EffectSetSpeedOrTempo; return true;
			case OpST3VolumeSlide: effect = EffectST3VolumeSlide; return true;
			case OpST3PortamentoDown: effect = EffectFinePortamentoCapableDown; return true;
			case OpST3PortamentoUp: effect = EffectFinePortamentoCapableUp; return true;
			case OpTremor: effect = EffectTremor; return true;
			case OpRetrigger: effect = EffectMultiRetrigger; return true;
			case OpVolumeSlideXM: effect = EffectVolumeSlide; return true;
			case OpGlobalVolume: effect = EffectSetGlobalVolume; operand = LoaderToolkit::scaleVolume64(a); return true;
			case OpGlobalVolumeSlide: effect = EffectGlobalVolumeSlide; return true;
			case OpPanningSlide: effect = EffectPanningSlide; return true;
			default:
				// Opcodes from 30 up store nothing.
				effect = (qb_ubyte)(opcode - XM_OPCODE_OFFSET);
				return opcode < OpFirstUnknown;
		}
	}

	// The (opcode, argument) pairs of one entry into a row.
	void decodeEntry(ByteCursor& data, TrackRow& row)
	{
		const TXMCell cell(row.cell);
		// Slot 0 is kept for OpSetVolume, so effect opcodes start at slot 1.
		qb_uint32 slot = 1;
		row.columns = 1;
		while (!data.atEnd())
		{
			const qb_ubyte opcode = data.u8();
			// An end opcode closes the entry, and the slots counted so far stand.
			if (opcode == OpEnd)
				return;
			const qb_ubyte a = data.u8();
			// A pair whose argument lies past the data is dropped.
			if (data.overrun())
				return;
			// The argument is raised by 1, so 95 gives note 96 and 96 gives note off.
			if (opcode == OpNote)
				cell.note() = a + 1 == KEY_OFF ? XModule::NOTE_OFF : LoaderToolkit::sanitizeNote(a + 1);
			else if (opcode == OpInstrument)
				cell.instrument() = (qb_ubyte)(a + 1);
			else if (opcode == OpSetVolume)
			{
				cell.effect(VOLUME_SLOT) = EffectSetVolume;
				cell.operand(VOLUME_SLOT) = LoaderToolkit::scaleVolume64(a);
			}
			else
			{
				// Every other opcode takes the next slot, stored or not;
				// those beyond the last column are dropped.
				row.columns = std::min(row.columns + 1, MAX_COLUMNS);
				qb_ubyte effect;
				qb_ubyte operand;
				// Arpeggio, a zero volume slide and tremor give 4 columns: arpeggio in slot 1,
				// slot 2 empty and tremor in slot 3. A fourth effect opcode would be dropped.
				if (slot < MAX_COLUMNS && convertOpcode(opcode, a, effect, operand))
				{
					cell.effect(slot) = effect;
					cell.operand(slot) = operand;
				}
				slot++;
			}
		}
	}

	// A track's bytes as the file stores them.
	typedef std::vector<qb_ubyte> Track;

	// A track's 256 rows: each entry fills its rows and moves on by its
	// length; rows past the data, or from an entry byte 0 on, are empty.
	void decodeTrack(const Track& track, std::vector<TrackRow>& rows)
	{
		// Every row starts empty with one column, so rows the data never reach stay that way.
		rows.assign(TRACK_ROWS, TrackRow{{0}, 1});
		size_t at = 0;
		for (qb_uint32 row = 0; row < TRACK_ROWS && at < track.size(); )
		{
			const qb_ubyte head = track[at];
			const size_t length = head & ENTRY_LENGTH;
			if (length == 0)
				return;
			// The entry covers the bytes after the head: at most length − 1 of them, and never
			// past the track's end.
			ByteCursor entry(track.data() + at + 1, std::min(length - 1, track.size() - at - 1));
			TrackRow content{{0}, 1};
			decodeEntry(entry, content);
			// Head 0x45 gives length 5 (the head plus 4 bytes) and a repeat of 2 + 1 = 3 rows.
			const qb_uint32 repeat = (head >> ENTRY_REPEAT_SHIFT) + 1u;
			for (qb_uint32 r = 0; r < repeat && row < TRACK_ROWS; r++)
				rows[row++] = content;
			at += length;
		}
	}

	class UNIReader : private ModuleReader
	{
	public:
		// The cursor reads the same file that the sample data later come from.
		UNIReader(XMFileBase& file, XModule& module) : ModuleReader(file, module), cursor(file) {}

		qb_sint32 load();

	private:
		// The song is read record by record as the records' lengths say.
		FileCursor cursor;
		// version5 chooses the restart field and the sample flag layout; directFinetune chooses
		// how readPitch reads the pitch word.
		bool version5 = false;
		bool directFinetune = false;
		qb_uint32 patternCount = 0;
		qb_uint32 trackCount = 0;
		qb_uint32 instrumentCount = 0;
		// Per sample, what its data need once the tracks are read.
		struct Pending
		{
			Flags flags;
			qb_uint32 loopEnd;
		};
		// One entry per sample header in read order, so entry s belongs to sample s.
		std::vector<Pending> pending;
		// Tracks in file order; the patterns' track numbers index into this list.
		std::vector<Track> tracks;

		qb_sint32 readHeader();
		void readText(char* target, qb_uint32 size);
		qb_sint32 readInstrument(qb_uint32 index, qb_uint32& base);
		bool readEnvelope(XModule::EnvelopeKinds kind);
		void readSample(TXMSample& sample);
		void readPitch(qb_uword field, qb_sbyte transpose, TXMSample& sample) const;
		qb_sint32 readPatterns();
		qb_sint32 buildPattern(TXMPattern& pattern, qb_uint32 rowCount, const std::vector<qb_uword>& numbers);
		qb_sint32 readSampleData();
	};

	// A text of a 16-bit length and its bytes, of which the first `size`
	// are kept (none with a null target).
	void UNIReader::readText(char* target, qb_uint32 size)
	{
		const qb_uint32 length = cursor.le16();
		const qb_uint64 at = cursor.tell();
		if (target)
			cursor.read(reinterpret_cast<qb_ubyte*>(target), std::min(length, size));
		// The cursor skips the whole text whatever part was kept, so the next field is read from
		// the right place.
		cursor.seek(at + length);
	}

	qb_sint32 UNIReader::readHeader()
	{
		cursor.skip(SIGNATURE_SIZE);
		// Any version byte other than '5' takes the older layout, which has no restart word.
		version5 = cursor.u8() == '5';
		const qb_uint32 channels = cursor.u8();
		const qb_uint32 orderCount = cursor.le16();
		const qb_uint32 restart = version5 ? cursor.le16() : 0;
		patternCount = cursor.le16();
		trackCount = cursor.le16();
		instrumentCount = cursor.le16();
		song.speed = cursor.u8();
		song.tempo = cursor.u8();
		cursor.read(song.orders, ORDER_TABLE_SIZE);
		// The stored panning table is skipped; load sets the default panning instead.
		cursor.skip(PANNING_TABLE_SIZE);
		const qb_ubyte flags = cursor.u8();
		// The check runs after every fixed field is read, so any overrun among them is caught
		// here.
		if (cursor.overrun() || channels == 0 || channels > XModule::MAX_CHANNELS || orderCount > XModule::MAX_ORDERS
			|| patternCount > XModule::MAX_PATTERNS || instrumentCount > XModule::MAX_INSTRUMENTS)
			return MODULE_LOAD_MALFORMED;
		readText(song.title, TITLE_SIZE);
		readText(song.signature, SIGNATURE_TEXT_SIZE);
		// The third text is skipped entirely.
		readText(nullptr, 0);
		std::strcpy(song.tracker, "..converted..");
		song.channelCount = (qb_uword)channels;
		song.orderCount = (qb_uword)orderCount;
		// A restart position outside the order list becomes 0.
		song.restartPosition = (qb_uword)(restart < orderCount ? restart : 0);
		song.patternCount = (qb_uword)patternCount;
		song.instrumentCount = (qb_uword)instrumentCount;
		song.frequencyTable = (flags & FLAG_LINEAR) ? 1 : 0;
		song.mainVolume = 255;
		directFinetune = (flags & FLAG_DIRECT_FINETUNE) != 0;
		return MODULE_LOAD_OK;
	}

	// Points as the file stores them (absolute positions), values 0..64
	// multiplied by 4; the list's number is the instrument's.
	bool UNIReader::readEnvelope(XModule::EnvelopeKinds kind)
	{
		// 5 settings bytes followed by 12 points of 4 bytes, 53 bytes in all.
		qb_ubyte record[ENVELOPE_SETTINGS_SIZE + ENVELOPE_POINTS * 4];
		cursor.read(record, sizeof(record));
		TEnvelope envelope;
		LoaderToolkit::convertEnvelope({record + ENVELOPE_SETTINGS_SIZE, ENVELOPE_POINTS, ENVELOPE_SCALE, record[1], record[2],
			record[3], record[4], record[0]}, envelope);
		// A false from addEnvelope becomes out of memory in readInstrument.
		return module.addEnvelope(kind, envelope);
	}

	qb_sint32 UNIReader::readInstrument(qb_uint32 index, qb_uint32& base)
	{
		// base is this instrument's first sample index. Samples are numbered across instruments,
		// so an instrument with 3 samples after 5 earlier ones gets samples 5..7, and base becomes
		// 8.
		const qb_uint32 count = cursor.u8();
		if (base + count > XModule::MAX_SAMPLES || cursor.remaining() < INSTRUMENT_FIXED_SIZE - 1)
			return MODULE_LOAD_MALFORMED;
		TModuleInstrument& instrument = module.instruments[index];
		instrument.sampleCount = (qb_uword)count;
		qb_ubyte map[NOTE_MAP_SIZE];
		cursor.read(map, NOTE_MAP_SIZE);
		// The note map's entries are mapped onto samples base..base + count − 1.
		LoaderToolkit::mapInstrumentSamples(instrument, map, NOTE_MAP_SIZE, base, count);
		if (!readEnvelope(XModule::EnvelopeVolume) || !readEnvelope(XModule::EnvelopePanning))
			return MODULE_LOAD_OUT_OF_MEMORY;
		qb_ubyte vibrato[4];
		cursor.read(vibrato, sizeof(vibrato));
		// The stored fadeout is doubled, as is the vibrato depth below.
		const qb_uword fadeout = (qb_uword)(cursor.le16() * 2);
		readText(instrument.name, NAME_SIZE);
		// Each sample's record follows the instrument's name, and the sample takes the
		// instrument's vibrato, fadeout and envelope numbers.
		for (qb_uint32 s = base; s < base + count; s++)
		{
			TXMSample& sample = module.samples[s];
			sample.vibratoType = vibrato[0];
			sample.vibratoSweep = vibrato[1];
			sample.vibratoDepth = (qb_ubyte)(vibrato[2] * 2);
			sample.vibratoRate = vibrato[3];
			sample.fadeout = fadeout;
			sample.volumeEnvelope = sample.panningEnvelope = (qb_uword)(index + 1);
			readSample(sample);
		}
		base += count;
		return MODULE_LOAD_OK;
	}

	// Finetune and transpose stored as they are, or a C-4 rate: one of the
	// MOD finetune rates gives its finetune, any other the nearest pitch.
	void UNIReader::readPitch(qb_uword field, qb_sbyte transpose, TXMSample& sample) const
	{
		if (directFinetune)
		{
			// In direct mode the word minus 128 is the finetune, so 140 gives 12, and the stored
			// transpose becomes the relative note.
			sample.finetune = (qb_sbyte)(field - FINETUNE_BIAS);
			sample.relativeNote = transpose;
			return;
		}
		// A word found among the 16 MOD rates at index i gives RATE_FINETUNES[i], so the first
		// rate gives finetune 0; any other word goes to convertc4spd.
		const qb_sint32* rate = std::find(LoaderToolkit::sfinetunes, LoaderToolkit::sfinetunes + 16, (qb_sint32)field);
		if (rate != LoaderToolkit::sfinetunes + 16)
		{
			sample.finetune = RATE_FINETUNES[rate - LoaderToolkit::sfinetunes];
			sample.relativeNote = 0;
			return;
		}
		XModule::convertc4spd(field, &sample.finetune, &sample.relativeNote);
	}

	void UNIReader::readSample(TXMSample& sample)
	{
		qb_ubyte record[SAMPLE_FIXED_SIZE];
		cursor.read(record, SAMPLE_FIXED_SIZE);
		readText(sample.name, NAME_SIZE);
		readPitch(LittleEndian::GET_WORD(record), (qb_sbyte)record[2], sample);
		sample.flags = TXMSample::FLAGS_DEFAULT;
		sample.volume = LoaderToolkit::scaleVolume64(record[3]);
		sample.panning = record[4];
		sample.length = LittleEndian::GET_DWORD(record + 5);
		sample.loopStart = LittleEndian::GET_DWORD(record + 9);
		const Flags flags = sampleFlags(LittleEndian::GET_WORD(record + 17), version5);
		// The loop kind and the 16-bit bit are combined into one type value.
		sample.type = (qb_ubyte)(flags.loop | (flags.wide ? TXMSample::TYPE_16BIT : 0));
		// The loop start is set now, but the loop end waits until readSampleData has loaded the
		// data.
		pending.push_back({flags, LittleEndian::GET_DWORD(record + 13)});
	}

	// Rows clamped to 1..256; a track number outside the table gives an
	// empty channel; the pattern gets the columns its busiest row needs.
	qb_sint32 UNIReader::buildPattern(TXMPattern& pattern, qb_uint32 rowCount, const std::vector<qb_uword>& numbers)
	{
		const qb_uint32 rows = std::min(std::max(rowCount, 1u), XModule::MAX_ROWS);
		std::vector<std::vector<TrackRow>> channels(song.channelCount);
		static const Track NO_TRACK;
		qb_uint32 columns = 1;
		for (qb_uint32 c = 0; c < song.channelCount; c++)
		{
			// Every track is decoded to 256 rows, but only rows below rows count toward the column
			// total.
			decodeTrack(numbers[c] < tracks.size() ? tracks[numbers[c]] : NO_TRACK, channels[c]);
			for (qb_uint32 row = 0; row < rows; row++)
				columns = std::max(columns, channels[c][row].columns);
		}
		if (!pattern.allocate((qb_uword)rows, (qb_ubyte)song.channelCount, (qb_ubyte)columns))
			return MODULE_LOAD_OUT_OF_MEMORY;
		for (qb_uint32 row = 0; row < rows; row++)
		{
			for (qb_uint32 c = 0; c < song.channelCount; c++)
				std::copy_n(channels[c][row].cell, pattern.cellSize(), pattern.cell(row, c));
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 UNIReader::readPatterns()
	{
		std::vector<qb_uword> rowCounts(patternCount);
		for (qb_uword& rows : rowCounts)
			rows = cursor.le16();
		// Track numbers are grouped by pattern: with 4 channels, pattern 2 uses numbers 8..11.
		std::vector<qb_uword> numbers((size_t)patternCount * song.channelCount);
		for (qb_uword& number : numbers)
			number = cursor.le16();
		// Track reading stops at the end of data; numbers past the tracks read give empty
		// channels.
		for (qb_uint32 t = 0; t < trackCount && !cursor.atEnd(); t++)
		{
			// The stored length is read before what remains is asked.
			const qb_uint32 stored = cursor.le16();
			// A stored length beyond the remaining bytes is cut to what remains.
			Track track((size_t)std::min<qb_uint64>(stored, cursor.remaining()));
			cursor.read(track.data(), track.size());
			tracks.push_back(std::move(track));
		}
		for (qb_uint32 p = 0; p < patternCount; p++)
		{
			const std::vector<qb_uword> channelTracks(numbers.begin() + p * song.channelCount, numbers.begin() + (p + 1) * song.channelCount);
			const qb_sint32 result = buildPattern(module.patterns[p], rowCounts[p], channelTracks);
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// The data follows the tracks, sample after sample.
	qb_sint32 UNIReader::readSampleData()
	{
		// The cursor's position after the tracks is where the sample data begin.
		file.seekWithBaseOffset(cursor.tell());
		for (qb_uint32 s = 0; s < song.sampleCount; s++)
		{
			TXMSample& sample = module.samples[s];
			const Flags& flags = pending[s].flags;
			// Delta coding and unsignedness come from the sample's flags; the second decode mode
			// adds DECODE_16BIT to them.
			const qb_sint32 decode = (flags.delta ? XModule::DECODE_DELTA : 0) | (flags.isSigned ? 0 : XModule::DECODE_UNSIGNED);
			const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)s, decode, decode | XModule::DECODE_16BIT);
			if (result != MODULE_LOAD_OK)
				return result;
			// The loop is fitted after the data load, from the kept loop start and end and the
			// sample's loop kind.
			LoaderToolkit::fitSampleLoop(sample, sample.loopStart, pending[s].loopEnd, sample.loopKind());
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 UNIReader::load()
	{
		// Each step runs only if all earlier steps returned MODULE_LOAD_OK.
		qb_sint32 result = readHeader();
		if (result == MODULE_LOAD_OK)
			result = LoaderToolkit::readInstruments(module, instrumentCount,
				[this](qb_uint32 index, qb_uint32& base) { return readInstrument(index, base); });
		if (result == MODULE_LOAD_OK)
			result = readPatterns();
		if (result == MODULE_LOAD_OK)
			result = readSampleData();
		if (result != MODULE_LOAD_OK)
			return result;
		// Panning is set to the defaults because readHeader skipped the file's panning table.
		module.setDefaultPanning();
		module.postProcessSamples(false);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderUNI::identifyModule(const qb_ubyte* header)
{
	// The file starts with "UN0" followed by '4' or '5'.
	return std::memcmp(header, SIGNATURE, SIGNATURE_SIZE) == 0 && (header[3] == '4' || header[3] == '5') ? "UNI" : nullptr;
}

qb_sint32 LoaderUNI::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<UNIReader>(file, module);
}
