/*
 * Tests PlayerLogic's commands against the fixture's scripted host. Each test starts the audio in
 * SetUp, issues play commands, and mixes buffers so the controller moves. It then checks the
 * controller's state, the heard position, the cursor and the recorded display calls. Calls are
 * cleared just before the step under test, so only that step's calls are compared.
 */
#include "PlayLogicFixture.h"

#include "editing/PatternEditor.h"

namespace
{
class PlayerLogicTest : public PlayLogicFixture
{
protected:
	void SetUp() override { startPlayback(); }
	int cursorRow() { return document.getPatternEditor()->cursor.row; }
};

// One play command. patternPlay is whether pattern 1 plays alone, rowOnly whether a single row
// plays, and row is the row heard after one buffer.
struct CommandCase
{
	const char* name;
	void (*command)(PlayerLogic&);
	bool patternPlay;
	bool rowOnly;
	int row;
};

TEST_F(PlayerLogicTest, PlayCommandsStartWhereTheyShould)
{
	// Each case starts from order 1 with the cursor on row 3. playSong(5) starts at row 5,
	// playPattern at row 0, and playPosition and playRow at the cursor's row 3.
	const CommandCase cases[] = {
		{"song", [](PlayerLogic& l) { l.playSong(5); }, false, false, 5},
		{"pattern", [](PlayerLogic& l) { l.playPattern(); }, true, false, 0},
		{"position", [](PlayerLogic& l) { l.playPosition(false); }, true, false, 3},
		{"row", [](PlayerLogic& l) { l.playRow(); }, true, true, 3},
	};
	for (const CommandCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Stopping first puts every case on a stopped player, whatever the previous case left
		// playing.
		logic.stopSong();
		selectOrder(1);
		view->setRow(3);
		calls.clear();
		c.command(logic);
		mix(1);
		EXPECT_TRUE(controller->isPlaying());
		EXPECT_EQ(c.patternPlay, controller->isPlayingPattern(1));
		EXPECT_EQ(c.rowOnly, controller->isPlayingRowOnly());
		// Only the row play skips initPlayback.
		EXPECT_EQ(!c.rowOnly, called("initPlayback"));
		const Heard at = heard();
		EXPECT_EQ(c.row, at.row);
		// Only a song play has its order checked; for a pattern play this reduces to 1 == 1.
		EXPECT_EQ(1, c.patternPlay ? 1 : at.order);
		// A row play moves the cursor on one row, from 3 to 4; the other commands leave it on row
		// 3.
		EXPECT_EQ(c.rowOnly ? 4 : 3, cursorRow());
		EXPECT_EQ(c.rowOnly, logic.isRowPlaying());
		// Ends the row play, so the next case starts without one.
		logic.finishTraceAndRowPlay();
		EXPECT_FALSE(logic.isRowPlaying());
	}
}

TEST_F(PlayerLogicTest, ARowPlayDuringARowPlayOnlyRepositions)
{
	selectOrder(0);
	view->setRow(2);
	logic.playRow();
	mix(1);
	selectPattern(2);
	calls.clear();
	// With a row play running, playPosition(true) only moves the player to pattern 2, and the host
	// hears only songRow.
	logic.playPosition(true);
	EXPECT_EQ(std::vector<std::string>{"songRow"}, calls);
	EXPECT_TRUE(controller->isPlayingRowOnly());
	EXPECT_EQ(2, controller->getCurrentPatternIndex());
}

TEST_F(PlayerLogicTest, StopSongResetsRecorderPlayerAndMarks)
{
	view->playMarkerOrder = 1;
	view->playMarkerRow = 4;
	logic.playSong();
	// Twenty buffers make the play time positive, so its reset to zero is visible.
	mix(20);
	ASSERT_GT(controller->getPlayTime(), 0.0f);
	calls.clear();
	logic.stopSong();
	EXPECT_FALSE(controller->isPlaying());
	EXPECT_EQ(0.0f, controller->getPlayTime());
	EXPECT_EQ(-1, view->playMarkerOrder);
	EXPECT_EQ(-1, view->playMarkerRow);
	EXPECT_EQ((std::vector<std::string>{"paintView", "speed"}), calls);
}

TEST_F(PlayerLogicTest, ATraceRestoresItsStartWhenItEnds)
{
	struct Case
	{
		bool fromOrderList;
		int order;
		int pattern;
		std::string restore;
	} cases[] = {{true, 2, 2, "orderList 2"}, {false, 0, 1, "pattern"}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.restore);
		editingOrderPattern = c.fromOrderList;
		selectOrder(c.order);
		selectPattern(c.pattern);
		view->setRow(5);
		logic.playTrace();
		ASSERT_TRUE(logic.isTracePlaying());
		EXPECT_EQ(!c.fromOrderList, controller->isPlayingPattern());
		mix(30);
		// The user walks away meanwhile.
		selectOrder(0);
		view->setRow(0);
		logic.playTrace();
		calls.clear();
		logic.finishTraceAndRowPlay();
		EXPECT_FALSE(logic.isTracePlaying());
		EXPECT_FALSE(controller->isPlaying());
		EXPECT_EQ(c.pattern, document.currentPatternIndex);
		EXPECT_EQ(5, cursorRow());
		// The restore call sits between pause and resume, followed by a single repaint.
		EXPECT_EQ((std::vector<std::string>{"paintView", "speed", "pause", c.restore, "resume", "repaint"}), calls);
	}
}

