#include "ControllerFixture.h"

#include "editing/ModuleServices.h"
#include "editing/PlayerCriticalSection.h"
#include "editing/PlayerStatusTracker.h"

#include "quibbplay/replayer/PlayerSTD.h"

#include <cstdlib>
#include <vector>

namespace
{
// Receives the values that grabSampleData hands out, one call per value. The tests compare the
// whole vector, so both the count of calls and their order are checked.
class Collector : public PlayerController::SampleDataFetcher
{
public:
	void fetchSampleData(int value) override { values.push_back(value); }
	std::vector<int> values;
};

typedef ControllerFixture PlayerControllerTest;

// The pan pattern 0, 255, 255, 0 repeats every four channels. The preview channel is 65, the last
// of the 66 channels.
TEST_F(PlayerControllerTest, ANewControllerPansLeftRightRightLeft)
{
	const qb_ubyte expected[] = {0, 255, 255, 0, 0, 255, 255, 0};
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(expected[i], controller.getPanning((qb_ubyte)i)) << i;
	for (int i = 0; i < 256; i++)
	{
		ASSERT_FALSE(controller.isChannelMuted(i));
		ASSERT_FALSE(controller.isChannelRecording(i));
	}
	EXPECT_EQ(66, controller.getTotalChannels());
	EXPECT_EQ(65, controller.getPreviewChannel());
	EXPECT_FALSE(controller.isPlaying());
	EXPECT_EQ(PlayerController::PlayModeFastTracker2, controller.getPlayMode());
}

TEST_F(PlayerControllerTest, SpeedIsClampedAndStoredInTheSong)
{
	start();
	// Both values are out of range: BPM 10 is raised to 32 and 40 ticks are lowered to 31. The
	// third argument true also writes them into song.header.
	controller.setSpeed(10, 40, true);
	EXPECT_EQ(32, song.header.tempo);
	EXPECT_EQ(31, song.header.speed);
	int bpm, ticks;
	controller.getSpeed(bpm, ticks);
	EXPECT_EQ(32, bpm);
	EXPECT_EQ(31, ticks);
	// The player's BPM scale must give the same tick step as a scale of 125.
	EXPECT_EQ(PlayerBase::tickAdder(32, controller.getPlayer()->getBpmScale()), PlayerBase::tickAdder(32, 125));
	// BPM 300 clamps to 255 and 0 ticks clamps to 1. With false the song header keeps its tempo of
	// 32.
	controller.setSpeed(300, 0, false);
	EXPECT_EQ(32, song.header.tempo);
	controller.getSpeed(bpm, ticks);
	EXPECT_EQ(255, bpm);
	EXPECT_EQ(1, ticks);
}

TEST_F(PlayerControllerTest, StopRemembersWhereContinueStarts)
{
	songOf(6);
	giveSample();
	start();
	controller.playSong(3, 2, nullptr);
	EXPECT_TRUE(controller.isPlaying());
	mix(2);
	int order, row;
	controller.getPlayer()->getPosition(order, row, 0);
	// Stopping records the continue position: order 3, at row 2 or later once mixing has moved on.
	// It also resets the live position to 0, 0.
	controller.stop();
	int continueOrder, continueRow;
	controller.getContinuePosition(continueOrder, continueRow);
	EXPECT_EQ(3, continueOrder);
	EXPECT_GE(continueRow, 2);
	EXPECT_FALSE(controller.isPlaying());
	qb_sint32 liveOrder, liveRow, tick;
	controller.getPlayer()->getLivePosition(liveOrder, liveRow, tick);
	EXPECT_EQ(0, liveOrder);
	EXPECT_EQ(0, liveRow);

	controller.continuePlaying();
	EXPECT_TRUE(controller.isPlaying());
	controller.getPlayer()->getLivePosition(liveOrder, liveRow, tick);
	EXPECT_EQ(continueOrder, liveOrder);
	EXPECT_EQ(continueRow, liveRow);

	controller.stop();
	// restartPlaying discards the remembered position, so the following continuePlaying starts at
	// order 0, row 0 and leaves the device unpaused.
	controller.restartPlaying();
	controller.continuePlaying();
	controller.getPlayer()->getLivePosition(liveOrder, liveRow, tick);
	EXPECT_EQ(0, liveOrder);
	EXPECT_EQ(0, liveRow);
	EXPECT_FALSE(controller.isSuspended());
	EXPECT_FALSE(mixer.isDevicePaused(controller.getPlayer()));
}

TEST_F(PlayerControllerTest, AQueuedPatternReplacesAQueuedOrderAndPlaysAtThePatternEnd)
{
	songOf(6, 4);
	giveSample();
	start();
	// One tick per row, so eight buffers are enough to reach the end of the pattern.
	controller.setSpeed(125, 1);
	controller.playSong(0, 0, nullptr);
	controller.setNextOrderToPlay(5);
	controller.setNextPatternToPlay(2);
	EXPECT_EQ(-1, controller.getNextOrderToPlay());
	EXPECT_EQ(2, controller.getNextPatternToPlay());
	mix(8);
	EXPECT_TRUE(controller.isPlayingPattern(2));
	EXPECT_EQ(2, controller.getCurrentPatternIndex());
	EXPECT_EQ(-1, controller.getNextPatternToPlay());

	controller.setNextPatternToPlay(1);
	controller.setNextOrderToPlay(4);
	EXPECT_EQ(-1, controller.getNextPatternToPlay());
	mix(8);
	EXPECT_FALSE(controller.isPlayingPattern());
	qb_sint32 order, row, tick;
	controller.getPlayer()->getLivePosition(order, row, tick);
	EXPECT_GE(order, 4);
}

TEST_F(PlayerControllerTest, LiveNoteChannels)
{
	song.header.channelCount = 4;
	// With virtual channels on, live notes cycle through 32..63. The 33rd request, channels[32],
	// wraps back to 32.
	controller.setUseVirtualChannels(true);
	std::vector<int> channels;
	for (int i = 0; i < 34; i++)
		channels.push_back(controller.getNextPlayingChannel(0));
	EXPECT_EQ(32, channels[0]);
	EXPECT_EQ(63, channels[31]);
	EXPECT_EQ(32, channels[32]);

	controller.setUseVirtualChannels(false);
	controller.recordChannel(1, true);
	controller.recordChannel(3, true);
	// With channels 1 and 3 recording, key jazz from channel 2 alternates between them. With
	// multi-channel key jazz off, the channel passed in comes back unchanged.
	controller.resetFirstPlayingChannel();
	std::vector<int> returned;
	for (int i = 0; i < 4; i++)
		returned.push_back(controller.getNextPlayingChannel(2));
	EXPECT_EQ((std::vector<int>{1, 3, 1, 3}), returned);
	controller.setMultiChannelKeyJazz(false);
	EXPECT_EQ(2, controller.getNextPlayingChannel(2));

	// After initRecording, the first call returns the first recording channel at or after the one
	// given: 2 gives 3, and 3 gives 3. The next call wraps to 1. Channel 256 gives -1.
	controller.initRecording();
	EXPECT_EQ(3, controller.getNextRecordingChannel(2));
	controller.initRecording();
	EXPECT_EQ(3, controller.getNextRecordingChannel(3));
	EXPECT_EQ(1, controller.getNextRecordingChannel(3));
	EXPECT_EQ(-1, controller.getNextRecordingChannel(256));
	// Without song channels the channel given comes back.
	song.header.channelCount = 0;
	EXPECT_EQ(2, controller.getNextRecordingChannel(2));
	controller.setMultiChannelKeyJazz(true);
	EXPECT_EQ(2, controller.getNextPlayingChannel(2));
}

TEST_F(PlayerControllerTest, PreviewsPlayOnThePreviewChannel)
{
	TXMSample& sample = giveSample(2048, false);
	start();
	const int preview = controller.getPreviewChannel();
	int position, volume, panning;
	// Only one bound: nothing starts.
	controller.playSample(sample, 48, 100, -1);
	mix(2);
	EXPECT_FALSE(controller.isSamplePlaying(sample, preview, position, volume, panning));
	// The default arguments start the preview at panning 128. The expected volume traces as 64 *
	// 512 = 32768, / 255 = 128, / 2 = 64.
	controller.playSample(sample, 48);
	mix(2);
	EXPECT_TRUE(controller.isSamplePlaying(sample, preview, position, volume, panning));
	EXPECT_EQ(128, panning);
	EXPECT_EQ(64 * 512 / 255 / 2, volume);
	controller.stopSample();
	mix(2);
	EXPECT_FALSE(controller.isSamplePlaying(sample, preview, position, volume, panning));
}

TEST_F(PlayerControllerTest, ScopesFeedZerosForSilenceAndTheWaveForAVoice)
{
	TXMSample& sample = giveSample(4096, true);
	start();
	struct Case
	{
		int count;
		int factor;
	} cases[] = {{0, 1}, {1, 1}, {300, 1}, {2048, 4}, {300, 0}};
	for (const Case& c : cases)
	{
		Collector silent;
		controller.grabSampleData(0, c.count, c.factor, silent);
		EXPECT_EQ(std::vector<int>((size_t)c.count, 0), silent.values) << c.count;
	}
	Collector outside;
	// Channel 300 is beyond every channel and still yields zeros.
	controller.grabSampleData(300, 16, 1, outside);
	EXPECT_EQ(std::vector<int>(16, 0), outside.values);

	controller.playSample(sample, 48);
	mix(3);
	// For each factor the scope delivers exactly 256 values, and at least one of them is not zero.
	for (int factor : {1, 64, 4096})
	{
		Collector wave;
		controller.grabSampleData((unsigned)controller.getPreviewChannel(), 256, factor, wave);
		ASSERT_EQ(256u, wave.values.size()) << factor;
		EXPECT_NE(std::vector<int>(256, 0), wave.values) << factor;
	}
	// A voice without values (its sample cleared meanwhile) gives zeros.
	TXMSample empty = sample;
	empty.length = 0;
	controller.playSample(empty, 48);
	mix(2);
	Collector none;
	controller.grabSampleData((unsigned)controller.getPreviewChannel(), 32, 1, none);
	EXPECT_EQ(std::vector<int>(32, 0), none.values);

	// A sample freed while the device stands: the last buffer's records
	// still name its block, which is not read any more.
	controller.playSample(sample, 48);
	mix(2);
	// Entering the document's critical section pauses the device, as the bracket test below shows,
	// so no buffer is mixed while the block is freed.
	document.enterCriticalSection();
	song.freeSampleMem(sample.data);
	sample.data = nullptr;
	sample.length = 0;
	Collector freed;
	controller.grabSampleData((unsigned)controller.getPreviewChannel(), 32, 1, freed);
	EXPECT_EQ(std::vector<int>(32, 0), freed.values);
	document.leaveCriticalSection();
}

TEST_F(PlayerControllerTest, EventsBeyondAFullRingAreDropped)
{
	// Records each note passed to playNote, so the test can see which queued notes the tracker
	// delivered and in what order.
	class RecordingPlayer : public PlayerSTD
	{
	public:
		RecordingPlayer() : PlayerSTD(44100) {}
		void playNote(qb_ubyte, qb_sint32 note, qb_sint32, qb_sint32) override { notes.push_back(note); }
		std::vector<int> notes;
	};
	PlayerStatusTracker tracker(controller);
	// Exactly RING_SIZE notes fit. The next queueNote returns false, and that note never reaches
	// the player.
	for (int i = 1; i <= PlayerStatusTracker::RING_SIZE; i++)
		ASSERT_TRUE(tracker.queueNote(0, i, 1, -1)) << i;
	EXPECT_FALSE(tracker.queueNote(0, 999, 1, -1));
	RecordingPlayer player;
	tracker.playerTickStarted(player, song);
	ASSERT_EQ((size_t)PlayerStatusTracker::RING_SIZE, player.notes.size());
	for (int i = 0; i < PlayerStatusTracker::RING_SIZE; i++)
		ASSERT_EQ(i + 1, player.notes[(size_t)i]);
	EXPECT_TRUE(tracker.queueNote(0, 5, 1, -1));
}

TEST_F(PlayerControllerTest, APreviewWhoseSampleLostItsDataIsDropped)
{
	TXMSample& sample = giveSample(2048, false);
	start();
	// Queued while the mixer stands, then the sample is cleared.
	mixer.stop();
	controller.playSample(sample, 48);
	song.freeSampleMem(sample.data);
	sample.data = nullptr;
	sample.length = 0;
	// start returns 0 on success. The voice whose data is gone then feeds only zeros to the scope.
	ASSERT_EQ(0, mixer.start());
	mix(2);
	Collector wave;
	controller.grabSampleData((unsigned)controller.getPreviewChannel(), 64, 1, wave);
	EXPECT_EQ(std::vector<int>(64, 0), wave.values);
}

TEST_F(PlayerControllerTest, TheDocumentsBracketResumesOnlyItsOwnPause)
{
	songOf(2);
	giveSample();
	start();
	controller.playSong(0, 0, nullptr);
	document.enterCriticalSection();
	// The two brackets nest. The first leave already lets the device run, and playback continues.
	document.enterCriticalSection();
	EXPECT_TRUE(mixer.isDevicePaused(controller.getPlayer()));
	document.leaveCriticalSection();
	EXPECT_FALSE(mixer.isDevicePaused(controller.getPlayer()));
	EXPECT_TRUE(controller.isPlaying());
	document.leaveCriticalSection();
	EXPECT_FALSE(mixer.isDevicePaused(controller.getPlayer()));

	// The optimize sequence: an outer suspend, an edit's bracket inside,
	// a transport change inside: the device stays paused until the outer
	// resume.
	controller.suspendPlayer(false, true);
	document.enterCriticalSection();
	controller.stop();
	document.leaveCriticalSection();
	EXPECT_TRUE(mixer.isDevicePaused(controller.getPlayer()));
	controller.playSong(0, 0, nullptr);
	controller.stop();
	EXPECT_FALSE(mixer.isDevicePaused(controller.getPlayer()));
	EXPECT_FALSE(controller.getCriticalSection()->entered);
}

TEST_F(PlayerControllerTest, PlayModesSetTheirDefaultOptions)
{
	typedef PlayerController C;
	struct Case
	{
		C::PlayModes mode;
		bool panning8xx, panningE8x, pitchLimit;
	} cases[] = {
		{C::PlayModeProTracker2, false, false, true},
		{C::PlayModeProTracker3, false, false, true},
		{C::PlayModeFastTracker2, true, false, false},
	};
	for (const Case& c : cases)
	{
		// E8x panning is switched on before each switch, so the table shows that a switch with
		// defaults resets it.
		controller.enablePlayModeOption(C::PlayModeOptionPanningE8x, true);
		controller.switchPlayMode(c.mode);
		EXPECT_EQ(c.mode, controller.getPlayMode());
		EXPECT_EQ(c.panning8xx, controller.isPlayModeOptionEnabled(C::PlayModeOptionPanning8xx)) << c.mode;
		EXPECT_EQ(c.panningE8x, controller.isPlayModeOptionEnabled(C::PlayModeOptionPanningE8x)) << c.mode;
		EXPECT_EQ(c.pitchLimit, controller.isPlayModeOptionEnabled(C::PlayModeOptionForcePTPitchLimit)) << c.mode;
	}
	controller.enablePlayModeOption(C::PlayModeOptionPanningE8x, true);
	// With false, switching the play mode keeps the options already set.
	controller.switchPlayMode(C::PlayModeProTracker2, false);
	EXPECT_TRUE(controller.isPlayModeOptionEnabled(C::PlayModeOptionPanningE8x));
}

TEST_F(PlayerControllerTest, ChannelTotalsAboveTheTablesAreRefused)
{
	// The total is the two counts plus 2. 32 + 223 + 2 = 257 is refused and the total stays 66,
	// while 32 + 222 + 2 = 256 is accepted, and 32 + 0 + 2 = 34.
	EXPECT_FALSE(controller.reallocateChannels(32, 223));
	EXPECT_EQ(66, controller.getTotalChannels());
	EXPECT_TRUE(controller.reallocateChannels(32, 222));
	EXPECT_EQ(256, controller.getTotalChannels());
	EXPECT_TRUE(controller.reallocateChannels(32, 0));
	EXPECT_EQ(34, controller.getTotalChannels());
	EXPECT_EQ(34, controller.getAllNumPlayingChannels());
}
}

