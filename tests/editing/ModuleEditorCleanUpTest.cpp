/*
 * Runs the document's song-wide clean-up tools on a fixture song whose two patterns play in order
 * 0 then 1. Each test checks what a tool returns, the cells it leaves, the changed flag and, for
 * some, the pattern editor's undo steps. Most tools take a flag that, when true, only counts what
 * they would do; those runs must leave the saved song bytes and the changed flag as they were.
 * Cells are written and read in the text form the PatternGrid helpers parse and format, such as
 * "C-4 01 .. 105".
 */
#include "DocumentFixture.h"

#include "PatternGrid.h"

#include "editing/PatternEditor.h"
#include "editing/SampleEditor.h"

#include "quibbplay/model/ModuleEffectCodes.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
	// Samples an instrument owns; sample s of instrument i sits at index i * SLOTS + s of the
	// song's samples.
	const int SLOTS = ModuleEditor::SLOTS_PER_INSTRUMENT;
}

class SongCleanUp : public DocumentFixture
{
protected:
	// Both patterns are fetched through the document before any test writes their cells, and the
	// order list plays pattern 0 then 1, so a pattern past them counts as unused.
	void SetUp() override
	{
		DocumentFixture::SetUp();
		XModule& module = song(first);
		module.header.patternCount = 2;
		module.header.orderCount = 2;
		module.header.orders[0] = 0;
		module.header.orders[1] = 1;
		for (int p = 0; p < 2; p++)
			first.getPattern(p, false);
	}

	TXMPattern& pattern(int index) { return song(first).patterns[index]; }
	void setCell(int p, int row, int channel, const std::string& text) { parseCell(text, pattern(p).cell(row, channel)); }
	std::string cell(int p, int row, int channel) { return formatCell(pattern(p).cell(row, channel)); }
	const TXMSample& sampleOf(int instrument, int slot) { return song(first).samples[instrument * SLOTS + slot]; }
};

TEST_F(SongCleanUp, PanningConversions)
{
	struct Case
	{
		ModuleEditor::PanConversionTypes type;
		std::vector<std::pair<qb_ubyte, qb_ubyte>> before, after;
		int count;
	};
	const Case cases[] = {
		{ModuleEditor::PanConversionTypeConvertE8x, {{EffectSetCoarsePanning, 15}, {EffectSetCoarsePanning, 4},
			{EffectSetPanning, 0x80}}, {{EffectSetPanning, 0xFF}, {EffectSetPanning, 0x40}, {EffectSetPanning, 0x80}}, 2},
		{ModuleEditor::PanConversionTypeConvert80x, {{EffectSetPanning, 0x80}, {EffectSetPanning, 0x03}},
			{{EffectSetPanning, 0xFF}, {EffectSetPanning, 0x30}}, 2},
		{ModuleEditor::PanConversionTypeRemoveE8x, {{EffectSetCoarsePanning, 4}, {EffectSetPanning, 0x80}},
			{{0, 0}, {EffectSetPanning, 0x80}}, 1},
		{ModuleEditor::PanConversionTypeRemove8xx, {{EffectSetCoarsePanning, 4}, {EffectSetPanning, 0x80}},
			{{EffectSetCoarsePanning, 4}, {0, 0}}, 1},
	};
	for (const Case& c : cases)
	{
		// Pattern 1 is cleared for each case so that no effect left by an earlier case is
		// converted again.
		std::memset(pattern(1).data, 0, pattern(1).dataSize());
		for (size_t i = 0; i < c.before.size(); i++)
		{
			// Bytes 4 and 5 of a cell are written as the effect and its operand, on rows 0, 1, ...
			// of channel 3.
			pattern(1).cell((qb_uint32)i, 3)[4] = c.before[i].first;
			pattern(1).cell((qb_uint32)i, 3)[5] = c.before[i].second;
		}
		first.clearChanged();
		// From the first case: coarse panning 15 becomes 8xx 0xFF and 4 becomes 0x40, while the
		// cell that already holds 8xx 0x80 is left and not counted, so the count is 2.
		EXPECT_EQ(first.panConvertSong(c.type), c.count);
		EXPECT_TRUE(first.hasChanged());
		for (size_t i = 0; i < c.after.size(); i++)
		{
			EXPECT_EQ(pattern(1).cell((qb_uint32)i, 3)[4], c.after[i].first) << c.type << " " << i;
			EXPECT_EQ(pattern(1).cell((qb_uint32)i, 3)[5], c.after[i].second) << c.type << " " << i;
		}
	}
}

