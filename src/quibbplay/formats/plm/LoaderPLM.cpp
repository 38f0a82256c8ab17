/*
 * Reads DisorderTracker 2 modules into the XModule model in a fixed order. The 96-byte header
 * gives the channel count, tempo, panning and the sizes of three tables. readTables loads the
 * placement list and the pattern and sample offset tables, and reads every pattern it can reach.
 * readSamples follows the sample offsets, and buildSong cuts the sheet of placements into 64-row
 * patterns played in sequence. Each output cell comes from one placement picked by choose, and
 * placement jumps become position jumps, so buildSong fixes the song's pattern count before
 * converting any cell.
 */
#include "quibbplay/formats/plm/LoaderPLM.h"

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
	// All four bytes, 0x1A included, identify a module; only the first three are copied into the
	// song's signature.
	const qb_ubyte SIGNATURE[4] = {'P', 'L', 'M', 0x1A};
	const qb_uint32 SIGNATURE_SIZE = 3;
	const qb_uint32 HEADER_SIZE = 96;
	const qb_ubyte VERSION = 16;
	const qb_uint32 TITLE_AT = 6;
	const qb_uint32 TITLE_SIZE = 32;
	const qb_uint32 PANNING_AT = 60;
	const qb_ubyte LAST_PANNING = 15;

	const qb_uint32 PLACEMENT_SIZE = 4;
	const qb_uint32 OFFSET_SIZE = 4;

	const qb_uint32 PATTERN_CELLS_AT = 28;
	const qb_uint32 PATTERN_CELL_SIZE = 5;
	// The most a pattern's cells can take: its row and channel counts are
	// bytes.
	const qb_uint32 PATTERN_LIMIT = PATTERN_CELLS_AT + 0xFF * 0xFF * PATTERN_CELL_SIZE;
	// A volume byte of 255 leaves the cell without a volume command.
	const qb_ubyte NO_VOLUME = 255;

	const qb_ubyte SAMPLE_TAG[4] = {'P', 'L', 'S', 0x1A};
	const qb_uint32 SAMPLE_HEADER_SIZE = 71;
	const qb_uint32 SAMPLE_NAME_AT = 6;
	const qb_uint32 SAMPLE_NAME_SIZE = 32;
	const qb_uint32 SAMPLE_FILE_NAME_AT = 38;
	const qb_uint32 SAMPLE_FILE_NAME_SIZE = 12;
	const qb_ubyte SAMPLE_16BIT = 0x01;
	const qb_ubyte SAMPLE_PINGPONG = 0x02;

	const qb_uint32 SONG_ROWS = 64;
	const qb_uint32 MAX_SONG_PATTERNS = 255;
	const qb_uint32 EFFECT_COLUMNS = 3;
	const qb_uint32 VOLUME_COLUMN = 0;
	const qb_uint32 EFFECT_COLUMN = 1;
	const qb_uint32 JUMP_ROW_COLUMN = 2;

	// Effects that keep their operand, by PLM number 0..22 (0 for the
	// dropped ones and those converted apart).
	const qb_ubyte KEPT_EFFECTS[23] = {
		EffectNone, EffectFinePortamentoCapableUp, EffectFinePortamentoCapableDown, EffectTonePortamento,
		EffectST3VolumeSlide, EffectTremolo, EffectVibrato, EffectTremoloWaveform, EffectVibratoWaveform,
		EffectSetTempo, EffectSetSpeed, EffectNone, EffectNone, EffectSampleOffset, EffectNone,
		EffectMultiRetrigger, EffectNoteDelay, EffectNoteCut, EffectPatternDelay, EffectFineVibrato,
		EffectVibratoVolumeSlide, EffectTonePortamentoVolumeSlide, EffectSetPanning};
	// PLM effects 11, 12 and 14 are converted by convertCell itself instead of through
	// KEPT_EFFECTS.
	const qb_ubyte PLM_JUMP_TO_PLACEMENT = 11;
	const qb_ubyte PLM_BREAK_TO_NEXT_PLACEMENT = 12;
	const qb_ubyte PLM_SET_PANNING_16 = 14;

	// Maps a 0..15 panning value to 0..255: values below 15 are multiplied by 16, so 8 gives 128,
	// and 15 or more gives 255.
	qb_ubyte panning16(qb_ubyte value)
	{
		return value < LAST_PANNING ? (qb_ubyte)(value * 16) : (qb_ubyte)255;
	}

	// One order entry: the sheet row where its pattern starts, the first channel it covers and the
	// pattern index, read from a word and two bytes.
	struct Placement
	{
		qb_uint32 start;
		qb_uint32 channel;
		qb_uint32 pattern;
	};

	// A pattern as the file stores it: the bytes after its size field.
	struct SourcePattern
	{
		std::vector<qb_ubyte> bytes;
		// Set only when readPatterns loaded the pattern; placements of unread patterns are skipped
		// everywhere.
		bool read = false;

		qb_uint32 rows() const { return bytes.size() > 0 ? bytes[0] : 0; }
		qb_uint32 channels() const { return bytes.size() > 1 ? bytes[1] : 0; }
		// A cell past the stored bytes is empty.
		const qb_ubyte* cell(qb_uint32 row, qb_uint32 channel) const
		{
			// Cells start 28 bytes in, 5 bytes each, row by row: row 2, channel 1 of a 4-channel
			// pattern lies at 28 + 9 × 5 = 73.
			const size_t at = PATTERN_CELLS_AT + ((size_t)row * channels() + channel) * PATTERN_CELL_SIZE;
			return at + PATTERN_CELL_SIZE <= bytes.size() ? bytes.data() + at : nullptr;
		}
	};

	// Uses the file, song and module it inherits from ModuleReader; the vectors below are filled
	// by readTables and read by readSamples and buildSong.
	class PLMReader : private ModuleReader
	{
	public:
		using ModuleReader::ModuleReader;

		qb_sint32 load();

	private:
		qb_uint32 headerSize = 0;
		qb_uint32 placementCount = 0;
		qb_uint32 patternCount = 0;
		std::vector<Placement> placements;
		std::vector<SourcePattern> sources;
		std::vector<qb_uint32> sampleOffsets;

		qb_sint32 readHeader();
		qb_sint32 readTables();
		void readPatterns(const std::vector<qb_uint32>& offsets);
		void seek(qb_uint64 offset);
		qb_sint32 readSamples();
		qb_sint32 readSample(qb_uint32 index);
		bool placed(const Placement& placement) const;
		// Rows of a placed placement's pattern.
		qb_uint32 placementRows(const Placement& placement) const;
		qb_sint32 buildSong();
		void choose(qb_uint32 first, std::vector<qb_sint32>& chosen) const;
		void convertCell(const qb_ubyte* source, qb_uint32 chosen, TXMCell cell) const;
		void convertJump(qb_uint32 start, TXMCell cell) const;
	};

	// A position past the file's end becomes the end, so later reads start there and do not seek
	// out of range.
	void PLMReader::seek(qb_uint64 offset)
	{
		file.seekWithBaseOffset(std::min(offset, file.sizeWithBaseOffset()));
	}

	qb_sint32 PLMReader::readHeader()
	{
		qb_ubyte header[HEADER_SIZE];
		file.readRecord(header, HEADER_SIZE);
		// Only version byte 16 and a channel count of 1..MAX_CHANNELS are accepted.
		const qb_uint32 channels = header[54];
		if (header[5] != VERSION || channels == 0 || channels > XModule::MAX_CHANNELS)
			return MODULE_LOAD_MALFORMED;
		// Byte 4 is where the tables begin, counted from the start of the module.
		headerSize = header[4];
		std::memcpy(song.signature, SIGNATURE, SIGNATURE_SIZE);
		std::memcpy(song.title, header + TITLE_AT, TITLE_SIZE);
		std::strcpy(song.tracker, "DisorderTracker 2");
		song.channelCount = (qb_uword)channels;
		song.tempo = header[58];
		song.speed = header[59];
		for (qb_uint32 c = 0; c < XModule::MAX_CHANNELS; c++)
			song.panning[c] = panning16(header[PANNING_AT + c]);
		song.instrumentCount = song.sampleCount = header[92];
		song.mainVolume = 255;
		patternCount = header[93];
		// The placement count is a little-endian word, so it can reach 65535.
		placementCount = LittleEndian::GET_WORD(header + 94);
		return MODULE_LOAD_OK;
	}

	// Placements and both offset tables must lie inside the file.
	qb_sint32 PLMReader::readTables()
	{
		// Four bytes per placement and per offset: 10 placements, 3 patterns and 5 samples need 40
		// + 32 = 72 bytes after the header. The sum is taken in 64 bits so that large counts
		// cannot wrap.
		const qb_uint64 tableBytes = (qb_uint64)placementCount * PLACEMENT_SIZE + ((qb_uint64)patternCount + song.sampleCount) * OFFSET_SIZE;
		if (headerSize + tableBytes > file.sizeWithBaseOffset())
			return MODULE_LOAD_MALFORMED;
		seek(headerSize);
		const std::vector<qb_ubyte> bytes = LoaderToolkit::readFileBytes(file, (qb_uint32)tableBytes);
		const qb_ubyte* at = bytes.data();
		for (qb_uint32 k = 0; k < placementCount; k++, at += PLACEMENT_SIZE)
			placements.push_back({LittleEndian::GET_WORD(at), at[2], at[3]});
		std::vector<qb_uint32> patternOffsets;
		for (qb_uint32 p = 0; p < patternCount; p++, at += OFFSET_SIZE)
			patternOffsets.push_back(LittleEndian::GET_DWORD(at));
		for (qb_uint32 s = 0; s < song.sampleCount; s++, at += OFFSET_SIZE)
			sampleOffsets.push_back(LittleEndian::GET_DWORD(at));
		// Reading patterns here lets buildSong rely on sources having one entry per pattern index.
		readPatterns(patternOffsets);
		return MODULE_LOAD_OK;
	}

	// A pattern whose offset is 0 or whose size field lies past the end is
	// not read; its bytes end with the file.
	void PLMReader::readPatterns(const std::vector<qb_uint32>& offsets)
	{
		sources.resize(offsets.size());
		for (qb_uint32 p = 0; p < offsets.size(); p++)
		{
			// Offset 0 marks a pattern as absent; the four bytes of its size field must fit in the
			// file.
			if (offsets[p] == 0 || (qb_uint64)offsets[p] + 4 > file.sizeWithBaseOffset())
				continue;
			seek(offsets[p]);
			// The stored size is a dword, but at most PATTERN_LIMIT bytes are kept.
			sources[p].bytes = LoaderToolkit::readFileBytes(file, file.readDword(), PATTERN_LIMIT);
			sources[p].read = true;
		}
	}

	qb_sint32 PLMReader::readSamples()
	{
		for (qb_uint32 i = 0; i < song.sampleCount; i++)
		{
			// Offset 0 leaves that sample and its instrument empty.
			if (sampleOffsets[i] == 0)
				continue;
			seek(sampleOffsets[i]);
			const qb_sint32 result = readSample(i);
			// The first failing sample stops the load with its result.
			if (result != MODULE_LOAD_OK)
				return result;
		}
		return MODULE_LOAD_OK;
	}

	// 8-bit loops end one value before the stored end; 16-bit samples
	// (unsigned words) give all three values in bytes.
	qb_sint32 PLMReader::readSample(qb_uint32 index)
	{
		qb_ubyte header[SAMPLE_HEADER_SIZE];
		file.readRecord(header, SAMPLE_HEADER_SIZE);
		if (std::memcmp(header, SAMPLE_TAG, sizeof(SAMPLE_TAG)) != 0)
			return MODULE_LOAD_MALFORMED;
		std::memcpy(module.instruments[index].name, header + SAMPLE_NAME_AT, SAMPLE_NAME_SIZE);
		TXMSample& sample = module.samples[index];
		std::memcpy(sample.name, header + SAMPLE_FILE_NAME_AT, SAMPLE_FILE_NAME_SIZE);
		sample.flags = TXMSample::FLAG_SET_INSTRUMENT_VOLUME;
		if (header[50] <= LAST_PANNING)
		{
			sample.panning = panning16(header[50]);
			sample.flags |= TXMSample::FLAG_SET_PANNING;
		}
		sample.volume = LoaderToolkit::scaleVolume64(header[51]);
		// The little-endian word at 53 goes through convertc4spd to give finetune and relative
		// note.
		XModule::convertc4spd(LittleEndian::GET_WORD(header + 53), &sample.finetune, &sample.relativeNote);
		const qb_ubyte flags = header[52];
		const qb_uint32 width = (flags & SAMPLE_16BIT) ? 2 : 1;
		// Stored positions are divided by the width, so 16-bit values are halved into sample
		// positions.
		const qb_sint64 loopStart = LittleEndian::GET_DWORD(header + 59) / width;
		const qb_sint64 loopEnd = LittleEndian::GET_DWORD(header + 63) / width;
		sample.length = LittleEndian::GET_DWORD(header + 67) / width;
		// An empty sample keeps its name, volume and panning but is not attached to its instrument
		// and reads no data.
		if (sample.length == 0)
			return MODULE_LOAD_OK;
		if (width == 2)
			sample.type = TXMSample::TYPE_16BIT;
		module.setSingleSampleInstrument(index, (qb_sint32)index);
		// 8-bit data is decoded as unsigned bytes, 16-bit data as unsigned words.
		const qb_sint32 result = module.loadModuleSample(file, (qb_sint32)index, XModule::DECODE_UNSIGNED,
			XModule::DECODE_16BIT | XModule::DECODE_UNSIGNED);
		if (result != MODULE_LOAD_OK)
			return result;
		// The first value of an 8-bit sample is overwritten with the second.
		if (width == 1 && sample.length >= 2)
			sample.setSampleValue(0, sample.getSampleValue(1));
		// With loop start 100 and a stored end of 200 the length is 99, so the loop spans
		// 100..199. A length of 0 or less leaves the sample unlooped.
		const qb_sint64 loopLength = loopEnd - loopStart - 1;
		if (loopLength > 0)
		{
			const qb_ubyte kind = (flags & SAMPLE_PINGPONG) ? TXMSample::TYPE_LOOP_PINGPONG : TXMSample::TYPE_LOOP_FORWARD;
			LoaderToolkit::fitSampleLoop(sample, loopStart, loopStart + loopLength, kind);
		}
		return MODULE_LOAD_OK;
	}

	bool PLMReader::placed(const Placement& placement) const
	{
		// An index beyond the pattern table, or a pattern that was not read, is not placed.
		return placement.pattern < sources.size() && sources[placement.pattern].read;
	}

	qb_uint32 PLMReader::placementRows(const Placement& placement) const
	{
		return sources[placement.pattern].rows();
	}

	// For each cell of the song pattern whose sheet rows start at `first`,
	// the placement chosen among those covering it: walking them in file
	// order, each becomes the choice unless it starts where the covering
	// one before it started and its pattern number is not above the chosen
	// one's.
	void PLMReader::choose(qb_uint32 first, std::vector<qb_sint32>& chosen) const
	{
		const qb_uint32 channels = song.channelCount;
		// The value -1 marks a cell that no placement covers. For each cell, previous holds the
		// last covering placement seen and chosen holds the one kept.
		chosen.assign(SONG_ROWS * channels, -1);
		std::vector<qb_sint32> previous(SONG_ROWS * channels, -1);
		for (qb_uint32 k = 0; k < placements.size(); k++)
		{
			const Placement& placement = placements[k];
			if (!placed(placement))
				continue;
			const qb_uint32 end = placement.start + placementRows(placement);
			const qb_uint32 lastChannel = std::min(placement.channel + sources[placement.pattern].channels(), channels);
			// Only the rows shared by the placement and the window first..first+63 are visited;
			// lastChannel cuts off a pattern that reaches past the song's channels.
			for (qb_uint32 row = std::max(placement.start, first); row < end && row < first + SONG_ROWS; row++)
			{
				for (qb_uint32 c = placement.channel; c < lastChannel; c++)
				{
					const qb_uint32 at = (row - first) * channels + c;
					const qb_sint32 before = previous[at];
					// Example: placements 0 and 1 both start at row 0 on channel 0, with patterns
					// 5 and 3. Placement 1 finds the same start and 3 ≤ 5, so placement 0 stays
					// chosen. With pattern 7, or with a different start, placement 1 takes the
					// cell.
					const bool kept = before >= 0 && placements[before].start == placement.start
						&& placement.pattern <= placements[chosen[at]].pattern;
					if (!kept)
						chosen[at] = (qb_sint32)k;
					previous[at] = (qb_sint32)k;
				}
			}
		}
	}

	// A jump to sheet row `start`, as order start div 64 and row start mod
	// 64 in the next column; a row past the song clears it.
	void PLMReader::convertJump(qb_uint32 start, TXMCell cell) const
	{
		// buildSong sets song.patternCount before converting any cell, so jumps are bounded by the
		// flattened song.
		if (start / SONG_ROWS >= song.patternCount)
			return;
		cell.effect(EFFECT_COLUMN) = EffectPositionJumpWithRow;
		// For example, sheet row 134 becomes order 2, row 6.
		cell.operand(EFFECT_COLUMN) = (qb_ubyte)(start / SONG_ROWS);
		cell.operand(JUMP_ROW_COLUMN) = (qb_ubyte)(start % SONG_ROWS);
	}

	void PLMReader::convertCell(const qb_ubyte* source, qb_uint32 chosen, TXMCell cell) const
	{
		const qb_ubyte note = source[0];
		// The high nibble is the octave and the low nibble the semitone, so 0x35 gives 3 × 12 + 5
		// + 1 = 42; a byte of 0 leaves the note empty.
		cell.note() = note ? LoaderToolkit::sanitizeNote((note >> 4) * 12 + (note & 0x0F) + 1) : 0;
		cell.instrument() = source[1];
		if (source[2] != NO_VOLUME)
		{
			cell.effect(VOLUME_COLUMN) = EffectSetVolume;
			cell.operand(VOLUME_COLUMN) = LoaderToolkit::scaleVolume64(source[2]);
		}
		const qb_ubyte effect = source[3];
		const qb_ubyte x = source[4];
		if (effect == PLM_JUMP_TO_PLACEMENT)
		{
			// A placement that does not exist is not followed.
			if (x < placements.size())
				convertJump(placements[x].start, cell);
		}
		else if (effect == PLM_BREAK_TO_NEXT_PLACEMENT)
		{
			// A break targets the placement after the chosen one in file order, plus x rows: a
			// next start of 130 with x = 4 jumps to row 134. A break in the last placement is
			// dropped.
			if (chosen + 1 < placements.size())
				convertJump(x + placements[chosen + 1].start, cell);
		}
		else if (effect == PLM_SET_PANNING_16)
		{
			cell.effect(EFFECT_COLUMN) = EffectSetPanning;
			cell.operand(EFFECT_COLUMN) = panning16(x);
		}
		else if (effect < sizeof(KEPT_EFFECTS) && KEPT_EFFECTS[effect] != EffectNone)
		{
			cell.effect(EFFECT_COLUMN) = KEPT_EFFECTS[effect];
			cell.operand(EFFECT_COLUMN) = x;
		}
	}

	qb_sint32 PLMReader::buildSong()
	{
		// The song ends at the last row any placed pattern covers. A last end of 130 gives (130 +
		// 63) / 64 = 3 patterns, capped at 255.
		qb_uint64 length = 0;
		for (const Placement& placement : placements)
		{
			if (placed(placement))
				length = std::max<qb_uint64>(length, placement.start + placementRows(placement));
		}
		const qb_uint32 count = (qb_uint32)std::min<qb_uint64>((length + SONG_ROWS - 1) / SONG_ROWS, MAX_SONG_PATTERNS);
		song.patternCount = song.orderCount = (qb_uword)count;
		std::vector<qb_sint32> chosen;
		for (qb_uint32 p = 0; p < count; p++)
		{
			// The orders play the flattened patterns 0..count-1 in sequence.
			song.orders[p] = (qb_ubyte)p;
			TXMPattern& pattern = module.patterns[p];
			if (!pattern.allocate(SONG_ROWS, (qb_ubyte)song.channelCount, EFFECT_COLUMNS))
				return MODULE_LOAD_OUT_OF_MEMORY;
			const qb_uint32 first = p * SONG_ROWS;
			choose(first, chosen);
			for (qb_uint32 row = 0; row < SONG_ROWS; row++)
			{
				for (qb_uint32 c = 0; c < song.channelCount; c++)
				{
					const qb_sint32 k = chosen[row * song.channelCount + c];
					if (k < 0)
						continue;
					const Placement& placement = placements[k];
					// The source row and channel are taken relative to where the placement starts;
					// a cell past the pattern's stored bytes gives null and stays empty.
					const qb_ubyte* source = sources[placement.pattern].cell(first + row - placement.start, c - placement.channel);
					if (source)
						convertCell(source, (qb_uint32)k, pattern.cellAt(row, c));
				}
			}
		}
		return MODULE_LOAD_OK;
	}

	qb_sint32 PLMReader::load()
	{
		// Each step needs the state the one before it filled, so the first failure skips the rest.
		qb_sint32 result = readHeader();
		if (result == MODULE_LOAD_OK)
			result = readTables();
		if (result == MODULE_LOAD_OK)
			result = readSamples();
		if (result == MODULE_LOAD_OK)
			result = buildSong();
		if (result != MODULE_LOAD_OK)
			return result;
		module.postProcessSamples(true);
		return MODULE_LOAD_OK;
	}
}

const char* LoaderPLM::identifyModule(const qb_ubyte* header)
{
	// All four signature bytes must match.
	return std::memcmp(header, SIGNATURE, sizeof(SIGNATURE)) == 0 ? "PLM" : nullptr;
}

qb_sint32 LoaderPLM::load(XMFileBase& file, XModule* module)
{
	return LoaderToolkit::loadWith<PLMReader>(file, module);
}
