// A sound device that refuses the rate chosen on the configuration screen
// (SDL's open refused for that rate, SDL's dummy device otherwise): the
// commit shows the driver message once and keeps the key; the mixer stays
// silent until Cancel, or the old rate committed, starts it again, and
// then its buffers flow and a playing song moves on.
#include "SettingsStage.h"

#include "app/dialogs/SystemMessage.h"
#include "app/play/PlayerLogic.h"
#include "app/configuration/TabPageIO_2.h"
#include "app/settings/SettingsKeys.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "quibbplay/audio/AudioDriver_SDL.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace
{
	constexpr int REFUSED_RATE = 22050;

	// SDL's own functions, but for a device that will not open at the
	// refused rate and a count of the buffers it asks for.
	struct RefusingDevice
	{
		static std::atomic<int> buffers;
		static void (*callback)(void*, Uint8*, int);

		static void counted(void* user, Uint8* stream, int length)
		{
			buffers++;
			callback(user, stream, length);
		}
		static int openAudio(SDL_AudioSpec* desired, SDL_AudioSpec* obtained)
		{
			if (desired->freq == REFUSED_RATE)
				return -1;
			callback = desired->callback;
			desired->callback = counted;
			return SDL_OpenAudio(desired, obtained);
		}
	};
	std::atomic<int> RefusingDevice::buffers;
	void (*RefusingDevice::callback)(void*, Uint8*, int);

	class SettingsFailingDevice : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			setenv("SDL_AUDIODRIVER", "dummy", 1);
			AudioDriver_SDL::audioFunctions.openAudio = RefusingDevice::openAudio;
		}
		void TearDown() override { AudioDriver_SDL::audioFunctions = AudioDriver_SDL::SDL_FUNCTIONS; }

		// Waits up to two seconds for the condition.
		static bool within(const std::function<bool()>& condition)
		{
			for (int i = 0; i < 200 && !condition(); i++)
				std::this_thread::sleep_for(std::chrono::milliseconds(10));
			return condition();
		}

		// Buffers are asked for, and the playing song's row moves on.
		static void expectPlaying(Tracker& tracker)
		{
			const int before = RefusingDevice::buffers;
			EXPECT_TRUE(within([before] { return RefusingDevice::buffers > before + 2; })) << "buffers flow";
			int order = 0, row = 0;
			tracker.getPlayerController()->getPosition(order, row);
			const int start = order * 256 + row;
			EXPECT_TRUE(within([&tracker, start] {
				int o = 0, r = 0;
				tracker.getPlayerController()->getPosition(o, r);
				return o * 256 + r != start;
			})) << "the song moves on";
		}

		void refuseOnApply(SettingsStage& stage)
		{
			stage.open();
			stage.showPageOf(TabPageIO_2::PAGE_ID);
			stage.choose(TabPageIO_2::RADIOGROUP_MIXING_RATE, 1);
			stage.app.press(SectionSettings::BUTTON_APPLY);
			EXPECT_EQ((std::vector<int>{SystemMessage::MessageSoundDriverInitFailed}),
			          stage.app.questions().systemMessages);
			EXPECT_EQ("22050", stage.value(SettingsKeys::MIXERFREQ)) << "the key stays";
			EXPECT_FALSE(stage.tracker().getPlayerMaster()->getMasterMixer()->isStarted());
			const int silent = RefusingDevice::buffers;
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
			EXPECT_EQ(silent, RefusingDevice::buffers) << "silent";
		}
	};
}

TEST_F(SettingsFailingDevice, CancelStartsTheMixerAgainAtTheRateThatPlayed)
{
	SettingsStage stage;
	Tracker& tracker = stage.tracker();
	ASSERT_TRUE(tracker.getPlayerMaster()->getMasterMixer()->isStarted());
	const std::string rate = stage.value(SettingsKeys::MIXERFREQ);
	tracker.getPlayerLogic().playSong(0);
	expectPlaying(tracker);

	refuseOnApply(stage);
	stage.app.press(SectionSettings::BUTTON_CANCEL);
	EXPECT_EQ(1u, stage.app.questions().systemMessages.size()) << "once";
	EXPECT_EQ(rate, stage.value(SettingsKeys::MIXERFREQ));
	EXPECT_TRUE(tracker.getPlayerMaster()->getMasterMixer()->isStarted());
	expectPlaying(tracker);
}

TEST_F(SettingsFailingDevice, TheOldRateCommittedStartsTheMixerAgain)
{
	SettingsStage stage;
	Tracker& tracker = stage.tracker();
	tracker.getPlayerLogic().playSong(0);
	refuseOnApply(stage);
	stage.choose(TabPageIO_2::RADIOGROUP_MIXING_RATE, 3);
	stage.app.press(SectionSettings::BUTTON_OK);
	EXPECT_EQ(1u, stage.app.questions().systemMessages.size());
	EXPECT_EQ("48000", stage.value(SettingsKeys::MIXERFREQ));
	EXPECT_TRUE(tracker.getPlayerMaster()->getMasterMixer()->isStarted());
	expectPlaying(tracker);
}
