/*
 * Completes the base entry from stat() on path plus name, setting size and type, and also hides
 * dot names other than the parent.
 */
#include "ui/posix/UxPathEntry_POSIX.h"

#include <sys/stat.h>

void UxPathEntry_POSIX::create(const UxString& path, const UxString& newName)
{
	UxPathEntry::create(path, newName);
	UxString full(path);
	full.append(newName);
	struct stat status;
	// When stat fails, what the base create set stays.
	if (stat(full.getStrBuffer(), &status) != 0)
		return;
	size = status.st_size > 0 ? (ux_uint64)status.st_size : 0;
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
