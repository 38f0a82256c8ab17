#include "TemporaryHome.h"

#include <cstdlib>

// Redirects HOME to the temporary directory; the destructor restores the old value, or unsets HOME
// if none existed.
TemporaryHome::TemporaryHome() :
	hadHome(getenv("HOME") != nullptr)
{
	if (hadHome)
		previousHome = getenv("HOME");
	setenv("HOME", home.path().c_str(), 1);
}

TemporaryHome::~TemporaryHome()
{
	if (hadHome)
		setenv("HOME", previousHome.c_str(), 1);
	else
		unsetenv("HOME");
}
