/*
 * Exercises the pattern editor's structural edits on a three-channel, four-row grid whose cells
 * show their channel and row: inserting and deleting cells and lines, resizing, expanding and
 * shrinking. Each test also checks how these edits and note writes become undo steps. Further
 * tests cover which snapshot an undo restores, including its cursor, and how undo stacks follow
 * attached patterns with only eight parked stacks kept. The last ones check that clearing or
 * normalizing records nothing and that an editor without a pattern refuses every edit.
 */
#include "EditorFixture.h"

#include <functional>

class PatternEditorStructure : public EditorFixture
{
protected:
	// Channel c holds octave c + 1 and row r the r-th note from C, so a moved cell shows where it
	// came from; only channel 0 has instrument 01.
	const Grid numbered = {
		"C-1 01 .. ... | C-2 .. .. ... | C-3 .. .. ...",
		"D-1 01 .. ... | D-2 .. .. ... | D-3 .. .. ...",
		"E-1 01 .. ... | E-2 .. .. ... | E-3 .. .. ...",
		"F-1 01 .. ... | F-2 .. .. ... | F-3 .. .. ...",
	};

	void SetUp() override
	{
		EditorFixture::SetUp();
		setGrid(numbered);
	}
};

TEST_F(PatternEditorStructure, InsertAndDeleteCellsAndLines)
{
	struct Case
	{
		const char* name;
		std::function<bool(PatternEditor&)> run;
		Grid after;
	};
	const Case cases[] = {
		{"insert note", [](PatternEditor& e) { return e.insertNote(1, 1); }, {
			"C-1 01 .. ... | C-2 .. .. ... | C-3 .. .. ...",
			"D-1 01 .. ... | ... .. .. ... | D-3 .. .. ...",
			"E-1 01 .. ... | D-2 .. .. ... | E-3 .. .. ...",
			"F-1 01 .. ... | E-2 .. .. ... | F-3 .. .. ..."}},
		{"insert note at the last row", [](PatternEditor& e) { return e.insertNote(2, 3); }, {
			"C-1 01 .. ... | C-2 .. .. ... | C-3 .. .. ...",
			"D-1 01 .. ... | D-2 .. .. ... | D-3 .. .. ...",
			"E-1 01 .. ... | E-2 .. .. ... | E-3 .. .. ...",
			"F-1 01 .. ... | F-2 .. .. ... | ... .. .. ..."}},
		{"delete note", [](PatternEditor& e) { return e.deleteNote(0, 0); }, {
			"D-1 01 .. ... | C-2 .. .. ... | C-3 .. .. ...",
			"E-1 01 .. ... | D-2 .. .. ... | D-3 .. .. ...",
			"F-1 01 .. ... | E-2 .. .. ... | E-3 .. .. ...",
			"... .. .. ... | F-2 .. .. ... | F-3 .. .. ..."}},
		{"insert line", [](PatternEditor& e) { return e.insertLine(2); }, {
			"C-1 01 .. ... | C-2 .. .. ... | C-3 .. .. ...",
			"D-1 01 .. ... | D-2 .. .. ... | D-3 .. .. ...",
			EMPTY_ROW,
			"E-1 01 .. ... | E-2 .. .. ... | E-3 .. .. ..."}},
		{"delete line at the last row", [](PatternEditor& e) { return e.deleteLine(3); }, {
			"C-1 01 .. ... | C-2 .. .. ... | C-3 .. .. ...",
			"D-1 01 .. ... | D-2 .. .. ... | D-3 .. .. ...",
			"E-1 01 .. ... | E-2 .. .. ... | E-3 .. .. ...",
			EMPTY_ROW}},
	};
	// Each case is undone before the next, so all start from numbered.
	for (const Case& c : cases)
	{
		EXPECT_TRUE(c.run(editor)) << c.name;
		EXPECT_EQ(grid(), c.after) << c.name;
		EXPECT_TRUE(editor.undo()) << c.name;
		EXPECT_EQ(grid(), numbered) << c.name;
	}
	// Channel 3 and row 4 are one past the grid and -1 one before; all are refused.
	for (auto outside : {std::make_pair(3, 0), std::make_pair(0, 4), std::make_pair(-1, 0), std::make_pair(0, -1)})
	{
		EXPECT_FALSE(editor.insertNote(outside.first, outside.second));
		EXPECT_FALSE(editor.deleteNote(outside.first, outside.second));
	}
	EXPECT_FALSE(editor.insertLine(4));
	EXPECT_FALSE(editor.deleteLine(-1));
	EXPECT_EQ(grid(), numbered);
}

