/*
 * Tests the zapper's four operations on a song that is playing. SetUp adds a looped square sample,
 * plays from order 1 at tempo 90 and speed 3, and mixes 20 buffers. It then queues a sample
 * preview and clears the recorded host calls, so each test sees only what the zap itself calls.
 * The tests check the player's state, the song header, the pattern cells, the samples and the
 * order and names of the host calls: "ask", "wait", "songInfo", "unwait" and others.
 */
#include "PlayLogicFixture.h"
#include "editing/LoopedSquare.h"

#include "editing/ModuleServices.h"
#include "editing/SamplePlayer.h"

#include "quibbplay/model/XModule.h"

namespace
{
class ZapperTest : public PlayLogicFixture
{
protected:
	XModule& song = *document.getModule();

	void SetUp() override
	{
		putLoopedSquare(document, 4096, 64, 90);
		startPlayback();
		selectOrder(1);
		// Tempo 90 and speed 3 differ from the defaults of 125 and 6, so the zapAll case can tell
		// that it reset them.
		controller->setSpeed(90, 3);
		logic.playSong();
		mix(20);
		// A preview waits in the ring when the zap comes.
		SamplePlayer(document, *controller).playSample(0, 0, 48);
		calls.clear();
	}

	int bpm()
	{
		int tempo, speed;
		controller->getSpeed(tempo, speed);
		// Packs both values into one number; tempo 125 with speed 6 gives 12506.
		return tempo * 100 + speed;
	}
};

TEST_F(ZapperTest, ACancelledZapAllChangesNothing)
{
	// With the document marked changed and keepChanges false, zapAll goes no further than its
	// "ask" call.
	document.setChanged();
	keepChanges = false;
	const float playTime = controller->getPlayTime();
	zapper.zapAll();
	EXPECT_EQ(std::vector<std::string>{"ask"}, calls);
	EXPECT_FALSE(waitCursor);
	EXPECT_TRUE(controller->isPlaying());
	// An unchanged play time shows that the player was neither stopped nor restarted.
	EXPECT_EQ(playTime, controller->getPlayTime());
	EXPECT_EQ(ORDERS, song.header.orderCount);
	EXPECT_EQ(49, cell(2, 0, 0)[0]);
	EXPECT_NE(nullptr, song.samples[0].data);
	EXPECT_EQ(1, document.currentOrderIndex);
	mix(2);
}

TEST_F(ZapperTest, ZapAllAndZapSongStopAndStartAnEmptySong)
{
	struct Case
	{
		PlayerController::PlayModes mode;
		bool all;
		int channels;
	} cases[] = {
		// The song's channel count goes with its instruments.
		{PlayerController::PlayModeProTracker3, false, 8},
		{PlayerController::PlayModeFastTracker2, true, 8},
		{PlayerController::PlayModeProTracker2, true, 4},
	};
	// Each case plays the song again and queues a new preview, because the zap in the previous
	// case stopped playback.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(::testing::Message() << c.mode << (c.all ? " all" : " song"));
		controller->switchPlayMode(c.mode);
		logic.playSong();
		SamplePlayer(document, *controller).playSample(0, 0, 48);
		calls.clear();
		c.all ? zapper.zapAll() : zapper.zapSong();
		// The play time is already zero before any buffer is mixed, so the zap resets it straight
		// away.
		EXPECT_EQ(0.0f, controller->getPlayTime());
		mix(2);
		EXPECT_FALSE(controller->isPlaying());
		EXPECT_FALSE(waitCursor);
		EXPECT_EQ(c.all ? "ask" : "wait", calls.front());
		EXPECT_EQ("unwait", calls.back());
		EXPECT_TRUE(called("ensureStopped"));
		EXPECT_TRUE(called("songInfo"));
		EXPECT_TRUE(called("recorderRange"));
		EXPECT_EQ(c.channels, song.header.channelCount);
		EXPECT_EQ(1, song.header.orderCount);
		// Pattern 2 is either freed or has its first cell cleared.
		EXPECT_TRUE(!song.patterns[2].data || cell(2, 0, 0)[0] == 0);
		EXPECT_EQ(0, document.currentOrderIndex);
		EXPECT_EQ(document.getPattern(0, false), document.getPatternEditor()->getPattern());
		EXPECT_EQ(-1, document.getModuleServices()->getEstimatedSongLength());
		// Sample data is freed only by zapAll; zapSong keeps the samples.
		EXPECT_EQ(c.all, song.samples[0].data == nullptr);
		if (c.all)
		{
			EXPECT_EQ(12506, bpm());
			EXPECT_EQ(125, song.header.tempo);
			EXPECT_EQ(6, song.header.speed);
		}
		// Playing the new song starts at its first row.
		logic.playSong();
		mix(1);
		EXPECT_EQ(0, heard().order);
		logic.stopSong();
	}
}

TEST_F(ZapperTest, ZapInstrumentsAndZapPatternKeepPlaying)
{
	zapper.zapInstruments();
	mix(2);
	EXPECT_TRUE(controller->isPlaying());
	EXPECT_EQ(nullptr, song.samples[0].data);
	EXPECT_EQ(49, cell(2, 0, 0)[0]);
	EXPECT_EQ(ORDERS, song.header.orderCount);
	EXPECT_EQ((std::vector<std::string>{"wait", "songInfo", "unwait"}), calls);

	calls.clear();
	selectPattern(2);
	// Clearing the changed flag first means that hasChanged afterwards can only come from
	// zapPattern.
	document.clearChanged();
	zapper.zapPattern();
	mix(2);
	EXPECT_TRUE(controller->isPlaying());
	EXPECT_EQ(0, cell(2, 0, 0)[0]);
	// Pattern 1 keeps its note, so zapPattern clears only the selected pattern.
	EXPECT_EQ(49, cell(1, 0, 0)[0]);
	EXPECT_FALSE(document.getPatternEditor()->hasUndoStep());
	// The cleared cells tell the document nothing: the zap marks the song
	// changed, or quitting would drop it unasked.
	EXPECT_TRUE(document.hasChanged());
	EXPECT_EQ((std::vector<std::string>{"wait", "songInfo", "unwait"}), calls);
}
}
