// A fresh, empty HOME for the object's lifetime, so that the program's
// configuration file never touches the user's; the previous HOME (or its
// absence) comes back afterwards.
#ifndef QUIBBTEST_TRACKER_TEMPORARYHOME_H
#define QUIBBTEST_TRACKER_TEMPORARYHOME_H

#include "support/files/TempDirectory.h"

#include <string>

class TemporaryHome
{
public:
	TemporaryHome();
	~TemporaryHome();

	TemporaryHome(const TemporaryHome&) = delete;
	TemporaryHome& operator=(const TemporaryHome&) = delete;

	const TempDirectory& directory() const { return home; }

private:
	TempDirectory home;
	std::string previousHome;
	bool hadHome;
};

#endif
