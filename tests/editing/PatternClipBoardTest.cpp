/*
 * Tests PatternEditor's block copy, cut, clear and paste through ClipBoard. SOURCE fills the
 * editor's pattern with four rows by three channels, and every cell of pattern 1 holds T, so
 * pasted cells stand out. A Position is {channel, row, inner}; inner 0 is the note, 1 and 2 are
 * the instrument digits, 3 and 4 the volume digits, 5 the effect, and 6 and 7 the operand digits.
 * Each paste goes through pasteIntoTarget, which reattaches the source pattern afterwards so the
 * next checks read SOURCE again.
 */
#include "EditorFixture.h"

namespace
{
	typedef PatternEditorTools::Position Position;

	const Grid SOURCE = {
		"C-1 01 10 A01 | C-2 02 20 A02 | C-3 03 30 A03",
		"D-1 11 11 111 | D-2 12 21 112 | D-3 13 31 113",
		"E-1 21 12 121 | E-2 22 22 122 | E-3 23 32 123",
		"F-1 31 13 131 | F-2 32 23 132 | F-3 33 33 133",
	};
	const std::string T = "B-7 77 3F F77";
	const std::string TARGET_ROW = T + " | " + T + " | " + T;
	const Grid TARGET(4, TARGET_ROW);
}

class PatternClipBoard : public EditorFixture
{
protected:
	void SetUp() override
	{
		EditorFixture::SetUp();
		// The fixture's setGrid fills the pattern attached to the editor, while ::setGrid fills
		// whichever pattern it is given.
		setGrid(SOURCE);
		::setGrid(song.module().patterns[1], TARGET);
	}

	void select(Position start, Position end)
	{
		editor.selection.start = start;
		editor.selection.end = end;
	}

	// Pastes the clipboard into pattern 1 at (channel, row); its grid.
	Grid pasteIntoTarget(const PatternEditor::ClipBoard& clipBoard, int channel, int row, bool transparent = false)
	{
		// Pastes with the cursor at (channel, row) and returns pattern 1's grid; the original
		// pattern is reattached afterwards, so grid() and copy keep working on SOURCE.
		TXMPattern& target = song.module().patterns[1];
		editor.attachPattern(&target, &song.module());
		moveCursor(channel, row);
		EXPECT_TRUE(editor.paste(clipBoard, transparent));
		Grid result = formatGrid(target);
		editor.attachPattern(pattern, &song.module());
		return result;
	}

	PatternEditor::ClipBoard clipBoard;
};

TEST_F(PatternClipBoard, BlocksCopyTheInnerColumnsTheyCover)
{
	struct Case
	{
		const char* name;
		Position start, end;
		int channel, row;
		Grid pasted;
	};
	// The columns between the two corners are taken in reading order: from channel 0's volume
	// through channel 2's note covers all of channel 1. The edge case pastes three channels at
	// channel 2, row 3, so only C-1 lands; the clamped case keeps row 3 alone.
	const Case cases[] = {
		{"one channel, effect digit and operand high digit", {1, 3, 5}, {1, 3, 6}, 0, 0, {
			"B-7 77 3F 137 | " + T + " | " + T,
			TARGET_ROW, TARGET_ROW, TARGET_ROW}},
		{"volume column of channel 0 to the note of channel 2", {0, 0, 3}, {2, 1, 0}, 0, 0, {
			"B-7 77 10 A01 | C-2 02 20 A02 | C-3 77 3F F77",
			"B-7 77 11 111 | D-2 12 21 112 | D-3 77 3F F77",
			TARGET_ROW, TARGET_ROW}},
		{"corners in reverse order, start inner 4 acts as 3", {2, 1, 0}, {0, 0, 4}, 0, 0, {
			"B-7 77 10 A01 | C-2 02 20 A02 | C-3 77 3F F77",
			"B-7 77 11 111 | D-2 12 21 112 | D-3 77 3F F77",
			TARGET_ROW, TARGET_ROW}},
		{"instrument low digit widens to the whole instrument", {2, 2, 2}, {2, 2, 2}, 1, 3, {
			TARGET_ROW, TARGET_ROW, TARGET_ROW,
			T + " | B-7 23 3F F77 | " + T}},
		{"cells past the pattern's edge are dropped", {0, 0, 0}, {2, 1, 7}, 2, 3, {
			TARGET_ROW, TARGET_ROW, TARGET_ROW,
			T + " | " + T + " | C-1 01 10 A01"}},
		{"corners outside the pattern are clamped", {-5, 3, 0}, {7, 9, 7}, 0, 0, {
			SOURCE[3], TARGET_ROW, TARGET_ROW, TARGET_ROW}},
	};
	for (const Case& c : cases)
	{
		select(c.start, c.end);
		ASSERT_TRUE(editor.copy(clipBoard)) << c.name;
		EXPECT_EQ(grid(), SOURCE) << c.name;
		EXPECT_EQ(pasteIntoTarget(clipBoard, c.channel, c.row), c.pasted) << c.name;
		::setGrid(song.module().patterns[1], TARGET);
	}
}

