// In CI every test must run: with QB_FAIL_ON_SKIP set in the environment,
// a test that skips (a missing package, a missing device) fails instead,
// naming why it skipped.
#ifndef QUIBBTEST_SKIPISFAILURE_H
#define QUIBBTEST_SKIPISFAILURE_H

#include <gtest/gtest.h>

class SkipIsFailure : public ::testing::EmptyTestEventListener
{
public:
	static constexpr const char* VARIABLE = "QB_FAIL_ON_SKIP";

	// Listeners hear a test's end last one first, so this one fails the
	// test before the result printer reports it.
	void OnTestEnd(const ::testing::TestInfo& test) override;

	// Adds the listener when the variable is set and not "0".
	static void installIfAsked();
};

#endif
