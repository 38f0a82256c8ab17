#include "quibbplay/core/SafeSave.h"

#include "quibbplay/core/XMFile.h"

#include <climits>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	std::string directoryOf(const std::string& path)
	{
		std::string::size_type slash = path.rfind('/');
		if (slash == std::string::npos)
			return ".";
		return slash == 0 ? "/" : path.substr(0, slash);
	}

	std::string nameOf(const std::string& path)
	{
		std::string::size_type slash = path.rfind('/');
		return slash == std::string::npos ? path : path.substr(slash + 1);
	}

	// A hidden name beside the target's, made unique by mkstemp; the
	// target's name is cut so that the whole stays a name the system takes
	// (a target named with the longest name would otherwise never save).
	std::string temporaryPattern(const std::string& target)
	{
		const std::string prefix = ".", suffix = ".XXXXXX";
		const std::string name = nameOf(target).substr(0, NAME_MAX - prefix.size() - suffix.size());
		return directoryOf(target) + "/" + prefix + name + suffix;
	}

	// The mode a newly created file would get, or the existing target's.
	mode_t targetMode(const std::string& path)
	{
		struct stat info;
		if (::stat(path.c_str(), &info) == 0)
			return info.st_mode & 07777;
		mode_t mask = ::umask(0);
		::umask(mask);
		return 0666 & ~mask;
	}
}

SafeSave::SafeSave(const SYSCHAR* targetPath) :
	target(targetPath ? targetPath : ""),
	direct(false)
{
	if (target.empty() || target.back() == '/')
		return;
	struct stat info;
	if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
	{
		direct = true;
		return;
	}
	// The name is made in place, so that once the file exists nothing
	// can fail before the destructor answers for it.
	temp = temporaryPattern(target);
	int fd = ::mkstemp(&temp[0]);
	if (fd < 0)
	{
		temp.clear();
		return;
	}
	::fchmod(fd, targetMode(target));
	::close(fd);
}

SafeSave::~SafeSave()
{
	if (!temp.empty())
		::unlink(temp.c_str());
}

const SYSCHAR* SafeSave::tempPath() const
{
	if (direct)
		return target.c_str();
	return temp.empty() ? nullptr : temp.c_str();
}

bool SafeSave::commit(XMFile& file)
{
	bool complete = file.close();
	if (direct)
		return complete;
	if (temp.empty() || !complete)
		return false;
	if (std::rename(temp.c_str(), target.c_str()) != 0)
		return false;
	temp.clear();
	return true;
}
