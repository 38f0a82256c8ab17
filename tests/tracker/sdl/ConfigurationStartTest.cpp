// The configuration file around a whole run: start-up reads it (the scale
// factor sizes the window), quitting writes the settings back with every
// built-in key and every key the file held, in order, a damaged file is set
// aside and reported on standard error, and a file that cannot be written does not
// stop the quit.
#include "tracker/support/AppHarness.h"
#include "tracker/support/SettingsFormTesting.h"

#include "support/TempDirectory.h"
#include "tracker/Tracker.h"
#include "tracker/sdl/FrontEnd.h"
#include "ui/UxScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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
			EXPECT_TRUE(h.waitUntilDone());
		}));
		error = testing::internal::GetCapturedStderr();
		return seen;
	}

	// The built-in settings of a new Tracker with the given values put over
	// them: a known key keeps its place, another is appended.
	Entries builtInSettingsWith(const Entries& changes)
	{
		Tracker fresh;
		Entries entries = entriesOf(*fresh.getSettingsDatabase());
		for (const auto& change : changes)
		{
			auto same = std::find_if(entries.begin(), entries.end(),
			                         [&change](const auto& entry) { return entry.first == change.first; });
			if (same == entries.end())
				entries.push_back(change);
			else
				same->second = change.second;
		}
		return entries;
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
	EXPECT_EQ(storedForm(builtInSettingsWith(stored)), readFileBytes(path));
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
	                            " is damaged; the built-in settings are used (the file was kept as " + path +
	                            ".damaged).";
	EXPECT_EQ(320, seen.width);
	EXPECT_EQ(240, seen.height);
	EXPECT_EQ(1u, occurrences(error, message + "\n")) << error;
	EXPECT_EQ(damaged, readFileBytes(path + ".damaged"));
	EXPECT_EQ(storedForm(builtInSettingsWith({})), readFileBytes(path));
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
