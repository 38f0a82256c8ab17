// A crash saves the song to the first free BACKUPnn.XM of the home
// directory, claimed without replacing any existing name or link, and the
// process still ends by the signal. The children are death tests; each
// redirects its standard error into a file the test then reads whole.
// TERM saves a changed song the same way, also while a question waits for
// its answer, writes the settings, and the program ends with 0; an
// unchanged song writes no backup.
#include "app/support/AppHarness.h"
#include "app/support/ModulePeers.h"

#include "app/screen/Tracker.h"
#include "app/sdl/FrontEnd.h"
#include "ui/UxScreen.h"

#include "quibbplay/model/XModule.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "support/formats/SongEquality.h"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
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

	class SharedHomeTest : public ::testing::Test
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

	class CrashBackupTest : public SharedHomeTest, public ::testing::WithParamInterface<CrashCase>
	{
	};

	class InterruptedBackupTest : public SharedHomeTest
	{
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

namespace
{
	// In the child: the program with a changed song, sent TERM, and ended
	// by the file size limit's signal while the backup is written, as a
	// second TERM ends it at once.
	void endedWhileSavingTheBackup(const std::string& home, const std::string& song)
	{
		// Standard error goes where the limit does not reach.
		const int nowhere = open("/dev/null", O_WRONLY);
		dup2(nowhere, STDERR_FILENO);
		AppHarness app;
		setenv("HOME", home.c_str(), 1);
		app.run({ song }, [](AppHarness& h) {
			h.inspect([] { myTracker->setChanged(); });
			signal(SIGXFSZ, SIG_DFL);
			const struct rlimit limit = { 64, 64 };
			setrlimit(RLIMIT_FSIZE, &limit);
			raise(SIGTERM);
		});
	}
}

TEST_F(InterruptedBackupTest, AProcessEndedWhileTheBackupIsWrittenTakesNoBackupName)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	const std::string home = sharedHome();
	const std::string song = home + "/tune.xm";
	TempDirectory::writeFile(song, XMBuilder::bytes(XMFixtures::twoInstruments()));

	EXPECT_EXIT(endedWhileSavingTheBackup(home, song), ::testing::KilledBySignal(SIGXFSZ), "");

	for (const std::string& entry : directory.entries())
		EXPECT_NE(0, entry.compare(0, 6, "BACKUP")) << entry;
}

namespace
{
	struct TermCase
	{
		const char* what;
		bool changed;
		int taken;  // BACKUP00.XM and on that exist already
		bool quitQuestionOpen;  // TERM comes while the save question waits
		qb_uint64 fileSizeLimit;  // 0: none
		const char* expectedBackup;  // null: none written
		const char* expectedMessage;  // after the TERM text: "%s" the backup path, then the settings' path
	};

	const TermCase TERM_CASES[] = {
		{ "changed", true, 0, false, 0, "BACKUP00.XM", "\nA backup has been saved to %s\n\n" },
		{ "changed five taken", true, 5, false, 0, "BACKUP05.XM", "\nA backup has been saved to %s\n\n" },
		{ "changed question open", true, 0, true, 0, "BACKUP00.XM", "\nA backup has been saved to %s\n\n" },
		{ "changed full disk", true, 0, false, 1024, nullptr,
		  "\nBackup could not be saved to %s\n\nThe configuration file %s could not be written; the settings "
		  "were not saved.\n" },
		{ "unchanged", false, 0, false, 0, nullptr, "" },
	};

	void PrintTo(const TermCase& c, std::ostream* out)
	{
		*out << c.what;
	}

	class TermBackupTest : public ::testing::TestWithParam<TermCase>
	{
	};

	// Standard error into a file while it lives.
	class CapturedError
	{
	public:
		explicit CapturedError(const std::string& path) : saved(dup(STDERR_FILENO))
		{
			const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
			dup2(file, STDERR_FILENO);
			close(file);
		}
		~CapturedError()
		{
			dup2(saved, STDERR_FILENO);
			close(saved);
		}

	private:
		int saved;
	};

	bool quitQuestionShown()
	{
		return myTrackerScreen->getModalControl() != nullptr;
	}
}

TEST_P(TermBackupTest, AChangedSongIsSavedAndTheProgramEndsWithZero)
{
	const TermCase& c = GetParam();
	TempDirectory songs;
	const std::string song = writeFileIn(songs, "tune.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	AppHarness app;
	const std::string home = app.home().path();
	occupy(home, c.taken);
	const std::vector<std::string> before = app.home().entries();
	const std::string errorFile = songs.file("stderr.txt");
	int result = -1;
	{
		CapturedError error(errorFile);
		std::unique_ptr<FileSizeLimit> limit(c.fileSizeLimit ? new FileSizeLimit(c.fileSizeLimit) : nullptr);
		result = app.run({ song }, [&c](AppHarness& h) {
			h.inspect([&c] {
				if (c.changed)
					myTracker->setChanged();
			});
			if (c.quitQuestionOpen)
			{
				h.pushQuit();
				bool shown = false;
				for (int tries = 0; tries < 500 && !shown; tries++)
				{
					h.waitTicks(1);
					h.inspect([&shown] { shown = quitQuestionShown(); });
				}
				ASSERT_TRUE(shown);
			}
			raise(SIGTERM);
		});
	}
	EXPECT_EQ(0, result);

	char message[2048];
	const std::string settings = home + "/.quibbtracker_config";
	snprintf(message, sizeof(message), c.expectedMessage, (home + "/" + backupName(c.taken)).c_str(),
	         settings.c_str());
	const std::string expected = std::string("\nTERM signal received.\n") + message;
	const std::vector<qb_ubyte> error = readFileBytes(errorFile);
	const std::string text(error.begin(), error.end());
	ASSERT_GE(text.size(), expected.size()) << text;
	EXPECT_EQ(expected, text.substr(text.size() - expected.size())) << text;

	std::set<std::string> expectedEntries(before.begin(), before.end());
	if (c.expectedBackup)
		expectedEntries.insert(c.expectedBackup);
	const std::vector<std::string> after = app.home().entries();
	std::set<std::string> backups;
	for (const std::string& entry : after)
		if (entry.compare(0, 6, "BACKUP") == 0 || expectedEntries.count(entry))
			backups.insert(entry);
	EXPECT_EQ(expectedEntries, backups);
	EXPECT_EQ(!c.fileSizeLimit, fileExists(settings)) << "the settings are written as at any end";
	if (c.expectedBackup)
	{
		XModule original, saved;
		ASSERT_EQ(0, original.loadModule(song.c_str()));
		ASSERT_EQ(0, saved.loadModule((home + "/" + c.expectedBackup).c_str()));
		EXPECT_EQ("", SongEquality::describe(original, saved));
	}
}

INSTANTIATE_TEST_SUITE_P(Cases, TermBackupTest, ::testing::ValuesIn(TERM_CASES),
                         [](const ::testing::TestParamInfo<TermCase>& info) {
	                         std::string name = info.param.what;
	                         for (char& c : name)
		                         c = isalnum(static_cast<unsigned char>(c)) ? c : '_';
	                         return name;
                         });