TEST_F(PlayerLogicTest, TheLiveSwitchQueuesOrdersAndPatterns)
{
	logic.playSong();
	mix(2);
	// With the live switch on, continuing queues order 2 instead of jumping to it.
	logic.setLiveSwitch(true);
	selectOrder(2);
	logic.continuePlayingSong();
	EXPECT_EQ(2, controller->getNextOrderToPlay());
	EXPECT_EQ(0, heard().order);
	// The queue is taken at the end of order 0.
	int buffers = 0;
	// Rows are 8 per order. The 400-buffer bound turns a queue that is never taken into a failure
	// instead of a hang.
	while (heard().order == 0 && buffers++ < 400)
		mix(1);
	EXPECT_EQ(2, heard().order);
	EXPECT_EQ(-1, controller->getNextOrderToPlay());

	selectPattern(1);
	logic.continuePlayingPattern();
	EXPECT_EQ(1, controller->getNextPatternToPlay());
	// Switching live off drops both queues but keeps the song playing.
	logic.setLiveSwitch(false);
	EXPECT_EQ(-1, controller->getNextPatternToPlay());
	EXPECT_EQ(-1, controller->getNextOrderToPlay());
	EXPECT_TRUE(controller->isPlaying());
}

TEST_F(PlayerLogicTest, ContinuingRestartsOnlyWhatPlays)
{
	// A pattern play takes the new order's pattern from row 0, and a new
	// pattern at the same row.
	selectOrder(0);
	logic.playPattern();
	// Twelve buffers carry the pattern play past row 0, so keeping the row can be told apart from
	// restarting.
	mix(12);
	const int row = heard().row;
	ASSERT_GT(row, 0);
	selectPattern(2);
	logic.continuePlayingPattern();
	mix(1);
	EXPECT_TRUE(controller->isPlayingPattern(2));
	EXPECT_GE(heard().row, row);
	selectOrder(1);
	logic.continuePlayingSong();
	mix(1);
	EXPECT_TRUE(controller->isPlayingPattern(1));
	EXPECT_LE(heard().row, 1);

	// A song play restarts at the new order only while following.
	selectOrder(0);
	logic.playSong();
	mix(2);
	follow = false;
	selectOrder(2);
	logic.continuePlayingSong();
	mix(1);
	EXPECT_EQ(0, heard().order);
	follow = true;
	logic.continuePlayingSong();
	mix(1);
	EXPECT_EQ(2, heard().order);

	// Nothing starts a stopped song.
	logic.stopSong();
	logic.continuePlayingSong();
	logic.continuePlayingPattern();
	EXPECT_FALSE(controller->isPlaying());
}

TEST_F(PlayerLogicTest, EnsureStoppedAndPlaying)
{
	selectOrder(1);
	logic.playSong(4);
	mix(3);
	// With suspend, the song is only suspended, and ensureSongPlaying lifts that.
	logic.ensureSongStopped(true, true);
	EXPECT_TRUE(controller->isSuspended());
	logic.ensureSongPlaying(true);
	EXPECT_FALSE(controller->isSuspended());
	EXPECT_TRUE(controller->isPlaying());

	// Without suspend, the song stops and leaves a continue position, where ensureSongPlaying
	// resumes.
	logic.ensureSongStopped(true, false);
	EXPECT_FALSE(controller->isPlaying());
	int order, row;
	controller->getContinuePosition(order, row);
	logic.ensureSongPlaying(true);
	mix(1);
	EXPECT_TRUE(controller->isPlaying());
	EXPECT_EQ(order, heard().order);
	EXPECT_EQ(row, heard().row);
}

TEST_F(PlayerLogicTest, StopOtherPlayersPausesTheOtherControllers)
{
	PlayerController* other = master.createPlayerController(true);
	other->attachModuleEditor(&document);
	other->playSong(0, 0, nullptr);
	ASSERT_FALSE(other->isPaused());
	// With this set, playSong pauses every other controller of the master, here a second one
	// playing the same document.
	logic.setStopOtherPlayers(true);
	logic.playSong();
	EXPECT_TRUE(other->isPaused());
	EXPECT_FALSE(controller->isPaused());
}
}
