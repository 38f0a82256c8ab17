/*
 * Keeps a held path and moves the process's working directory there with chdir. change and
 * stepInto try the new path and put the old one back when chdir fails. A listing opens the held
 * path and reads it one entry at a time into the single embedded entry, closing the directory once
 * readdir runs out.
 */
#include "ui/posix/UxPath_POSIX.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void appendSeparator(UxString& path, char separator)
{
	ux_uint32 length = path.length();
	// An empty path stays empty.
	if (length > 0 && path.getStrBuffer()[length - 1] != separator)
		path.append(separator);
}
}

UxPath_POSIX::UxPath_POSIX() :
	dir(nullptr),
	path(getCurrent())
{
	updatePath();
}

UxPath_POSIX::UxPath_POSIX(const UxString& path) :
	dir(nullptr),
	path(path)
{
	updatePath();
}

UxPath_POSIX::~UxPath_POSIX()
{
	closeListing();
}

void UxPath_POSIX::closeListing()
{
	if (dir)
		closedir(dir);
	dir = nullptr;
}

UxString UxPath_POSIX::getCurrent() const
{
	char buffer[CURRENT_BUFFER] = {};
	// A working directory longer than the buffer makes getcwd fail, giving an empty string.
	if (!getcwd(buffer, sizeof(buffer)))
		return UxString();
	UxString current(buffer);
	appendSeparator(current, SEPARATOR);
	return current;
}

bool UxPath_POSIX::updatePath()
{
	return chdir(path.getStrBuffer()) == 0;
}

bool UxPath_POSIX::change(const UxString& newPath)
{
	UxString kept(path);
	path = newPath;
	appendSeparator(path, SEPARATOR);
	if (updatePath())
		return true;
	path = kept;
	return false;
}

bool UxPath_POSIX::stepInto(const UxString& name)
{
	UxString kept(path);
	// "/home/" with "docs" becomes "/home/docs/".
	path.append(name);
	path.append(SEPARATOR);
	if (updatePath())
		return true;
	path = kept;
	return false;
}

const UxPathEntry* UxPath_POSIX::getFirstEntry()
{
	// Starts over, closing any listing still open.
	closeListing();
	dir = opendir(path.getStrBuffer());
	return dir ? getNextEntry() : nullptr;
}

const UxPathEntry* UxPath_POSIX::getNextEntry()
{
	if (!dir)
		return nullptr;
	dirent* next = readdir(dir);
	if (!next)
	{
		closeListing();
		return nullptr;
	}
	// The returned pointer is to the reused entry, so its contents change on the next call.
	entry.create(path, next->d_name);
	return &entry;
}

bool UxPath_POSIX::canGotoHome() const
{
	return getenv("HOME") != nullptr;
}

bool UxPath_POSIX::gotoHome()
{
	const char* home = getenv("HOME");
	// A home that cannot be entered is a refused move, not a stay.
	return home && change(home);
}

bool UxPath_POSIX::gotoRoot()
{
	return change(UxString("/"));
}

bool UxPath_POSIX::gotoParent()
{
	return stepInto("..");
}

UxString UxPath_POSIX::getPathSeparator() const
{
	return UxString("/");
}

bool UxPath_POSIX::fileExists(const UxString& file) const
{
	struct stat status;
	// Only regular files count; stat follows symbolic links.
	return stat(file.getStrBuffer(), &status) == 0 && S_ISREG(status.st_mode);
}
