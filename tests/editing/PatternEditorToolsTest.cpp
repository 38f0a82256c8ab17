/*
 * Table-driven checks of PatternEditorTools used directly on a six-channel, six-row pattern. Each
 * case writes a grid, runs one tool, and compares the count it returns and the listed rows with
 * the pattern afterwards. Cases cover transposing, instrument remapping, moving commands into the
 * volume column and filling and zeroing remembered operands. Further cases cover volume scaling
 * that looks up sample volumes, splitting a track, interpolating and swapping channels. Blocks
 * that start or end inside a cell are the main edge case.
 */
#include "PatternGrid.h"

#include "support/formats/PatternTesting.h"
#include "support/formats/SongBuilder.h"

#include "editing/PatternEditorTools.h"

#include "quibbplay/model/ModuleEffectCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
	typedef PatternEditorTools::Position Position;
	typedef std::vector<std::string> Grid;
	typedef PatternEditorTools::TransposeParameters Transpose;
	typedef PatternEditorTools::RelocateParameters Relocate;
	typedef PatternEditorTools::OperandOptimizeParameters Operands;

	const std::string E = "... .. .. ...";
	const Position ALL_START = {0, 0, 0};
	// Last channel, last row, last of the eight positions in a cell.
	const Position ALL_END = {5, 5, 7};
	// The block of the tools' edge cases: channel 3 from the effect digit to
	// channel 5 up to its note.
	const Position WIDE_START = {3, 0, 5};
	const Position WIDE_END = {5, 0, 0};

	const Transpose ALL_NOTES_DOWN = {96, 0, 255, 1, 96, -1};
	const Transpose ALL_NOTES_UP = {96, 0, 255, 1, 96, 1};
	const Relocate RELOCATE_ALL = {true, true, true, true, true, true, true, true};

	// Sets command[kind] for each listed kind; below, kind 0 acts on 1xx and kind 4 on the A, 5
	// and 6 volume-slide family.
	Operands operands(std::initializer_list<int> kinds)
	{
		Operands parameters = {};
		for (int kind : kinds)
			parameters.command[kind] = true;
		return parameters;
	}

	// One row of six channels, each the same cell.
	std::string same(const std::string& cell)
	{
		std::string row = cell;
		for (int i = 1; i < 6; i++)
			row += " | " + cell;
		return row;
	}

	// Pads with E up to six channels, so a case lists only its leftmost cells.
	std::string row(std::initializer_list<std::string> cells)
	{
		std::string text;
		for (const std::string& cell : cells)
			text += (text.empty() ? "" : " | ") + cell;
		for (size_t i = cells.size(); i < 6; i++)
			text += " | " + E;
		return text;
	}

	// count is the tool's return value; after is checked only over its own rows.
	struct Case
	{
		const char* name;
		Grid before;
		std::function<int(PatternEditorTools&)> run;
		int count;
		Grid after;
	};

	// A six-channel, six-row pattern of two effect columns.
	class Tools : public ::testing::Test
	{
	protected:
		void SetUp() override { ASSERT_TRUE(pattern.allocate(6, 6, 2)); }

		Grid run(const Case& c)
		{
			// Zeroing first leaves rows not listed in before empty, and cutting the result to
			// after's length leaves later rows unchecked.
			std::memset(pattern.data, 0, pattern.dataSize());
			setGrid(pattern, c.before);
			PatternEditorTools tools(&pattern);
			EXPECT_EQ(c.run(tools), c.count) << c.name;
			Grid result = formatGrid(pattern);
			result.resize(c.after.size());
			return result;
		}

		void check(const std::vector<Case>& cases)
		{
			for (const Case& c : cases)
				EXPECT_EQ(run(c), c.after) << c.name;
		}

		OwnedPattern pattern;
	};
}