TEST_F(SongCleanUp, SongWideToolsSumAndEvaluateLeavesTheSong)
{
	setCell(0, 0, 0, "C-0 01 .. 105");
	setCell(1, 5, 7, "C-4 02 .. 100");
	setCell(1, 6, 7, "=== 02 .. 100");
	first.clearChanged();
	const std::vector<qb_ubyte> before = savedBytes(first);
	// down takes C-4 to B-3, as the later cells show; C-0 has no note below it and is erased
	// instead.
	const PatternEditorTools::TransposeParameters down = {96, 0, 255, 1, 96, -1};
	PatternEditorTools::OperandOptimizeParameters portamentoUp = {};
	portamentoUp.command[0] = true;
	const PatternEditorTools::RelocateParameters all = {true, true, true, true, true, true, true, true};
	// The counting runs: one note would move, 126 instruments would go, and nothing else would
	// change; the song bytes and the flag stay as before.
	EXPECT_EQ(first.noteTransposeSong(down, true), 1);
	EXPECT_EQ(first.fillOperands(portamentoUp, true), 0);
	EXPECT_EQ(first.relocateCommands(all, true), 0);
	EXPECT_EQ(first.removeUnusedInstruments(true, false), 126);
	EXPECT_EQ(first.removeUnusedSamples(true), 0);
	EXPECT_EQ(first.removeUnusedPatterns(true), 0);
	EXPECT_EQ(savedBytes(first), before);
	EXPECT_FALSE(first.hasChanged());

	// The real transpose still returns 1: C-4 moved, C-0 was erased without being counted, and the
	// key-off === is left.
	EXPECT_EQ(first.noteTransposeSong(down, false), 1);
	EXPECT_EQ(cell(0, 0, 0), "... 01 .. 105");
	EXPECT_EQ(cell(1, 5, 7), "B-3 02 .. 100");
	EXPECT_EQ(cell(1, 6, 7), "=== 02 .. 100");
	EXPECT_TRUE(first.hasChanged());
	// Two cells name instrument 02, rows 5 and 6 of channel 7, so the remap to 03 changes 2.
	EXPECT_EQ(first.insRemapSong(2, 3), 2);
}

// Erased notes are no moves (the count), but the song changed.
TEST_F(SongCleanUp, ASongTransposeThatOnlyErasesMarksTheSongChanged)
{
	setCell(1, 3, 2, "B-7 01 .. ...");
	first.clearChanged();
	const PatternEditorTools::TransposeParameters octaveUp = {96, 0, 255, 1, 96, 12};
	// Counting, the raised B-7 is reported as 1 and the flag stays clear.
	EXPECT_EQ(first.noteTransposeSong(octaveUp, true), 1);
	EXPECT_FALSE(first.hasChanged());
	EXPECT_EQ(first.noteTransposeSong(octaveUp, false), 0);
	EXPECT_EQ(cell(1, 3, 2), "... 01 .. ...");
	EXPECT_TRUE(first.hasChanged());
}

