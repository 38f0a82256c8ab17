// A pattern file loaded while the song plays: the player is held for the
// read and goes on from the order and row it had reached.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "app/play/PlayerLogic.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "editing/SteppingDriver.h"

#include <gtest/gtest.h>

#include <string>

// The song has orders 0, 1 and 2, each a 32-row pattern, so the checks at order 1 fall inside a
// pattern with rows still to play after row 4.
TEST(TrackerLoadPlaying, APatternLoadedWhilePlayingGoesOnFromWhereTheSongWas)
{
	// Each stepping loop below stops after this many buffers, so a player that never reaches the
	// wanted position ends the loop and the asserts after it fail instead of the test hanging.
	constexpr int BUFFER_LIMIT = 2000;
	TempDirectory directory;
	XMBuilder::Song song;
	song.orders = { 0, 1, 2 };
	for (int p = 0; p < 3; p++)
		song.patterns.push_back(XMBuilder::Pattern(32));
	const std::string path = writeFileIn(directory, "three.xm", XMBuilder::bytes(song));
	SteppingDriver driver;
	TrackerFixture app(UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, path, 32, &driver);
	Tracker& tracker = app.tracker();
	tracker.setUseInternalDiskBrowser(false);
	// The pattern file is written before playback starts, so the load later reads a file that
	// already exists.
	ASSERT_TRUE(tracker.getPatternEditor()->saveExtendedPattern(directory.file("pattern.xp").c_str()));
	ASSERT_TRUE(tracker.getPlayerMaster()->start());
	PlayerController& player = *tracker.getPlayerController();
	tracker.getPlayerLogic().playSong();
	int order = 0, row = 0;
	// Steps one buffer at a time until the player reports order 1 at row 4 or beyond.
	for (int i = 0; i < BUFFER_LIMIT && (order != 1 || row < 4); i++)
	{
		driver.advance();
		player.getPosition(order, row);
	}
	ASSERT_EQ(1, order);
	const int rowBefore = row;

	// The position is read right after the load, with no buffer mixed between, so any jump caused
	// by the load shows up here.
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypePatternXP, directory.file("pattern.xp").c_str(), true, true, true));
	player.getPosition(order, row);
	EXPECT_EQ(1, order);
	EXPECT_EQ(rowBefore, row);
	EXPECT_TRUE(player.isPlaying());
	// Mixes until the row changes, which shows that playback really goes on after the load.
	for (int i = 0; i < BUFFER_LIMIT && row == rowBefore; i++)
	{
		driver.advance();
		player.getPosition(order, row);
	}
	EXPECT_EQ(1, order);
	EXPECT_GT(row, rowBefore);
}
