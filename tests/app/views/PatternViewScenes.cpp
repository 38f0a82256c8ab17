/*
 * Fills the scene song's patterns with a staggered grid of notes and effects, then attaches
 * pattern 1 to the editor and view, setting the cursor, selection, play marker, muted channel and
 * highlights that the pictures share.
 */
#include "PatternViewScenes.h"

void fillSceneSong(SongBuilder& song, int patterns)
{
	for (int p = 0; p < patterns; p++)
	{
		const int rows = song.module().patterns[p].rows;
		for (int c = 0; c < 8; c++)
		{
			// Starting at row (c + p) % 3 staggers each channel by one row, so in pattern 1
			// channel 2 starts at row 0 and channel 0 at row 1.
			for (int r = (c + p) % 3; r < rows; r += 3)
			{
				song.note(p, r, c, (qb_ubyte)(25 + (r * 7 + c * 5 + p) % 60), (qb_ubyte)(1 + (r + c) % 20));
				if (r % 2 == 0)
					song.effect(p, r, c, 0, 0x0C, (qb_ubyte)(r * 3 % 0x40));
				if (r % 4 == 1)
					song.effect(p, r, c, 1, 0x0A, (qb_ubyte)(0x10 + c));
			}
		}
	}
}

void setUpDefaultScene(SongBuilder& song, PatternEditor& editor, PatternEditorControl& view)
{
	fillSceneSong(song, 3);
	editor.attachPattern(&song.module().patterns[1], &song.module());
	view.attachPatternEditor(&editor);
	view.editedOrderIndex = 1;
	view.prospective = true;
	view.scrollMode = PatternEditorControl::ScrollModeStayInCenter;
	view.highlightRow1 = view.highlightRow2 = true;
	view.muteChannels[2] = 1;
	editor.cursor = {1, 2, 3};
	editor.selection.start = {2, 1, 1};
	editor.selection.end = {3, 4, 6};
	view.playMarkerOrder = 1;
	view.playMarkerRow = 4;
	view.setRow(2, true);
}
