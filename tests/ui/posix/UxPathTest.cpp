/*
 * Exercises the POSIX path navigator and its entries against a temporary file tree, with a
 * WorkingDirectoryGuard in place because the navigator moves the process into each directory it
 * enters. Navigation tests compare both the text the navigator holds and the directory it reports
 * as current. Entry tests check kind, size and hidden state as read from the file system. Listing
 * tests walk getFirstEntry and then getNextEntry to the end, counting open descriptors to show
 * that listings close.
 */
#include "ui/UxPathFactory.h"
#include "ui/posix/UxPathEntry_POSIX.h"
#include "ui/posix/UxPath_POSIX.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "ui/support/FileTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace
{
class PathTest : public ::testing::Test
{
protected:
	// Members are destroyed in reverse order, so the tree goes before the guard does.
	WorkingDirectoryGuard guard;
	FileTree tree;

	static std::string text(const UxString& s) { return s.getStrBuffer(); }
	static std::string cwd() { return text(UxPath_POSIX().getCurrent()); }
	// Current directories are compared in the form resolvedPath gives, with the trailing separator
	// that getCurrent reports.
	std::string resolved(const std::string& relative) const { return resolvedPath(tree.path() + relative) + "/"; }

	std::unique_ptr<UxPathEntry> entry(const char* name) const
	{
		// The entry takes its facts from the named file inside the tree.
		std::unique_ptr<UxPathEntry> made(UxPathFactory::createPathEntry());
		made->create(tree.path().c_str(), name);
		return made;
	}
};

// Counts the names in /proc/self/fd. These include the dot entries and the descriptor this listing
// opens, which are the same on each call, so only differences between counts matter.
ux_int32 openDescriptors()
{
	ux_int32 count = 0;
	DIR* fds = opendir("/proc/self/fd");
	while (readdir(fds))
		count++;
	closedir(fds);
	return count;
}

TEST_F(PathTest, ChangeAndStepIntoHoldTheTextAndEnterTheDirectory)
{
	UxPath_POSIX path;
	const std::string sub = tree.path() + "sub";
	// The cases run in order on one navigator, each starting where the last one left it. Failed
	// moves leave both the held text and the working directory unchanged. gotoParent appends "../"
	// to the held text, yet enters the tree root.
	struct Case
	{
		const char* what;
		std::function<bool()> act;
		bool result;
		std::string held;
		std::string current;
	} cases[] = {
		{"a separator is added", [&] { return path.change(sub.c_str()); }, true, sub + "/", resolved("sub")},
		{"no second separator", [&] { return path.change((sub + "/").c_str()); }, true, sub + "/", resolved("sub")},
		{"empty fails", [&] { return path.change(""); }, false, sub + "/", resolved("sub")},
		{"missing fails", [&] { return path.change((tree.path() + "none").c_str()); }, false, sub + "/",
		 resolved("sub")},
		{"a file is no directory", [&] { return path.stepInto("c"); }, false, sub + "/", resolved("sub")},
		{"parent is not normalised", [&] { return path.gotoParent(); }, true, sub + "/../", resolved("")},
		{"step into", [&] { return path.stepInto("sub"); }, true, sub + "/../sub/", resolved("sub")},
		{"root", [&] { return path.gotoRoot(); }, true, "/", "/"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.result, c.act()) << c.what;
		EXPECT_EQ(c.held, text(path.getHeldPath())) << c.what;
		EXPECT_EQ(c.current, text(path.getCurrent())) << c.what;
	}
}

TEST_F(PathTest, ANavigatorMadeOnAPathEntersIt)
{
	// Making the navigator from a string changes the process's working directory.
	std::unique_ptr<UxPath> path(UxPathFactory::createPathFromString((tree.path() + "sub/").c_str()));
	EXPECT_EQ(resolved("sub"), cwd());
	EXPECT_EQ('/', path->getPathSeparatorAsASCII());
	EXPECT_EQ("/", text(path->getPathSeparator()));
	EXPECT_TRUE(path->canGotoRoot());
	EXPECT_TRUE(path->canGotoParent());
}

TEST_F(PathTest, HomeFollowsTheEnvironment)
{
	const char* saved = getenv("HOME");
	std::string home = saved ? saved : "";
	UxPath_POSIX path;
	// gotoHome reads HOME when called. When it is set, the navigator enters that directory; when
	// it is unset, both calls fail and the directory stays.
	setenv("HOME", (tree.path() + "sub").c_str(), 1);
	EXPECT_TRUE(path.canGotoHome());
	EXPECT_TRUE(path.gotoHome());
	EXPECT_EQ(resolved("sub"), cwd());
	unsetenv("HOME");
	EXPECT_FALSE(path.canGotoHome());
	EXPECT_FALSE(path.gotoHome());
	EXPECT_EQ(resolved("sub"), cwd());
	// A home that cannot be entered is a refused move, not a stay.
	setenv("HOME", (tree.path() + "missing").c_str(), 1);
	EXPECT_FALSE(path.gotoHome());
	EXPECT_EQ(resolved("sub"), cwd());
	if (saved)
		setenv("HOME", home.c_str(), 1);
}

TEST_F(PathTest, EntriesTakeKindAndSizeFromTheFileSystem)
{
	// The 3 GiB and 5 GiB sizes lie beyond the signed and unsigned 32-bit ranges. A fifo is kind
	// Hidden and a dangling link Nonexistent; "." counts as hidden, while ".." does not and is the
	// only parent.
	const struct
	{
		const char* name;
		ux_int32 type;
		ux_uint64 size;
		bool hidden;
	} cases[] = {
		{"f1023", UxPathEntry::File, 1023, false},
		{"big3", UxPathEntry::File, 3u * 1024 * 1024 * 1024, false},
		{"big5", UxPathEntry::File, 5ull * 1024 * 1024 * 1024, false},
		{"sub", UxPathEntry::Directory, 0, false},
		{"fifo", UxPathEntry::Hidden, 0, true},
		{"dangling", UxPathEntry::Nonexistent, 0, false},
		{".profile", UxPathEntry::File, 5, true},
		{".", UxPathEntry::Directory, 0, true},
		{"..", UxPathEntry::Directory, 0, false},
	};
	for (const auto& c : cases)
	{
		std::unique_ptr<UxPathEntry> e = entry(c.name);
		EXPECT_EQ(c.name, text(e->getName()));
		EXPECT_EQ(c.type, e->getType()) << c.name;
		if (c.type != UxPathEntry::Directory)
		{
			EXPECT_EQ(c.size, e->getSize()) << c.name;
		}
		EXPECT_EQ(c.hidden, e->isHidden()) << c.name;
		EXPECT_EQ(c.type == UxPathEntry::File, e->isFile()) << c.name;
		EXPECT_EQ(c.type == UxPathEntry::Directory, e->isDirectory()) << c.name;
		EXPECT_EQ(std::string(c.name) == "..", e->isParent()) << c.name;
		EXPECT_FALSE(e->isDrive());
	}
}

TEST_F(PathTest, ClonesArePlainEntriesAndCompareByEquality)
{
	std::unique_ptr<UxPathEntry> profile = entry(".profile");
	// The clone compares equal yet is not hidden, so compareTo does not weigh the hidden flag.
	std::unique_ptr<UxPathEntry> copy(profile->clone());
	EXPECT_TRUE(copy->compareTo(*profile));
	EXPECT_FALSE(copy->isHidden()) << "a dot name is hidden by the platform rule only";
	EXPECT_TRUE(copy->isFile());
	std::unique_ptr<UxPathEntry> other = entry("f1023");
	std::unique_ptr<UxPathEntry> sameNameOtherSize = entry("f1024");
	sameNameOtherSize->create("", "f1023");  // the base rule: no status, size 0
	// The same name with a different size compares unequal, so size takes part in compareTo.
	EXPECT_FALSE(other->compareTo(*sameNameOtherSize));
	EXPECT_FALSE(other->compareTo(*profile));
	EXPECT_TRUE(other->compareTo(*entry("f1023")));
}

TEST_F(PathTest, FileExistsOnlyForRegularFiles)
{
	UxPath_POSIX path;
	// Only the regular file counts; the directory, the fifo and the dangling link do not.
	EXPECT_TRUE(path.fileExists(tree.file("c").c_str()));
	EXPECT_FALSE(path.fileExists(tree.file("sub").c_str()));
	EXPECT_FALSE(path.fileExists(tree.file("fifo").c_str()));
	EXPECT_FALSE(path.fileExists(tree.file("dangling").c_str()));
}

TEST_F(PathTest, ListingReturnsEveryEntryOnceThenNothing)
{
	UxPath_POSIX path(tree.path().c_str());
	std::map<std::string, int> seen;
	for (const UxPathEntry* e = path.getFirstEntry(); e; e = path.getNextEntry())
		seen[text(e->getName())]++;
	// Every tree entry appears exactly once, plus "." and "..".
	EXPECT_EQ(tree.temp().entries().size() + 2, seen.size());
	EXPECT_EQ(1, seen["."]);
	EXPECT_EQ(1, seen[".."]);
	EXPECT_EQ(1, seen["fifo"]);
	EXPECT_EQ(nullptr, path.getNextEntry()) << "no listing is open";
	UxPath_POSIX missing((tree.path() + "none/").c_str());
	EXPECT_EQ(nullptr, missing.getFirstEntry());
}

TEST_F(PathTest, ListingsLeaveNoDescriptorOpen)
{
	ux_int32 before = openDescriptors();
	{
		UxPath_POSIX path(tree.path().c_str());
		ASSERT_NE(nullptr, path.getFirstEntry());
		ASSERT_NE(nullptr, path.getFirstEntry()) << "a new listing replaces the unfinished one";
	}
	EXPECT_EQ(before, openDescriptors()) << "the unfinished listing is closed with the navigator";
	UxPath_POSIX path(tree.path().c_str());
	for (const UxPathEntry* e = path.getFirstEntry(); e; e = path.getNextEntry())
		EXPECT_FALSE(e->getName() == "");
	EXPECT_EQ(before, openDescriptors()) << "a listing run to its end closes itself";
}

TEST_F(PathTest, TheRootIsASingleSeparatorAndFailureIsEmpty)
{
	UxPath_POSIX path;
	// The root reads as a single separator, both held and current.
	ASSERT_TRUE(path.change("/"));
	EXPECT_EQ("/", text(path.getCurrent()));
	EXPECT_EQ("/", text(path.getHeldPath()));
	// A working directory that no longer exists cannot be read.
	ASSERT_TRUE(path.change((tree.path() + "sub").c_str()));
	// A working directory that has been removed cannot be read, so getCurrent returns empty text.
	TempDirectory gone;
	ASSERT_TRUE(path.change(gone.path().c_str()));
	ASSERT_EQ(0, rmdir(gone.path().c_str()));
	EXPECT_EQ("", text(path.getCurrent()));
}
}
