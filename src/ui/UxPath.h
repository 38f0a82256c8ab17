// The directory navigator: holds one directory, moves between directories
// by changing the process's working directory, and lists the entries of
// the held directory. The working directory is process-wide, so the last
// navigation of any navigator decides where relative paths resolve.
#ifndef UI_UXPATH_H
#define UI_UXPATH_H

#include "base/UxString.h"

class UxPathEntry;

class UxPath
{
public:
	virtual ~UxPath() {}

	// The process's working directory ending in the separator; empty when
	// it cannot be read.
	virtual UxString getCurrent() const = 0;
	// Holds and enters the path; on failure nothing changes.
	virtual bool change(const UxString& path) = 0;
	// Appends the name and a separator to the held path and enters it; on
	// failure nothing changes.
	virtual bool stepInto(const UxString& name) = 0;
	// A listing of the held directory: null when it cannot be opened or has
	// ended. The entry is refilled by the next call.
	virtual const UxPathEntry* getFirstEntry() = 0;
	virtual const UxPathEntry* getNextEntry() = 0;
	virtual bool canGotoHome() const = 0;
	virtual bool gotoHome() = 0;
	virtual bool canGotoRoot() const = 0;
	virtual bool gotoRoot() = 0;
	virtual bool canGotoParent() const = 0;
	virtual bool gotoParent() = 0;
	virtual char getPathSeparatorAsASCII() const = 0;
	virtual UxString getPathSeparator() const = 0;
	// A regular file (a directory of that name is not one).
	virtual bool fileExists(const UxString& path) const = 0;
};

#endif
