/*
 * Checks System's path helpers, temp file names and sleep, and UxMutex's re-entry, against the
 * real process environment. HOME and the working directory are changed around each call and put
 * back afterwards. A forked child shows what becomes of a temp directory at normal exit. Names
 * returned by System point into one shared buffer, so a name that must outlive the next call is
 * first copied into a std::string.
 */
#include "base/System.h"
#include "base/UxMutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
	// Sets or unsets an environment variable for one test.
	class ScopedEnvironment
	{
	public:
		// hadValue is declared before oldValue, so it is set first and the read of oldValue can
		// use it. The old value is copied because a later setenv may overwrite the string that
		// getenv returned. hadValue separates an unset variable from one that was set to empty.
		ScopedEnvironment(const char* name, const char* value) :
			name(name),
			hadValue(getenv(name) != nullptr),
			oldValue(hadValue ? getenv(name) : "")
		{
			// A null value unsets the variable; ConfigFileWithoutHome needs this.
			if (value)
				setenv(name, value, 1);
			else
				unsetenv(name);
		}

		// Nested scopes on the same name, as in ConfigFileInHome, restore in reverse order, so
		// HOME ends as it was before the first one.
		~ScopedEnvironment()
		{
			if (hadValue)
				setenv(name, oldValue.c_str(), 1);
			else
				unsetenv(name);
		}

	private:
		const char* name;
		bool hadValue;
		std::string oldValue;
	};

	// Returns the text before the last '/': "/a/b" gives "/a" and "/song" gives "". With no slash,
	// rfind gives npos and the whole string comes back.
	std::string parentOf(const std::string& path)
	{
		return path.substr(0, path.rfind('/'));
	}
}

TEST(System, ConfigFileInHome)
{
	ScopedEnvironment home("HOME", "/home/user");
	EXPECT_STREQ("/home/user/.quibbtracker_config", System::getConfigFileName());

	// A path longer than the buffer is cut, never overflowed.
	std::string longHome(5000, 'h');
	ScopedEnvironment longer("HOME", longHome.c_str());
	const char* name = System::getConfigFileName();
	// HOME is 5000 characters long, so the result is BUFFER_SIZE - 1 characters, all taken from
	// HOME, with room left for the terminator.
	EXPECT_EQ(System::BUFFER_SIZE - 1, strlen(name));
	EXPECT_EQ(longHome.substr(0, System::BUFFER_SIZE - 1), name);
}

TEST(System, ConfigFileWithoutHomeStaysWhereItWasFirstAsked)
{
	// With HOME unset, the name is absolute and has no leading dot. Asked again after chdir("/"),
	// it must not follow the new working directory.
	ScopedEnvironment home("HOME", nullptr);
	char start[4096];
	ASSERT_TRUE(getcwd(start, sizeof(start)));
	const std::string first = System::getConfigFileName();
	EXPECT_EQ('/', first[0]) << "absolute";
	EXPECT_EQ("quibbtracker_config", first.substr(first.rfind('/') + 1));

	ASSERT_EQ(0, chdir("/"));
	const std::string afterChdir = System::getConfigFileName();
	// The directory is restored before the check, so a failure does not leave the process in "/".
	ASSERT_EQ(0, chdir(start));
	EXPECT_EQ(first, afterChdir);
}

TEST(System, FullPathsJoinRelativeNamesToTheWorkingDirectory)
{
	char start[4096];
	ASSERT_TRUE(getcwd(start, sizeof(start)));
	// The cases cover these rules: "./" prefixes are dropped but ".." is kept, the root gives no
	// doubled slash, absolute names pass through unchanged, and an empty name stays empty.
	const struct
	{
		const char* directory;
		const char* name;
		const char* full;
	} cases[] = {
		{ "/usr", "song.xm", "/usr/song.xm" },
		{ "/usr", "./././song.xm", "/usr/song.xm" },
		{ "/usr", "../song.xm", "/usr/../song.xm" },
		{ "/", "song.xm", "/song.xm" },
		{ "/usr", "/tmp/song.xm", "/tmp/song.xm" },
		{ "/usr", "", "" },
	};
	for (const auto& c : cases)
	{
		ASSERT_EQ(0, chdir(c.directory));
		const std::string full = System::fullPath(c.name);
		// Each case returns to the start directory, so later cases and tests run where they began.
		ASSERT_EQ(0, chdir(start));
		EXPECT_EQ(c.full, full) << c.directory << " " << c.name;
	}
}

