// The command line, read from the last word towards the first: parsed
// cases as a table, and the usage errors on the real program (status 1,
// the usage text byte for byte, nothing started).
#include "app/sdl/CommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace
{
	CommandLine parse(std::vector<std::string> words)
	{
		words.insert(words.begin(), "quibbtracker");
		std::vector<char*> argv;
		for (std::string& word : words)
			argv.push_back(&word[0]);
		return CommandLine::parse(static_cast<int>(argv.size()), argv.data());
	}

	struct ParsedCase
	{
		std::vector<std::string> words;
		int bpp;
		UxDisplayDevice::Orientations orientation;
		bool swap, fullScreen, noSplash, stdKb;
		const char* file;  // null: none
	};

	const auto NORMAL = UxDisplayDevice::ORIENTATION_NORMAL;
	const auto CCW = UxDisplayDevice::ORIENTATION_ROTATE90CCW;
	const auto CW = UxDisplayDevice::ORIENTATION_ROTATE90CW;

	const ParsedCase PARSED[] = {
		{ {}, -1, NORMAL, false, false, false, true, nullptr },
		{ { "a.xm", "b.xm" }, -1, NORMAL, false, false, false, true, "a.xm" },
		{ { "-bpp", "16", "-bpp", "24" }, 16, NORMAL, false, false, false, true, nullptr },
		// "-bpp" swallows the next word, even an option: no number gives 0.
		{ { "-bpp", "-swap" }, 0, NORMAL, false, false, false, true, nullptr },
		{ { "-orientation", "ROTATE90CW", "song.xm" }, -1, CW, false, false, false, true, "song.xm" },
		{ { "-orientation", "ROTATE90CCW" }, -1, CCW, false, false, false, true, nullptr },
		{ { "-orientation", "ROTATE90CW", "-orientation", "NORMAL" }, -1, CW, false, false, false, true, nullptr },
		{ { "-recvelocity" }, -1, NORMAL, false, false, false, true, nullptr },
		{ { "-swap", "-fullscreen", "-nosplash", "-nonstdkb" }, -1, NORMAL, true, true, true, false, nullptr },
	};
}

TEST(CommandLineTest, ReadsTheWordsFromTheLastToTheFirst)
{
	for (const ParsedCase& c : PARSED)
	{
		std::string line;
		for (const std::string& word : c.words)
			line += word + " ";
		SCOPED_TRACE(line);
		const CommandLine parsed = parse(c.words);
		EXPECT_FALSE(parsed.usageError);
		EXPECT_EQ(c.bpp, parsed.bpp);
		EXPECT_EQ(c.orientation, parsed.orientation);
		EXPECT_EQ(c.swap, parsed.swapRedBlue);
		EXPECT_EQ(c.fullScreen, parsed.fullScreen);
		EXPECT_EQ(c.noSplash, parsed.noSplash);
		EXPECT_EQ(c.stdKb, parsed.stdKb);
		EXPECT_EQ(c.file != nullptr, parsed.hasFile);
		EXPECT_EQ(c.file ? c.file : "", parsed.file);
	}
}

namespace
{
	struct ExitCase
	{
		const char* environment;
		std::vector<std::string> words;
		// The whole standard error text, or (ending in ": ") its start, to
		// which SDL's reason and a newline are added.
		std::string error;
	};

	std::string usage()
	{
		return std::string("Usage: ") + QB_TRACKER_PROGRAM +
		       " [-bpp N] [-swap] [-orientation NORMAL|ROTATE90CCW|ROTATE90CW] [-fullscreen] [-nosplash] "
		       "[-nonstdkb] [-recvelocity]\n";
	}

	const ExitCase EXITS[] = {
		{ "", { "-x" }, usage() },
		{ "", { "song.xm", "--help" }, usage() },
		// An unknown orientation word becomes the file; "-orientation"
		// itself is then unknown.
		{ "", { "-orientation", "SIDEWAYS" }, usage() },
		{ "", { "-orientation", "-nonstdkb" }, usage() },
		{ "", { "-orientation" }, usage() },
		{ "SDL_VIDEODRIVER=no-such-driver ", {}, "Couldn't initialize SDL: " },
	};
}

// Each row ends the real program with status 1: the usage text before
// SDL starts, or SDL's failure.
TEST(CommandLineTest, UsageErrorsAndSDLFailuresExitWithOne)
{
	for (const ExitCase& c : EXITS)
	{
		std::string command = std::string(c.environment) + QB_TRACKER_PROGRAM;
		for (const std::string& word : c.words)
			command += " " + word;
		SCOPED_TRACE(command);
		FILE* pipe = popen((command + " 2>&1 >/dev/null").c_str(), "r");
		ASSERT_NE(nullptr, pipe);
		std::string error;
		char buffer[256];
		size_t got;
		while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
			error.append(buffer, got);
		const int status = pclose(pipe);
		ASSERT_TRUE(WIFEXITED(status));
		EXPECT_EQ(1, WEXITSTATUS(status));
		if (c.error.back() == '\n')
		{
			EXPECT_EQ(c.error, error);
			continue;
		}
		EXPECT_EQ(0u, error.find(c.error)) << error;
		EXPECT_EQ(1, std::count(error.begin(), error.end(), '\n')) << error;
		EXPECT_EQ('\n', error.back());
	}
}
