// What every loaded song must satisfy, whatever file it came from: the
// limits of the model, patterns behind every order, sample blocks that hold
// every value and loop. Used after each successful load of hostile input.
#ifndef QUIBBTEST_SONGCONSISTENCY_H
#define QUIBBTEST_SONGCONSISTENCY_H

#include "XModule.h"

#include <string>

class SongConsistency
{
public:
	// Empty when the song is consistent, else the first problem found.
	static std::string problems(const XModule& module);
};

#endif