// The song-wide tools record no undo step: the pattern editor's steps,
// the attached pattern's and those parked with another, would put back
// cells from before them, so a tool that changed cells takes them all;
// one that counted or changed nothing leaves them.
TEST_F(SongCleanUp, SongWideToolsThatChangeCellsTakeThePatternEditorsUndoSteps)
{
	const PatternEditorTools::TransposeParameters up = {96, 0, 255, 1, 96, 1};
	PatternEditorTools::OperandOptimizeParameters portamentoUp = {};
	portamentoUp.command[0] = true;
	const PatternEditorTools::RelocateParameters all = {true, true, true, true, true, true, true, true};
	struct Case
	{
		const char* what;
		std::function<int()> run;
		bool changes;
	};
	const Case cases[] = {
		{"transpose counted", [&] { return first.noteTransposeSong(up, true); }, false},
		{"transpose", [&] { return first.noteTransposeSong(up, false); }, true},
		{"remap of an unused number", [&] { return first.insRemapSong(9, 3); }, false},
		{"remap", [&] { return first.insRemapSong(2, 3); }, true},
		{"fill", [&] { return first.fillOperands(portamentoUp, false); }, true},
		{"zero", [&] { return first.zeroOperands(portamentoUp, false); }, true},
		{"relocate", [&] { return first.relocateCommands(all, false); }, true},
		{"panning", [&] { return first.panConvertSong(ModuleEditor::PanConversionTypeConvert80x); }, true},
		{"unused patterns", [&] { return first.removeUnusedPatterns(false); }, true},
	};
	PatternEditor& editor = *first.getPatternEditor();
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Counts and cells are reset for each case: pattern 2 lies outside the two orders, so the
		// unused-pattern removal has one to take, and the cells give the fill, zero, relocate and
		// panning tools something to change.
		song(first).header.patternCount = 3;
		song(first).header.orderCount = 2;
		for (int p = 0; p < 3; p++)
			std::memset(first.getPattern(p, false)->data, 0, pattern(p).dataSize());
		setCell(0, 1, 0, "C-4 02 .. 101");
		setCell(0, 2, 0, "C-4 02 .. 100");
		setCell(0, 3, 0, "C-4 02 .. 101");
		setCell(1, 1, 1, "D-4 02 .. 880");
		// A step in pattern 0, parked when pattern 1 takes the editor, and
		// one in pattern 1.
		for (int p : {0, 1})
		{
			first.setCurrentPatternIndex(p);
			ASSERT_TRUE(editor.writeNote(49));
		}
		EXPECT_EQ(c.changes, c.run() != 0);
		// Checked for the current pattern 1, then, after switching back, for the step parked with
		// pattern 0.
		EXPECT_EQ(!c.changes, editor.hasUndoStep());
		first.setCurrentPatternIndex(0);
		EXPECT_EQ(!c.changes, editor.hasUndoStep());
		first.getPatternEditor()->clearUndoHistory();
	}
}

TEST_F(SongCleanUp, RemovingUnusedInstrumentsMovesTheUsedOnesDown)
{
	giveSample(first, 0, 0, 4, 10);
	giveSample(first, 1, 0, 4, 20);
	giveSample(first, 2, 0, 4, 30);
	setCell(0, 0, 0, "C-4 01 .. ...");
	setCell(1, 0, 1, "C-4 03 .. ...");
	// Real files name instruments beyond the count; they mark nothing.
	setCell(1, 1, 1, "C-4 C8 .. ...");
	song(first).header.instrumentCount = 3;
	song(first).header.sampleCount = 48;
	// Instrument 02 is named nowhere, so the count and the removal both give 1. 03 moves down to
	// 02 with its samples, and the 48 samples of three instruments drop to 32. The C8 cell names
	// an instrument past the count and is left as it is.
	EXPECT_EQ(first.removeUnusedInstruments(true, false), 1);
	EXPECT_EQ(first.removeUnusedInstruments(false, false), 1);
	EXPECT_EQ(song(first).header.instrumentCount, 2);
	EXPECT_EQ(song(first).header.sampleCount, 32);
	EXPECT_EQ(values(sampleOf(1, 0)), std::vector<int>({30, 31, 32, 33}));
	EXPECT_EQ(cell(1, 0, 1), "C-4 02 .. ...");
	EXPECT_EQ(cell(1, 1, 1), "C-4 C8 .. ...");
	EXPECT_EQ(sampleOf(2, 0).data, nullptr);

	// Nothing named: one empty instrument stays.
	setCell(0, 0, 0, "C-4 .. .. ...");
	setCell(1, 0, 1, "C-4 .. .. ...");
	// With no instrument named at all, the removal still returns 1 and keeps a count of one, but
	// that instrument has lost its sample.
	EXPECT_EQ(first.removeUnusedInstruments(true, false), 1);
	EXPECT_EQ(first.removeUnusedInstruments(false, false), 1);
	EXPECT_EQ(song(first).header.instrumentCount, 1);
	EXPECT_EQ(sampleOf(0, 0).data, nullptr);
}

