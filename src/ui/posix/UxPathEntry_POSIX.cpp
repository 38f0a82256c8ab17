#include "ui/posix/UxPathEntry_POSIX.h"

#include <sys/stat.h>

namespace
{
constexpr ux_uint32 LARGEST_SIZE = 0xFFFFFFFF;
}

void UxPathEntry_POSIX::create(const UxString& path, const UxString& newName)
{
	UxPathEntry::create(path, newName);
	UxString full(path);
	full.append(newName);
	struct stat status;
	if (stat(full.getStrBuffer(), &status) != 0)
		return;
	// Larger files show as the largest size the entry holds.
	size = (unsigned long long)status.st_size > LARGEST_SIZE ? LARGEST_SIZE : (ux_uint32)status.st_size;
	if (S_ISDIR(status.st_mode))
		type = Directory;
	else if (S_ISREG(status.st_mode))
		type = File;
	else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode) ||
	         S_ISSOCK(status.st_mode))
		type = Hidden;
}

bool UxPathEntry_POSIX::isHidden() const
{
	return UxPathEntry::isHidden() || (name.getStrBuffer()[0] == '.' && !isParent());
}