TEST_F(Tools, NoteTranspose)
{
	const Transpose instrumentTwoOnly = {96, 2, 2, 1, 96, 12};
	const Transpose lowNotesOnly = {96, 0, 255, 1, 12, 12};
	const Transpose belowB7 = {95, 0, 255, 1, 96, 2};
	// In the block cases, a start at channel 1's position 3 leaves its note out, so only channel 2
	// moves; the wide block enters channel 3 past its note and ends on channel 5's note, moving
	// channels 4 and 5.
	check({
		{"C-0 down erases it, keeping the rest of the cell", {row({"C-0 01 20 105", "C-4 .. .. ..."})},
			[](PatternEditorTools& t) { return t.noteTranspose(ALL_NOTES_DOWN, false); }, 1,
			{row({"... 01 20 105", "B-3 .. .. ..."})}},
		{"evaluating counts the notes that would be erased", {row({"C-0 01 .. ...", "C-4 .. .. ...", "C-0 .. .. ..."})},
			[](PatternEditorTools& t) { return t.noteTranspose(ALL_NOTES_DOWN, true); }, 2,
			{row({"C-0 01 .. ...", "C-4 .. .. ...", "C-0 .. .. ..."})}},
		{"key off and notes above 96 stay", {row({"=== 01 .. ...", "C-8 .. .. ...", "B-7 .. .. ..."})},
			[](PatternEditorTools& t) { return t.noteTranspose(ALL_NOTES_UP, false); }, 0,
			{row({"=== 01 .. ...", "C-8 .. .. ...", "... .. .. ..."})}},
		{"the highest allowed note erases above it", {row({"A-7 .. .. ...", "A#7 .. .. ..."})},
			[&](PatternEditorTools& t) { return t.noteTranspose(belowB7, false); }, 0,
			{row({"... .. .. ...", "... .. .. ..."})}},
		{"instrument range", {row({"C-4 01 .. ...", "C-4 02 .. ...", "C-4 .. .. ..."})},
			[&](PatternEditorTools& t) { return t.noteTranspose(instrumentTwoOnly, false); }, 1,
			{row({"C-4 01 .. ...", "C-5 02 .. ...", "C-4 .. .. ..."})}},
		{"note range", {row({"B-0 .. .. ...", "C-1 .. .. ..."})},
			[&](PatternEditorTools& t) { return t.noteTranspose(lowNotesOnly, false); }, 1,
			{row({"B-1 .. .. ...", "C-1 .. .. ..."})}},
		{"a block begun at the volume column skips its first channel's note", {same("C-4 .. .. ...")},
			[](PatternEditorTools& t) { return t.noteTransposeSelection({1, 0, 3}, {2, 0, 7}, ALL_NOTES_UP, false); },
			1, {row({"C-4 .. .. ...", "C-4 .. .. ...", "C#4 .. .. ...", "C-4 .. .. ...", "C-4 .. .. ...",
				"C-4 .. .. ..."})}},
		{"the wide block", {same("C-4 .. .. ...")},
			[](PatternEditorTools& t) { return t.noteTransposeSelection(WIDE_START, WIDE_END, ALL_NOTES_UP, false); },
			2, {row({"C-4 .. .. ...", "C-4 .. .. ...", "C-4 .. .. ...", "C-4 .. .. ...", "C#4 .. .. ...",
				"C#4 .. .. ..."})}},
		{"a track", {same("C-4 .. .. ...")},
			[](PatternEditorTools& t) { return t.noteTransposeTrack(2, ALL_NOTES_UP, false); }, 1,
			{row({"C-4 .. .. ...", "C-4 .. .. ...", "C#4 .. .. ...", "C-4 .. .. ...", "C-4 .. .. ...",
				"C-4 .. .. ..."})}},
		{"an unset selection", {same("C-4 .. .. ...")},
			[](PatternEditorTools& t)
			{
				// Channel -1 on both corners: nothing is transposed and 0 is returned.
				return t.noteTransposeSelection({-1, -1, 0}, {-1, -1, 7}, ALL_NOTES_UP, false);
			}, 0, {same("C-4 .. .. ...")}},
	});
}

