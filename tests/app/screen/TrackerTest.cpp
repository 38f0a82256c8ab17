// The application controller on its own: its state right after
// construction, the built-in settings, the first document and its player
// controller, the play-mode settings a new controller takes, the tab
// operations of a single document and the name a document shows.
#include "app/support/BuiltInSettings.h"
#include "app/support/SettingsFormTesting.h"
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/screen/TabManager.h"
#include "app/screen/TabTitleProvider.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "ui/UxFont.h"
#include "base/UxTools.h"
#include "ui/fonts/UxFontFaces.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	TEST(TrackerConstructionTest, StartsWithTheBuiltInSettingsAndAnEightChannelSong)
	{
		TrackerFixture::SharedLook keep;
		Tracker tracker;

		// A fresh controller holds exactly the 120 built-in entries, with the same keys and values
		// as builtInSettings().
		EXPECT_EQ(120, tracker.getSettingsDatabase()->size());
		EXPECT_EQ(builtInSettings(), entriesOf(*tracker.getSettingsDatabase()));
		EXPECT_TRUE(tracker.getFollowSong());
		EXPECT_EQ(EditModeFastTracker2, tracker.getEditMode());
		EXPECT_FALSE(tracker.isOrderListExpanded());
		EXPECT_FALSE(tracker.getUseInternalDiskBrowser());
		for (int channel = 0; channel < TrackerConfig::numPlayerChannels; channel++)
			EXPECT_FALSE(tracker.isChannelMuted(channel)) << channel;
		EXPECT_STREQ("Untitled", tracker.getWindowTitleName().getStrBuffer());
		// All five last-shown values begin at -1, so the first refresh finds each one changed.
		const std::vector<ux_int32> lastShown = { tracker.getLastOrderPosition(), tracker.getLastRow(),
		                                          tracker.getLastSpeed(), tracker.getLastBPM(),
		                                          tracker.getLastMainVolume() };
		EXPECT_EQ(std::vector<ux_int32>(5, -1), lastShown);

		ASSERT_NE(nullptr, tracker.getPlayerController());
		EXPECT_EQ(PlayerController::PlayModeFastTracker2, tracker.getPlayerController()->getPlayMode());
		ASSERT_NE(nullptr, tracker.getModuleEditor());
		EXPECT_EQ(8, tracker.getModuleEditor()->getModule()->header.channelCount);
		EXPECT_EQ(0, tracker.getModuleEditor()->getCurrentPatternIndex());
		EXPECT_FALSE(tracker.getModuleEditor()->hasChanged());
		EXPECT_EQ(tracker.getModuleEditor()->getPatternEditor(), tracker.getPatternEditor());
		EXPECT_EQ(tracker.getModuleEditor()->getSampleEditor(), tracker.getSampleEditor());
		EXPECT_EQ(tracker.getModuleEditor()->getEnvelopeEditor(), tracker.getEnvelopeEditor());
		// Without a screen, no tab is registered for the first document yet.
		EXPECT_EQ(0, tracker.getTabManager()->getNumTabs()) << "the document is registered with the screen";
	}

	TEST(TrackerConstructionTest, TheFontKeysNameTheFacesSelectedWhenTheDefaultsAreBuilt)
	{
		TrackerFixture::SharedLook keep;
		// Face 17 is selected before construction, so the FONT_SYSTEM entry has to record the face
		// in force when the defaults are built.
		ASSERT_TRUE(UxFont::selectFontFace(UxFont::FONT_SYSTEM, UX_FONT_FACES[17].name));
		Tracker tracker;
		EXPECT_STREQ(UX_FONT_FACES[17].name,
		             tracker.getSettingsDatabase()->restore("FONT_SYSTEM")->getStringValue().getStrBuffer());
	}

	// A song in ProTracker mode gets four channels: the new song follows the
	// mode of the controller in force.
	TEST(TrackerConstructionTest, ANewDocumentOfAProTrackerControllerHasFourChannels)
	{
		Tracker tracker;
		tracker.getPlayerController()->switchPlayMode(PlayerController::PlayModeProTracker2, false);
		// The editor is not handed to a tab, and the test deletes it itself.
		ModuleEditor* editor = tracker.getTabManager()->createModuleEditor();
		EXPECT_EQ(4, editor->getModule()->header.channelCount);
		delete editor;
	}

	struct PlayModeCase
	{
		const char* text;
		PlayerController::PlayModes mode;
	};

	class PlayerDefaultsTest : public ::testing::TestWithParam<PlayModeCase>
	{
	};

	TEST_P(PlayerDefaultsTest, ThePlayModeTextChoosesTheModeWithoutItsDefaultOptions)
	{
		Tracker tracker;
		TrackerSettingsDatabase& settings = *tracker.getSettingsDatabase();
		// Only the exact upper-case names PROTRACKER2, PROTRACKER3 and FASTTRACKER2 pick their own
		// mode. Every other text, lower case included, gives FastTracker 2.
		settings.store("PLAYMODE", GetParam().text);
		// The option values are stored as unsigned and signed numbers in turn. Each option must
		// follow its own key instead of the mode's default options.
		settings.store("PLAYMODE_ADVANCED_ALLOW8xx", 0u);
		settings.store("PLAYMODE_ADVANCED_ALLOWE8x", 1);
		settings.store("PLAYMODE_ADVANCED_PTPITCHLIMIT", 0u);
		PlayerController& controller = *tracker.getPlayerController();
		tracker.getTabManager()->applyPlayerDefaults(controller);

		EXPECT_EQ(GetParam().mode, controller.getPlayMode());
		EXPECT_FALSE(controller.isPlayModeOptionEnabled(PlayerController::PlayModeOptionPanning8xx));
		EXPECT_TRUE(controller.isPlayModeOptionEnabled(PlayerController::PlayModeOptionPanningE8x));
		EXPECT_FALSE(controller.isPlayModeOptionEnabled(PlayerController::PlayModeOptionForcePTPitchLimit));
	}

	INSTANTIATE_TEST_SUITE_P(Texts, PlayerDefaultsTest,
	                         ::testing::Values(PlayModeCase{ "PROTRACKER2", PlayerController::PlayModeProTracker2 },
	                                           PlayModeCase{ "PROTRACKER3", PlayerController::PlayModeProTracker3 },
	                                           PlayModeCase{ "FASTTRACKER2", PlayerController::PlayModeFastTracker2 },
	                                           PlayModeCase{ "SCREAMTRACKER3", PlayerController::PlayModeFastTracker2 },
	                                           PlayModeCase{ "AUTO", PlayerController::PlayModeFastTracker2 },
	                                           PlayModeCase{ "protracker2", PlayerController::PlayModeFastTracker2 }));

	std::vector<qb_ubyte> panningOf(const PlayerController& controller)
	{
		std::vector<qb_ubyte> panning;
		// Records the panning of each player channel so whole sets can be compared.
		for (int channel = 0; channel < TrackerConfig::numPlayerChannels; channel++)
			panning.push_back(controller.getPanning((qb_ubyte)channel));
		return panning;
	}

	TEST(PlayerDefaultsPanningTest, OnlyAPanningOfEveryChannelIsTaken)
	{
		Tracker tracker;
		PlayerController& controller = *tracker.getPlayerController();
		TabManager& tabs = *tracker.getTabManager();
		const std::vector<qb_ubyte> before = panningOf(controller);

		std::vector<ux_uint8> ramp((size_t)TrackerConfig::numPlayerChannels);
		// Channel c gets panning c*8 (channel 3 gets 24); the cast wraps any value above 255.
		for (size_t channel = 0; channel < ramp.size(); channel++)
			ramp[channel] = (ux_uint8)(channel * 8);
		// Only 16 values are encoded, fewer than the player has channels, so the stored panning is
		// ignored.
		tracker.getSettingsDatabase()->store("PLAYMODE_ADVANCED_PTPANNING", UxTools::encodeByteArray(ramp.data(), 16));
		tabs.applyPlayerDefaults(controller);
		EXPECT_EQ(before, panningOf(controller)) << "16 pannings are not a panning of every channel";

		tracker.getSettingsDatabase()->store("PLAYMODE_ADVANCED_PTPANNING", "not a byte array");
		tabs.applyPlayerDefaults(controller);
		EXPECT_EQ(before, panningOf(controller));

		// A byte array with exactly one value per player channel is the only form that replaces
		// the panning.
		tracker.getSettingsDatabase()->store("PLAYMODE_ADVANCED_PTPANNING",
		                                     UxTools::encodeByteArray(ramp.data(), (ux_uint32)ramp.size()));
		tabs.applyPlayerDefaults(controller);
		EXPECT_EQ(std::vector<qb_ubyte>(ramp.begin(), ramp.end()), panningOf(controller));
	}

	TEST(TabManagerTest, TheScreenRegistersTheOneDocumentBoundToItsController)
	{
		TrackerFixture fixture;
		Tracker& tracker = fixture.tracker();
		TabManager& tabs = *tracker.getTabManager();
		ModuleEditor* document = tracker.getModuleEditor();
		PlayerController* controller = tracker.getPlayerController();

		EXPECT_EQ(1, tabs.getNumTabs());
		// The document and the controller share one critical section, and the controller's BPM and
		// speed come from the module header's tempo and speed.
		EXPECT_EQ(controller->getCriticalSection(), document->getPlayerCriticalSection());
		int bpm = 0;
		int speed = 0;
		controller->getSpeed(bpm, speed);
		EXPECT_EQ(document->getModule()->header.tempo, bpm);
		EXPECT_EQ(document->getModule()->header.speed, speed);

		// With a single document, opening, switching, cycling and closing tabs all leave one tab
		// with index 0 selected.
		tabs.openNewTab(nullptr, document);
		tabs.openNewTab(controller, nullptr);
		tabs.switchToTab(3);
		tabs.cycleTab(1);
		tabs.closeTab(0);
		EXPECT_EQ(1, tabs.getNumTabs());
		EXPECT_EQ(0, tabs.getSelectedTabIndex());
		// Any index, even 7, returns the one document and controller.
		for (ux_int32 index : { 0, 1, 7 })
		{
			EXPECT_EQ(document, tabs.getModuleEditorFromTabIndex(index));
			EXPECT_EQ(controller, tabs.getPlayerControllerFromTabIndex(index));
		}
		EXPECT_EQ(document, tracker.getModuleEditor());
	}

	TEST(TabTitleProviderTest, TheTitleCutTo20OrElseTheFileNameWithoutDirectories)
	{
		ModuleEditor document;
		const TabTitleProvider provider(document);
		// With no title set, the tab shows the file name with its directories removed.
		document.setModuleFileName("/songs/old/tune.xm");
		EXPECT_STREQ("tune.xm", provider.getTabTitle().getStrBuffer());
		const char* title = "A title of more than twenty";
		// Once set, the title replaces the file name, and it is cut to the 20 characters passed
		// here.
		document.setTitle(title, 20);
		EXPECT_STREQ("A title of more than", provider.getTabTitle().getStrBuffer());
	}

	TEST(TrackerPlaybackTest, InitPlaybackMakesTheNextRefreshDrawEveryValue)
	{
		TrackerFixture fixture;
		Tracker& tracker = fixture.tracker();
		// After initPlayback the last row is -1 again, and the editor height follows the fixture's
		// 240-pixel-high screen.
		tracker.initPlayback();
		EXPECT_EQ(-1, tracker.getLastRow());
		EXPECT_EQ(240, tracker.MAXEDITORHEIGHT());
	}

	TEST(TrackerFixtureTest, OpensTheSongAndPutsTheSharedLookBack)
	{
		TempDirectory directory;
		const std::string path = directory.file("titled.xm");
		{
			ModuleEditor song;
			// The 12 passed is the exact length of "Fixture song".
			song.setTitle("Fixture song", 12);
			ASSERT_TRUE(song.saveSong(path.c_str()));
		}
		const UxColor theme = GlobalColorConfig::getInstance()->getColor(GlobalColorConfig::ColorTheme);
		const std::string face = UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM);
		{
			TrackerFixture fixture(640, 480, path);
			EXPECT_EQ(480, fixture.tracker().MAXEDITORHEIGHT());
			EXPECT_EQ(1, fixture.tracker().getTabManager()->getNumTabs());
			// The buffer has 21 bytes: 20 characters of title plus the terminator.
			char title[21] = {};
			fixture.tracker().getModuleEditor()->getTitle(title, 20);
			EXPECT_STREQ("Fixture song", title);
			// The theme colour and font face are changed inside the fixture's scope, so that the
			// checks below show the fixture's destructor put them back.
			GlobalColorConfig::getInstance()->setColor(GlobalColorConfig::ColorTheme, UxColor(1, 2, 3));
			ASSERT_TRUE(UxFont::selectFontFace(UxFont::FONT_SYSTEM, UX_FONT_FACES[17].name));
		}
		EXPECT_EQ(theme, GlobalColorConfig::getInstance()->getColor(GlobalColorConfig::ColorTheme));
		EXPECT_EQ(face, UxFont::getCurrentFontFace(UxFont::FONT_SYSTEM));
	}
}
