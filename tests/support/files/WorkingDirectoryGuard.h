// Puts the process back into the working directory it had when the guard
// was made: for tests of code that navigates by changing it.
#ifndef QUIBBTEST_WORKINGDIRECTORYGUARD_H
#define QUIBBTEST_WORKINGDIRECTORYGUARD_H

#include <string>

class WorkingDirectoryGuard
{
public:
	WorkingDirectoryGuard();
	~WorkingDirectoryGuard();

	WorkingDirectoryGuard(const WorkingDirectoryGuard&) = delete;
	WorkingDirectoryGuard& operator=(const WorkingDirectoryGuard&) = delete;

private:
	std::string directory;
};

// The resolved form of a path (symbolic links, "." and ".." taken out);
// empty when it does not exist.
std::string resolvedPath(const std::string& path);

#endif