TEST_F(PatternClipBoard, ClearingAndCuttingTouchExactlyTheBlock)
{
	const Grid cleared = {
		"C-1 01 .. ... | ... .. .. ... | ... 03 30 A03",
		"D-1 11 .. ... | ... .. .. ... | ... 13 31 113",
		SOURCE[2], SOURCE[3],
	};
	select({0, 0, 4}, {2, 1, 0});
	// Reversed corners with inner 4 behave as volume through channel 2's note, and only those
	// fields become dots.
	ASSERT_TRUE(editor.clearSelection());
	EXPECT_EQ(grid(), cleared);
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(grid(), SOURCE);

	ASSERT_TRUE(editor.cut(clipBoard));
	EXPECT_EQ(grid(), cleared);
	EXPECT_EQ(pasteIntoTarget(clipBoard, 0, 2), (Grid{TARGET_ROW, TARGET_ROW,
		"B-7 77 10 A01 | C-2 02 20 A02 | C-3 77 3F F77",
		"B-7 77 11 111 | D-2 12 21 112 | D-3 77 3F F77"}));
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(grid(), SOURCE);
	// The cut, and the clear before it, each undo in one step, leaving no undo step afterwards.
	EXPECT_FALSE(editor.hasUndoStep());
}

TEST_F(PatternClipBoard, TransparentPasteWritesOnlyWhatTheBlockHolds)
{
	setGrid({
		"C-4 .. .. ... | ... .. 40 ... | ... 05 .. ...",
		"... .. .. 200 | ... .. .. ... | D-4 .. .. ...",
	});
	select({0, 0, 0}, {2, 1, 7});
	ASSERT_TRUE(editor.copy(clipBoard));
	// Fields that are empty in the block leave the target's text in place; for example "40"
	// replaces only channel 1's volume.
	EXPECT_EQ(pasteIntoTarget(clipBoard, 0, 1, true), (Grid{TARGET_ROW,
		"C-4 77 3F F77 | B-7 77 40 F77 | B-7 75 3F F77",
		"B-7 77 3F 277 | " + T + " | D-4 77 3F F77",
		TARGET_ROW}));
}

TEST_F(PatternClipBoard, NoSelectionKeepsTheClipboardAndAnEmptyClipboardPastesNothing)
{
	EXPECT_TRUE(clipBoard.isEmpty());
	moveCursor(0, 0);
	// An empty clipboard pastes nothing and records no undo step.
	EXPECT_FALSE(editor.paste(clipBoard));
	EXPECT_FALSE(editor.hasUndoStep());

	select({1, 1, 0}, {1, 1, 7});
	ASSERT_TRUE(editor.copy(clipBoard));
	select({-1, -1, 0}, {-1, -1, 7});
	// A selection at -1 counts as none, and one lying wholly past the pattern copies nothing;
	// either way the clipboard keeps its earlier D-2 cell.
	EXPECT_FALSE(editor.copy(clipBoard));
	EXPECT_FALSE(editor.cut(clipBoard));
	select({5, 7, 0}, {9, 9, 7});
	EXPECT_FALSE(editor.copy(clipBoard));
	EXPECT_FALSE(clipBoard.isEmpty());
	EXPECT_EQ(pasteIntoTarget(clipBoard, 0, 0), (Grid{"D-2 12 21 112 | " + T + " | " + T,
		TARGET_ROW, TARGET_ROW, TARGET_ROW}));
	EXPECT_FALSE(editor.hasUndoStep());
}

