/*
 * Runs the editor's wrappers around the pattern tools on a three-channel grid with a selection
 * over channels 1 and 2. Each applied tool returns how many values it changed and, when that is
 * not zero, records one undo step tagged with its own change kind. Evaluating only counts. After
 * each case the step is undone, so every case starts from the same bytes.
 */
#include "EditorFixture.h"

#include <functional>

namespace
{
	const PatternEditorTools::TransposeParameters UP = {96, 0, 255, 1, 96, 1};
	const PatternEditorTools::RelocateParameters ALL_COMMANDS = {true, true, true, true, true, true, true, true};

	// Only command kind 0 is enabled, which the cases use on the 1xx effects of START.
	PatternEditorTools::OperandOptimizeParameters portamentoUp()
	{
		PatternEditorTools::OperandOptimizeParameters parameters = {};
		parameters.command[0] = true;
		return parameters;
	}

	// Channel 1 starts with C20, so its first 105 sets the remembered operand and the second
	// repeats it; channels 0 and 2 have a 100 between two 105s.
	const Grid START = {
		"C-4 01 .. 105 | C-4 01 .. C20 | C-4 01 .. 105",
		"... .. .. 100 | ... .. .. 105 | ... .. .. 100",
		"E-4 01 .. 105 | D-4 01 .. 105 | E-4 01 .. 105",
		"... .. .. ... | ... .. .. ... | ... .. .. ...",
	};
}

class PatternEditorToolWrappers : public EditorFixture
{
protected:
	void SetUp() override
	{
		EditorFixture::SetUp();
		setGrid(START);
		moveCursor(1, 0);
		editor.selection.start = {2, 3, 7};
		// Given end first, from channel 2 row 3 back to channel 1 row 0; the wrappers order the
		// corners, covering channels 1 and 2 over all four rows.
		editor.selection.end = {1, 0, 0};
	}

	std::vector<qb_ubyte> bytes() const { return std::vector<qb_ubyte>(pattern->data, pattern->data + pattern->dataSize()); }
};

TEST_F(PatternEditorToolWrappers, EachIsOneUndoStepOfItsKind)
{
	typedef PatternEditor::LastChanges Kind;
	struct Case
	{
		Kind kind;
		std::function<int(PatternEditor&)> run;
		int count;
	};
	const auto fill = portamentoUp();
	const Case cases[] = {
		{PatternEditor::LastChangeInsRemapTrack, [](PatternEditor& e) { return e.insRemapTrack(1, 2); }, 2},
		{PatternEditor::LastChangeInsRemapPattern, [](PatternEditor& e) { return e.insRemapPattern(1, 2); }, 6},
		{PatternEditor::LastChangeInsRemapSelection, [](PatternEditor& e) { return e.insRemapSelection(1, 2); }, 4},
		{PatternEditor::LastChangeNoteTransposeTrack, [](PatternEditor& e) { return e.noteTransposeTrackCore(UP, false); }, 2},
		{PatternEditor::LastChangeNoteTransposePattern,
			[](PatternEditor& e) { return e.noteTransposePatternCore(UP, false); }, 6},
		{PatternEditor::LastChangeNoteTransposeSelection,
			[](PatternEditor& e) { return e.noteTransposeSelectionCore(UP, false); }, 4},
		{PatternEditor::LastChangeInterpolate, [](PatternEditor& e) { return e.interpolateValuesInSelection(); }, 16},
		{PatternEditor::LastChangeSplitTrack, [](PatternEditor& e) { return e.splitTrack(1, false, false); }, 1},
		{PatternEditor::LastChangeSwapChannels, [](PatternEditor& e) { return e.swapChannels(0, 1); }, 4},
		{PatternEditor::LastChangeScaleVolume, [](PatternEditor& e) { return e.scaleVolumeTrack(0.5f, 0.5f); }, 2},
		{PatternEditor::LastChangeScaleVolume, [](PatternEditor& e) { return e.scaleVolumePattern(0.5f, 0.5f); }, 6},
		{PatternEditor::LastChangeScaleVolume, [](PatternEditor& e) { return e.scaleVolumeSelection(0.5f, 0.5f); }, 4},
		{PatternEditor::LastChangeZeroOperandsTrack, [&](PatternEditor& e) { return e.zeroOperandsTrack(fill, false); }, 1},
		{PatternEditor::LastChangeZeroOperandsPattern, [&](PatternEditor& e) { return e.zeroOperandsPattern(fill, false); }, 3},
		{PatternEditor::LastChangeZeroOperandsSelection,
			[&](PatternEditor& e) { return e.zeroOperandsSelection(fill, false); }, 2},
		{PatternEditor::LastChangeFillOperandsTrack, [&](PatternEditor& e) { return e.fillOperandsTrack(fill, false); }, 0},
		{PatternEditor::LastChangeFillOperandsPattern, [&](PatternEditor& e) { return e.fillOperandsPattern(fill, false); }, 2},
		{PatternEditor::LastChangeFillOperandsSelection,
			[&](PatternEditor& e) { return e.fillOperandsSelection(fill, false); }, 1},
		{PatternEditor::LastChangeRelocateCommandsTrack,
			[](PatternEditor& e) { return e.relocateCommandsTrack(ALL_COMMANDS, false); }, 1},
		{PatternEditor::LastChangeRelocateCommandsPattern,
			[](PatternEditor& e) { return e.relocateCommandsPattern(ALL_COMMANDS, false); }, 1},
		{PatternEditor::LastChangeRelocateCommandsSelection,
			[](PatternEditor& e) { return e.relocateCommandsSelection(ALL_COMMANDS, false); }, 1},
	};
	const std::vector<qb_ubyte> before = bytes();
	for (const Case& c : cases)
	{
		// Counts follow START: the cursor's channel 1 has two instrument 01 notes, the pattern six
		// and the selection four; zeroing finds one repeated 105 per channel, and filling finds a
		// 100 only in channels 0 and 2.
		EXPECT_EQ(c.run(editor), c.count) << c.kind;
		EXPECT_EQ(editor.getLastChange(), c.kind);
		// A case that changes nothing, such as filling channel 1, must leave no step.
		EXPECT_EQ(undoSteps(), c.count ? 1 : 0) << c.kind;
		EXPECT_EQ(bytes(), before) << c.kind;
	}
}

