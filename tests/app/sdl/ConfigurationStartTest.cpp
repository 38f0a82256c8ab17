// The configuration file around a whole run: start-up reads it (the scale
// factor sizes the window), quitting writes the settings back with every
// built-in key and every key the file held, in order, a damaged file is set
// aside and reported on standard error, and a file that cannot be written does not
// stop the quit.
#include "app/support/AppHarness.h"
#include "app/support/SettingsFormTesting.h"

#include "support/files/TempDirectory.h"
#include "app/settings/ColorPaletteContainer.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/SampleEditorControlLastValues.h"
#include "base/UxDictionary.h"
#include "editing/PlayerMaster.h"
#include "app/sdl/FrontEnd.h"
#include "ui/UxControl.h"
#include "ui/UxScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
	const char* const CONFIG_NAME = ".quibbtracker_config";

	struct RunSeen
	{
		int width = 0;
		int height = 0;
	};

	// Runs the program, looks at its window and its screen, quits with
	// Ctrl+Q; `error` gets what it printed on standard error.
	RunSeen runAndQuit(AppHarness& app, std::string& error)
	{
		RunSeen seen;
		testing::internal::CaptureStderr();
		EXPECT_EQ(0, app.run({}, [&seen](AppHarness& h) {
			h.inspect([&seen] {
				const SDL_Surface* surface = SDL_GetVideoSurface();
				seen.width = surface->w;
				seen.height = surface->h;
			});
			h.pushKey(true, SDLK_q, 24, 17, KMOD_LCTRL);
			h.pushKey(true, SDLK_RETURN, 36, 13);
			EXPECT_TRUE(h.waitUntilDone());
		}));
		error = testing::internal::GetCapturedStderr();
		return seen;
	}

	void putOver(Entries& entries, const Entries& changes)
	{
		for (const auto& change : changes)
		{
			auto same = std::find_if(entries.begin(), entries.end(),
			                         [&change](const auto& entry) { return entry.first == change.first; });
			if (same == entries.end())
				entries.push_back(change);
			else
				same->second = change.second;
		}
	}

	// The 40 stored colours: the twenty of the built-in palette, then none.
	std::string fortyColours()
	{
		TColorPalette palette = ColorPaletteContainer::decodePalette(TrackerConfig::defaultColorPalette);
		palette.count = 40;
		for (int i = 20; i < 40; i++)
			palette.colors[i] = UxColor(0, 0, 0);
		return ColorPaletteContainer::encodePalette(palette).getStrBuffer();
	}

	// The sample tools' values not entered yet, as the view keeps them.
	std::string untouchedToolValues()
	{
		return SampleEditorControlLastValues().convertToDictionary()->serializeToString().getStrBuffer();
	}

	std::string currentDirectory()
	{
		char path[4096];
		return std::string(getcwd(path, sizeof(path))) + "/";
	}

	// The built-in settings of a new Tracker with the given values put over
	// them (a known key keeps its place, another is appended), as the quit
	// writes them: with the live values of the panels and colours (the
	// disk panel in the start directory, the optimize flags it offers, the
	// sample tools' values).
	Entries builtInSettingsWith(const Entries& changes)
	{
		Tracker fresh;
		Entries entries = entriesOf(*fresh.getSettingsDatabase());
		putOver(entries, { { "OPTIMIZER_0", "127" },
		                   { "INTERNALDISKBROWSERLASTPATH", currentDirectory() },
		                   { "SAMPLEEDITORLASTVALUES", untouchedToolValues() },
		                   { "ACTIVECOLORS", fortyColours() } });
		putOver(entries, changes);
		return entries;
	}

	// The file's entries, in order.
	Entries storedEntries(const std::string& path)
	{
		TrackerSettingsDatabase stored;
		EXPECT_TRUE(readDatabase(stored, readFileBytes(path)));
		return entriesOf(stored);
	}

	// Entry by entry, so that a failure names the key.
	void expectSameEntries(const Entries& expected, const Entries& actual)
	{
		EXPECT_EQ(expected.size(), actual.size());
		for (size_t i = 0; i < std::min(expected.size(), actual.size()); i++)
			EXPECT_EQ(expected[i], actual[i]) << "entry " << i;
	}

	size_t occurrences(const std::string& text, const std::string& part)
	{
		size_t found = 0;
		for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
			found++;
		return found;
	}
}

TEST(ConfigurationStartTest, TheScaleFactorSizesTheWindowAndQuittingKeepsEveryKeyInOrder)
{
	AppHarness app;
	const std::string path = app.home().file(CONFIG_NAME);
	const Entries stored = { { "SCREENSCALEFACTOR", "2" }, { "NOT_A_SETTING", "kept as it is" } };
	TempDirectory::writeFile(path, storedForm(stored));
	std::string error;
	const RunSeen seen = runAndQuit(app, error);
	EXPECT_EQ(640, seen.width);
	EXPECT_EQ(480, seen.height);
	EXPECT_EQ(std::string::npos, error.find("damaged")) << error;
	expectSameEntries(builtInSettingsWith(stored), storedEntries(path));
}

TEST(ConfigurationStartTest, ADamagedFileStartsWithTheBuiltInSettingsAndIsReportedOnce)
{
	AppHarness app;
	const std::string path = app.home().file(CONFIG_NAME);
	std::vector<qb_ubyte> damaged = storedForm({ { "SCREENSCALEFACTOR", "2" } });
	damaged.pop_back();
	TempDirectory::writeFile(path, damaged);
	std::string error;
	const RunSeen seen = runAndQuit(app, error);

	const std::string message = "Configuration file " + path +
	                            " is damaged; the built-in settings are used (the file will be kept as " + path +
	                            ".bad).";
	EXPECT_EQ(320, seen.width) << "the early readers take the defaults too";
	EXPECT_EQ(240, seen.height);
	EXPECT_EQ(1u, occurrences(error, message + "\n")) << error;
	EXPECT_EQ(damaged, readFileBytes(path + ".bad"));
	expectSameEntries(builtInSettingsWith({}), storedEntries(path));
}