TEST_F(PatternEditorStructure, ResizeExpandAndShrink)
{
	// 0 and 257 rows are refused; resizing to the current 4 rows succeeds but records no step.
	EXPECT_FALSE(editor.resizePattern(0));
	EXPECT_FALSE(editor.resizePattern(257));
	EXPECT_TRUE(editor.resizePattern(4));
	EXPECT_FALSE(editor.hasUndoStep());

	ASSERT_TRUE(editor.resizePattern(2));
	EXPECT_EQ(grid(), Grid(numbered.begin(), numbered.begin() + 2));
	ASSERT_TRUE(editor.resizePattern(3));
	EXPECT_EQ(grid(), (Grid{numbered[0], numbered[1], EMPTY_ROW}));
	listener->checkUnchangedOutside();
	ASSERT_TRUE(editor.expandPattern());
	// Expanding doubles 3 rows to 6, old row r going to row 2r: 0, 2 and 4.
	EXPECT_EQ(grid(), (Grid{numbered[0], EMPTY_ROW, numbered[1], EMPTY_ROW, EMPTY_ROW, EMPTY_ROW}));
	ASSERT_TRUE(editor.shrinkPattern());
	// Shrinking keeps the even rows 0, 2 and 4 as rows 0, 1 and 2.
	EXPECT_EQ(grid(), (Grid{numbered[0], numbered[1], EMPTY_ROW}));
	// The two resizes merged into one step, expand and shrink are their own.
	EXPECT_EQ(undoSteps(), 3);
	EXPECT_EQ(grid(), numbered);
	EXPECT_TRUE(editor.getRowsChanged());

	listener->received.clear();
	// With false the resize makes no undo step but still notifies the change.
	ASSERT_TRUE(editor.resizePattern(5, false));
	EXPECT_EQ(grid(), (Grid{numbered[0], numbered[1], numbered[2], numbered[3], EMPTY_ROW}));
	EXPECT_TRUE(listener->hasReceived(EditorBase::NotificationChanges));
	EXPECT_FALSE(editor.hasUndoStep());
}

TEST_F(PatternEditorStructure, ExpandAndShrinkLimits)
{
	EXPECT_TRUE(editor.resizePattern(128));
	// 128 rows double to 256, the most a pattern may have, so a second expand and an expand of 129
	// rows, which would give 258, are refused.
	EXPECT_TRUE(editor.expandPattern());
	EXPECT_EQ(editor.getNumRows(), 256);
	EXPECT_FALSE(editor.expandPattern());
	EXPECT_TRUE(editor.resizePattern(129));
	EXPECT_FALSE(editor.expandPattern());
	EXPECT_TRUE(editor.resizePattern(5));
	// 5 rows halve to 2, rounding down.
	EXPECT_TRUE(editor.shrinkPattern());
	EXPECT_EQ(editor.getNumRows(), 2);
	// Rows 0, 2 and 4 held the first three rows after the expansion.
	EXPECT_EQ(grid(), (Grid{numbered[0], numbered[1]}));
	EXPECT_TRUE(editor.resizePattern(1));
	// A single row cannot be halved.
	EXPECT_FALSE(editor.shrinkPattern());
}

TEST_F(PatternEditorStructure, AResizeAfterUndoKeepsTheRestoredRows)
{
	// Merged into the step before, the second resize would overwrite the
	// snapshot the undo restored and lose rows 2 and 3.
	ASSERT_TRUE(editor.resizePattern(2));
	ASSERT_TRUE(editor.undo());
	ASSERT_TRUE(editor.resizePattern(3));
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(grid(), numbered);
	EXPECT_FALSE(editor.hasUndoStep());

	// The same after attaching another pattern and back, and after reset.
	ASSERT_TRUE(editor.resizePattern(2));
	editor.attachPattern(&song.module().patterns[1], &song.module());
	editor.attachPattern(pattern, &song.module());
	ASSERT_TRUE(editor.resizePattern(3));
	// Two steps: after attaching away and back the second resize did not merge into the first.
	EXPECT_EQ(undoSteps(), 2);
	EXPECT_EQ(grid(), numbered);
	editor.reset();
	ASSERT_TRUE(editor.resizePattern(3));
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(grid(), numbered);
}

