// Makes the platform's navigators and entries; the caller owns each result.
#ifndef UI_UXPATHFACTORY_H
#define UI_UXPATHFACTORY_H

#include "base/UxString.h"

class UxPath;
class UxPathEntry;

class UxPathFactory
{
public:
	// At the working directory.
	static UxPath* createPath();
	// On the path as given (end it in the separator).
	static UxPath* createPathFromString(const UxString& path);
	// Empty, to be filled by create.
	static UxPathEntry* createPathEntry();
};

#endif
