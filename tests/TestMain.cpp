// The main of the test programs: GoogleTest's own, plus skips turned into
// failures when QB_FAIL_ON_SKIP asks for it.
#include "SkipIsFailure.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	SkipIsFailure::installIfAsked();
	return RUN_ALL_TESTS();
}