// The XM writer saves the instruments it counts as used: what the removal
// cleared must not count, though the note maps' entries past the 96 notes
// still name the first instrument's sample.
TEST_F(SongCleanUp, RemovedInstrumentsAreNotSaved)
{
	giveSample(first, 0, 0, 4, 10);
	giveSample(first, 2, 0, 4, 30);
	setCell(0, 0, 0, "C-4 01 .. ...");
	setCell(1, 0, 1, "C-4 03 .. ...");
	ASSERT_EQ(song(first).getNumUsedInstruments(), song(first).header.instrumentCount);
	// Only instruments 01 and 03 are named, so all but two are removed.
	EXPECT_EQ(first.removeUnusedInstruments(false, false), song(first).header.instrumentCount - 2);
	EXPECT_EQ(song(first).header.instrumentCount, 2);
	EXPECT_EQ(song(first).getNumUsedInstruments(), 2);
	// Allocating brings an instrument back as the song's own.
	EXPECT_EQ(first.allocateInstrument(), 0);
	EXPECT_EQ(song(first).header.instrumentCount, 3);
}

TEST_F(SongCleanUp, RemovingUnusedSamplesKeepsWhatAnyPathPlays)
{
	// Instrument 1: notes below C-4 slot 0, from C-4 slot 1; slots 2 and 3
	// unused, slot 4 reached only by the instrument alone (a sample swap).
	// Instrument 2: slot 0 reached by a note without instrument on a
	// channel that names instrument 2 only later.
	for (int slot : {0, 1, 2, 3, 4})
		giveSample(first, 0, slot, 4, 10 * slot);
	giveSample(first, 1, 0, 4, 90);
	giveSample(first, 1, 1, 4, 95);
	// Notes 0 to 47 map to slot 0, 48 to 94 to slot 1, and note 95 to slot 4.
	qb_ubyte map[96] = {};
	for (int note = 48; note < 96; note++)
		map[note] = 1;
	map[95] = 4;
	first.updateSampleTable(0, map);
	setCell(0, 0, 0, "C-4 01 .. ...");
	setCell(0, 1, 0, "B-3 01 .. B01");
	setCell(0, 0, 2, "C-4 .. .. ...");
	setCell(1, 0, 0, "... 01 .. ...");
	setCell(1, 3, 2, "=== 02 .. ...");
	first.clearChanged();
	// Three go: slots 2 and 3 of instrument 1, and slot 1 of instrument 2, which no path reaches.
	EXPECT_EQ(first.removeUnusedSamples(true), 3);
	EXPECT_EQ(first.removeUnusedSamples(false), 3);
	EXPECT_TRUE(first.hasChanged());
	// Slots 0, 1 and 4 of instrument 1 stay, moved to 0, 1 and 2.
	EXPECT_EQ(values(sampleOf(0, 0)), std::vector<int>({0, 1, 2, 3}));
	EXPECT_EQ(values(sampleOf(0, 1)), std::vector<int>({10, 11, 12, 13}));
	EXPECT_EQ(values(sampleOf(0, 2)), std::vector<int>({40, 41, 42, 43}));
	EXPECT_EQ(sampleOf(0, 3).data, nullptr);
	EXPECT_EQ(sampleOf(0, 4).data, nullptr);
	// The map's entry for note 95 follows sample 4 to its new slot 2, in the document's table and
	// in the song's instrument alike, while note 48 keeps slot 1.
	EXPECT_EQ(first.getSampleTable(0)[95], 2);
	EXPECT_EQ(song(first).instruments[0].sampleMap[95], 2);
	EXPECT_EQ(first.getSampleTable(0)[48], 1);
	EXPECT_EQ(values(sampleOf(1, 0)), std::vector<int>({90, 91, 92, 93}));
	EXPECT_EQ(sampleOf(1, 1).data, nullptr);
}

