/*
 * Exercises how the document opens, saves and names song files. It covers a new document's
 * defaults and XM and MOD songs opened into the editors' 32-channel pattern shape. Failed opens
 * and saves must leave the song, name, type and changed flag as they were. Relative names are
 * fixed to the directory they were used in, and file names are derived from the save type. Each
 * test writes its inputs into its own temporary directory through the fixture's helpers.
 */
#include "DocumentFiles.h"

#include "support/files/WorkingDirectoryGuard.h"
#include "support/formats/SongEquality.h"

#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"

#include "quibbplay/core/XMFile.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <unistd.h>

namespace
{
class ModuleEditorFiles : public ::testing::Test
{
protected:
	TempDirectory directory;
	ModuleEditor document;

	// Both helpers return the full path of the file written; writeXM builds the small test song
	// with 4 channels unless told otherwise.
	std::string write(const std::string& name, const std::vector<qb_ubyte>& bytes) { return writeFileIn(directory, name, bytes); }
	std::string writeXM(const std::string& name, qb_uword channels = 4) { return write(name, XMBuilder::bytes(smallXMSong(channels))); }
};

TEST_F(ModuleEditorFiles, ANewDocumentIsAnUntitledEmptyXMSong)
{
	EXPECT_STREQ("Untitled.xm", document.getModuleFileNameFull().getStrBuffer());
	EXPECT_EQ(ModuleEditor::ModSaveTypeXM, document.getSaveType());
	EXPECT_FALSE(document.hasChanged());
	// The header keeps 8 channels while the pattern the editors use has 32, checked below.
	EXPECT_EQ(8, document.getModule()->header.channelCount);
	EXPECT_TRUE(document.isEmpty());
	document.setTitle("a title", 7);
	EXPECT_TRUE(document.isEmpty());
	EXPECT_TRUE(document.hasChanged());
	// The editors work on a 32-channel pattern 0.
	ASSERT_EQ(&document.getModule()->patterns[0], document.getPatternEditor()->getPattern());
	EXPECT_EQ(32, document.getModule()->patterns[0].channels);
}

TEST_F(ModuleEditorFiles, OpeningAnXMKeepsItsContentInEditorShape)
{
	const std::string path = writeXM("song.xm");
	XModule expected;
	// The reference is the file read straight by XModule, without the document's open.
	ASSERT_EQ(0, expected.loadModule(path.c_str(), false));
	// Marked changed first, so the check below shows the open clears the flag.
	document.setChanged();
	ASSERT_TRUE(document.openSong(path.c_str()));
	const XModule& song = *document.getModule();
	EXPECT_FALSE(document.hasChanged());
	EXPECT_EQ(path, document.getModuleFileNameFull().getStrBuffer());
	EXPECT_EQ(expected.header.orderCount, song.header.orderCount);
	for (int p = 0; p < 2; p++)
	{
		ASSERT_EQ(32, song.patterns[p].channels) << p;
		// Only the file's own channels are compared cell by cell; the extra channels of the 32 are
		// not compared.
		for (qb_uint32 row = 0; row < expected.patterns[p].rows; row++)
			for (qb_uint32 ch = 0; ch < expected.patterns[p].channels; ch++)
				ASSERT_EQ(0, memcmp(expected.patterns[p].cell(row, ch), song.patterns[p].cell(row, ch), expected.patterns[p].cellSize()));
	}
	EXPECT_EQ(0, memcmp(expected.samples[0].data, song.samples[0].data, 64));
}

// The file browser moves the working directory: a name given relative is
// kept as the full path of the directory the file was read or written in,
// so a later save rewrites that file and makes no other.
TEST_F(ModuleEditorFiles, RelativeNamesStayWithTheDirectoryTheyWereUsedIn)
{
	writeXM("song.xm");
	TempDirectory elsewhere;
	// Both directories are taken as resolved paths, the form the document's stored names are
	// compared with.
	const std::string here = resolvedPath(directory.path()), there = resolvedPath(elsewhere.path());
	// Puts the working directory back when the test ends, whatever the chdir calls left.
	WorkingDirectoryGuard back;
	ASSERT_EQ(0, chdir(here.c_str()));
	ASSERT_TRUE(document.openSong("./song.xm"));
	EXPECT_EQ(here + "/song.xm", document.getModuleFileNameFull().getStrBuffer());

	ASSERT_EQ(0, chdir(there.c_str()));
	document.setTitle("moved", 5);
	// Saved from the other directory under the stored full name: the file in the first directory
	// is rewritten and nothing appears where the process now is.
	ASSERT_TRUE(document.saveSong(document.getModuleFileNameFull()));
	EXPECT_EQ(std::vector<std::string>(), elsewhere.entries());
	EXPECT_EQ(std::vector<std::string>{"song.xm"}, directory.entries());
	ModuleEditor reread;
	ASSERT_TRUE(reread.openSong(directory.file("song.xm").c_str()));
	char title[21] = {};
	reread.getTitle(title, 20);
	EXPECT_STREQ("moved", title);

	// Saved and opened (under a display name, as an archive's song is)
	// relative to where the process is at that moment.
	ASSERT_TRUE(document.saveSong("copy", ModuleEditor::ModSaveTypeMOD));
	ASSERT_EQ(0, chdir(here.c_str()));
	// The relative "copy" was fixed to the directory current at the save, and the later chdir does
	// not move it.
	EXPECT_EQ(there + "/copy", document.getModuleFileNameFull().getStrBuffer());
	ASSERT_TRUE(document.openSong("song.xm", "shown.it"));
	// The shown name takes the file's directory, and its extension becomes .xm.
	EXPECT_EQ(here + "/shown.xm", document.getModuleFileNameFull().getStrBuffer());
}

TEST_F(ModuleEditorFiles, AMODOpensXMShapedAndKeepsItsTypeAndOneShotSample)
{
	const std::string path = write("tune.mod", oneShotMOD());
	XModule original;
	ASSERT_EQ(0, original.loadModule(path.c_str(), false));
	// The direct read finds the first sample one-shot; the document's open must keep that.
	ASSERT_TRUE(original.samples[0].type & TXMSample::TYPE_ONCE_THEN_LOOP);

	ASSERT_TRUE(document.openSong(path.c_str()));
	const XModule& song = *document.getModule();
	EXPECT_EQ(ModuleEditor::ModSaveTypeMOD, document.getSaveType());
	EXPECT_EQ(directory.file("tune.mod"), document.getModuleFileNameFull().getStrBuffer());
	EXPECT_FALSE(document.hasChanged());
	EXPECT_EQ(4, song.header.channelCount);
	EXPECT_EQ(32, song.patterns[0].channels);
	// Instrument i owns samples 16i..: the MOD's second sample moved to 16.
	EXPECT_TRUE(song.samples[0].type & TXMSample::TYPE_ONCE_THEN_LOOP);
	EXPECT_EQ(original.samples[1].length, song.samples[16].length);
	EXPECT_EQ(0, memcmp(original.samples[1].data, song.samples[16].data, original.samples[1].length));
	// The conversion leaves no file in the temporary directory.
	EXPECT_TRUE(temporaryFiles().empty());
}

TEST_F(ModuleEditorFiles, AFailedOpenKeepsTheOpenSong)
{
	const std::string good = writeXM("good.xm");
	ASSERT_TRUE(document.openSong(good.c_str()));
	document.setChanged();
	// The same song, opened the same way.
	ModuleEditor twin;
	// A second document opened from the same file gives the song the failed opens must leave.
	ASSERT_TRUE(twin.openSong(good.c_str()));
	const XModule& expected = *twin.getModule();

	std::vector<qb_ubyte> noise(4096);
	// A fixed seed gives the same noise on each run.
	std::mt19937 random(17);
	for (qb_ubyte& b : noise)
		b = (qb_ubyte)random();
	std::vector<qb_ubyte> truncated = XMBuilder::bytes(smallXMSong());
	truncated.resize(400);
	struct Case
	{
		const char* what;
		std::string path;
	} cases[] = {
		{"missing", directory.file("missing.xm")},
		{"noise", write("noise.mod", noise)},
		{"truncated", write("truncated.xm", truncated)},
		{"33 channels", writeXM("wide.xm", 33)},
		{"a directory", directory.path()},
	};
	for (const Case& c : cases)
	{
		// Each failed open must leave the song, its name, the changed flag and the XM type as the
		// good open and setChanged left them.
		EXPECT_FALSE(document.openSong(c.path.c_str())) << c.what;
		EXPECT_EQ("", SongEquality::describe(expected, *document.getModule())) << c.what;
		EXPECT_EQ(good, document.getModuleFileNameFull().getStrBuffer()) << c.what;
		EXPECT_TRUE(document.hasChanged()) << c.what;
		EXPECT_EQ(ModuleEditor::ModSaveTypeXM, document.getSaveType()) << c.what;
	}
	EXPECT_TRUE(temporaryFiles().empty());
}

// The temporary directory is made once per process, so the test runs in a
// child whose TMPDIR names a plain file.
TEST_F(ModuleEditorFiles, AForeignSongDoesNotOpenWithoutATemporaryDirectory)
{
	const std::string mod = write("tune.mod", oneShotMOD());
	const std::string notADirectory = write("plain", {1});
	// Inside the child, the open must fail and leave the fresh document empty, unchanged and
	// untitled; both results are folded into the exit code, 0 only when both hold.
	EXPECT_EXIT(
		{
			setenv("TMPDIR", notADirectory.c_str(), 1);
			ModuleEditor child;
			const bool opened = child.openSong(mod.c_str());
			const bool untouched = child.isEmpty() && !child.hasChanged() && child.getModuleFileNameFull() == "Untitled.xm";
			std::exit(!opened && untouched ? 0 : 1);
		},
		::testing::ExitedWithCode(0), "");
}

// The name is the file written, whatever its extension, so that the next
// save rewrites it; the other type's name has that type's extension.
TEST_F(ModuleEditorFiles, SavingAdoptsPathAndType)
{
	document.setChanged();
	const std::string path = directory.file("song");
	ASSERT_TRUE(document.saveSong(path.c_str(), ModuleEditor::ModSaveTypeXM));
	EXPECT_TRUE(fileExists(path));
	EXPECT_EQ(path, document.getModuleFileNameFull().getStrBuffer());
	// Asked for the MOD type, the same document names the file with .mod added.
	EXPECT_EQ(path + ".mod", document.getModuleFileNameFull(ModuleEditor::ModSaveTypeMOD).getStrBuffer());
	EXPECT_FALSE(document.hasChanged());

	const std::string mod = directory.file("song.xm");
	ASSERT_TRUE(document.saveSong(mod.c_str(), ModuleEditor::ModSaveTypeMOD));
	// Saved as MOD to song.xm, the name stays song.xm for both types, and the file read back is a
	// MOD.
	EXPECT_EQ(mod, document.getModuleFileNameFull().getStrBuffer());
	EXPECT_EQ(mod, document.getModuleFileNameFull(ModuleEditor::ModSaveTypeMOD).getStrBuffer());
	EXPECT_EQ(ModuleEditor::ModSaveTypeMOD, document.getSaveType());
	XModule reread;
	EXPECT_EQ(0, reread.loadModule(mod.c_str(), false));
	EXPECT_EQ(XModule::ModuleType_MOD, reread.type);
}

TEST_F(ModuleEditorFiles, AFailedSaveChangesNothing)
{
	const std::string path = directory.file("kept.xm");
	ASSERT_TRUE(document.saveSong(path.c_str()));
	const std::vector<qb_ubyte> before = readFileBytes(path);
	// A new pattern and the changed flag make this song differ from the file on disk.
	document.getPattern(7, false);
	document.setChanged();
	// A path through a plain file, under which no file can be created.
	const std::string blocked = write("file", {1}) + "/song.xm";
	{
		// The limit, set to half the old file's size, holds for this block only.
		FileSizeLimit limit(before.size() / 2);
		EXPECT_FALSE(document.saveSong(path.c_str()));
	}
	EXPECT_FALSE(document.saveSong(blocked.c_str()));
	// Save type value 2 is expected to be refused as well.
	EXPECT_FALSE(document.saveSong(path.c_str(), (ModuleEditor::ModSaveTypes)2));
	EXPECT_EQ(before, readFileBytes(path));
	EXPECT_TRUE(document.hasChanged());
	EXPECT_EQ(path, document.getModuleFileNameFull().getStrBuffer());
	EXPECT_EQ(ModuleEditor::ModSaveTypeXM, document.getSaveType());
}

TEST_F(ModuleEditorFiles, ABackupLeavesTheDocumentAlone)
{
	document.setChanged();
	const std::string path = directory.file("backup.xm");
	// A backup returns 0 on writing the file and leaves the changed flag and the Untitled name; a
	// path through a plain file gives non-zero.
	EXPECT_EQ(0, document.saveBackup(path.c_str()));
	EXPECT_TRUE(fileExists(path));
	EXPECT_TRUE(document.hasChanged());
	EXPECT_STREQ("Untitled.xm", document.getModuleFileNameFull().getStrBuffer());
	EXPECT_NE(0, document.saveBackup((write("file", {1}) + "/b.xm").c_str()));
}

TEST(ModuleEditorNames, FileNamesFollowTheSaveType)
{
	struct Case
	{
		const char* name;
		ModuleEditor::ModSaveTypes type;
		const char* full;
		const char* bare;
	} cases[] = {
		{"dir/x.mod", ModuleEditor::ModSaveTypeDefault, "dir/x.mod", "x.mod"},
		{"dir/x.mod", ModuleEditor::ModSaveTypeXM, "dir/x.xm", "x.xm"},
		{"dir\\x.xm", ModuleEditor::ModSaveTypeMOD, "dir\\x.mod", "x.mod"},
		{"a.b/c", ModuleEditor::ModSaveTypeXM, "a.b/c.xm", "c.xm"},
		{".hidden", ModuleEditor::ModSaveTypeXM, ".hidden.xm", ".hidden.xm"},
		{"/song.mod", ModuleEditor::ModSaveTypeXM, "/song.xm", "/song.xm"},
		{"two.dots.mod", ModuleEditor::ModSaveTypeXM, "two.dots.xm", "two.dots.xm"},
	};
	ModuleEditor document;
	for (const Case& c : cases)
	{
		document.setModuleFileName(c.name);
		// Default keeps the extension as set; XM and MOD replace the last extension. A dot inside
		// a directory name or at the start of a hidden name is not taken as one, so .xm is added
		// instead.
		EXPECT_STREQ(c.full, document.getModuleFileNameFull(c.type).getStrBuffer()) << c.name;
		EXPECT_STREQ(c.bare, document.getModuleFileName(c.type).getStrBuffer()) << c.name;
		// Asking for the names by type does not change the name that was set.
		EXPECT_STREQ(c.name, document.getModuleFileNameFull().getStrBuffer()) << c.name;
	}
}
}
