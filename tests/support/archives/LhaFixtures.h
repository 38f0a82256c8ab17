// The LHA archives the robustness tests and the fuzzer start from: the
// committed archives of every method and header level, a few made by the
// header builder, and the fuzzer's regression inputs.
#ifndef QUIBBTESTS_LHAFIXTURES_H
#define QUIBBTESTS_LHAFIXTURES_H

#include <cstdint>
#include <string>
#include <vector>

struct LhaFixture
{
	std::string name;
	std::vector<uint8_t> bytes;
};

std::string lhaFixtureDirectory();
std::vector<LhaFixture> lhaFixtures();

// Small limits for runs over damaged archives: a member and a whole
// extraction.
constexpr uint32_t LHA_TEST_MEMBER_LIMIT = 1 << 20;
constexpr uint64_t LHA_TEST_TOTAL_LIMIT = 4 << 20;

#endif
