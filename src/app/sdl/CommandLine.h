// The program's command line, read from the last argument towards the
// first: an option's value is the word behind it, and of repeated options
// or file names the earliest on the line wins.
#ifndef TRACKER_SDL_COMMANDLINE_H
#define TRACKER_SDL_COMMANDLINE_H

#include "ui/sdl/UxDisplayDevice.h"

#include <string>

class CommandLine
{
public:
	static const char* const USAGE;

	ux_int32 bpp = -1;
	UxDisplayDevice::Orientations orientation = UxDisplayDevice::ORIENTATION_NORMAL;
	bool swapRedBlue = false;
	bool fullScreen = false;
	bool noSplash = false;
	bool stdKb = true;
	bool hasFile = false;
	std::string file;
	// An argument beginning with "-" that no option takes: print USAGE with
	// the program name and end with status 1.
	bool usageError = false;

	static CommandLine parse(int argc, char** argv);

private:
	// One step on the last word not yet consumed; the number of words taken.
	int step(const std::string& previous, const std::string& current);
};

#endif