TEST_F(Tools, InstrumentRemap)
{
	const std::string cell = "C-4 05 .. ...";
	// The wide block remaps only channel 4, since it enters channel 3 past the instrument and
	// stops at channel 5's note; a block from channel 0 position 4 to channel 1 position 1 remaps
	// only channel 1.
	check({
		{"the wide block remaps only the channel between", {same(cell)},
			[](PatternEditorTools& t) { return t.insRemapSelection(WIDE_START, WIDE_END, 5, 6); }, 1,
			{row({cell, cell, cell, cell, "C-4 06 .. ...", cell})}},
		{"a block of the instrument's high digit takes both", {same(cell)},
			[](PatternEditorTools& t) { return t.insRemapSelection({0, 0, 1}, {0, 0, 1}, 5, 6); }, 1,
			{row({"C-4 06 .. ...", cell, cell, cell, cell, cell})}},
		{"a start at the volume column's low digit acts as its high one", {same(cell)},
			[](PatternEditorTools& t) { return t.insRemapSelection({0, 0, 4}, {1, 0, 1}, 5, 6); }, 1,
			{row({cell, "C-4 06 .. ...", cell, cell, cell, cell})}},
		{"whole pattern, other instruments stay", {row({cell, "C-4 04 .. ...", cell})},
			[](PatternEditorTools& t) { return t.insRemap(5, 1); }, 2,
			{row({"C-4 01 .. ...", "C-4 04 .. ...", "C-4 01 .. ..."})}},
	});
}

TEST_F(Tools, RelocateCommands)
{
	Relocate noVibrato = RELOCATE_ALL;
	noVibrato.vibrato = false;
	// 4xx, Axx and Pxx move only with exactly one zero digit (410, A01, P10), while 00 and two
	// nonzero digits stay; 300 moves but 301 stays, 800 and 8FF move but 815 stays, and EA and EB
	// move only with a nonzero operand.
	const std::vector<std::string> moved = {"300", "410", "405", "800", "8FF", "A01", "A10", "C20", "P01", "P10",
		"EA1", "EB1"};
	const std::vector<std::string> kept = {"301", "411", "815", "A00", "A11", "P00", "P11", "EA0", "EB0", "105"};
	std::vector<Case> cases;
	for (const std::string& effect : kept)
		cases.push_back({"kept", {row({"... .. .. " + effect})},
			[](PatternEditorTools& t) { return t.relocateCommands(RELOCATE_ALL, false); }, 0,
			{row({"... .. .. " + effect})}});
	const std::string c = "... .. .. C20";
	// Channel 3 is entered at its effect digit and so moves; channel 5 is left at its note, so its
	// C20 stays.
	cases.push_back({"the wide block moves channels 3 and 4", {same(c)},
		[](PatternEditorTools& t) { return t.relocateCommandsSelection(WIDE_START, WIDE_END, RELOCATE_ALL, false); },
		2, {row({c, c, c, "... .. 20 ...", "... .. 20 ...", c})}});
	// Evaluating counts one C20 per channel, 6, and moves none.
	cases.push_back({"evaluating counts and moves nothing", {same(c)},
		[](PatternEditorTools& t) { return t.relocateCommands(RELOCATE_ALL, true); }, 6, {same(c)}});
	// With vibrato off 410 stays, and C20 stays because its volume column already holds 10.
	cases.push_back({"a taken volume column keeps the command", {row({"... .. 10 C20", "... .. .. 410"})},
		[&](PatternEditorTools& t) { return t.relocateCommands(noVibrato, false); }, 0,
		{row({"... .. 10 C20", "... .. .. 410"})}});
	check(cases);
	// The moved pairs go into the volume column unchanged.
	for (const std::string& effect : moved)
	{
		std::memset(pattern.data, 0, pattern.dataSize());
		setGrid(pattern, {row({"... .. .. " + effect})});
		const qb_ubyte effectByte = pattern.cell(0, 0)[4], operandByte = pattern.cell(0, 0)[5];
		EXPECT_EQ(PatternEditorTools(&pattern).relocateCommandsTrack(0, RELOCATE_ALL, false), 1) << effect;
		// The pair lands in bytes 2 and 3, and bytes 4 and 5 are cleared.
		const qb_ubyte expected[6] = {0, 0, effectByte, operandByte, 0, 0};
		EXPECT_EQ(0, std::memcmp(pattern.cell(0, 0), expected, 6)) << effect;
	}
}

