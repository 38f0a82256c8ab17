// The end of a run and the save question: what each answer does to the
// quit and to the song, the question before a module replaces the song,
// the configuration screen's unconfirmed changes, and start-up's notice
// when audio cannot start.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "app/configuration/SectionSettings.h"
#include "app/dialogs/SystemMessage.h"
#include "editing/ModuleEditor.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxModalDialog.h"
#include "ui/UxStaticText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	// Every test gets a fresh fixture whose scripted questions hand out the queued saveAnswers and
	// savePaths in order and record what was asked.
	class TrackerShutDownTest : public ::testing::Test
	{
	protected:
		TrackerFixture fixture;
		// These references are declared after fixture, so they bind to a fixture that is already
		// constructed.
		Tracker& tracker = fixture.tracker();
		ScriptedQuestions& questions = fixture.questions();
		TempDirectory songs;

		// The configuration file is written only when a shut-down goes through, so these tests use
		// its presence as the sign that the program quit.
		std::string configPath() { return std::string(getenv("HOME")) + "/.quibbtracker_config"; }
		bool changed() { return tracker.getModuleEditor()->hasChanged(); }
		void change() { tracker.getModuleEditor()->setChanged(); }

		std::string shownBox()
		{
			UxMessageBoxContainer* box = tracker.getMessageBoxContainer();
			if (!box || fixture.screen().getModalControl() != box)
				return "";
			std::string text = std::to_string(box->getID());
			for (ux_int32 line = 1; box->getControlByID(line); line++)
				text += std::string("|") + static_cast<UxStaticText*>(box->getControlByID(line))->getText().getStrBuffer();
			return text;
		}
	};

	TEST_F(TrackerShutDownTest, AnUnchangedSongQuitsWithoutAQuestion)
	{
		// With no change there is no question, and the quit writes the configuration.
		EXPECT_TRUE(tracker.shutDown());
		EXPECT_EQ(0, questions.saveQuestionsAsked);
		EXPECT_TRUE(fileExists(configPath()));
	}

	TEST_F(TrackerShutDownTest, NoQuitsUnsavedAndCancelRunsOnWithNothingWritten)
	{
		change();
		// Answers are used in order. CANCEL keeps the program running with nothing written; the
		// next call's NO quits without saving, and the song stays marked as changed.
		questions.saveAnswers = { UxModalDialog::ReturnCodeCANCEL, UxModalDialog::ReturnCodeNO };
		EXPECT_FALSE(tracker.shutDown());
		EXPECT_FALSE(fileExists(configPath()));
		EXPECT_TRUE(changed());

		EXPECT_TRUE(tracker.shutDown());
		EXPECT_TRUE(fileExists(configPath()));
		EXPECT_TRUE(questions.savePanel.empty()) << "No saves nothing";
		EXPECT_EQ(std::vector<std::string>(), songs.entries());
	}

	TEST_F(TrackerShutDownTest, YesSavesAsAnExtendedModuleThenQuits)
	{
		change();
		const std::string path = songs.file("kept.xm");
		// OK stands for yes. The panel is then given a title, a default name, an extension and a
		// description, and the scripted path is where the song is saved, which also clears the
		// changed mark.
		questions.saveAnswers = { UxModalDialog::ReturnCodeOK };
		questions.savePaths = { path };
		EXPECT_TRUE(tracker.shutDown());
		EXPECT_EQ((std::vector<std::string> { "Save Extended Module", "Untitled.xm", "xm", "Fasttracker 2 Module" }),
		          questions.savePanel);
		EXPECT_TRUE(fileExists(path));
		EXPECT_FALSE(changed());
	}

	// The song is never lost unsaved: a cancelled panel or a failed save
	// abandons the quit.
	TEST_F(TrackerShutDownTest, YesWithACancelledPanelOrAFailedSaveKeepsRunning)
	{
		change();
		questions.saveAnswers = { UxModalDialog::ReturnCodeOK, UxModalDialog::ReturnCodeOK };
		// The empty path plays a cancelled panel. The second path puts song.xm under "plain",
		// which is an ordinary file holding one byte, so the save fails.
		questions.savePaths = { "", writeFileIn(songs, "plain", { 1 }) + "/song.xm" };
		EXPECT_FALSE(tracker.shutDown());
		// A cancelled panel shows no message box.
		EXPECT_EQ("", shownBox());
		EXPECT_FALSE(tracker.shutDown());
		EXPECT_EQ("29999|Error while saving.|File might be write protected.", shownBox());
		EXPECT_TRUE(changed());
		EXPECT_FALSE(fileExists(configPath()));
	}

	// With one document a module always replaces the song, whatever the
	// new-tab setting says.
	TEST_F(TrackerShutDownTest, OpeningAModuleAsksAboutAChangedSongAlways)
	{
		// A new-tab setting of 1 is stored to show that the question is asked anyway.
		tracker.getSettingsDatabase()->store("TABS_LOADMODULEINNEWTAB", 1);
		EXPECT_TRUE(tracker.checkForChangesOpenModule());
		change();
		questions.saveAnswers = { UxModalDialog::ReturnCodeCANCEL };
		EXPECT_FALSE(tracker.checkForChangesOpenModule());
		EXPECT_EQ(1, questions.saveQuestionsAsked);
	}

	TEST_F(TrackerShutDownTest, QuittingDropsTheConfigurationScreensUnconfirmedChanges)
	{
		SectionSettings& settings = *tracker.getSectionSettings();
		// Showing the settings screen is enough. shutDown has to hide it before it returns true.
		settings.show(true);
		ASSERT_TRUE(settings.isVisible());
		EXPECT_TRUE(tracker.shutDown());
		EXPECT_FALSE(settings.isVisible());
	}

	TEST(TrackerStartUpTest, AudioThatCannotStartIsNoticedAfterTheScreen)
	{
		const char* previous = getenv("SDL_AUDIODRIVER");
		// The old value is copied to a std::string because the pointer getenv returns may not
		// survive the setenv calls.
		const std::string kept = previous ? previous : "";
		setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
		{
			// The fixture is destroyed at the end of the inner block, before the driver variable
			// is restored, so the failed start-up cannot affect later tests.
			TrackerFixture fixture;
			EXPECT_EQ(std::vector<int> { SystemMessage::MessageSoundDriverInitFailed },
			          fixture.questions().systemMessages);
			EXPECT_TRUE(fixture.screen().isDisplayEnabled());
			EXPECT_NE(nullptr, fixture.tracker().getPatternEditorControl()) << "the program runs on";
		}
		if (previous)
			setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
		else
			unsetenv("SDL_AUDIODRIVER");
	}

	TEST(TrackerStartUpTest, SystemMessagesHaveTheirTextsAndOthersNone)
	{
		EXPECT_STREQ("Error", SystemMessage::captionOf(0));
		EXPECT_STREQ("Sound driver initialization failed. Try different settings or driver.", SystemMessage::textOf(0));
		EXPECT_STREQ("The video mode you've selected isn't available on your gfx card/monitor.", SystemMessage::textOf(1));
		EXPECT_STREQ("Note", SystemMessage::captionOf(3));
		EXPECT_STREQ("Due to limited input this edit mode might not be fully usable on a low-res device.",
		             SystemMessage::textOf(3));
		// Id 2 has no text, so textOf returns nullptr for it.
		EXPECT_EQ(nullptr, SystemMessage::textOf(2));
	}
}
