/*
 * Turns skipped tests into failures: installIfAsked appends the listener when the environment
 * variable asks for it, and OnTestEnd adds one failure for each skip part of a skipped test.
 */
#include "SkipIsFailure.h"

#include <cstdlib>
#include <cstring>

void SkipIsFailure::OnTestEnd(const ::testing::TestInfo& test)
{
	const ::testing::TestResult& result = *test.result();
	if (!result.Skipped())
		return;
	// Each skip part gets its own failure at its file and line, carrying its message.
	for (int i = 0; i < result.total_part_count(); i++)
	{
		const ::testing::TestPartResult& part = result.GetTestPartResult(i);
		if (part.skipped())
			ADD_FAILURE_AT(part.file_name() ? part.file_name() : "unknown", part.line_number())
				<< "skipped while " << VARIABLE << " is set: " << part.message();
	}
}

void SkipIsFailure::installIfAsked()
{
	const char* value = std::getenv(VARIABLE);
	// An unset or empty value, or "0", leaves skips as skips.
	if (value && *value && std::strcmp(value, "0") != 0)
		::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
}
