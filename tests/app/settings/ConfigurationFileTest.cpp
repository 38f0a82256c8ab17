/*
 * Reads and writes the configuration file kept under the home directory, with HOME pointed at a
 * fresh temporary directory for each test. read merges the file's entries over a copy of the
 * defaults it is given, and reports a damaged file both in the message and on standard error.
 * write stores a whole database and follows a symbolic link. When asked, it keeps a damaged file
 * as .bad, and when writing fails it leaves the old file as it was. Results are checked byte for
 * byte against storedForm, and against the directory's entries so that no leftover file goes
 * unseen.
 */
#include "app/settings/ConfigurationFile.h"
#include "app/support/SettingsFormTesting.h"

#include "support/files/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
	// Two built-in keys in a fixed order; the tests compare whole entry lists, so order matters.
	const Entries DEFAULTS = { { "VERSION", "36997" }, { "SCREENSCALEFACTOR", "1" } };

	// HOME points into a fresh directory while the fixture lives.
	class ConfigurationFileTest : public testing::Test
	{
	protected:
		TempDirectory home;
		std::string previousHome;
		// HOME may be unset before a test; this records whether TearDown must restore it or remove
		// it.
		bool hadHome;
		TrackerSettingsDatabase defaults = databaseOf(DEFAULTS);

		void SetUp() override
		{
			const char* value = getenv("HOME");
			hadHome = value != nullptr;
			previousHome = hadHome ? value : "";
			setHome(home.path());
		}

		void TearDown() override
		{
			if (hadHome)
				setenv("HOME", previousHome.c_str(), 1);
			else
				unsetenv("HOME");
		}

		static void setHome(const std::string& path) { setenv("HOME", path.c_str(), 1); }
		// getPath is expected to be exactly this name inside HOME.
		std::string configPath() const { return home.file(".quibbtracker_config"); }
	};
}

TEST_F(ConfigurationFileTest, AnAbsentFileLeavesTheDefaults)
{
	std::string message;
	TrackerSettingsDatabase read = ConfigurationFile().read(defaults, message);
	EXPECT_EQ(DEFAULTS, entriesOf(read));
	EXPECT_EQ("", message);
	EXPECT_EQ(configPath(), ConfigurationFile().getPath());
}

TEST_F(ConfigurationFileTest, AGoodFileIsReadOverTheDefaults)
{
	TempDirectory::writeFile(configPath(), storedForm({ { "UNKNOWN", "x" }, { "SCREENSCALEFACTOR", "2" } }));
	std::string message;
	TrackerSettingsDatabase read = ConfigurationFile().read(defaults, message);
	// A key from the file replaces a same-named default in its place, and a key the defaults lack,
	// even an unknown one, is kept after them.
	EXPECT_EQ((Entries{ { "VERSION", "36997" }, { "SCREENSCALEFACTOR", "2" }, { "UNKNOWN", "x" } }), entriesOf(read));
	EXPECT_EQ("", message);
	// read works on a copy, so the defaults passed in stay as they were.
	EXPECT_EQ(DEFAULTS, entriesOf(defaults));
}

TEST_F(ConfigurationFileTest, ADamagedFileIsReportedOnceAndKeptWhenWrittenOver)
{
	std::vector<qb_ubyte> damaged = storedForm({ { "SCREENSCALEFACTOR", "2" } });
	// Dropping the last byte is enough to make the file damaged.
	damaged.pop_back();
	TempDirectory::writeFile(configPath(), damaged);

	std::string message;
	testing::internal::CaptureStderr();
	TrackerSettingsDatabase read = ConfigurationFile().read(defaults, message);
	// Standard error is captured around the read to check that the report is printed exactly once,
	// followed by a newline.
	std::string printed = testing::internal::GetCapturedStderr();

	std::string expected = "Configuration file " + configPath()
		+ " is damaged; the built-in settings are used (the file will be kept as " + configPath() + ".bad).";
	EXPECT_EQ(expected, message);
	EXPECT_EQ(expected + "\n", printed);
	EXPECT_EQ(DEFAULTS, entriesOf(read));
	// Reading alone leaves the damaged file untouched.
	EXPECT_EQ(damaged, readFileBytes(configPath()));

	// With true as the third argument, the damaged file is kept as .bad and the defaults are
	// written in its place.
	EXPECT_TRUE(ConfigurationFile().write(defaults, message, true));
	EXPECT_EQ(damaged, readFileBytes(configPath() + ".bad"));
	EXPECT_EQ(storedForm(DEFAULTS), readFileBytes(configPath()));
}

TEST_F(ConfigurationFileTest, WritingStoresTheWholeDatabaseAndFollowsALink)
{
	TempDirectory elsewhere;
	std::string target = elsewhere.file("real_config");
	TempDirectory::writeFile(target, { 1, 2, 3 });
	// The configuration path is a link to a file in another directory.
	ASSERT_EQ(0, symlink(target.c_str(), configPath().c_str()));

	std::string message;
	EXPECT_TRUE(ConfigurationFile().write(defaults, message));
	EXPECT_EQ("", message);
	char buffer[1024];
	// The path is still a link after the write, so the link itself was not replaced.
	ASSERT_GT(readlink(configPath().c_str(), buffer, sizeof(buffer)), 0);
	EXPECT_EQ(storedForm(DEFAULTS), readFileBytes(target));
	// The target is overwritten, and no other file appears beside it.
	EXPECT_EQ((std::vector<std::string>{ "real_config" }), elsewhere.entries());
}

TEST_F(ConfigurationFileTest, AFailedWriteKeepsTheOldFile)
{
	const std::vector<qb_ubyte> old = storedForm(DEFAULTS);
	TempDirectory::writeFile(configPath(), old);
	// 4000 characters take the stored form well past the 1000-byte limit.
	TrackerSettingsDatabase large = databaseOf({ { "LARGE", std::string(4000, 'x') } });
	std::string message;
	{
		FileSizeLimit limit(1000);
		EXPECT_FALSE(ConfigurationFile().write(large, message));
	}
	EXPECT_EQ("The configuration file " + configPath() + " could not be written; the settings were not saved.", message);
	EXPECT_EQ(old, readFileBytes(configPath()));
	// Only the old file is in the home directory, so the failed write left no leftover file.
	EXPECT_EQ((std::vector<std::string>{ ".quibbtracker_config" }), home.entries());
}

TEST_F(ConfigurationFileTest, AHomeThatIsARegularFileFailsTheWrite)
{
	// HOME becomes a plain file, so no file can be created under it.
	std::string notADirectory = writeFileIn(home, "plain", { 7 });
	setHome(notADirectory);
	std::string message;
	EXPECT_FALSE(ConfigurationFile().write(defaults, message));
	// The message names the full path that could not be written.
	EXPECT_NE(std::string::npos, message.find(notADirectory + "/.quibbtracker_config"));
	EXPECT_EQ((std::vector<qb_ubyte>{ 7 }), readFileBytes(notADirectory));
	EXPECT_EQ((std::vector<std::string>{ "plain" }), home.entries());
}