TEST_F(Tools, FillAndZeroOperands)
{
	const Operands portamentoUp = operands({0});
	const Operands volumeSlides = operands({4});
	const Grid filled = {row({"... .. .. 105"}), row({"... .. .. 105"}), row({"... .. .. 105"})};
	const Grid sparse = {row({"... .. .. 105"}), row({"... .. .. 100"}), row({"... .. .. 100"})};
	// In sparse the 105 leaves 05 remembered, filling both 100s; in the family case A05 fills 500,
	// then 603 sets 03 for the final A00; channel 1 has no earlier 1xx, and a block starting at
	// row 1 never sees row 0's 105.
	check({
		{"fill", sparse, [&](PatternEditorTools& t) { return t.fillOperands(portamentoUp, false); }, 2, filled},
		{"zero", filled, [&](PatternEditorTools& t) { return t.zeroOperands(portamentoUp, false); }, 2, sparse},
		{"fill evaluated", sparse, [&](PatternEditorTools& t) { return t.fillOperands(portamentoUp, true); }, 2, sparse},
		{"zero evaluated", filled, [&](PatternEditorTools& t) { return t.zeroOperands(portamentoUp, true); }, 2, filled},
		{"a disabled kind stays", sparse, [&](PatternEditorTools& t) { return t.fillOperands(volumeSlides, false); }, 0,
			sparse},
		{"the volume-slide family shares its memory; another operand is remembered",
			{row({"... .. .. A05"}), row({"... .. .. 500"}), row({"... .. .. 603"}), row({"... .. .. A00"})},
			[&](PatternEditorTools& t) { return t.fillOperands(volumeSlides, false); }, 2,
			{row({"... .. .. A05"}), row({"... .. .. 505"}), row({"... .. .. 603"}), row({"... .. .. A03"})}},
		{"each channel remembers its own; the block's first row starts empty",
			{row({"... .. .. 105", "... .. .. 100"}), row({"... .. .. 100", "... .. .. 100"})},
			[&](PatternEditorTools& t) { return t.fillOperands(portamentoUp, false); }, 1,
			{row({"... .. .. 105", "... .. .. 100"}), row({"... .. .. 105", "... .. .. 100"})}},
		{"a block below the remembered row starts empty", sparse,
			[&](PatternEditorTools& t) { return t.fillOperandsSelection({0, 1, 0}, {0, 2, 7}, portamentoUp, false); },
			0, sparse},
	});
}

