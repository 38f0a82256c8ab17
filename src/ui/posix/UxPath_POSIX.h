// The POSIX navigator. The held path normally ends in "/" and is not
// normalised (stepping into ".." appends "../"); getCurrent reports the
// resolved working directory. Listing fills one embedded entry again for
// every entry it returns.
#ifndef UI_POSIX_UXPATH_POSIX_H
#define UI_POSIX_UXPATH_POSIX_H

#include "ui/UxPath.h"
#include "ui/posix/UxPathEntry_POSIX.h"

#include <dirent.h>

class UxPath_POSIX : public UxPath
{
public:
	// At the working directory, which it re-enters.
	UxPath_POSIX();
	// On the path as given (no separator is added); enters it when it can.
	explicit UxPath_POSIX(const UxString& path);
	// Closes a listing left unfinished.
	~UxPath_POSIX() override;

	UxPath_POSIX(const UxPath_POSIX&) = delete;
	UxPath_POSIX& operator=(const UxPath_POSIX&) = delete;

	UxString getCurrent() const override;
	bool change(const UxString& newPath) override;
	bool stepInto(const UxString& name) override;
	const UxPathEntry* getFirstEntry() override;
	const UxPathEntry* getNextEntry() override;
	bool canGotoHome() const override;
	bool gotoHome() override;
	bool canGotoRoot() const override { return true; }
	bool gotoRoot() override;
	bool canGotoParent() const override { return true; }
	bool gotoParent() override;
	char getPathSeparatorAsASCII() const override { return SEPARATOR; }
	UxString getPathSeparator() const override;
	bool fileExists(const UxString& file) const override;

	// Enters the held path; whether the process is there now.
	bool updatePath();
	const UxString& getHeldPath() const { return path; }

private:
	static constexpr char SEPARATOR = '/';
	// getcwd's buffer: the longest path the system names, and its NUL.
	static constexpr size_t CURRENT_BUFFER = 4097;

	DIR* dir;
	UxString path;
	UxPathEntry_POSIX entry;

	void closeListing();
};

#endif