TEST_F(PatternEditorStructure, UndoRestoresTheSnapshotsCursor)
{
	moveCursor(1, 1, 3);
	ASSERT_TRUE(editor.writeNote(61));
	moveCursor(2, 2);
	ASSERT_TRUE(editor.writeNote(62));
	EXPECT_TRUE(editor.getCursorChanged() == false);
	moveCursor(0, 3, 7);
	ASSERT_TRUE(editor.undo());
	// The cursor saved with the undone step, not the (0, 3, 7) set just before.
	EXPECT_EQ(editor.cursor, (PatternEditorTools::Position{2, 2, 0}));
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(editor.cursor, (PatternEditorTools::Position{1, 1, 3}));
	EXPECT_EQ(grid(), numbered);
	ASSERT_TRUE(editor.redo());
	EXPECT_EQ(cell(1, 1), "C-5 01 .. ...");
	// The second step's before snapshot took the first one's slot.
	EXPECT_EQ(editor.cursor, (PatternEditorTools::Position{2, 2, 0}));
}

TEST_F(PatternEditorStructure, UndoStacksFollowTheirPatterns)
{
	TXMPattern* second = &song.module().patterns[1];
	moveCursor(0, 0);
	ASSERT_TRUE(editor.writeNote(70));
	editor.attachPattern(second, &song.module());
	EXPECT_FALSE(editor.hasUndoStep());
	ASSERT_TRUE(editor.writeNote(71));
	editor.attachPattern(pattern, &song.module());
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(grid(), numbered);
	// Undoing pattern 0 left pattern 1's note: the stacks are separate.
	EXPECT_EQ(formatCell(second->cell(0, 0)), "A#5 01 .. ...");
	EXPECT_FALSE(editor.undo());
	editor.attachPattern(second, &song.module());
	// Pattern 1's step was kept while another pattern was attached.
	EXPECT_EQ(undoSteps(), 1);
	EXPECT_EQ(formatCell(second->cell(0, 0)), EMPTY_CELL);
}

TEST_F(PatternEditorStructure, TheNinthPatternLeftDropsTheOldestStack)
{
	XModule& module = song.module();
	// Patterns 3 to 11 get the fixture's size, 4 rows of 3 channels.
	for (int i = 3; i < 12; i++)
		module.patterns[i].allocate(4, 3, 2);
	module.header.patternCount = 12;
	// Patterns 0..9 each get a step; 10 is attached last. Ten patterns
	// left: nine parked stacks wanted, eight kept.
	for (int i = 0; i <= 10; i++)
	{
		editor.attachPattern(&module.patterns[i], &module);
		if (i < 10)
		{
			ASSERT_TRUE(editor.writeNote(1 + i));
		}
	}
	// Pattern 11 has no step: its empty stack is dropped, not parked.
	editor.attachPattern(&module.patterns[11], &module);
	editor.attachPattern(&module.patterns[10], &module);
	for (int i = 0; i < 10; i++)
	{
		editor.attachPattern(&module.patterns[i], &module);
		// The stacks of patterns 0 and 1, parked first, were dropped; 2 to 9 still have their
		// step.
		EXPECT_EQ(editor.hasUndoStep(), i >= 2) << "pattern " << i;
	}
}

TEST_F(PatternEditorStructure, ClearPatternAndNormalizeMakeNoStep)
{
	pattern->cell(1, 1)[4] = 32;
	moveCursor(0, 0);
	ASSERT_TRUE(editor.writeNote(1));
	EXPECT_EQ(pattern->cell(1, 1)[4], 0) << "arpeggio without operand becomes the empty effect";
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(grid(), numbered);
	// Nothing is left to undo, so the normalization of cell (1, 1) was part of the note's step.
	EXPECT_FALSE(editor.undo());
	editor.clearPattern();
	EXPECT_EQ(grid(), Grid(4, EMPTY_ROW));
	// clearPattern empties all four rows without a step.
	EXPECT_FALSE(editor.hasUndoStep());
}

TEST_F(PatternEditorStructure, WithoutAPatternNothingHappens)
{
	// A detached editor refuses every edit and reports 0 channels and instrument -1.
	PatternEditor empty;
	EXPECT_FALSE(empty.writeNote(49));
	EXPECT_FALSE(empty.resizePattern(8));
	EXPECT_FALSE(empty.insertLine(0));
	EXPECT_FALSE(empty.undo());
	EXPECT_FALSE(empty.paste(PatternEditor::ClipBoardTypeSelection));
	EXPECT_EQ(empty.getNumChannels(), 0);
	EXPECT_EQ(empty.getCurrentActiveInstrument(), -1);
	empty.clearPattern();
	empty.selectAll();
	EXPECT_FALSE(empty.hasValidSelection());
}