TEST_F(Tools, ScaleVolume)
{
	SongBuilder song(6, 2);
	SongBuilder::SampleSpec sample;
	sample.values = {1, 2, 3, 4};
	sample.volume = 128;
	// Instrument 1: one sample at volume 128.
	song.addInstrument(sample);
	SongBuilder::SampleSpec quiet = sample;
	quiet.volume = 64;
	// Instrument 2: every note plays the loud sample (128), except:
	song.addInstrument({sample, quiet}, std::vector<qb_sint32>(120, 0));
	// Note 1 plays the quiet sample; note 2 none, note 3 a slot without
	// data, note 4 one outside the song: all count as volume 64.
	song.module().instruments[1].sampleMap[0] = 2;
	song.module().instruments[1].sampleMap[1] = -1;
	song.module().instruments[1].sampleMap[2] = 100;
	// E-0, the fifth note, keeps map entry 0 and the loud sample, so below it shows 20 where the
	// others show 10.
	song.module().instruments[1].sampleMap[3] = 5000;
	const XModule* module = &song.module();
	// Each case names only its block and its two factors; the module supplies the samples'
	// volumes.
	const auto scale = [module](Position start, Position end, float from, float to)
	{
		return [=](PatternEditorTools& t) { return t.scaleVolume(start, end, from, to, 6, module); };
	};
	// Operand 255 (C40): s = 64; scale 0.5 gives t = 32 and 32 * 261120 >> 16 rounded up = 128 (C20).
	const Grid ramp = {row({"... .. .. C40"}), row({"... .. .. C40"}), row({"... .. .. C40"}), row({"... .. .. C40"}),
		row({"... .. .. C40"})};
	// The ramp's factor falls by 0.25 a row, taking C40 to 0x40, 0x30, 0x20, 0x10 and 0; the
	// one-row upward block uses its start factor 0.5; in the sample case channel 1's volume column
	// holds -1, so its value goes to the effect as C20, while channel 2 has both columns taken and
	// channel 3 no instrument, giving 2.
	check({
		{"1.0 to 0.0 over five rows", ramp, scale({0, 0, 0}, {0, 4, 0}, 1.0f, 0.0f), 5,
			{row({"... .. .. C40"}), row({"... .. .. C30"}), row({"... .. .. C20"}), row({"... .. .. C10"}),
				row({"... .. .. C00"})}},
		{"an upward block and one row", ramp, scale({0, 4, 0}, {0, 4, 0}, 0.5f, 4.0f), 1,
			{row({"... .. .. C40"}), row({"... .. .. C40"}), row({"... .. .. C40"}), row({"... .. .. C40"}),
				row({"... .. .. C20"})}},
		{"both columns count two; the result stays at most 64", {row({"... .. 20 C20"})},
			scale({0, 0, 0}, {0, 0, 7}, 4.0f, 4.0f), 2, {row({"... .. 40 C40"})}},
		{"an instrument without a command gets its sample's volume",
			{row({"C-4 01 .. ...", "C-4 01 -1 ...", "C-4 01 -1 105", "C-4 .. .. ..."})},
			scale({0, 0, 0}, {3, 0, 7}, 1.0f, 1.0f), 2,
			{row({"C-4 01 20 ...", "C-4 01 -1 C20", "C-4 01 -1 105", "C-4 .. .. ..."})}},
		{"key off and no note take the first note's sample; missing samples count as 64",
			{row({"=== 02 .. ...", "... 02 .. ...", "C#0 02 .. ...", "D-0 02 .. ...", "D#0 02 .. ...",
				"E-0 02 .. ..."})},
			scale({0, 0, 0}, {5, 0, 7}, 1.0f, 1.0f), 6,
			{row({"=== 02 10 ...", "... 02 10 ...", "C#0 02 10 ...", "D-0 02 10 ...", "D#0 02 10 ...",
				"E-0 02 20 ..."})}},
		{"an invalid selection", ramp, scale({7, 0, 0}, {8, 4, 0}, 0.0f, 0.0f), 0, ramp},
	});
}

TEST_F(Tools, SplitTrack)
{
	// Splits channel 1 over rows startRow up to endRow with six channels; the range (3, 3) is
	// empty and changes nothing.
	const auto split = [](int extra, bool noteOffs, int startRow = 0, int endRow = 6)
	{
		return [=](PatternEditorTools& t) { return t.splitTrack(extra, noteOffs, 1, startRow, endRow, 6); };
	};
	const Grid notes = {row({E, "C-4 01 .. ..."}), row({E, "D-4 01 .. ..."}), row({E, "E-4 01 .. 300"}),
		row({E, "F-4 01 .. ..."}), row({E, "... .. .. 105"}), row({E, "=== .. .. ..."})};
	// The count is the cells moved: with one extra channel D-4 and E-4, with two also F-4 and the
	// 105 and key off after it; E-4 with 300 stays on the channel of the note before it, key offs
	// end the previous note where the next one takes over, and with a channel count of 2 channel 2
	// wraps to 0.
	check({
		{"one extra channel with key offs", notes, split(1, true), 2,
			{row({E, "C-4 01 .. ..."}), row({E, "=== .. .. ...", "D-4 01 .. ..."}),
				row({E, E, "E-4 01 .. 300"}), row({E, "F-4 01 .. ...", "=== .. .. ..."}),
				row({E, "... .. .. 105"}), row({E, "=== .. .. ..."})}},
		{"without key offs, two extra channels", notes, split(2, false), 5,
			{row({E, "C-4 01 .. ..."}), row({E, E, "D-4 01 .. ..."}), row({E, E, "E-4 01 .. 300"}),
				row({E, E, E, "F-4 01 .. ..."}), row({E, E, E, "... .. .. 105"}), row({E, E, E, "=== .. .. ..."})}},
		{"targets wrap at the channel count", {row({E, "C-4 .. .. ..."}), row({E, "D-4 .. .. ..."})},
			[](PatternEditorTools& t) { return t.splitTrack(1, false, 1, 0, 6, 2); }, 1,
			{row({E, "C-4 .. .. ..."}), row({"D-4 .. .. ...", E})}},
		{"an empty row range", notes, split(1, true, 3, 3), 0, notes},
	});
}

