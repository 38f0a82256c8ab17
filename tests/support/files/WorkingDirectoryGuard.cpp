/*
 * Records the working directory on construction and changes back to it on destruction, so tests
 * that call chdir leave it as found. resolvedPath returns realpath's result, or an empty string
 * when resolution fails.
 */
#include "WorkingDirectoryGuard.h"

#include "quibbplay/core/BasicTypes.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

WorkingDirectoryGuard::WorkingDirectoryGuard()
{
	char buffer[PATH_MAX];
	QB_ASSERT(getcwd(buffer, sizeof(buffer)) != nullptr);
	directory = buffer;
}

WorkingDirectoryGuard::~WorkingDirectoryGuard()
{
	QB_ASSERT(chdir(directory.c_str()) == 0);
}

std::string resolvedPath(const std::string& path)
{
	char buffer[PATH_MAX];
	return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
}
