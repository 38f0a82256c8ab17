/*
 * Exercises UxListBoxFileBrowser against real directories made on disk with FileTree and
 * TempDirectory, on a ScreenFixture screen. Tests read back both the row strings the list shows
 * (rows(), with type tags and sizes) and the entry names behind them (names()). They check listing
 * order, filters, prefixes and suffixes, typed-letter search, the back and forward history, and
 * where failed moves leave the browser. Sorting rules run as table rows through the BrowserSort
 * parameterized test. Sort fields and display options are set before a read because they take
 * effect when the directory is next read.
 */
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxPathEntry.h"
#include "ui/UxTransparentContainer.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "ui/support/FileTree.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using Names = std::vector<std::string>;

class BrowserTest : public ::testing::Test
{
protected:
	// Members are built in declaration order, so stage exists before browser's initializer takes
	// the addresses of its screen and listener.
	WorkingDirectoryGuard guard;
	ScreenFixture stage;
	UxListBoxFileBrowser* browser = new UxListBoxFileBrowser(9, &stage.screen, &stage.listener, UxPoint(10, 10),
	                                                         UxSize(200, 100));

	BrowserTest() { stage.screen.getRootContainer()->addControl(browser); }

	// A fatal assertion inside this helper returns only from the helper, so the calling test
	// carries on after a failed open.
	void open(const std::string& path) { ASSERT_TRUE(browser->gotoPath(path.c_str(), true)); }

	// Gives the shown text, which differs from names() wherever a tag, suffix, size or substituted
	// character is added.
	Names rows() const
	{
		Names out;
		for (ux_int32 i = 0; i < browser->getNumItems(); i++)
			out.push_back(browser->getItem(i)->getStrBuffer());
		return out;
	}

	// The listed names in row order.
	Names names() const
	{
		Names out;
		// Stops at the first null entry; the first test checks that one past the last row returns
		// null.
		for (ux_int32 i = 0; browser->getPathEntry(i); i++)
			out.push_back(browser->getPathEntry(i)->getName().getStrBuffer());
		return out;
	}

	std::string current() const { return browser->getCurrentPathAsString().getStrBuffer(); }
};

TEST_F(BrowserTest, ListsParentFirstDirectoriesThenFilesWithSizesAndHidesTheRest)
{
	FileTree tree;
	open(tree.path());
	Names shown = rows();
	// The dangling link reads as neither file nor directory, which the name
	// rule orders against nothing; it is looked at apart.
	auto dangling = std::find(shown.begin(), shown.end(), "<FILE> dangling");
	ASSERT_NE(shown.end(), dangling) << "listed, without a size";
	shown.erase(dangling);
	// Sizes under 1024 show in bytes, 1024 becomes 1kb and 1048576 becomes 1mb, and larger sizes
	// stay in mb, as 3072mb for big3 shows. Names compare without regard to case, so "Song.xm"
	// follows "sample.wav" and "b.XM" follows "a.mod".
	EXPECT_EQ((Names{"<DIR>  ..", "<DIR>  sub", "<FILE> a.mod (20b)", "<FILE> b.XM (30b)", "<FILE> big3 (3072mb)",
	                 "<FILE> big5 (5120mb)", "<FILE> c (10b)", "<FILE> f1023 (1023b)", "<FILE> f1024 (1kb)",
	                 "<FILE> f1m (1mb)", "<FILE> sample.wav (40b)", "<FILE> Song.xm (50b)", "<FILE> zz.mod (60b)"}),
	          shown);
	// A fresh read selects row 0, the ".." directory.
	EXPECT_EQ(0, browser->getSelectedIndex());
	EXPECT_FALSE(browser->currentSelectionIsFile());
	browser->setSelectedIndexByItem("<FILE> c (10b)");
	EXPECT_TRUE(browser->currentSelectionIsFile());
	// The dangling link does not count as a file.
	browser->setSelectedIndexByItem("<FILE> dangling");
	EXPECT_FALSE(browser->currentSelectionIsFile());
	EXPECT_EQ(nullptr, browser->getPathEntry(browser->getNumItems()));
}