namespace
{
// Frames where the left + right sum rises above a level after at least
// 200 quiet frames.
std::vector<size_t> onsets(const std::vector<qb_sword>& interleaved)
{
	// Starting at 200 counts a loud first frame as an onset.
	std::vector<size_t> found;
	size_t quiet = 200;
	// The condition frame * 2 + 1 < size ignores an odd trailing value.
	for (size_t frame = 0; frame * 2 + 1 < interleaved.size(); frame++)
	{
		// The two channels are summed before the absolute value is taken. Left 30 and right 30
		// give 60, which counts as loud; left 40 and right -40 give 0, which counts as quiet.
		const int value = std::abs(interleaved[frame * 2] + interleaved[frame * 2 + 1]);
		if (value > 50)
		{
			if (quiet >= 200)
				found.push_back(frame);
			quiet = 0;
		}
		else
			quiet++;
	}
	return found;
}

TEST_F(PlayerControllerTest, APlayedSongHasTheOnsetsOfItsRender)
{
	giveSample(1500, false);
	TXMPattern* pattern = document.getPattern(0, false);
	// Eight notes go on rows 0, 8, …, 56, cycling over channels 0 to 3. Row 24, for example, goes
	// to channel 3 with first byte 49 + 6 = 55 and second byte 1.
	for (int row = 0; row < 64; row += 8)
	{
		pattern->cell((qb_uint32)row, (qb_uint32)(row / 8) % 4)[0] = (qb_ubyte)(49 + row / 4);
		pattern->cell((qb_uint32)row, (qb_uint32)(row / 8) % 4)[1] = 1;
	}
	start();
	controller.setSpeed(125, 3, true);

	ModuleServices::WAVWriterParameters p;
	p.sampleRate = (int)RATE;
	std::vector<qb_sword> rendered(RATE * 8, 0);
	// The buffer holds RATE * 8 interleaved values. The call returns frames, and the vector is
	// trimmed to two values per frame.
	const int frames = document.getModuleServices()->exportToBuffer16Bit(p, rendered.data(), (unsigned)rendered.size(), false);
	ASSERT_GT(frames, 0);
	rendered.resize((size_t)frames * 2);

	// Only the live output from here on is compared.
	driver.values.clear();
	controller.playSong(0, 0, nullptr);
	// One buffer more than frames / BUFFER, so the live output covers the whole render.
	mix(frames / (int)BUFFER + 1);
	const std::vector<size_t> expected = onsets(rendered);
	const std::vector<size_t> played = onsets(driver.values);
	ASSERT_EQ(8u, expected.size());
	ASSERT_GE(played.size(), expected.size());
	// One beat packet: rate / 250 frames.
	const long packet = (long)RATE / 250;
	// Onset times are compared relative to each stream's first onset, so a constant start delay
	// doesn't count. At 48000 Hz, for example, the allowed packet is 192 frames.
	for (size_t i = 1; i < expected.size(); i++)
		EXPECT_LE(std::labs(((long)expected[i] - (long)expected[0]) - ((long)played[i] - (long)played[0])), packet) << i;
}
}
