// The main of every test program: GoogleTest's own, and, with
// QB_FAIL_ON_SKIP set in the environment (CI, run-tests), every test that
// skips (a missing package, a missing device) fails instead, naming why it
// skipped: in CI every test must run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace
{
	const char* const VARIABLE = "QB_FAIL_ON_SKIP";

	// Listeners hear a test's end last one first, so this one fails a
	// skipped test before the result printer reports it.
	class SkipIsFailure : public ::testing::EmptyTestEventListener
	{
	public:
		void OnTestEnd(const ::testing::TestInfo& test) override
		{
			const ::testing::TestResult& result = *test.result();
			if (!result.Skipped())
				return;
			for (int i = 0; i < result.total_part_count(); i++)
			{
				const ::testing::TestPartResult& part = result.GetTestPartResult(i);
				if (part.skipped())
					ADD_FAILURE_AT(part.file_name() ? part.file_name() : "unknown", part.line_number())
						<< "skipped while " << VARIABLE << " is set: " << part.message();
			}
		}
	};

	bool skipsFail()
	{
		const char* value = std::getenv(VARIABLE);
		return value && *value && std::strcmp(value, "0") != 0;
	}
}

int main(int argc, char** argv)
{
	::testing::InitGoogleTest(&argc, argv);
	if (skipsFail())
		::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
	return RUN_ALL_TESTS();
}