TEST_F(BrowserTest, PrefixesAndSuffixesApplyAtTheNextReRead)
{
	FileTree tree;
	open(tree.path());
	// None of these changes shows until the next read, as the check before refreshFiles proves.
	browser->setFilePrefix("");
	browser->setDirectoryPrefix("");
	browser->setFileSuffix("!");
	browser->setDirectorySuffixPathSeperator();
	// This adds an extension filter, so only .mod files remain, together with the directories.
	browser->addExtension("mod", "");
	EXPECT_EQ("<DIR>  sub", rows()[1]);
	browser->refreshFiles();
	// The directory suffix makes the two directories read "../" and "sub/"; the file suffix comes
	// before the size.
	EXPECT_EQ((Names{"../", "sub/", "a.mod! (20b)", "zz.mod! (60b)"}), rows());
}

TEST_F(BrowserTest, TheRootListsItsParentToo)
{
	// Even "/" lists ".." first, and stepping into it stays at "/".
	open("/");
	ASSERT_LT(0, browser->getNumItems());
	EXPECT_EQ("<DIR>  ..", rows()[0]);
	ASSERT_TRUE(browser->stepIntoCurrentSelection());
	EXPECT_EQ("/", current());
}

struct SortCase
{
	const char* what;
	ux_int32 sortType;
	bool ascending;
	// The second member is the file size, or DIR to make a directory instead.
	std::vector<std::pair<const char*, uint64_t>> files;  // size -1: a directory
	Names expected;
};

// All bits set, a value no test file size uses.
constexpr uint64_t DIR = ~0ull;

class BrowserSort : public BrowserTest, public ::testing::WithParamInterface<SortCase>
{
};

TEST_P(BrowserSort, OrdersTheListing)
{
	const SortCase& c = GetParam();
	TempDirectory directory;
	for (const auto& f : c.files)
	{
		if (f.second == DIR)
			directory.makeDirectory(f.first);
		else
			writeSizedFile(directory.file(f.first), f.second);
	}
	// Set before open(), because the order is applied when the directory is read.
	browser->sortType = c.sortType;
	browser->sortAscending = c.ascending;
	open(directory.path());
	EXPECT_EQ(c.expected, names());
}

// In every row, ".." comes first, directories precede files when ascending and follow them when
// descending, and ties fall back to the name without case. "w." has an empty extension and sorts
// by name among the extensionless files; "x.tar.gz" sorts by "gz" alone.
const SortCase SORT_CASES[] = {
	{"ExtensionsAfterExtensionless", UxListBoxFileBrowser::SortByExtension, true,
	 {{"b.XM", 1}, {"a.mod", 1}, {"c", 1}, {"sub", DIR}, {"Dir", DIR}},
	 {"..", "Dir", "sub", "c", "a.mod", "b.XM"}},
	{"OnlyTheLastExtensionCounts", UxListBoxFileBrowser::SortByExtension, true,
	 {{"y.mod", 1}, {"x.tar.gz", 1}, {"z", 1}, {"w.", 1}},
	 {"..", "w.", "z", "x.tar.gz", "y.mod"}},
	{"EqualExtensionsByName", UxListBoxFileBrowser::SortByExtension, true,
	 {{"b.mod", 1}, {"A.MOD", 1}, {"c.mod", 1}},
	 {"..", "A.MOD", "b.mod", "c.mod"}},
	{"SizeDescendingPutsFilesFirst", UxListBoxFileBrowser::SortBySize, false,
	 {{"a", 10}, {"b", 300}, {"c", 20}, {"d1", DIR}, {"d2", DIR}},
	 {"..", "b", "c", "a", "d2", "d1"}},
	{"SizesBeyond31BitsCompareWithoutOverflow", UxListBoxFileBrowser::SortBySize, true,
	 {{"big5", 5 * GIB}, {"big3", 3 * GIB}, {"small", 1}, {"mid", 1048576}},
	 {"..", "small", "mid", "big3", "big5"}},
	{"EqualSizesByName", UxListBoxFileBrowser::SortBySize, true,
	 {{"b", 5}, {"A", 5}, {"c", 4}},
	 {"..", "c", "A", "b"}},
	{"NameIgnoresLetterCase", UxListBoxFileBrowser::SortByName, true,
	 {{"Song.xm", 1}, {"sample.wav", 1}, {"zz.mod", 1}, {"B", DIR}, {"a", DIR}},
	 {"..", "a", "B", "sample.wav", "Song.xm", "zz.mod"}},
	{"NameDescendingReversesEverything", UxListBoxFileBrowser::SortByName, false,
	 {{"Song.xm", 1}, {"sample.wav", 1}, {"zz.mod", 1}, {"B", DIR}, {"a", DIR}},
	 {"..", "zz.mod", "Song.xm", "sample.wav", "B", "a"}},
};

