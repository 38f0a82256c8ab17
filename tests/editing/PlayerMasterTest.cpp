/*
 * Exercises PlayerMaster over a SteppingDriver that moves only on driver.advance(). The tests
 * check the static buffer and driver helpers, the cap on the controllers the master owns, and how
 * applyNewMixerSettings reaches both existing and later controllers. Channel counts live in
 * PlayerChannels statics shared by the whole program, so TearDown restores them and no test leaks
 * its counts into the next.
 */
#include "SteppingDriver.h"

#include "editing/PlayerChannels.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"

#include "quibbplay/replayer/PlayerSTD.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{
class PlayerMasterTest : public ::testing::Test
{
protected:
	SteppingDriver driver;
	// Declared after driver, so driver is constructed before the master receives its address.
	PlayerMaster master{1, &driver};

	void TearDown() override
	{
		// The channel counts are program-wide.
		PlayerChannels::numPlayerChannels = 32;
		// These are the defaults the other tests expect. The total of 66 is 32 + 32 + 2.
		PlayerChannels::numVirtualChannels = 32;
		PlayerChannels::totalPlayerChannels = 66;
		PlayerChannels::useVirtualChannels = false;
	}
};

TEST(PlayerMasterStatics, BufferSizes)
{
	struct Case
	{
		int n;
		int rounded;
	} cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {1025, 2048}, {2048, 2048}, {INT_MAX, INT_MAX}};
	for (const Case& c : cases)
		EXPECT_EQ(c.rounded, PlayerMaster::roundToNearestPowerOfTwo(c.n)) << c.n;
	// 2048 frames / 44100 Hz * 1000 ≈ 46.44 ms.
	EXPECT_NEAR(46.44f, PlayerMaster::convertBufferSizeToMillis(44100, 2048), 0.01f);
	EXPECT_EQ(2048, PlayerMaster::getPreferredBufferSize());
	EXPECT_EQ(48000, PlayerMaster::getPreferredSampleRate());
	EXPECT_STREQ("SDLAudio", PlayerMaster::getPreferredAudioDriverID());
}

TEST_F(PlayerMasterTest, ControllersAreLimitedAndOwned)
{
	std::vector<PlayerController*> made;
	for (int i = 0; i < PlayerMaster::MAX_CONTROLLERS; i++)
		made.push_back(master.createPlayerController(true));
	// MAX_CONTROLLERS is the cap. Index 32 returns null, and after one controller is destroyed the
	// count reads 31, so the cap is 32.
	EXPECT_EQ(nullptr, master.createPlayerController(true));
	EXPECT_EQ(made[5], master.getPlayerController(5));
	EXPECT_EQ(nullptr, master.getPlayerController(32));
	EXPECT_TRUE(master.destroyPlayerController(made[5]));
	EXPECT_FALSE(master.destroyPlayerController(made[5]));
	EXPECT_EQ(31, master.getNumPlayerControllers());
	EXPECT_NE(nullptr, master.createPlayerController(false));
}

TEST_F(PlayerMasterTest, SettingsThatChangeNothingDoNotStartTheMixer)
{
	PlayerController* controller = master.createPlayerController(true);
	const int type = controller->getPlayer()->getResamplerType();
	// Default settings neither start the mixer nor change the resampler.
	EXPECT_TRUE(master.applyNewMixerSettings(TMixerSettings(), true));
	EXPECT_FALSE(master.getMasterMixer()->isStarted());
	EXPECT_EQ(type, controller->getPlayer()->getResamplerType());

	TMixerSettings sameDriver;
	sameDriver.audioDriverName = "Stepping";
	sameDriver.mixerVolume = 500;
	// Naming the driver already in use doesn't start the mixer. The player's master volume reads
	// 256 afterwards.
	EXPECT_TRUE(master.applyNewMixerSettings(sameDriver, true));
	EXPECT_FALSE(master.getMasterMixer()->isStarted());
	EXPECT_EQ(256, controller->getPlayer()->getMasterVolume());

	TMixerSettings rate;
	rate.mixFreq = 48000;
	// A new mix frequency starts the mixer and reaches the controller's player.
	EXPECT_TRUE(master.applyNewMixerSettings(rate, true));
	EXPECT_TRUE(master.getMasterMixer()->isStarted());
	EXPECT_EQ(48000, controller->getPlayer()->getMixFrequency());
}

TEST_F(PlayerMasterTest, RampingKeepsTheResamplerAndAnUnknownIndexIsKept)
{
	PlayerController* controller = master.createPlayerController(true);
	TMixerSettings linear;
	// Resampler index 1 shows up as player type 2, and ramping turns it into type 3.
	linear.resampler = 1;
	master.applyNewMixerSettings(linear, false);
	EXPECT_EQ(2, controller->getPlayer()->getResamplerType());
	TMixerSettings ramping;
	ramping.ramping = 1;
	master.applyNewMixerSettings(ramping, false);
	EXPECT_EQ(3, controller->getPlayer()->getResamplerType());
	TMixerSettings unknown;
	// Index 50 leaves the player at type 3, and the current settings still report resampler 1.
	unknown.resampler = 50;
	master.applyNewMixerSettings(unknown, false);
	EXPECT_EQ(3, controller->getPlayer()->getResamplerType());
	EXPECT_EQ(1, master.getCurrentSettings().resampler);
	// A later controller takes the settings applied.
	EXPECT_EQ(3, master.createPlayerController(true)->getPlayer()->getResamplerType());
}

TEST_F(PlayerMasterTest, VirtualChannelsAreClampedAndReallocated)
{
	PlayerController* controller = master.createPlayerController(true);
	TMixerSettings none;
	// Zero virtual channels turns them off: 32 + 0 + 2 = 34 in total.
	none.numVirtualChannels = 0;
	master.applyNewMixerSettings(none, false);
	EXPECT_EQ(34, controller->getTotalChannels());
	EXPECT_FALSE(PlayerChannels::useVirtualChannels);
	EXPECT_EQ(34, PlayerChannels::totalPlayerChannels);

	TMixerSettings many;
	// 500 is clamped to 99, giving 32 + 99 + 2 = 133. Controllers created later get the same
	// total.
	many.numVirtualChannels = 500;
	master.applyNewMixerSettings(many, false);
	EXPECT_EQ(99, master.getCurrentSettings().numVirtualChannels);
	EXPECT_EQ(133, controller->getTotalChannels());
	EXPECT_TRUE(PlayerChannels::useVirtualChannels);
	EXPECT_EQ(133, master.createPlayerController(true)->getTotalChannels());
}

TEST_F(PlayerMasterTest, PeaksOnlyWhileTheMixerRuns)
{
	int left = -1, right = -1;
	// The peak reads 0 while the mixer is stopped. It reads 0 or more after one step and 0 again
	// after stop.
	master.getCurrentSamplePeak(left, right);
	EXPECT_EQ(0, left);
	EXPECT_EQ(0, right);
	ASSERT_TRUE(master.start());
	driver.advance();
	master.getCurrentSamplePeak(left, right);
	EXPECT_GE(left, 0);
	EXPECT_TRUE(master.stop(true));
	master.getCurrentSamplePeak(left, right);
	EXPECT_EQ(0, left);
}
}
