// The play and record logic while SDL's dummy device plays the song on its
// own thread: 500 recorded notes and their key-offs go into the pattern the
// replayer is reading, with cell edits and a pattern zap, while row, pattern
// and trace plays, repositions, live queues, previews and stops move the
// running replayer. Run under ThreadSanitizer by ./run-tests --tsan; it
// must report nothing.
#include "editing/LoopedSquare.h"
#include "app/play/PlayLogicFixture.h"

#include "editing/PatternEditor.h"
#include "editing/SamplePlayer.h"

#include "quibbplay/model/XModule.h"

#include <chrono>
#include <thread>

namespace
{
constexpr int NOTES = 500;
constexpr int ARMED_CHANNELS = 8;

class RecordingThreads : public PlayLogicFixture
{
protected:
	RecordingThreads() : PlayLogicFixture(true) {}

	void SetUp() override
	{
		putLoopedSquare(document, 8192, 50, 80);
		document.reloadSample(0, 0);
		for (int channel = 0; channel < ARMED_CHANNELS; channel++)
			controller->recordChannel(channel, true);
		view->switchEditMode(EditModeFastTracker2);
		recorder.recordMode = true;
		recorder.recordNoteDelay = true;
	}

	void press(int note)
	{
		UxEvent event(EventKeyPress);
		recorder.sendNoteDownToPatternEditor(&event, note, view);
	}
	void release(int note)
	{
		UxEvent event(EventKeyRelease);
		recorder.sendNoteUpToPatternEditor(&event, note, view);
	}
	static void pause() { std::this_thread::sleep_for(std::chrono::microseconds(300)); }

	// The play commands a user mixes in while recording, one per step.
	void command(int step)
	{
		switch (step % 10)
		{
		case 0:
			logic.playRow();
			logic.finishTraceAndRowPlay();
			logic.playSong();
			break;
		case 1:
			selectOrder(step % ORDERS);
			logic.continuePlayingSong();
			break;
		case 2:
			logic.setLiveSwitch(true);
			selectOrder((step + 1) % ORDERS);
			logic.continuePlayingSong();
			selectPattern(step % ORDERS);
			logic.continuePlayingPattern();
			logic.setLiveSwitch(false);
			break;
		case 3:
			SamplePlayer(document, *controller).playSample(1, 0, 48);
			break;
		case 4:
			SamplePlayer(document, *controller).playSample(document.getModule()->samples[0], 36, 100, 3000);
			SamplePlayer(document, *controller).stopSamplePlayback();
			break;
		case 5:
			logic.playPattern();
			break;
		case 6:
			logic.playTrace();
			logic.finishTraceAndRowPlay();
			logic.playSong();
			break;
		case 7:
			logic.stopSong();
			logic.ensureSongPlaying(true);
			break;
		case 8:
			// Edits of the playing pattern that do not pause it.
			document.getPatternEditor()->insertNote(step % ARMED_CHANNELS, step % ROWS);
			document.getPatternEditor()->deleteNote((step + 1) % ARMED_CHANNELS, step % ROWS);
			zapper.zapPattern();
			break;
		default:
			logic.playPosition();
			break;
		}
	}
};

TEST_F(RecordingThreads, RecordingAndPlayCommandsWhileTheDevicePlays)
{
	ASSERT_TRUE(master.start()) << "SDL dummy audio";
	controller->setSpeed(255, 3);
	selectOrder(0);
	logic.playSong();
	int held = 0;
	for (int i = 0; i < NOTES; i++)
	{
		const int note = 1 + i % 96;
		// Every third key stays down over the next one.
		press(note);
		pause();
		if (held)
			release(held);
		held = i % 3 == 0 ? note : 0;
		if (!held)
			release(note);
		if (i % 20 == 19)
			command(i / 20);
		else if (i % 10 == 4)
			controller->setPatternPos(i % ORDERS, i % ROWS);
		pause();
	}
	if (held)
		release(held);
	logic.stopSong();
	EXPECT_FALSE(controller->isPlaying());
	int written = 0;
	for (int p = 0; p < ORDERS; p++)
		for (int row = 0; row < ROWS; row++)
			for (int channel = 0; channel < ARMED_CHANNELS; channel++)
				written += cell(p, channel, row)[0] != 0 ? 1 : 0;
	EXPECT_GT(written, ORDERS) << "live notes were recorded";
}
}