TEST_F(PatternEditorToolWrappers, EvaluatingRecordsNothing)
{
	const PatternEditorTools::TransposeParameters down = {96, 0, 255, 1, 96, -49};
	// The three C-4s would be erased.
	EXPECT_EQ(editor.noteTransposePatternCore(down, true), 3);
	EXPECT_EQ(editor.relocateCommandsPattern(ALL_COMMANDS, true), 1);
	EXPECT_EQ(editor.fillOperandsPattern(portamentoUp(), true), 2);
	EXPECT_EQ(grid(), START);
	// Evaluated calls only count: grid and stack stay as they were.
	EXPECT_FALSE(editor.hasUndoStep());
}

TEST_F(PatternEditorToolWrappers, SplitTrackSelectionsAndSwapWithItself)
{
	// Upward, inside channel 0: the rows are put in order.
	editor.selection.start = {0, 2, 0};
	editor.selection.end = {0, 0, 7};
	EXPECT_EQ(editor.splitTrack(1, true, false), 1);
	// The command without a note stays with C-4; E-4 goes to the next channel.
	EXPECT_EQ(cell(0, 1), "... .. .. 100");
	EXPECT_EQ(cell(0, 2), EMPTY_CELL);
	EXPECT_EQ(cell(1, 2), "E-4 01 .. 105");
	// undoSteps also rolls the split back, which is why the grid below is START again.
	EXPECT_EQ(undoSteps(), 1);

	editor.selection.end = {1, 0, 7};
	// A selection over two channels gives -1 and changes nothing.
	EXPECT_EQ(editor.splitTrack(1, true, false), -1);
	editor.selection.start = editor.selection.end = {-1, -1, 0};
	// With both corners unset at channel -1 the split returns 0.
	EXPECT_EQ(editor.splitTrack(1, true, false), 0);
	EXPECT_EQ(editor.scaleVolumeSelection(0.0f, 0.0f), 0);
	EXPECT_EQ(editor.swapChannels(1, 1), 0);
	EXPECT_FALSE(editor.hasUndoStep());
	EXPECT_EQ(grid(), START);

	PatternEditor detached;
	// A detached editor returns 0 from the wrappers.
	EXPECT_EQ(detached.noteTransposePatternCore(UP, false), 0);
	EXPECT_EQ(detached.scaleVolumeTrack(1.0f, 1.0f), 0);
}
