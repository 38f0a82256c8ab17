// A listed entry filled from the file system's status of the entry,
// following symbolic links: a link that leads nowhere is Nonexistent.
#ifndef UI_POSIX_UXPATHENTRY_POSIX_H
#define UI_POSIX_UXPATHENTRY_POSIX_H

#include "ui/UxPathEntry.h"

class UxPathEntry_POSIX : public UxPathEntry
{
public:
	// The full path is path (ending in "/") directly followed by name.
	void create(const UxString& path, const UxString& name) override;
	// Devices, FIFOs and sockets, "." and every name starting with a dot
	// except "..".
	bool isHidden() const override;
};

#endif