TEST_F(PatternClipBoard, TheProgramWideClipboardsAreThreeAndSurviveAttaching)
{
	PatternEditor::ClipBoard* selectionClipBoard = PatternEditor::ClipBoard::getInstance(PatternEditor::ClipBoardTypeSelection);
	ASSERT_NE(selectionClipBoard, nullptr);
	EXPECT_NE(selectionClipBoard, PatternEditor::ClipBoard::getInstance(PatternEditor::ClipBoardTypeTrack));
	// One instance per type and none for ClipBoardTypeCount.
	EXPECT_EQ(PatternEditor::ClipBoard::getInstance(PatternEditor::ClipBoardTypeCount), nullptr);
	editor.selectChannel(2);
	ASSERT_TRUE(editor.copy(PatternEditor::ClipBoardTypeTrack));
	PatternEditor other;
	other.attachPattern(&song.module().patterns[1], &song.module());
	other.cursor = {0, 0, 0};
	// A separate editor reads the track clipboard filled by the first, so channel 2's rows land in
	// channel 0 of pattern 1.
	ASSERT_TRUE(other.paste(PatternEditor::ClipBoardTypeTrack));
	EXPECT_EQ(formatGrid(song.module().patterns[1])[3], "F-3 33 33 133 | " + T + " | " + T);
}

TEST_F(PatternClipBoard, AutoResizeGrowsThePatternInsideThePastesStep)
{
	TXMPattern& target = song.module().patterns[1];
	// The listener is removed before both patterns are reallocated outside the editor, and a new
	// one is attached for the target.
	editor.removeNotificationListener(listener.get());
	ASSERT_TRUE(target.allocate(64, 3, 2));
	ASSERT_TRUE(pattern->allocate(40, 3, 2));
	setGrid(SOURCE);
	editor.selectAll();
	ASSERT_TRUE(editor.copy(clipBoard));

	editor.attachPattern(&target, &song.module());
	listener.reset(new RecordingListener(&target));
	editor.addNotificationListener(listener.get());
	editor.autoResize = true;
	moveCursor(0, 30);
	// The copy covers all 40 rows, so a paste at row 30 needs 70 rows and the pattern grows inside
	// the same undo step.
	ASSERT_TRUE(editor.paste(clipBoard));
	EXPECT_EQ(target.rows, 70);
	EXPECT_EQ(formatCell(target.cell(33, 2)), "F-3 33 33 133");
	EXPECT_TRUE(listener->hasReceived(EditorBase::NotificationPrepareCritical));
	listener->checkUnchangedOutside();
	ASSERT_TRUE(editor.undo());
	// One undo restores the 64 rows and leaves no further step.
	EXPECT_EQ(target.rows, 64);
	EXPECT_FALSE(editor.hasUndoStep());

	ASSERT_TRUE(editor.resizePattern(256));
	moveCursor(0, 240);
	ASSERT_TRUE(editor.paste(clipBoard));
	// 240 + 40 would exceed 256 rows; the pattern stops at 256 and SOURCE's row 3 lands at 243.
	EXPECT_EQ(target.rows, 256);
	EXPECT_EQ(formatCell(target.cell(243, 0)), "F-1 31 13 131");

	// Without auto-resize the rows past the end are dropped.
	editor.autoResize = false;
	ASSERT_TRUE(editor.resizePattern(64));
	moveCursor(0, 60);
	ASSERT_TRUE(editor.paste(clipBoard));
	EXPECT_EQ(target.rows, 64);
	// Only rows 60 to 63 fit, and row 63 gets SOURCE's row 3.
	EXPECT_EQ(formatCell(target.cell(63, 0)), "F-1 31 13 131");
}