// Each instance is named by its row's what, so these must be unique, valid test names.
INSTANTIATE_TEST_SUITE_P(Rules, BrowserSort, ::testing::ValuesIn(SORT_CASES),
                         [](const ::testing::TestParamInfo<SortCase>& info) { return info.param.what; });

TEST_F(BrowserTest, FiltersPassMatchingExtensionsInAnyCaseAndEveryDirectory)
{
	TempDirectory directory;
	for (const char* name : {"song.XM", "song.xm.gz", "tune.mod", "noext", "trailing.", "x.wav"})
		writeSizedFile(directory.file(name), 1);
	directory.makeDirectory("folder.gz");
	// Extensions and descriptions alternate, with a null in an extension's place ending the list;
	// extensions match in any letter case.
	const char* const pairs[] = {"xm", "Fasttracker", "MOD", "Protracker", nullptr, "ignored", nullptr};
	browser->addExtensions(pairs);
	open(directory.path());
	// "song.xm.gz" fails on its last extension, and "noext" and "trailing." have no extension that
	// matches. The directory "folder.gz" passes although its extension matches no filter.
	EXPECT_EQ((Names{"..", "folder.gz", "song.XM", "tune.mod"}), names());
	browser->clearExtensions();
	browser->refreshFiles();
	// Eight is "..", the directory and the six files.
	EXPECT_EQ(8u, names().size()) << "without filters everything passes";
}

TEST_F(BrowserTest, TypedLettersCycleThroughMatchingEntries)
{
	TempDirectory directory;
	for (const char* name : {"sample.wav", "Song.xm", "zz.mod", "beat.xm"})
		writeSizedFile(directory.file(name), 1);
	directory.makeDirectory("stuff");
	open(directory.path());
	ASSERT_EQ((Names{"..", "stuff", "beat.xm", "sample.wav", "Song.xm", "zz.mod"}), names());
	stage.screen.setFocus(browser, false);
	std::vector<ux_int32> selected;
	// Each 's' moves to the next entry after the selection whose name starts with that letter in
	// either case, wrapping past the end: from 0 to "stuff" at 1, "sample.wav" at 3, "Song.xm" at
	// 4, then back to 1.
	for (int i = 0; i < 4; i++)
	{
		stage.raise(UxEvent::character('s'));
		selected.push_back(browser->getSelectedIndex());
	}
	EXPECT_EQ((std::vector<ux_int32>{1, 3, 4, 1}), selected) << "the directory's name counts too";
	// Every move reports EventSelectionMade carrying the new index.
	EXPECT_EQ(std::vector<EEventDescriptor>(4, EventSelectionMade), stage.listener.idsFrom(browser));
	EXPECT_EQ(1, stage.listener.events().back().event.getInt());
	stage.listener.clear();
	stage.raise(UxEvent::character('q'));
	EXPECT_EQ(1, browser->getSelectedIndex()) << "no match changes nothing";
	EXPECT_TRUE(stage.listener.idsFrom(browser).empty());
	// 'Z' finds "zz.mod", so the typed letter's case is ignored too.
	stage.raise(UxEvent::character('Z'));
	EXPECT_EQ(5, browser->getSelectedIndex());
	// With cycling off, 'b' no longer moves the selection, even though "beat.xm" at 2 would match.
	browser->setCycleFilenames(false);
	stage.raise(UxEvent::character('b'));
	EXPECT_EQ(5, browser->getSelectedIndex());
}