TEST_F(Tools, Interpolation)
{
	// C-4, D-4 and E-4 on rows 0, 2 and 4 fill in C#4 and D#4; 104 to 100 over three rows gives
	// 102 and 101, the steps 2.67 and 1.33 cut to whole numbers; in the last case only the effect
	// digit is interpolated, so row 1 gets 200.
	check({
		{"notes into the empty cells", {row({"C-4 .. .. ..."}), row({E}), row({"D-4 .. .. ..."}), row({E}),
			row({"E-4 .. .. ..."})},
			[](PatternEditorTools& t) { return t.interpolateValuesInSelection({0, 0, 0}, {0, 4, 0}); }, 4,
			{row({"C-4 .. .. ..."}), row({"C#4 .. .. ..."}), row({"D-4 .. .. ..."}), row({"D#4 .. .. ..."}),
				row({"E-4 .. .. ..."})}},
		{"instruments, volumes and operands", {row({"... 01 00 104"}), row({"... .. .. ..."}),
			row({"... .. .. ..."}), row({"... 04 30 100"})},
			[](PatternEditorTools& t) { return t.interpolateValuesInSelection({0, 0, 1}, {0, 3, 7}); }, 12,
			{row({"... 01 00 104"}), row({"... 02 10 102"}), row({"... 03 20 101"}), row({"... 04 30 100"})}},
		// Only the operand byte is written: the effect stays empty, which
		// the grid cannot show.
		{"a block begun at the operand leaves the effect digit", {row({"... .. .. 104"}), row({E}),
			row({"... .. .. 300"})},
			[](PatternEditorTools& t) { return t.interpolateValuesInSelection({0, 0, 6}, {0, 2, 7}); }, 2,
			{row({"... .. .. 104"}), row({"... .. .. ???"}), row({"... .. .. 300"})}},
		{"a block ending at the effect digit leaves the operand", {row({"C-4 .. .. 104"}), row({E}),
			row({"E-4 .. .. 3FF"})},
			[](PatternEditorTools& t) { return t.interpolateValuesInSelection({0, 0, 5}, {0, 2, 5}); }, 2,
			{row({"C-4 .. .. 104"}), row({"... .. .. 200"}), row({"E-4 .. .. 3FF"})}},
	});
}

TEST_F(Tools, SwapChannels)
{
	// The count is the pattern's six rows, empty ones included; channel 6 is outside the
	// six-channel pattern, giving 0.
	check({
		{"every row", {row({"C-4 01 .. ...", "D-4 .. .. 105"}), row({E, "E-4 .. .. ..."})},
			[](PatternEditorTools& t) { return t.swapChannels(0, 1); }, 6,
			{row({"D-4 .. .. 105", "C-4 01 .. ..."}), row({"E-4 .. .. ...", E})}},
		{"a channel outside the pattern", {row({"C-4 01 .. ..."})},
			[](PatternEditorTools& t) { return t.swapChannels(0, 6); }, 0, {row({"C-4 01 .. ..."})}},
	});
}
