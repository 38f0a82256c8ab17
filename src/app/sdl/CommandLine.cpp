/*
 * Reads the arguments from the last towards the first, each step seeing one word and the word
 * before it. "-bpp" and "-orientation" take their value as the word after them, so a step on such
 * a value consumes two words. Because earlier words are processed later, their values overwrite
 * those of later repeats.
 */
#include "app/sdl/CommandLine.h"

#include <cstdlib>

const char* const CommandLine::USAGE =
	"Usage: %s [-bpp N] [-swap] [-orientation NORMAL|ROTATE90CCW|ROTATE90CW] [-fullscreen] [-nosplash] "
	"[-nonstdkb] [-recvelocity]\n";

namespace
{
	struct OrientationName
	{
		const char* name;
		UxDisplayDevice::Orientations orientation;
	};

	const OrientationName ORIENTATION_NAMES[] = {
		{ "NORMAL", UxDisplayDevice::ORIENTATION_NORMAL },
		{ "ROTATE90CCW", UxDisplayDevice::ORIENTATION_ROTATE90CCW },
		{ "ROTATE90CW", UxDisplayDevice::ORIENTATION_ROTATE90CW },
	};

	const OrientationName* findOrientation(const std::string& word)
	{
		for (const OrientationName& entry : ORIENTATION_NAMES)
		{
			if (word == entry.name)
				return &entry;
		}
		return nullptr;
	}
}

CommandLine CommandLine::parse(int argc, char** argv)
{
	CommandLine line;
	// argv[0] is only ever the previous word of the final step, never a current one.
	int last = argc - 1;
	while (last > 0 && !line.usageError)
		last -= line.step(argv[last - 1], argv[last]);
	return line;
}

int CommandLine::step(const std::string& previous, const std::string& current)
{
	// This is tested before the current word, so any word is taken as the value: "-bpp 16" sets
	// 16, and a non-number sets 0 through atoi. A trailing "-bpp" with no value is itself a
	// current word and so a usage error.
	if (previous == "-bpp")
	{
		bpp = atoi(current.c_str());
		return 2;
	}
	if (current == "-nosplash")
		noSplash = true;
	else if (current == "-swap")
		swapRedBlue = true;
	else if (current == "-fullscreen")
		fullScreen = true;
	else if (previous == "-orientation" && findOrientation(current))
	{
		// An unknown name after "-orientation" falls through and becomes the file name unless it
		// starts with '-'; the "-orientation" word then follows as a current word and is a usage
		// error.
		orientation = findOrientation(current)->orientation;
		return 2;
	}
	else if (previous != "-orientation" && current == "-nonstdkb")
		stdKb = false;
	else if (previous != "-orientation" && current == "-recvelocity")
	{
		// Accepted for the handheld's launchers; it changes nothing.
	}
	else if (!current.empty() && current[0] == '-')
		usageError = true;
	else
	{
		// An earlier file name on the line overwrites this one.
		hasFile = true;
		file = current;
	}
	return 1;
}
