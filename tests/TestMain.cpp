// The main of every test program: GoogleTest's own, and, with
// QB_FAIL_ON_SKIP set in the environment (CI, run-tests), every test that
// skips (a missing package, a missing device) fails instead, naming why it
// skipped: in CI every test must run. No test plays through a sound card:
// SDL's audio is the dummy device unless the environment names another
// (test discovery passes only the first variable of an environment list,
// so it is set here).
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
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	if (skipsFail())
		::testing::UnitTest::GetInstance()->listeners().Append(new SkipIsFailure);
	return RUN_ALL_TESTS();
}
