// The players with a real audio thread: a thread driving a device-less
// driver, and SDL's dummy device. ThreadSanitizer runs these
// (./run-tests --tsan).
#include "editing/LoopedSquare.h"
#include "editing/SteppingDriver.h"

#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerCriticalSection.h"
#include "editing/PlayerMaster.h"
#include "editing/SampleEditor.h"

#include "quibbplay/audio/MasterMixer.h"
#include "quibbplay/model/XModule.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace
{
// A driver whose buffers a thread of its own mixes, one every few
// hundred microseconds; sleeping really sleeps.
class ThreadedDriver : public AudioDriver_NULL
{
public:
	~ThreadedDriver() override { halt(); }
	qb_sint32 start() override
	{
		running = true;
		worker = std::thread([this]() {
			while (running)
			{
				advance();
				buffers++;
				std::this_thread::sleep_for(std::chrono::microseconds(200));
			}
		});
		return 0;
	}
	qb_sint32 stop() override
	{
		halt();
		return 0;
	}
	void msleep(qb_uint32 milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
	const char* getDriverID() override { return "Threaded"; }

	std::atomic<long> buffers{0};

private:
	std::atomic<bool> running{false};
	std::thread worker;

	void halt()
	{
		running = false;
		if (worker.joinable())
			worker.join();
	}
};

// Instrument 1 with a looped sample; a pattern that plays it on channel 0.
void prepareSong(ModuleEditor& document)
{
	putLoopedSquare(document, 8192, 50, 80);
	TXMPattern* pattern = document.getPattern(0, false);
	pattern->cell(0, 0)[0] = 49;
	pattern->cell(0, 0)[1] = 1;
	document.reloadSample(0, 0);
}

class Document
{
public:
	explicit Document(MasterMixer& mixer) : controller(&mixer, false)
	{
		prepareSong(document);
		controller.attachModuleEditor(&document);
		document.setPlayerCriticalSection(controller.getCriticalSection());
	}

	ModuleEditor document;
	PlayerController controller;
};

TEST(PlayerThreads, LiveNotesWhileTheDeviceMixes)
{
	ThreadedDriver driver;
	MasterMixer mixer(44100, 512, 1, &driver);
	Document d(mixer);
	ASSERT_EQ(0, mixer.start());
	// A loaded machine may not schedule the device at once: the notes go on
	// until it has mixed some buffers meanwhile (within a bound).
	const long wanted = 10;
	for (long i = 0; i < 1000000 || (driver.buffers.load() < wanted && i < 100000000); i++)
		d.controller.playNote((qb_ubyte)(i % 8), 49 + i % 24, 1, -1);
	EXPECT_GE(driver.buffers.load(), wanted);
	mixer.stop();
}

TEST(PlayerThreads, AnOuterSuspendHoldsThroughAnInnerBracket)
{
	ThreadedDriver driver;
	MasterMixer mixer(44100, 512, 1, &driver);
	Document d(mixer);
	ASSERT_EQ(0, mixer.start());
	d.controller.playSong(0, 0, nullptr);
	std::this_thread::sleep_for(std::chrono::milliseconds(20));

	// The optimize panel: it suspends the player, edits inside the
	// document's bracket and frees a block while the device stands.
	d.controller.suspendPlayer(false, true);
	XModule& song = *d.document.getModule();
	d.document.enterCriticalSection();
	d.document.leaveCriticalSection();
	EXPECT_TRUE(mixer.isDevicePaused(d.controller.getPlayer()));
	song.freeSampleMem(song.samples[0].data);
	song.samples[0].data = nullptr;
	song.samples[0].length = 0;
	std::this_thread::sleep_for(std::chrono::milliseconds(10));
	EXPECT_TRUE(mixer.isDevicePaused(d.controller.getPlayer()));
	d.controller.resumePlayer(false);
	EXPECT_FALSE(mixer.isDevicePaused(d.controller.getPlayer()));
	mixer.stop();
}

class Fetcher : public PlayerController::SampleDataFetcher
{
public:
	void fetchSampleData(int value) override { sum += value; }
	long sum = 0;
};

TEST(PlayerThreads, AMasterOnSDLPlaysWhileTheSampleIsEdited)
{
	PlayerMaster master(1);
	PlayerController* controller = master.createPlayerController(false);
	ModuleEditor document;
	prepareSong(document);
	controller->attachModuleEditor(&document);
	document.setPlayerCriticalSection(controller->getCriticalSection());
	ASSERT_TRUE(master.start()) << "SDL dummy audio";
	controller->playSong(0, 0, nullptr);

	SampleEditor& editor = *document.getSampleEditor();
	const TXMSample& sample = document.getModule()->samples[0];
	const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
	int round = 0;
	while (std::chrono::steady_clock::now() < end)
	{
		// An edit in a tool's frame, which pauses the player around it.
		editor.preFilter(nullptr, nullptr);
		for (int x = 0; x < 64; x++)
			editor.setFloatSampleInWaveform((round * 64 + x) % 8000, (x % 8) / 16.0f);
		editor.postFilter();
		int order, row, position, volume, panning, left, right;
		controller->getPosition(order, row);
		controller->isSamplePlaying(sample, 0, position, volume, panning);
		controller->hasSampleData(0);
		controller->setPanning(0, (qb_ubyte)(round * 7));
		controller->getSongMainVolume();
		Fetcher fetcher;
		controller->grabSampleData(0, 128, 2, fetcher);
		master.getCurrentSamplePeak(left, right);
		round++;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_TRUE(controller->isPlaying());
	controller->stop();
	EXPECT_TRUE(master.stop(true));
}

TEST(PlayerThreads, AnUnknownSDLAudioDriverDoesNotStart)
{
	const char* kept = std::getenv("SDL_AUDIODRIVER");
	const std::string previous = kept ? kept : "";
	setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
	{
		PlayerMaster master(1);
		EXPECT_FALSE(master.start());
	}
	setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
}
}
