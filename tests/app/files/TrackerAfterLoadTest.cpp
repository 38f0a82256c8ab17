// The screen after a module load: selections back at the start, the song's
// speed, the play mode of its format unless the settings are kept, the
// play-time estimate, the play marks, and a failed load that keeps what
// the song brought.
#include "app/support/TrackerFixture.h"

#include "support/formats/ModBuilder.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/sections/SectionQuickOptions.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxListBox.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	class TrackerAfterLoadTest : public ::testing::Test
	{
	protected:
		// Each test gets its own directory; load writes every song into it under the name it is
		// given.
		TempDirectory directory;
		TrackerFixture fixture;
		// Declared after fixture, so fixture is already built when this reference is bound:
		// members are initialised in declaration order.
		Tracker& tracker = fixture.tracker();

		// Writes the bytes to a file, opens it as a song, then runs the after-load update with the
		// given flags. The open must succeed. succeeded, wasPlaying and wasPlayingPattern go to
		// updateAfterLoad as passed, so a test can state how the load went apart from the open
		// itself. A failed ASSERT_TRUE here leaves only this helper, not the calling test.
		void load(const std::string& name, const std::vector<qb_ubyte>& bytes, bool succeeded = true,
		          bool wasPlaying = false, bool wasPlayingPattern = false)
		{
			const std::string path = directory.file(name);
			TempDirectory::writeFile(path, bytes);
			ASSERT_TRUE(tracker.getModuleEditor()->openSong(path.c_str()));
			tracker.updateAfterLoad(succeeded, wasPlaying, wasPlayingPattern);
		}

		// The two-instrument XM with its header speed and tempo replaced. The defaults 3 and 150
		// come back from getSpeed as speed 3 and bpm 150.
		static std::vector<qb_ubyte> xm(qb_uword speed = 3, qb_uword tempo = 150)
		{
			XMBuilder::Song song = XMFixtures::twoInstruments();
			song.speed = speed;
			song.tempo = tempo;
			return XMBuilder::bytes(song);
		}

		// A one-pattern MOD whose signature and channel count are given, with the builder's
		// uint8_t bytes copied into the qb_ubyte type that load takes.
		static std::vector<qb_ubyte> mod(const char* id, int channels)
		{
			ModBuilder builder(id, channels);
			builder.addPattern();
			const std::vector<uint8_t> bytes = builder.build();
			return std::vector<qb_ubyte>(bytes.begin(), bytes.end());
		}

		PlayerController::PlayModes mode() { return tracker.getPlayerController()->getPlayMode(); }
		// Reads -1 when no play-time estimate has been made, as the tests below expect.
		int estimate() { return tracker.getModuleEditor()->getModuleServices()->getEstimatedSongLength(); }
	};

	// A file name, a function that builds that file's bytes, and the play mode its format is
	// expected to choose.
	struct FormatCase
	{
		const char* name;
		// A plain function pointer. The lambdas in the cases capture nothing, so they convert to
		// it.
		std::vector<qb_ubyte> (*bytes)();
		PlayerController::PlayModes mode;
	};

	TEST_F(TrackerAfterLoadTest, TheFormatChoosesThePlayModeWithItsDefaultOptions)
	{
		// Expected by signature and channel count: an 8CHN MOD with 8 channels plays as ProTracker
		// 3, an XM as FastTracker 2, and an M.K. MOD with 4 channels as ProTracker 2.
		const FormatCase cases[] = {
			{ "eight.mod", [] { return mod("8CHN", 8); }, PlayerController::PlayModeProTracker3 },
			{ "song.xm", [] { return xm(); }, PlayerController::PlayModeFastTracker2 },
			{ "four.mod", [] { return mod("M.K.", 4); }, PlayerController::PlayModeProTracker2 },
		};
		const PlayerController::PlayModeOptions options[] = { PlayerController::PlayModeOptionPanning8xx,
			                                                  PlayerController::PlayModeOptionPanningE8x,
			                                                  PlayerController::PlayModeOptionForcePTPitchLimit };
		PlayerController& controller = *tracker.getPlayerController();
		for (const FormatCase& c : cases)
		{
			// Before each load every option is flipped from its current state. The load must then
			// set the options itself, not just keep whatever the previous case left.
			for (PlayerController::PlayModeOptions option : options)
				controller.enablePlayModeOption(option, !controller.isPlayModeOptionEnabled(option));
			load(c.name, c.bytes());
			EXPECT_EQ(c.mode, mode()) << c.name;
			// The options as the load left them.
			std::vector<bool> loaded;
			for (PlayerController::PlayModeOptions option : options)
				loaded.push_back(controller.isPlayModeOptionEnabled(option));
			// Switching again to the same mode with true must give the same options, so the load
			// must have applied the mode's defaults.
			controller.switchPlayMode(c.mode, true);
			for (size_t i = 0; i < loaded.size(); i++)
				EXPECT_EQ(controller.isPlayModeOptionEnabled(options[i]), loaded[i]) << c.name << ": the mode's defaults";
			EXPECT_STREQ(c.name, tracker.getWindowTitleName().getStrBuffer());
		}
	}

	TEST_F(TrackerAfterLoadTest, ALoadedSongBringsItsSpeedAndStartsAtItsBeginning)
	{
		// Both selections are moved off their start before the load, so the reset can be seen.
		tracker.getInstrumentListBox()->setSelectedIndex(5, false, false);
		tracker.getPatternEditor()->currentInstrument = 7;
		load("song.xm", xm(3, 150));
		int bpm = 0, speed = 0;
		tracker.getPlayerController()->getSpeed(bpm, speed);
		EXPECT_EQ(150, bpm);
		EXPECT_EQ(3, speed);
		EXPECT_EQ(0, tracker.getOrderListBox()->getSelectedIndex());
		EXPECT_EQ(0, tracker.getInstrumentListBox()->getSelectedIndex());
		EXPECT_EQ(0, tracker.getSampleListBox()->getSelectedIndex());
		EXPECT_EQ(0, tracker.getModuleEditor()->currentOrderIndex);
		EXPECT_EQ(0, tracker.getModuleEditor()->currentInstrumentIndex);
		// The pattern editor's instrument comes back as 1 while the list's index comes back as 0.
		EXPECT_EQ(1, tracker.getPatternEditor()->currentInstrument);
		EXPECT_EQ(-1, estimate()) << "no estimate unless asked for";
		EXPECT_STREQ("song.xm", tracker.getWindowTitleName().getStrBuffer());
	}

	TEST_F(TrackerAfterLoadTest, KeptSettingsKeepThePlayMode)
	{
		// With kept settings, an 8CHN MOD, which would otherwise choose ProTracker 3, leaves the
		// fresh fixture's FastTracker 2 mode in place.
		ASSERT_TRUE(tracker.getSectionQuickOptions()->setKeepSettings(true));
		load("eight.mod", mod("8CHN", 8));
		EXPECT_EQ(PlayerController::PlayModeFastTracker2, mode());
	}

	TEST_F(TrackerAfterLoadTest, TheEstimateComesWhenTheSettingAsksForIt)
	{
		// With AUTOESTPLAYTIME set to 1, a successful load produces an estimate of 0 or more.
		tracker.getSettingsDatabase()->store("AUTOESTPLAYTIME", 1);
		load("song.xm", xm());
		EXPECT_GE(estimate(), 0);
		// A failed load leaves no estimate.
		tracker.updateAfterLoad(false, false, false);
		EXPECT_EQ(-1, estimate());
	}

	TEST_F(TrackerAfterLoadTest, AFailedLoadResetsTheDisplaysButKeepsModeSpeedAndTitle)
	{
		load("song.xm", xm(3, 150));
		// Mode, speed and selection are all changed after the load, so the failed update can show
		// which of them it keeps and which it resets.
		tracker.getPlayerController()->switchPlayMode(PlayerController::PlayModeProTracker2, false);
		tracker.getPlayerController()->setSpeed(90, 5, false);
		tracker.getInstrumentListBox()->setSelectedIndex(1, false, false);
		// The caption is copied now because the failed update must leave it as it is.
		const std::string title = tracker.getWindowTitleName().getStrBuffer();
		tracker.updateAfterLoad(false, false, false);
		EXPECT_EQ(PlayerController::PlayModeProTracker2, mode());
		int bpm = 0, speed = 0;
		tracker.getPlayerController()->getSpeed(bpm, speed);
		EXPECT_EQ(90, bpm);
		EXPECT_EQ(5, speed);
		EXPECT_EQ(title, tracker.getWindowTitleName().getStrBuffer());
		EXPECT_EQ(0, tracker.getInstrumentListBox()->getSelectedIndex());
	}

	TEST_F(TrackerAfterLoadTest, APatternPlayedWithoutFollowingKeepsARowMarkWithoutOrder)
	{
		PatternEditorControl& view = *tracker.getPatternEditorControl();
		// With song following off, the load is called with a pattern playing: the mark keeps row 0
		// but has no order (-1).
		tracker.setFollowSong(false, false);
		load("song.xm", xm(), true, true, true);
		EXPECT_EQ(-1, view.playMarkerOrder);
		EXPECT_EQ(0, view.playMarkerRow);

		// Arbitrary marks, so that their clearing by the next load can be seen.
		view.playMarkerOrder = 3;
		view.playMarkerRow = 9;
		// Following the song while a song, not a pattern, played: both marks go to -1 and the
		// cursor goes back to row 0.
		tracker.setFollowSong(true, false);
		load("song.xm", xm(), true, true, false);
		EXPECT_EQ(-1, view.playMarkerOrder);
		EXPECT_EQ(-1, view.playMarkerRow);
		EXPECT_EQ(0, tracker.getPatternEditor()->cursor.row);
	}

	// A pattern playing before the load plays the new song's pattern from
	// its start; a playing song only has its continue position reset.
	TEST_F(TrackerAfterLoadTest, APlayingPatternPlaysAgainAfterTheLoad)
	{
		PlayerController& player = *tracker.getPlayerController();
		// Both playing flags are set: the player plays the new pattern from row 0.
		load("song.xm", xm(), true, true, true);
		EXPECT_TRUE(player.isPlayingPattern());
		int order = -1, row = -1;
		player.getPosition(order, row);
		EXPECT_EQ(0, row);

		// Stopped first; the second load only says a song was playing, so the player stays stopped
		// and its continue position becomes order 0, row 0.
		player.stop();
		load("song.xm", xm(), true, true, false);
		EXPECT_FALSE(player.isPlaying());
		player.getContinuePosition(order, row);
		EXPECT_EQ(0, order);
		EXPECT_EQ(0, row);
	}
}