TEST_F(BrowserTest, HistoryGoesBackAndForwardAndForgetsWhatLayAhead)
{
	TempDirectory root;
	const std::string a = root.makeDirectory("A");
	root.makeDirectory("A/B");
	root.makeDirectory("A/B/C");
	root.makeDirectory("A/D");
	// Selects a directory row by its shown text, steps in, and returns whether the step worked.
	auto into = [&](const char* name) {
		browser->setSelectedIndexByItem((std::string("<DIR>  ") + name).c_str());
		return browser->stepIntoCurrentSelection();
	};
	open(a);
	EXPECT_FALSE(browser->canPrev());
	EXPECT_FALSE(browser->canNext());
	ASSERT_TRUE(into("B"));
	ASSERT_TRUE(into("C"));
	browser->prev();
	EXPECT_EQ(resolvedPath(a + "/B") + "/", current());
	browser->prev();
	EXPECT_EQ(resolvedPath(a) + "/", current());
	EXPECT_FALSE(browser->canPrev());
	EXPECT_TRUE(browser->canNext());
	browser->next();
	EXPECT_EQ(resolvedPath(a + "/B") + "/", current());
	browser->prev();
	// Stepping somewhere new from a back position drops the positions that lay ahead.
	ASSERT_TRUE(into("D"));
	EXPECT_TRUE(browser->canPrev());
	EXPECT_FALSE(browser->canNext()) << "B and C lay ahead of A";
	browser->prev();
	EXPECT_EQ(resolvedPath(a) + "/", current());
	EXPECT_EQ((Names{"..", "B", "D"}), names());
}

TEST_F(BrowserTest, AFailedStepForwardStillMovesThePosition)
{
	TempDirectory root;
	const std::string a = root.makeDirectory("A");
	const std::string b = root.makeDirectory("A/B");
	open(a);
	browser->setSelectedIndexByItem("<DIR>  B");
	ASSERT_TRUE(browser->stepIntoCurrentSelection());
	browser->prev();
	ASSERT_EQ(resolvedPath(a) + "/", current());
	// B is removed while it lies ahead in the history, so the next step forward cannot read it.
	ASSERT_EQ(0, rmdir(b.c_str()));
	browser->next();
	EXPECT_EQ(resolvedPath(a) + "/", current());
	EXPECT_EQ((Names{"..", "B"}), names()) << "the listing is left as it was";
	EXPECT_TRUE(browser->canPrev());
	EXPECT_FALSE(browser->canNext());
}

TEST_F(BrowserTest, StepIntoNeedsADirectoryThatCanBeEntered)
{
	FileTree tree;
	open(tree.path());
	browser->setSelectedIndexByItem("<FILE> c (10b)");
	EXPECT_FALSE(browser->stepIntoCurrentSelection());
	// Listed, then gone.
	ASSERT_EQ(0, rmdir(tree.file("sub").c_str()));
	browser->setSelectedIndexByItem("<DIR>  sub");
	// The stale row still names a directory, but stepping into it fails without a re-read, leaving
	// the selection, the path and the history as they were.
	EXPECT_FALSE(browser->stepIntoCurrentSelection());
	EXPECT_EQ(1, browser->getSelectedIndex()) << "no re-read";
	EXPECT_EQ(resolvedPath(tree.path()) + "/", current());
	EXPECT_FALSE(browser->canPrev());
}

TEST_F(BrowserTest, TheHistoryHolds1024Directories)
{
	TempDirectory root;
	std::string path = root.path();
	// HISTORY_SIZE nested directories, each named d, so every level lists just ".." and "d", and
	// index 1 is always the way down.
	for (int depth = 0; depth < UxListBoxFileBrowser::HISTORY_SIZE; depth++)
	{
		path += "/d";
		ASSERT_EQ(0, mkdir(path.c_str(), 0700));
	}
	open(root.path());
	// HISTORY_SIZE steps plus the starting directory make one position more than the history
	// holds, so the oldest position, root itself, is dropped: going back takes HISTORY_SIZE - 1
	// steps and ends at root/d.
	for (int move = 0; move < UxListBoxFileBrowser::HISTORY_SIZE; move++)
	{
		browser->setSelectedIndex(1);
		ASSERT_TRUE(browser->stepIntoCurrentSelection()) << move;
	}
	int steps = 0;
	while (browser->canPrev())
	{
		browser->prev();
		steps++;
	}
	EXPECT_EQ(UxListBoxFileBrowser::HISTORY_SIZE - 1, steps);
	EXPECT_EQ(resolvedPath(root.path() + "/d") + "/", current()) << "the first directory fell out";
}

