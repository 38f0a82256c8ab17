// Which documents' players are paused while an instrument or sample
// operation runs: two documents with their controllers on one mixer whose
// driver records, at every wait for a pause, the players paused by then.
#include "DocumentFixture.h"
#include "SteppingDriver.h"

#include "editing/PlayerController.h"
#include "editing/PlayerCriticalSection.h"

#include "quibbplay/replayer/PlayerSTD.h"

#include "quibbplay/audio/MasterMixer.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
	// A SteppingDriver that, after each msleep the base performs, calls an optional hook; the
	// fixture sets the hook to record which players are paused at every wait.
	class SpyDriver : public SteppingDriver
	{
	public:
		void msleep(qb_uint32 ms) override
		{
			// The base wait runs first, so the hook sees the pause state the wait was made for.
			SteppingDriver::msleep(ms);
			if (onSleep)
				onSleep();
		}

		std::function<void()> onSleep;
	};
}

class DocumentCriticalSections : public DocumentFixture
{
protected:
	SpyDriver driver;
	MasterMixer mixer{44100, 1024, 2, &driver};
	// Both controllers share one mixer, so at a single wait the hook can see whether one
	// document's player or both are paused.
	PlayerController firstPlayer{&mixer, false};
	PlayerController secondPlayer{&mixer, false};
	// Distinct pause states in the order seen; a state equal to the one before it is not added
	// again.
	std::vector<std::string> pauses;

	void SetUp() override
	{
		DocumentFixture::SetUp();
		firstPlayer.attachModuleEditor(&first);
		// Each document gets its own controller's section, so an operation on that document pauses
		// only that controller's player.
		first.setPlayerCriticalSection(firstPlayer.getCriticalSection());
		secondPlayer.attachModuleEditor(&second);
		second.setPlayerCriticalSection(secondPlayer.getCriticalSection());
		// Instrument 0, slot 0 of each document gets 16 values, so the swaps and copies below have
		// data to move.
		giveSample(first, 0, 0, 16);
		giveSample(second, 0, 0, 16);
		ASSERT_EQ(0, mixer.start());
		// The hook is installed only after the mixer has started. It builds "first", "second",
		// "first+second" or "" and appends it unless it equals the last entry. For example, waits
		// seeing first, first, then both give {"first", "first+second"}.
		driver.onSleep = [this]
		{
			std::string paused;
			if (mixer.isDevicePaused(firstPlayer.getPlayer()))
				paused += "first";
			if (mixer.isDevicePaused(secondPlayer.getPlayer()))
				paused += paused.empty() ? "second" : "+second";
			if (pauses.empty() || pauses.back() != paused)
				pauses.push_back(paused);
		};
	}

	void TearDown() override
	{
		// The hook is cleared before stopping, so waits during stop add nothing to the log.
		driver.onSleep = nullptr;
		mixer.stop();
	}

	// The pauses an operation waited for; every section is left afterwards.
	std::vector<std::string> pausesOf(const std::function<void()>& operation)
	{
		pauses.clear();
		operation();
		// Every operation must leave both sections; a section still entered would fail the test
		// here.
		EXPECT_FALSE(firstPlayer.getCriticalSection()->entered);
		EXPECT_FALSE(secondPlayer.getCriticalSection()->entered);
		return pauses;
	}
};

TEST_F(DocumentCriticalSections, SourceFirstForTwoDocumentsOnceForOne)
{
	typedef std::vector<std::string> Pauses;
	// Between documents, the document passed last is paused first and then both, whichever
	// document is named first in the call.
	const Pauses sourceFirst = {"first", "first+second"};
	const Pauses onlyFirst = {"first"};
	const Pauses onlySecond = {"second"};
	EXPECT_EQ(pausesOf([&] { ModuleEditor::swapSamples(second, 0, 0, first, 0, 0); }), sourceFirst);
	EXPECT_EQ(pausesOf([&] { ModuleEditor::swapInstruments(second, 1, first, 0); }), sourceFirst);
	EXPECT_EQ(pausesOf([&] { ModuleEditor::swapSamples(first, 0, 1, first, 1, 0); }), onlyFirst);
	EXPECT_EQ(pausesOf([&] { ModuleEditor::swapInstruments(first, 2, first, 1); }), onlyFirst);
	// A copy between documents pauses only the destination, which is the document passed first.
	EXPECT_EQ(pausesOf([&] { ModuleEditor::copyInstrument(second, 3, first, 2); }), onlySecond);
	EXPECT_EQ(pausesOf([&] { ModuleEditor::copySample(second, 3, 1, first, 2, 0); }), onlySecond);
	EXPECT_EQ(pausesOf([&] { first.clearSample(2, 0); }), onlyFirst);
	EXPECT_EQ(pausesOf([&] { first.clearSample(5); }), onlyFirst);
	const std::string path = directory.file("instrument.xi");
	// The save is not measured. It must succeed so that the load below has a file to read.
	ASSERT_TRUE(second.saveInstrument(path.c_str(), 3));
	EXPECT_EQ(pausesOf([&] { first.loadInstrument(path.c_str(), 4); }), onlyFirst);
	EXPECT_EQ(pausesOf([&] { first.removeUnusedInstruments(false, false); }), onlyFirst);
	EXPECT_EQ(pausesOf([&] { second.removeUnusedSamples(false); }), onlySecond);
}
