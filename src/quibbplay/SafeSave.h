// Saving without risk to the file being replaced: the data go to a temporary
// file in the target's directory, which replaces the target only when every
// write and the close succeeded. A save that fails or is abandoned leaves
// the target exactly as it was and removes the temporary file. A target
// that exists but is not a regular file (a device, a pipe) is never
// replaced: no temporary file is made and the save fails.
#ifndef QUIBBPLAY_SAFESAVE_H
#define QUIBBPLAY_SAFESAVE_H

#include "BasicTypes.h"

#include <string>

class XMFile;

class SafeSave
{
public:
	explicit SafeSave(const SYSCHAR* target);
	~SafeSave();

	SafeSave(const SafeSave&) = delete;
	SafeSave& operator=(const SafeSave&) = delete;

	// The temporary file to write, or null when none could be created.
	const SYSCHAR* tempPath() const { return temp.empty() ? nullptr : temp.c_str(); }

	// Closes the file written to tempPath() and, when it holds everything,
	// moves it over the target. False leaves the target untouched.
	bool commit(XMFile& file);

private:
	std::string target;
	std::string temp;
};

#endif
