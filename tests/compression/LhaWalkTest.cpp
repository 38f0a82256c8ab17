// The walk over an archive's members: which member is the result, what is
// skipped, and what one extraction may cost.
#include "compression/ModuleIdentifyNotifier.h"

#include "support/archives/LhaHeaderBuilder.h"
#include "support/archives/LhaTesting.h"
#include "support/files/TempDirectory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace
{
	// Rejects every member and counts the members it was shown.
	class CountingNotifier : public CLhaArchive::IDNotifier
	{
	public:
		mutable int shown = 0;

		bool identify(const qb_ubyte*, qb_uint32) const override
		{
			shown++;
			return false;
		}
	};

	const std::vector<uint8_t> MODULE = lhaTestModule(5000);
	const std::vector<uint8_t> TEXT = lhaTestText(10000);

	LhaMemberSpec renamed(LhaMemberSpec member, const std::string& method)
	{
		member.method = method;
		return member;
	}
}

TEST(LhaWalkTest, TheFirstModuleOrTheLastExtractedMemberIsTheResult)
{
	const ModuleIdentifyNotifier modules;
	const CountingNotifier rejecting;
	struct WalkCase
	{
		const char* name;
		std::vector<LhaMemberSpec> members;
		const CLhaArchive::IDNotifier* notifier;
		std::vector<uint8_t> output;
	};
	const WalkCase cases[] = {
		// The smaller module after the text is not extracted at all.
		{"text then smaller module", {storedMember(TEXT), storedMember(MODULE)}, &modules, TEXT},
		{"module first stops the walk", {storedMember(MODULE), storedMember(TEXT)}, &modules, MODULE},
		{"-lh6- member skipped", {renamed(storedMember(MODULE), "-lh6-"), storedMember(MODULE, 2)}, &modules, MODULE},
		{"rejecting judge keeps the last", {storedMember(MODULE), storedMember(TEXT, 1)}, &rejecting, TEXT},
		{"no judge keeps the last", {storedMember(MODULE, 2), storedMember(TEXT, 2)}, nullptr, TEXT},
		{"only a -lh7- member", {renamed(storedMember(MODULE), "-lh7-")}, &modules, {}},
	};
	for (const WalkCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		const LhaExtraction result = extractLha(LhaHeaderBuilder::archive(c.members), c.notifier);
		EXPECT_EQ(!c.output.empty(), result.extracted);
		EXPECT_TRUE(c.output == result.output);
	}
}

// A stored member copies up to its unpacked size of what the archive holds
// from its data on, past its packed data, and zeros after the archive ends.
TEST(LhaWalkTest, StoredMemberCopiesToTheArchiveEnd)
{
	LhaMemberSpec member = storedMember(std::vector<uint8_t>(TEXT.begin(), TEXT.begin() + 6000));
	member.originalSize = (uint32_t)TEXT.size();
	std::vector<uint8_t> expected(TEXT.begin(), TEXT.begin() + 6000);
	expected.resize(TEXT.size(), 0);
	EXPECT_TRUE(expected == extractLha(LhaHeaderBuilder::archive({member})).output);
}

// Names in headers are never used as paths: nothing is written anywhere.
TEST(LhaWalkTest, MemberNamesCreateNoFiles)
{
	TempDirectory directory;
	const std::string inner = directory.file("a/b");
	ASSERT_EQ(0, system(("mkdir -p '" + inner + "'").c_str()));
	char previous[4096];
	ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
	ASSERT_EQ(0, chdir(inner.c_str()));
	std::vector<LhaMemberSpec> members;
	for (const char* name : {"../../evil.mod", "/etc/evil.mod"})
	{
		for (int level : {0, 1, 2})
		{
			LhaMemberSpec member = storedMember(MODULE, level);
			member.name = name;
			member.extended = {{0x01, std::vector<uint8_t>(name, name + strlen(name))},
				{0x02, {'.', '.', 0xFF, '.', '.', 0xFF}}};
			members.push_back(member);
		}
	}
	const CountingNotifier rejecting;
	const LhaExtraction result = extractLha(LhaHeaderBuilder::archive(members), &rejecting);
	ASSERT_EQ(0, chdir(previous));
	EXPECT_EQ(6, rejecting.shown);
	EXPECT_TRUE(result.output == MODULE);
	EXPECT_EQ(std::vector<std::string>{"a"}, directory.entries());
	EXPECT_FALSE(fileExists(directory.file("evil.mod")));
	EXPECT_FALSE(fileExists("/etc/evil.mod"));
}

// Members with no packed data still decode to their full size; one
// extraction stops, as if the archive ended, once its budget is spent.
TEST(LhaWalkTest, OutputBudgetEndsTheWalk)
{
	LhaMemberSpec empty = storedMember({});
	empty.method = "-lh5-";
	empty.originalSize = 4096;
	const std::vector<uint8_t> archive = LhaHeaderBuilder::archive(std::vector<LhaMemberSpec>(40, empty));
	const CountingNotifier rejecting;
	const LhaExtraction result = extractLha(archive, &rejecting, 4096, 10 * 4096 + 100);
	EXPECT_EQ(10, rejecting.shown);
	EXPECT_EQ(std::vector<uint8_t>(4096, 0), result.output);

	// Unpacked sizes above the member limit make the header invalid.
	EXPECT_FALSE(extractLha(archive, nullptr, 4095).isArchive);
}