TEST(System, TempNamesAreFreshAndPrivate)
{
	const std::string first = System::getTempFileName();
	const char* secondBuffer = System::getTempFileName();
	const std::string second = secondBuffer;
	// The temp name was copied into second before this call, because getConfigFileName writes the
	// same buffer.
	EXPECT_EQ(secondBuffer, System::getConfigFileName()) << "one shared buffer";
	ASSERT_FALSE(first.empty());
	EXPECT_NE(first, second);
	EXPECT_EQ(parentOf(first), parentOf(second));

	struct stat info;
	ASSERT_EQ(0, stat(parentOf(first).c_str(), &info));
	EXPECT_TRUE(S_ISDIR(info.st_mode));
	// The parent directory must have mode exactly 0700 and belong to the effective user. The name
	// itself is not created.
	EXPECT_EQ(0700u, info.st_mode & 0777);
	EXPECT_EQ(geteuid(), info.st_uid);
	EXPECT_NE(0, stat(first.c_str(), &info)) << "only a name, no file";
}

TEST(System, PrivateTempDirectoryGoesAtNormalExit)
{
	const std::string parentName = System::getTempFileName();
	int pipeEnds[2];
	ASSERT_EQ(0, pipe(pipeEnds));
	// The child makes its own temp directory and leaves a file in it. That directory must still be
	// gone after the child's normal exit.
	pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		// The child makes a directory of its own (also when the parent has
		// one); a caller creates a file under the name and leaves it behind.
		const std::string name = System::getTempFileName();
		FILE* file = fopen(name.c_str(), "w");
		if (file)
			fclose(file);
		// The directory goes back through the pipe ending in a newline. exit(), not _exit(), makes
		// this a normal exit; status 1 reports a failed write or fopen.
		const std::string directory = parentOf(name) + "\n";
		ssize_t written = write(pipeEnds[1], directory.c_str(), directory.size());
		exit(written > 0 && file ? 0 : 1);
	}
	// The write end is closed here, so read returns end of data instead of blocking if the child
	// wrote nothing.
	close(pipeEnds[1]);
	char buffer[4096] = {};
	ssize_t length = read(pipeEnds[0], buffer, sizeof(buffer) - 1);
	close(pipeEnds[0]);
	int status = 0;
	ASSERT_EQ(child, waitpid(child, &status, 0));
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
	ASSERT_GT(length, 1);
	// The trailing newline is dropped. length > 1 guarantees a non-empty name.
	const std::string directory(buffer, length - 1);
	struct stat info;
	EXPECT_NE(0, stat(directory.c_str(), &info)) << directory << " is still there";
	EXPECT_NE(parentOf(parentName), directory);
	EXPECT_EQ(0, stat(parentOf(parentName).c_str(), &info)) << "the parent's directory stays";
}

TEST(System, NegativeSleepReturnsAtOnce)
{
	auto start = std::chrono::steady_clock::now();
	// A small negative duration and a large one must both return well within one second.
	System::msleep(-5);
	System::msleep(-2000000000);
	EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

TEST(UxMutex, ReEnteredWhileAnotherThreadWaits)
{
	UxMutex mutex;
	std::atomic<bool> waiting(false);
	std::atomic<bool> acquired(false);
	mutex.lock();
	std::thread other([&] {
		waiting = true;
		mutex.lock();
		acquired = true;
		mutex.unlock();
	});
	// The other thread may not have blocked in lock() yet. Either way, it must not get the lock
	// while this thread still holds it.
	while (!waiting)
		std::this_thread::yield();
	mutex.lock();  // the holder enters again
	mutex.unlock();
	// The 20 ms give the other thread a chance to take the lock too early if the re-entered unlock
	// had released it.
	std::this_thread::sleep_for(std::chrono::milliseconds(20));
	EXPECT_FALSE(acquired) << "still held once";
	mutex.unlock();
	other.join();
	EXPECT_TRUE(acquired);
}
