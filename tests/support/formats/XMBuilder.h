// Builds XM files of versions 0x104, 0x103 and 0x102 from a small
// description, for loader tests, round trips, playback tests and the
// differential and mutation tests. Every field a hostile test wants to bend
// has an override; without overrides the bytes are what a well-behaved
// tracker writes.
#ifndef QUIBBTEST_XMBUILDER_H
#define QUIBBTEST_XMBUILDER_H

#include "quibbplay/core/BasicTypes.h"
#include "ByteWriter.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class XMBuilder
{
public:
	struct Cell
	{
		qb_ubyte note = 0;
		qb_ubyte instrument = 0;
		qb_ubyte volume = 0;
		qb_ubyte effect = 0;
		qb_ubyte operand = 0;

		bool isEmpty() const { return !note && !instrument && !volume && !effect && !operand; }
	};

	enum Packing
	{
		// Each event packed with a mask byte unless all five bytes are present.
		PackingCompressed,
		// Every event written as its five plain bytes.
		PackingUnpacked
	};

	// An all-empty pattern is written with packed size 0.
	struct Pattern
	{
		qb_uint32 rows = 64;
		std::map<std::pair<qb_uint32, qb_uint32>, Cell> cells;
		Packing packing = PackingCompressed;
		// Written in place of the packed cells, with its own size.
		std::optional<std::vector<qb_ubyte>> rawPackedData;
		// Written as the rows field (version 0x102: rows - 1 in one byte).
		std::optional<qb_uint32> rowsField;

		Pattern() {}
		explicit Pattern(qb_uint32 rowCount) : rows(rowCount) {}
		Pattern& set(qb_uint32 row, qb_uint32 channel, const Cell& cell)
		{
			cells[{row, channel}] = cell;
			return *this;
		}
	};

	struct Envelope
	{
		// (x, y) points; at most 12 fit the file.
		std::vector<std::pair<qb_uword, qb_uword>> points;
		std::optional<qb_ubyte> countField;
		qb_ubyte sustain = 0;
		qb_ubyte loopStart = 0;
		qb_ubyte loopEnd = 0;
		qb_ubyte type = 0;
	};

	struct Sample
	{
		// Mono: the values. Stereo: the left values, then the right values.
		std::vector<qb_sint32> values;
		bool is16Bit = false;
		bool stereo = false;
		// 0 none, 1 forward, 2 ping-pong (3 is written as given).
		qb_ubyte loopKind = 0;
		// In values of one channel.
		qb_uint32 loopStart = 0;
		qb_uint32 loopLength = 0;
		qb_ubyte volume = 64;
		qb_sbyte finetune = 0;
		qb_ubyte panning = 128;
		qb_sbyte relativeNote = 0;
		qb_ubyte reserved = 0;
		std::string name;
		// Written in place of the delta-coded values (ADPCM, hostile data).
		std::optional<std::vector<qb_ubyte>> rawData;
		// Byte counts as the file states them.
		std::optional<qb_uint32> lengthField;
		std::optional<qb_uint32> loopLengthField;
	};

	struct Instrument
	{
		std::string name;
		qb_ubyte type = 0;
		std::vector<Sample> samples;
		// The sample number each note 1..96 plays.
		std::array<qb_ubyte, 96> noteSamples{};
		Envelope volumeEnvelope;
		Envelope panningEnvelope;
		qb_ubyte vibratoType = 0;
		qb_ubyte vibratoSweep = 0;
		qb_ubyte vibratoDepth = 0;
		qb_ubyte vibratoRate = 0;
		qb_uword fadeout = 0;
		// S: exactly S bytes of header are written (the standard is 263); the
		// size field itself always whole, and an S above 64 KB as a claim only.
		std::optional<qb_uint32> headerSizeField;
		std::optional<qb_uword> sampleCountField;
		qb_uint32 sampleHeaderSizeField = 40;

		Instrument() {}
		// One sample that every note plays.
		explicit Instrument(const Sample& sample) : samples{sample} {}
	};

	struct Song
	{
		qb_uword version = 0x104;
		std::string title;
		std::string tracker = "QuibbTest";
		std::vector<qb_ubyte> orders;
		std::optional<qb_uword> orderCountField;
		qb_uword restartPosition = 0;
		qb_uword channels = 4;
		std::optional<qb_uword> patternCountField;
		std::optional<qb_uword> instrumentCountField;
		qb_uword flags = 1;
		qb_uword speed = 6;
		qb_uword tempo = 125;
		// H: H - 4 bytes follow offset 64 (the standard 272 cut or padded; an H
		// above 64 KB is a claim only).
		std::optional<qb_uint32> headerSizeField;
		std::vector<Pattern> patterns;
		std::vector<Instrument> instruments;
		// The text chunk after the last instrument.
		std::optional<std::string> text;
		std::optional<qb_uint32> textLengthField;
	};

	struct Image
	{
		std::vector<qb_ubyte> bytes;
		// The fields that state a count or a size, for the robustness tests.
		std::vector<FieldLocation> sizeFields;
	};

	static constexpr qb_uint32 STANDARD_HEADER_SIZE = 276;
	static constexpr qb_uint32 STANDARD_INSTRUMENT_HEADER_SIZE = 263;
	static constexpr qb_uint32 SAMPLE_HEADER_SIZE = 40;

	static Image build(const Song& song);
	static std::vector<qb_ubyte> bytes(const Song& song) { return build(song).bytes; }

	// The file bytes of a sample's data: delta-coded values, or rawData.
	static std::vector<qb_ubyte> sampleData(const Sample& sample);
	// 4-bit ADPCM data: the table, then the indices two to a byte, low first.
	static std::vector<qb_ubyte> encodeADPCM(const std::array<qb_sbyte, 16>& table, const std::vector<qb_ubyte>& indices);
	// The packed events of a pattern with the given channel count.
	static std::vector<qb_ubyte> packPattern(const Pattern& pattern, qb_uword channels);
};

#endif
