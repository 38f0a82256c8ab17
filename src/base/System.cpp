/*
 * Implements the System services over POSIX calls: paths are joined to getcwd, the config and temp
 * names are written into one static buffer by setBuffer, and temporary names come from a private
 * directory made on demand. getTempFileName makes that directory on the first call in each
 * process, judged by pid, so a forked child gets its own. It then numbers names from a counter
 * that a child inherits and keeps raising.
 */
#include "base/System.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>
#include <unistd.h>

namespace
{
	const char* const HOME_CONFIG_NAME = "/.quibbtracker_config";
	const char* const LOCAL_CONFIG_NAME = "quibbtracker_config";

	std::string privateTempDirectory;
	// The process that made it: a forked child makes and removes its own.
	pid_t directoryOwner = 0;
	unsigned long tempNameCounter = 0;

	void removePrivateTempDirectory()
	{
		// A forked child that never made its own directory still holds the parent's pid as owner,
		// so its exit leaves the parent's directory alone.
		if (directoryOwner != getpid())
			return;
		DIR* directory = opendir(privateTempDirectory.c_str());
		if (directory)
		{
			while (struct dirent* entry = readdir(directory))
			{
				if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, ".."))
					unlink((privateTempDirectory + "/" + entry->d_name).c_str());
			}
			closedir(directory);
		}
		rmdir(privateTempDirectory.c_str());
	}

	bool makePrivateTempDirectory()
	{
		const char* base = getenv("TMPDIR");
		if (!base || !*base)
			base = P_tmpdir;
		std::string pattern = std::string(base) + "/quibbtracker-XXXXXX";
		// Rejects a base whose pattern could not fit the shared buffer.
		if (pattern.size() >= System::BUFFER_SIZE)
			return false;
		std::vector<char> name(pattern.begin(), pattern.end());
		name.push_back('\0');
		// mkdtemp replaces the six X characters in place and creates the directory with mode 0700,
		// so the name is read back from the vector.
		if (!mkdtemp(name.data()))
			return false;
		privateTempDirectory = name.data();
		// Registers the cleanup only once; a forked child inherits both the registration and a
		// nonzero owner.
		if (!directoryOwner)
			atexit(removePrivateTempDirectory);
		directoryOwner = getpid();
		return true;
	}

	// The working directory of the first call, so that later chdirs of the
	// file browser do not move where the settings are written.
	const std::string& localConfigName()
	{
		static const std::string name = System::fullPath(LOCAL_CONFIG_NAME);
		return name;
	}
}

char System::buffer[System::BUFFER_SIZE];

void System::msleep(ux_int32 milliseconds)
{
	if (milliseconds < 0)
		return;
	usleep((useconds_t)milliseconds * 1000);
}

std::string System::fullPath(const char* name)
{
	if (!*name || *name == '/')
		return name;
	char directory[BUFFER_SIZE];
	if (!getcwd(directory, sizeof(directory)))
		return name;
	while (name[0] == '.' && name[1] == '/')
		name += 2;
	const std::string start(directory);
	// With working directory /home/u, "./a/b" becomes /home/u/a/b; in the root "/" the directory
	// already ends in a slash, so none is added.
	return start.back() == '/' ? start + name : start + "/" + name;
}

const char* System::setBuffer(const char* first, const char* second)
{
	snprintf(buffer, sizeof(buffer), "%s%s", first, second);
	return buffer;
}

const char* System::getConfigFileName()
{
	const char* home = getenv("HOME");
	if (home)
		return setBuffer(home, HOME_CONFIG_NAME);
	return setBuffer(localConfigName().c_str(), "");
}

const char* System::getTempFileName()
{
	// An owner pid other than ours means no directory yet, or one the parent made before a fork.
	if (directoryOwner != getpid() && !makePrivateTempDirectory())
		return setBuffer("", "");
	char number[32];
	// The first name is "/temp1", joined to the directory path.
	snprintf(number, sizeof(number), "/temp%lu", ++tempNameCounter);
	return setBuffer(privateTempDirectory.c_str(), number);
}
