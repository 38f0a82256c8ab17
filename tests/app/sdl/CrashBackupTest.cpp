// A crash saves the song to the first free BACKUPnn.XM of the home
// directory, claimed without replacing any existing name or link, and the
// process still ends by the signal. The children are death tests; each
// redirects its standard error into a file the test then reads whole.
#include "app/support/AppHarness.h"
#include "app/support/ModulePeers.h"

#include "quibbplay/model/XModule.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/stat.h>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace
{
	const char* const HOME_VARIABLE = "QB_CRASH_TEST_HOME";
	const char* const CRASH_TEXT = "\nCrashed with signal 11\nPlease submit a bug report stating exactly what you "
	                               "were doing at the time of the crash, as well as the above signal number. Also "
	                               "note if it is possible to reproduce this crash.\n";

	std::string backupName(int number)
	{
		char name[sizeof("BACKUP-2147483648.XM")];
		snprintf(name, sizeof(name), "BACKUP%02i.XM", number);
		return name;
	}

	void occupy(const std::string& home, int count)
	{
		for (int number = 0; number < count; number++)
			TempDirectory::writeFile(home + "/" + backupName(number), { 'o', 'l', 'd' });
	}

	struct CrashCase
	{
		const char* what;
		std::function<void(const std::string& home)> prepare;
		qb_uint64 fileSizeLimit;  // 0: none
		bool withoutHome;  // HOME unset: the start directory takes the backups
		const char* expectedBackup;  // null: none saved
		const char* expectedMessage;  // after the crash text: "%s" is the backup path
	};

	class CrashBackupTest : public ::testing::TestWithParam<CrashCase>
	{
	protected:
		// The death test's child runs this test again from the start in a
		// new process: it finds the parent's home through the environment.
		std::string sharedHome()
		{
			if (const char* inherited = getenv(HOME_VARIABLE))
				return inherited;
			setenv(HOME_VARIABLE, directory.path().c_str(), 1);
			return directory.path();
		}

		void TearDown() override { unsetenv(HOME_VARIABLE); }

		TempDirectory directory;
	};

	// In the child: the program with a loaded song, crashed by SIGSEGV
	// once its loop runs.
	void crashWithSong(const std::string& home, const std::string& song, const CrashCase& c)
	{
		const int error = open((home + "/stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		dup2(error, STDERR_FILENO);
		AppHarness app;
		setenv("HOME", home.c_str(), 1);
		if (c.withoutHome)
		{
			unsetenv("HOME");
			ASSERT_EQ(0, chdir(home.c_str()));
		}
		std::unique_ptr<FileSizeLimit> limit(c.fileSizeLimit ? new FileSizeLimit(c.fileSizeLimit) : nullptr);
		app.run({ song }, [](AppHarness&) { raise(SIGSEGV); });
	}
}

TEST_P(CrashBackupTest, SavesTheSongToTheFirstFreeNameAndDiesBySignal)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const CrashCase& c = GetParam();
	const std::string home = sharedHome();
	const std::string songs = home + "/songs";
	mkdir(songs.c_str(), 0755);
	const std::vector<qb_ubyte> bytes = XMBuilder::bytes(XMFixtures::twoInstruments());
	TempDirectory::writeFile(songs + "/tune.xm", bytes);
	c.prepare(home);
	const std::vector<std::string> before = directory.entries();

	EXPECT_EXIT(crashWithSong(home, songs + "/tune.xm", c), ::testing::KilledBySignal(SIGSEGV), "");

	std::string expected = CRASH_TEXT;
	if (c.expectedMessage)
	{
		char message[2048];
		snprintf(message, sizeof(message), c.expectedMessage,
		         (home + "/" + (c.expectedBackup ? c.expectedBackup : "BACKUP00.XM")).c_str());
		expected += message;
	}
	const std::vector<qb_ubyte> error = readFileBytes(home + "/stderr.txt");
	const std::string text(error.begin(), error.end());
	ASSERT_GE(text.size(), expected.size()) << text;
	EXPECT_EQ(expected, text.substr(text.size() - expected.size())) << text;

	// Only the error file and a saved backup were added; the old backups
	// are as they were and a dangling link's target was not created.
	std::set<std::string> expectedEntries(before.begin(), before.end());
	expectedEntries.insert("stderr.txt");
	if (c.expectedBackup && c.fileSizeLimit == 0)
		expectedEntries.insert(c.expectedBackup);
	const std::vector<std::string> after = directory.entries();
	EXPECT_EQ(expectedEntries, std::set<std::string>(after.begin(), after.end()));
	for (const std::string& entry : before)
	{
		struct stat status;
		if (entry.compare(0, 6, "BACKUP") == 0 && lstat((home + "/" + entry).c_str(), &status) == 0 &&
		    S_ISREG(status.st_mode))
		{
			EXPECT_EQ((std::vector<qb_ubyte> { 'o', 'l', 'd' }), readFileBytes(home + "/" + entry)) << entry;
		}
	}

	if (c.expectedBackup && c.fileSizeLimit == 0)
	{
		const std::string backup = home + "/" + c.expectedBackup;
		XModule ours;
		EXPECT_EQ(0, ours.loadModule(backup.c_str()));
		XModule original;
		ASSERT_EQ(0, original.loadModule((songs + "/tune.xm").c_str()));
		EXPECT_EQ(original.header.instrumentCount, ours.header.instrumentCount);
		EXPECT_TRUE(xmpLoadsModule(backup));
	}
}

namespace
{
	void none(const std::string&) {}

	const CrashCase CASES[] = {
		{ "five taken", [](const std::string& home) { occupy(home, 5); }, 0, false, "BACKUP05.XM",
		  "\nA backup has been saved to %s\n\n" },
		{ "ninety-nine taken", [](const std::string& home) { occupy(home, 99); }, 0, false, "BACKUP99.XM",
		  "\nA backup has been saved to %s\n\n" },
		{ "all taken", [](const std::string& home) { occupy(home, 100); }, 0, false, nullptr, nullptr },
		{ "dangling link", [](const std::string& home) {
			  ASSERT_EQ(0, symlink((home + "/target.XM").c_str(), (home + "/BACKUP00.XM").c_str()));
		  }, 0, false, "BACKUP01.XM", "\nA backup has been saved to %s\n\n" },
		// Room for the error texts, not for the song.
		{ "full disk", none, 1024, false, "BACKUP00.XM", "\nBackup could not be saved to %s\n\n" },
		{ "no home", none, 0, true, "BACKUP00.XM", "\nA backup has been saved to %s\n\n" },
	};
}

INSTANTIATE_TEST_SUITE_P(Cases, CrashBackupTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<CrashCase>& info) {
	                         std::string name = info.param.what;
	                         for (char& c : name)
		                         c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
	                         return name;
                         });
