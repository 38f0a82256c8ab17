/*
 * Builds POSIX navigators and entries with new; the caller owns and deletes each result.
 */
#include "ui/UxPathFactory.h"

#include "ui/posix/UxPathEntry_POSIX.h"
#include "ui/posix/UxPath_POSIX.h"

UxPath* UxPathFactory::createPath()
{
	return new UxPath_POSIX();
}

UxPath* UxPathFactory::createPathFromString(const UxString& path)
{
	return new UxPath_POSIX(path);
}

UxPathEntry* UxPathFactory::createPathEntry()
{
	return new UxPathEntry_POSIX();
}