TEST_F(SongCleanUp, RemovingUnusedPatternsLowersTheCurrentPattern)
{
	XModule& module = song(first);
	module.header.patternCount = 4;
	for (int p = 2; p < 4; p++)
		first.getPattern(p, false);
	setCell(0, 0, 0, "C-4 01 .. ...");
	first.currentPatternIndex = 3;
	// Only patterns 0 and 1 are in the order list, so 2 and 3 go; the current pattern 3 is among
	// them and lands on 1.
	EXPECT_EQ(first.removeUnusedPatterns(false), 2);
	EXPECT_EQ(module.header.patternCount, 2);
	EXPECT_EQ(first.currentPatternIndex, 1);
}

TEST_F(SongCleanUp, OptimizingSamplesConvertsThenCutsTheirTails)
{
	TXMSample& wide = giveSample(first, 0, 0, 8, 1);
	wide.type = TXMSample::TYPE_16BIT;
	// giveSample made 8 bytes: four 16-bit values.
	wide.length = 4;
	wide.loopStart = 0;
	wide.loopLength = 2;
	wide.type |= TXMSample::TYPE_LOOP_FORWARD;
	TXMSample& oneShot = giveSample(first, 0, 1, 8, 1);
	oneShot.loopLength = 4;
	oneShot.type = TXMSample::TYPE_LOOP_FORWARD | TXMSample::TYPE_ONCE_THEN_LOOP;
	TXMSample& whole = giveSample(first, 0, 2, 8, 1);
	whole.loopLength = 8;
	whole.type = TXMSample::TYPE_LOOP_PINGPONG;
	first.finishSamples();
	SampleEditor& editor = *first.getSampleEditor();
	// The sample editor is put on the third sample, so the checks below can show it is still there
	// after the optimization.
	first.reloadSample(0, 2);
	first.clearChanged();
	const std::vector<qb_ubyte> before = savedBytes(first);

	int converted = -1, minimized = -1;
	first.optimizeSamples(true, true, converted, minimized, true);
	EXPECT_EQ(converted, 1);
	EXPECT_EQ(minimized, 1);
	EXPECT_EQ(savedBytes(first), before);
	EXPECT_FALSE(first.hasChanged());

	// The real run turns the 16-bit sample into 8 bits and cuts it to its loop end, 0 + 2 = 2; the
	// one-shot and the whole-length ping-pong samples keep 8.
	first.optimizeSamples(true, true, converted, minimized, false);
	EXPECT_EQ(converted, 1);
	EXPECT_EQ(minimized, 1);
	EXPECT_FALSE(sampleOf(0, 0).is16Bit());
	EXPECT_EQ(sampleOf(0, 0).length, 2u);
	EXPECT_EQ(sampleOf(0, 1).length, 8u);
	EXPECT_EQ(sampleOf(0, 2).length, 8u);
	EXPECT_TRUE(first.hasChanged());
	EXPECT_EQ(editor.getSample(), &sampleOf(0, 2));
	// The sample editor keeps its sample and its undo stack, but after moving to the optimized
	// sample 0 there is nothing to undo.
	EXPECT_TRUE(editor.isUndoStackActivated());
	first.reloadSample(0, 0);
	EXPECT_FALSE(editor.canUndo());
}