TEST_F(BrowserTest, EveryMoveTellsWhetherItGotThere)
{
	TempDirectory root;
	const std::string a = root.makeDirectory("A");
	open(a);
	EXPECT_FALSE(browser->prev()) << "nowhere back";
	EXPECT_FALSE(browser->next()) << "nowhere forward";
	// gotoParent moves up and becomes a history position, which prev() can return from.
	EXPECT_TRUE(browser->gotoParent());
	EXPECT_EQ(resolvedPath(root.path()) + "/", current());
	EXPECT_TRUE(browser->prev());
	EXPECT_EQ(resolvedPath(a) + "/", current());
	EXPECT_TRUE(browser->gotoRoot());
	EXPECT_EQ("/", current());

	// HOME is saved here and restored at the end, so later tests see the environment unchanged.
	const char* saved = getenv("HOME");
	const std::string home = saved ? saved : "";
	setenv("HOME", (root.path() + "/missing").c_str(), 1);
	EXPECT_FALSE(browser->gotoHome());
	EXPECT_EQ("/", current()) << "stays where it was";
	setenv("HOME", a.c_str(), 1);
	EXPECT_TRUE(browser->gotoHome());
	EXPECT_EQ(resolvedPath(a) + "/", current());
	if (saved)
		setenv("HOME", home.c_str(), 1);
	else
		unsetenv("HOME");
}

// Another navigator (the system file selector) moves the working
// directory: the browser's names still lead into the directory it lists.
TEST_F(BrowserTest, KeepsItsDirectoryWhenTheWorkingDirectoryMoves)
{
	FileTree tree;
	open(tree.path());
	// Moves the process into sub; the browser's current path and its next listing stay those of
	// the tree.
	ASSERT_EQ(0, chdir(tree.file("sub").c_str()));
	EXPECT_EQ(resolvedPath(tree.path()) + "/", current());
	browser->refreshFiles();
	EXPECT_EQ("sub", names()[1]);
}

TEST_F(BrowserTest, AnUnreadableDirectoryListsNothingAndSaysSo)
{
	TempDirectory root;
	const std::string a = root.makeDirectory("A");
	open(a);
	EXPECT_FALSE(browser->lastReadFailed());
	// The directory goes while it is the one listed.
	ASSERT_EQ(0, rmdir(a.c_str()));
	browser->refreshFiles();
	EXPECT_TRUE(browser->lastReadFailed());
	EXPECT_EQ(0, browser->getNumItems());
	// The next successful read clears the failure flag.
	EXPECT_TRUE(browser->gotoPath(root.path().c_str(), true));
	EXPECT_FALSE(browser->lastReadFailed());
}

// A line feed in a name would draw the rest of the row over the next
// one: the row shows "?" there, the entry keeps the name.
TEST_F(BrowserTest, ALineFeedInANameShowsAsAQuestionMarkAndLeavesTheNextRowAlone)
{
	TempDirectory directory;
	writeSizedFile(directory.file("a\nz"), 1);
	writeSizedFile(directory.file("b"), 1);
	open(directory.path());
	ASSERT_EQ((Names{"..", "a\nz", "b"}), names());
	EXPECT_EQ((Names{"<DIR>  ..", "<FILE> a?z (1b)", "<FILE> b (1b)"}), rows());

	// Rows start 2 px inside the border.
	const ux_int32 line = browser->getItemHeight();
	// Row 2, the "b" row, starts two row heights below the first.
	const ux_int32 top = browser->getLocation().y + 2 + 2 * line;
	// Paints the whole screen and copies that row's pixels across the browser's width.
	auto nextRow = [&] {
		stage.screen.paint(false, false);
		const RgbImage picture = stage.device.snapshot();
		std::vector<UxColor> band;
		for (ux_int32 y = top; y < top + line; y++)
			for (ux_int32 x = browser->getLocation().x; x < browser->getLocation().x + browser->getSize().width; x++)
				band.push_back(picture.at(x, y));
		return band;
	};
	const std::vector<UxColor> withName = nextRow();
	// Blanking row 1's text and getting an identical band shows that row 1's text never reached
	// row 2.
	browser->updateItem(1, "");
	EXPECT_TRUE(withName == nextRow());
}
}
