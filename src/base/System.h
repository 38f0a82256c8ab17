// Platform services: sleeping, full paths, the configuration file's path and
// temporary file names. Called from the main thread only: the last two live
// in one buffer that each call overwrites, so callers copy the text first.
#ifndef UI_BASE_SYSTEM_H
#define UI_BASE_SYSTEM_H

#include "base/UxTypes.h"

#include <string>

class System
{
public:
	static constexpr ux_uint32 BUFFER_SIZE = 4097;

	// Negative values return at once.
	static void msleep(ux_int32 milliseconds);

	// The path that names the same file from anywhere: a relative name is
	// joined to the working directory (leading "./" dropped), so that a
	// later change of directory does not re-aim it. An absolute or empty
	// name, or any name while the working directory cannot be read, is
	// returned as it is.
	static std::string fullPath(const char* name);

	// $HOME/.quibbtracker_config; without HOME, quibbtracker_config in the
	// working directory of the first call (later directory changes of the
	// file browser do not move it). Paths that do not fit the buffer are cut.
	static const char* getConfigFileName();

	// A fresh name in a private directory (mode 0700) that the first call
	// makes in $TMPDIR or the system's temporary directory; the file itself
	// is not created. The directory and what is left in it go at normal
	// exit. The empty text when no private directory can be made.
	static const char* getTempFileName();

private:
	static char buffer[BUFFER_SIZE];

	static const char* setBuffer(const char* first, const char* second);
};

#endif
