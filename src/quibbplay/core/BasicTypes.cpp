/*
 * Reports a failed QB_ASSERT on standard error, then aborts.
 */
#include "quibbplay/core/BasicTypes.h"

#include <cstdio>
#include <cstdlib>

void qbAssertFailed(const char* expression, const char* file, int line)
{
	std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
	std::abort();
}
