// A pattern editor attached to a 3-channel, 4-row pattern of a song, with
// a recording listener that checks the critical-section rule after every
// operation.
#ifndef QUIBBTEST_EDITING_EDITORFIXTURE_H
#define QUIBBTEST_EDITING_EDITORFIXTURE_H

#include "PatternGrid.h"
#include "RecordingListener.h"

#include "support/formats/SongBuilder.h"

#include "editing/PatternEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

typedef std::vector<std::string> Grid;

const std::string EMPTY_CELL = "... .. .. ...";
const std::string EMPTY_ROW = EMPTY_CELL + " | " + EMPTY_CELL + " | " + EMPTY_CELL;

class EditorFixture : public ::testing::Test
{
protected:
	EditorFixture() : song(3, 2) {}

	void SetUp() override
	{
		for (int i = 0; i < 3; i++)
			song.addPattern(4);
		song.setOrders({0, 1, 2});
		pattern = &song.module().patterns[0];
		editor.attachPattern(pattern, &song.module());
		listener.reset(new RecordingListener(pattern));
		editor.addNotificationListener(listener.get());
	}

	void TearDown() override { listener->checkClosed(); }

	void setGrid(const Grid& grid) { ::setGrid(*pattern, grid); }
	Grid grid() const { return formatGrid(*pattern); }
	std::string cell(int channel, int row) const { return formatCell(pattern->cell(row, channel)); }
	void setCell(int channel, int row, const std::string& text) { parseCell(text, pattern->cell(row, channel)); }
	void moveCursor(int channel, int row, int inner = 0) { editor.cursor = {channel, row, inner}; }

	int undoSteps()
	{
		int steps = 0;
		while (editor.undo())
			steps++;
		return steps;
	}

	SongBuilder song;
	TXMPattern* pattern = nullptr;
	// Declared before the editor, so that it outlives the editor's last
	// notification.
	std::unique_ptr<RecordingListener> listener;
	PatternEditor editor;
};

#endif
