/*
 * Saves a four-row, three-channel grid as an extended pattern or track file in a temporary
 * directory and loads it back through the editor. It checks that each load is one undo step, and
 * that bad, missing or unwritable files change neither the pattern nor the undo history.
 */
#include "EditorFixture.h"

#include "support/files/TempDirectory.h"

class PatternEditorFiles : public EditorFixture
{
protected:
	const Grid content = {
		"C-4 01 40 A0F | ... .. -3 ... | === .. .. ...",
		"... .. .. ... | D#5 1F .. E15 | ... .. .. X12",
		"... 02 S4 300 | ... .. .. ... | B-7 80 P8 F06",
		EMPTY_ROW,
	};
	TempDirectory directory;
};

TEST_F(PatternEditorFiles, PatternFilesRoundTripAndLoadAsOneStep)
{
	setGrid(content);
	const std::string path = directory.file("block.xp");
	ASSERT_TRUE(editor.saveExtendedPattern(path.c_str()));

	TXMPattern& other = song.module().patterns[1];
	editor.attachPattern(&other, &song.module());
	ASSERT_TRUE(editor.resizePattern(2));
	ASSERT_TRUE(editor.loadExtendedPattern(path.c_str()));
	// The loaded pattern has 32 channels although three were saved, so each row is compared only
	// over the saved width.
	EXPECT_EQ(other.channels, 32);
	EXPECT_EQ(other.rows, 4);
	for (int row = 0; row < 4; row++)
		EXPECT_EQ(formatGrid(other)[row].substr(0, content[row].size()), content[row]) << row;
	// One undo brings back both the two rows from the resize and the three channels, so the load
	// was a single step.
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(other.channels, 3);
	EXPECT_EQ(other.rows, 2);
	ASSERT_TRUE(editor.redo());
	EXPECT_EQ(other.channels, 32);
}

TEST_F(PatternEditorFiles, TrackFilesRoundTripIntoTheCursorChannel)
{
	setGrid(content);
	const std::string path = directory.file("track.xt");
	moveCursor(1, 0);
	ASSERT_TRUE(editor.saveExtendedTrack(path.c_str()));
	moveCursor(0, 0);
	ASSERT_TRUE(editor.loadExtendedTrack(path.c_str()));
	for (int row = 0; row < 4; row++)
		EXPECT_EQ(cell(0, row), cell(1, row)) << row;
	ASSERT_TRUE(editor.undo());
	EXPECT_EQ(grid(), content);
}

TEST_F(PatternEditorFiles, FilesThatAreNoneLoadNothingAndRecordNothing)
{
	setGrid(content);
	const std::string junk = writeFileIn(directory, "junk.xp", {1, 2, 3});
	EXPECT_FALSE(editor.loadExtendedPattern(junk.c_str()));
	EXPECT_FALSE(editor.loadExtendedTrack(junk.c_str()));
	EXPECT_FALSE(editor.loadExtendedPattern(directory.file("missing.xp").c_str()));
	EXPECT_EQ(grid(), content);
	EXPECT_FALSE(editor.hasUndoStep());
	moveCursor(3, 0);
	// Channel 3 lies outside the three-channel pattern, so there is no track to save.
	EXPECT_FALSE(editor.saveExtendedTrack(directory.file("track.xt").c_str()));
	EXPECT_FALSE(editor.saveExtendedPattern((directory.file("no/such/dir.xp")).c_str()));
}