TEST(ConfigurationStartTest, AFirstRunWritesEveryKeyWithTheLiveValues)
{
	AppHarness app;
	const std::string path = app.home().file(CONFIG_NAME);
	std::string error;
	runAndQuit(app, error);
	const Entries written = storedEntries(path);
	ASSERT_EQ(120u, written.size());
	EXPECT_EQ(Entries::value_type("VERSION", "36997"), written[0]);
	EXPECT_EQ(Entries::value_type("PLAYMODE", "FASTTRACKER2"), written[10]);
	expectSameEntries(builtInSettingsWith({}), written);
}

// A buffer size written by an older version is in other units: the
// preferred size replaces it and is written back.
TEST(ConfigurationStartTest, OldBufferSizesAreResetAndNewOnesReachTheMixer)
{
	for (const char* version : { "36976", "36977" })
	{
		AppHarness app;
		const std::string path = app.home().file(CONFIG_NAME);
		TempDirectory::writeFile(path, storedForm({ { "VERSION", version }, { "BUFFERSIZE", "512" } }));
		int mixerBufferSize = 0;
		testing::internal::CaptureStderr();
		EXPECT_EQ(0, app.run({}, [&mixerBufferSize](AppHarness& h) {
			h.inspect([&mixerBufferSize] {
				mixerBufferSize = myTracker->getPlayerMaster()->getCurrentSettings().bufferSize;
			});
			h.pushKey(true, SDLK_q, 24, 17, KMOD_LCTRL);
			h.pushKey(true, SDLK_RETURN, 36, 13);
			EXPECT_TRUE(h.waitUntilDone());
		}));
		testing::internal::GetCapturedStderr();
		const bool old = std::string(version) == "36976";
		EXPECT_EQ(old ? -1 : 512, mixerBufferSize) << version;
		const Entries written = storedEntries(path);
		EXPECT_EQ(Entries::value_type("VERSION", "36997"), written[0]) << version;
		EXPECT_EQ(Entries::value_type("BUFFERSIZE", old ? "2048" : "512"), written[1]) << version;
	}
}

TEST(ConfigurationStartTest, AConfigurationFileThatCannotBeWrittenDoesNotStopTheQuit)
{
	AppHarness app;
	const std::string notADirectory = writeFileIn(app.home(), "plain", { 7 });
	setenv("HOME", notADirectory.c_str(), 1);
	std::string error;
	const RunSeen seen = runAndQuit(app, error);
	EXPECT_EQ(320, seen.width);
	EXPECT_NE(std::string::npos, error.find("The configuration file " + notADirectory + "/" + CONFIG_NAME +
	                                        " could not be written; the settings were not saved.\n"))
		<< error;
	EXPECT_EQ((std::vector<qb_ubyte>{ 7 }), readFileBytes(notADirectory));
	EXPECT_EQ((std::vector<std::string>{ "plain" }), app.home().entries());
}

// Applying the stored "FULLSCREEN" 0 would undo "-fullscreen": the key
// takes the screen's state, and keeps it at the quit.
TEST(ConfigurationStartTest, FullScreenFromTheCommandLineIsKept)
{
	AppHarness app;
	const std::string path = app.home().file(CONFIG_NAME);
	TempDirectory::writeFile(path, storedForm({ { "FULLSCREEN", "0" } }));
	bool fullScreen = false;
	testing::internal::CaptureStderr();
	EXPECT_EQ(0, app.run({ "-fullscreen" }, [&fullScreen](AppHarness& h) {
		h.inspect([&fullScreen] { fullScreen = myTrackerScreen->isFullScreen(); });
		h.pushKey(true, SDLK_q, 24, 17, KMOD_LCTRL);
		h.pushKey(true, SDLK_RETURN, 36, 13);
		EXPECT_TRUE(h.waitUntilDone());
	}));
	testing::internal::GetCapturedStderr();
	EXPECT_TRUE(fullScreen);
	const Entries written = storedEntries(path);
	const auto key = std::find_if(written.begin(), written.end(), [](const auto& e) { return e.first == "FULLSCREEN"; });
	ASSERT_NE(written.end(), key);
	EXPECT_EQ("1", key->second);
}

// "Exit" asks; "Yes" ends the program, which writes the settings.
TEST(ConfigurationStartTest, ExitAndYesEndTheProgramAndWriteTheSettings)
{
	AppHarness app;
	const std::string path = app.home().file(CONFIG_NAME);
	int shownBox = 0;
	testing::internal::CaptureStderr();
	EXPECT_EQ(0, app.run({}, [&shownBox](AppHarness& h) {
		const auto click = [&h](int x, int y) {
			h.pushMotion(x, y);
			h.pushButton(true, SDL_BUTTON_LEFT, x, y);
			h.pushButton(false, SDL_BUTTON_LEFT, x, y);
		};
		click(281, 226);
		h.waitTicks(2);
		h.inspect([&shownBox] {
			const UxControl* modal = myTrackerScreen->getModalControl();
			shownBox = modal ? modal->getID() : 0;
		});
		click(95, 131);
		EXPECT_TRUE(h.waitUntilDone());
	}));
	testing::internal::GetCapturedStderr();
	EXPECT_EQ(30006, shownBox);
	EXPECT_EQ(120u, storedEntries(path).size());
}
