// Saving without risk to the file being replaced: the data go to a temporary
// file in the target's directory, which replaces the target only when every
// write and the close succeeded. A save that fails or is abandoned leaves
// the target exactly as it was and removes the temporary file. A target
// that exists but is no regular file (a device such as /dev/null, a pipe)
// is written directly, since renaming over it would replace the node.
#ifndef QUIBBPLAY_SAFESAVE_H
#define QUIBBPLAY_SAFESAVE_H

#include "quibbplay/core/BasicTypes.h"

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
	const SYSCHAR* tempPath() const;

	// Closes the file written to tempPath() and, when it holds everything,
	// moves it over the target. False leaves the target untouched.
	bool commit(XMFile& file);

private:
	std::string target;
	std::string temp;
	bool direct;
};

#endif
