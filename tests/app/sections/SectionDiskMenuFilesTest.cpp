// What the disk operations panel does with files: the names it proposes
// (an instrument's and a sample's following the selection) and the
// extension it keeps on them, every kind saved and read back, the
// overwrite question and what is never overwritten, the Protracker
// warning on the way, deleting after its question, the names that trouble
// careless code all the way through, a rendering handed to the recorder,
// and the normal view's buttons on the Tracker's own panels.
#include "DiskPanelFixture.h"

#include "app/files/FileTypes.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSwitcher.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "quibbplay/model/XModule.h"
#include "ui/UxButton.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxPathEntry.h"
#include "ui/UxRadioGroup.h"
#include "base/UxEvent.h"
#include "base/VirtualKeys.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
	using Disk = SectionDiskMenu;
	using Names = std::vector<std::string>;

	std::string text(const UxString& s)
	{
		return s.getStrBuffer();
	}

	bool listed(const Names& names, const std::string& name)
	{
		for (const std::string& entry : names)
			if (entry == name)
				return true;
		return false;
	}

	std::string magic(const std::string& path, size_t length)
	{
		const std::vector<qb_ubyte> bytes = readFileBytes(path);
		return std::string(bytes.begin(), bytes.begin() + (ptrdiff_t)std::min(length, bytes.size()));
	}

	class DiskFilesTest : public DiskPanelTest
	{
	protected:
		// A radio choice as a click on it reports it.
		void choose(ux_int32 radio, ux_int32 choice)
		{
			static_cast<UxRadioGroup*>(control(radio))->setChoice(choice);
			UxEvent chosen = UxEvent::withInt(EventSelectionMade, choice);
			disk.handleEvent(control(radio), &chosen);
		}

		void save(const std::string& name)
		{
			rename(name);
			press(Disk::BUTTON_SAVE);
		}

		// The song as this program writes it.
		std::vector<qb_ubyte> songBytes()
		{
			const std::string written = outside.file("song.tmp");
			EXPECT_TRUE(tracker.getModuleEditor()->saveSong(written.c_str()));
			const std::vector<qb_ubyte> bytes = readFileBytes(written);
			unlink(written.c_str());
			return bytes;
		}

		void clickWarning(ux_int32 button)
		{
			UxDialogBase* dialog = tracker.getTrackerDialog();
			ASSERT_NE(nullptr, dialog);
			UxControl* answer = dialog->getMessageBoxContainer()->getControlByID(button);
			ASSERT_NE(nullptr, answer);
			UxEvent click(EventAction);
			dialog->handleEvent(answer, &click);
		}
	};
}

// The name proposed per kind, and the chosen extension kept on names:
// replacing the name's own unless that is the same in another case, added
// behind a leading dot, none on an empty name, nothing without a radio
// group.
TEST_F(DiskFilesTest, NamesAreProposedPerKindAndKeepTheChosenExtension)
{
	ModuleEditor& document = *tracker.getModuleEditor();
	const std::string instrument = text(document.getInstrumentFileName(tracker.getSelectedInstrumentIndex()));
	const std::string sample = text(
		document.getSampleFileName(tracker.getSelectedInstrumentIndex(), tracker.getSelectedSampleIndex()));
	const struct
	{
		Disk::ClassicViewStates kind;
		const char* proposed;
	} proposals[] = {
		{ Disk::ClassicViewAll, "a.xm" },
		{ Disk::ClassicViewModules, "a.xm" },
		{ Disk::ClassicViewInstruments, nullptr },
		{ Disk::ClassicViewSamples, nullptr },
		{ Disk::ClassicViewPatterns, "a.xp" },
		{ Disk::ClassicViewTracks, "a.xt" },
	};
	openClassic(Disk::ClassicViewAll);
	for (const auto& p : proposals)
	{
		openClassic(p.kind);
		const std::string expected = p.proposed ? p.proposed
		                             : p.kind == Disk::ClassicViewInstruments ? instrument + ".xi"
		                                                                       : sample + ".wav";
		EXPECT_EQ(expected, field()) << p.kind;
	}

	const struct
	{
		Disk::ClassicViewStates kind;
		ux_int32 radio;
		ux_int32 choice;
		const char* typed;
		const char* kept;
	} names[] = {
		{ Disk::ClassicViewSamples, Disk::RADIOGROUP_SAMPLE, 1, "kick.wav", "kick.iff" },
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 0, "song.mod", "song.xm" },
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 0, "song", "song.xm" },
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 0, "", "" },
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 0, ".hidden", ".hidden.xm" },
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 1, "a.b.c", "a.b.mod" },
		// The chosen extension in another case is the name's own: SONG.XM
		// and SONG.xm are two files.
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 0, "SONG.XM", "SONG.XM" },
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 1, "Song.Mod", "Song.Mod" },
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 1, "SONG.XM", "SONG.mod" },
		{ Disk::ClassicViewAll, 0, 0, "notes.txt", "notes.txt" },
	};
	for (const auto& n : names)
	{
		SCOPED_TRACE(n.typed);
		openClassic(n.kind);
		if (n.radio)
			choose(n.radio, n.choice);
		rename(n.typed);
		EXPECT_EQ(n.kept, field());
	}
	openClassic(Disk::ClassicViewModules);
	rename("tune.xm");
	choose(Disk::RADIOGROUP_SONG, 1);
	EXPECT_EQ("tune.mod", field()) << "a choice applies at once";
}

// The name proposed for an instrument or a sample follows the selection,
// whether a click in a list or a key changes it, in the panel opened by the
// instrument panel's Save as in the one opened by its kind, and Save writes
// the file that the name says. A sample chosen leaves an instrument's name,
// a selection leaves a song's.
TEST_F(DiskFilesTest, TheProposedNameFollowsTheSelectedInstrumentAndSample)
{
	UxListBox& instruments = *tracker.getInstrumentListBox();
	UxListBox& samples = *tracker.getSampleListBox();
	ASSERT_TRUE(disk.setCurrentPath(directory.path().c_str(), false));
	fixture.press(MainScreenIDs::BUTTON_INSTRUMENT_EDITOR);
	fixture.press(&panelChild(*tracker.getSectionInstruments()->getOuterContainer(), SectionInstruments::BUTTON_SAVE));
	ASSERT_TRUE(disk.isShowingListsBeside() && disk.isClassicViewShown());
	ASSERT_EQ(Disk::ClassicViewInstruments, disk.getKind());
	EXPECT_EQ("Lead.xi", field());
	click(middleOfRow(instruments, 1));
	ASSERT_EQ(1, instruments.getSelectedIndex());
	EXPECT_EQ("Bass.xi", field());
	press(Disk::BUTTON_SAVE);
	ModuleEditor reader;
	ASSERT_TRUE(reader.loadInstrument(path("Bass.xi").c_str(), 0));
	char name[23];
	reader.getInstrumentName(0, name, 22);
	EXPECT_STREQ("Bass", name);
	EXPECT_FALSE(listed(names(), "Lead.xi"));
	fixture.screen().setFocus(&instruments, false);
	fixture.key(VK_UP);
	ASSERT_EQ(0, instruments.getSelectedIndex());
	EXPECT_EQ("Lead.xi", field());
	select("e.xi");
	click(middleOfRow(samples, 1));
	EXPECT_EQ("e.xi", field());

	openClassic(Disk::ClassicViewSamples);
	click(middleOfRow(samples, 0));
	EXPECT_EQ("leadsample.wav", field());
	click(middleOfRow(instruments, 1));
	EXPECT_EQ("bass16.wav", field());
	click(middleOfRow(samples, 1));
	ASSERT_EQ(1, samples.getSelectedIndex());
	EXPECT_EQ("Bass.wav", field()) << "an unnamed sample is named after its instrument";
	press(Disk::BUTTON_SAVE);
	EXPECT_TRUE(ModuleEditor().loadSample(path("Bass.wav").c_str(), 0, 0, 0));

	openClassic(Disk::ClassicViewModules);
	rename("tune.xm");
	click(middleOfRow(instruments, 0));
	EXPECT_EQ("tune.xm", field());

	openClassic(Disk::ClassicViewInstruments);
	click(middleOfRow(instruments, 1));
	ASSERT_EQ("Bass.xi", field());
	ASSERT_TRUE(tracker.loadTypeFromFile(FileTypeSongAllModules, path("b.mod").c_str(), true, false, false));
	const UxString first = tracker.getModuleEditor()->getInstrumentFileName(0);
	EXPECT_EQ(std::string(first.getStrBuffer()) + ".xi", field()) << "a new song starts at its first instrument";
}

// Each kind and choice writes its file where the browser is, readable by
// the program's own readers, and the list shows it at once.
TEST_F(DiskFilesTest, EveryKindAndChoiceSavesItsFile)
{
	const struct
	{
		Disk::ClassicViewStates kind;
		ux_int32 radio;
		ux_int32 choice;
		const char* name;
		const char* written;
		std::function<bool(const std::string&)> reads;
	} cases[] = {
		{ Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 0, "s1", "s1.xm",
		  [](const std::string& p) { return magic(p, 17) == "Extended Module: " && ModuleEditor().openSong(p.c_str()); } },
		{ Disk::ClassicViewInstruments, Disk::RADIOGROUP_INSTRUMENT, 0, "i1", "i1.xi",
		  [](const std::string& p) { return ModuleEditor().loadInstrument(p.c_str(), 0); } },
		{ Disk::ClassicViewSamples, Disk::RADIOGROUP_SAMPLE, 0, "w1", "w1.wav",
		  [](const std::string& p) { return magic(p, 4) == "RIFF" && ModuleEditor().loadSample(p.c_str(), 0, 0, 0); } },
		{ Disk::ClassicViewSamples, Disk::RADIOGROUP_SAMPLE, 1, "w2", "w2.iff",
		  [](const std::string& p) { return magic(p, 4) == "FORM" && ModuleEditor().loadSample(p.c_str(), 0, 0, 0); } },
		{ Disk::ClassicViewPatterns, Disk::RADIOGROUP_PATTERN, 0, "p1", "p1.xp",
		  [](const std::string& p) {
			  ModuleEditor reader;
			  return reader.getPatternEditor()->loadExtendedPattern(p.c_str());
		  } },
		{ Disk::ClassicViewTracks, Disk::RADIOGROUP_TRACK, 0, "t1", "t1.xt",
		  [](const std::string& p) {
			  ModuleEditor reader;
			  return reader.getPatternEditor()->loadExtendedTrack(p.c_str());
		  } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.written);
		openClassic(c.kind);
		choose(c.radio, c.choice);
		save(c.name);
		EXPECT_EQ(0, question());
		EXPECT_EQ("", notice());
		EXPECT_TRUE(c.reads(path(c.written)));
		EXPECT_TRUE(listed(names(), c.written));
	}
	// A Protracker song as MOD; the edit under way is taken without Return.
	openClassic(Disk::ClassicViewModules);
	load("b.mod");
	choose(Disk::RADIOGROUP_SONG, 1);
	type("m1");
	press(Disk::BUTTON_SAVE);
	EXPECT_EQ(nullptr, tracker.getScreen()->getModalControl());
	EXPECT_EQ("M.K.", magic(path("m1.mod"), 1084).substr(1080));
	EXPECT_TRUE(listed(names(), "m1.mod"));

	// An empty name saves nothing and asks nothing.
	const size_t before = directory.entries().size();
	save("");
	EXPECT_EQ(before, directory.entries().size());
	EXPECT_EQ(nullptr, tracker.getScreen()->getModalControl());
}

// An existing file is only written over after Yes; No keeps its bytes.
TEST_F(DiskFilesTest, AnExistingFileIsOverwrittenOnlyAfterYes)
{
	openClassic(Disk::ClassicViewModules);
	const std::vector<qb_ubyte> original = readFileBytes(path("a.xm"));
	ASSERT_NE(original, songBytes()) << "the program writes other bytes than the builder";
	save("a.xm");
	EXPECT_EQ(Disk::MESSAGEBOX_OVERWRITE, question());
	answer(false);
	EXPECT_EQ(nullptr, tracker.getScreen()->getModalControl());
	EXPECT_EQ(original, readFileBytes(path("a.xm")));
	press(Disk::BUTTON_SAVE);
	ASSERT_EQ(Disk::MESSAGEBOX_OVERWRITE, question());
	answer(true);
	EXPECT_EQ(nullptr, tracker.getScreen()->getModalControl());
	EXPECT_EQ(songBytes(), readFileBytes(path("a.xm")));
}

// Only a regular file is written over, and a link to one or to nothing
// after the question: a directory, a FIFO (whose opening would block the
// program) or a link to one is refused. A watchdog frees a blocked save.
TEST_F(DiskFilesTest, WhatIsNoRegularFileIsNeverWrittenOver)
{
	ASSERT_EQ(0, mkfifo(path("pipe.xm").c_str(), 0600));
	directory.makeDirectory("folder.xm");
	ASSERT_EQ(0, symlink(path("pipe.xm").c_str(), path("pipelink.xm").c_str()));
	ASSERT_EQ(0, symlink(path("nothing.xm").c_str(), path("ghost.xm").c_str()));
	openClassic(Disk::ClassicViewModules);

	std::atomic<bool> done(false);
	std::atomic<bool> blocked(false);
	std::thread watchdog([&] {
		const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
		while (!done && std::chrono::steady_clock::now() < end)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		if (done)
			return;
		blocked = true;
		// A reader lets a blocked opening for writing go on.
		const int reader = open(path("pipe.xm").c_str(), O_RDONLY | O_NONBLOCK);
		while (!done)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		close(reader);
	});
	for (const char* name : { "pipe.xm", "folder.xm", "pipelink.xm" })
	{
		SCOPED_TRACE(name);
		save(name);
		EXPECT_EQ("Can't overwrite: not a regular file.", notice());
		EXPECT_EQ(0, question());
		tracker.getScreen()->setModalControl(nullptr, false);
	}
	done = true;
	watchdog.join();
	EXPECT_FALSE(blocked) << "the save opened the FIFO";
	struct stat status;
	ASSERT_EQ(0, lstat(path("pipe.xm").c_str(), &status));
	EXPECT_TRUE(S_ISFIFO(status.st_mode));

	save("ghost.xm");
	EXPECT_EQ(Disk::MESSAGEBOX_OVERWRITE, question()) << "a link to nothing is asked about";
	answer(false);
	EXPECT_FALSE(fileExists(path("nothing.xm")));
}

// A song that is no Protracker song is written as MOD only after the
// warning's Yes, which the panel waits for and then re-reads the list.
TEST_F(DiskFilesTest, TheProtrackerWarningComesBeforeAnIncompatibleMOD)
{
	ASSERT_NE(0, tracker.getModuleEditor()->getModule()->isPTCompatible());
	openClassic(Disk::ClassicViewModules);
	choose(Disk::RADIOGROUP_SONG, 1);
	save("pt");
	ASSERT_NE(nullptr, tracker.getTrackerDialog());
	EXPECT_EQ(&disk, static_cast<SectionDiskMenu*>(tracker.getPendingSaveListener()));
	EXPECT_FALSE(fileExists(path("pt.mod")));
	clickWarning(UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_TRUE(fileExists(path("pt.mod")));
	EXPECT_TRUE(listed(names(), "pt.mod"));
	EXPECT_EQ(nullptr, tracker.getScreen()->getModalControl());

	save("no");
	clickWarning(UxDialogBase::MESSAGEBOX_BUTTON_NO);
	EXPECT_FALSE(fileExists(path("no.mod")));
	EXPECT_EQ(nullptr, tracker.getPendingSavePanel());

	// Over an existing file: the warning takes the question's place.
	save("pt");
	ASSERT_EQ(Disk::MESSAGEBOX_OVERWRITE, question());
	const std::vector<qb_ubyte> written = readFileBytes(path("pt.mod"));
	unlink(path("pt.mod").c_str());
	answer(true);
	EXPECT_EQ(0, question());
	clickWarning(UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(written, readFileBytes(path("pt.mod")));
}

// Delete asks; No keeps the file; Yes removes what was asked about (a
// link, not its target) and re-reads; a file gone meanwhile is reported.
TEST_F(DiskFilesTest, DeletingAsksAndRemovesWhatWasAskedAbout)
{
	openClassic(Disk::ClassicViewAll);
	select("b.mod");
	press(Disk::BUTTON_DELETE);
	EXPECT_EQ(Disk::MESSAGEBOX_DELETE, question());
	answer(false);
	EXPECT_EQ(nullptr, tracker.getScreen()->getModalControl());
	EXPECT_TRUE(fileExists(path("b.mod")));

	press(Disk::BUTTON_DELETE);
	// The selection moves while the question is open.
	select("c.wav");
	answer(true);
	EXPECT_EQ(nullptr, tracker.getScreen()->getModalControl());
	EXPECT_FALSE(fileExists(path("b.mod")));
	EXPECT_TRUE(fileExists(path("c.wav")));
	EXPECT_FALSE(listed(names(), "b.mod"));

	select("outside.xm");
	press(Disk::BUTTON_DELETE);
	answer(true);
	struct stat status;
	EXPECT_NE(0, lstat(path("outside.xm").c_str(), &status));
	EXPECT_TRUE(fileExists(outside.file("target.xm")));

	select("d.iff");
	press(Disk::BUTTON_DELETE);
	unlink(path("d.iff").c_str());
	answer(true);
	EXPECT_EQ("Couldn't delete file.", notice());

	tracker.getScreen()->setModalControl(nullptr, false);
	select("sub");
	press(Disk::BUTTON_DELETE);
	EXPECT_EQ(0, question()) << "a directory is not deleted";
}

// A printf format, 255 bytes, a line feed and UTF-8 in a name: listed,
// loaded, saved over and deleted byte for byte, the rows beside them left
// alone.
TEST_F(DiskFilesTest, TroublesomeNamesGoThroughByteForByte)
{
	using namespace DiskNames;
	openClassic(Disk::ClassicViewModules);
	for (const std::string& name : { std::string(PRINTF), LONGEST, std::string(LINE_FEED), std::string(UTF8) })
	{
		SCOPED_TRACE(name.size());
		const Names before = names();
		ASSERT_TRUE(listed(before, name));
		select(name);
		std::string row = name;
		std::replace(row.begin(), row.end(), '\n', '?');
		EXPECT_EQ(row + " (", text(*browser().getItem(browser().getSelectedIndex())).substr(0, row.size() + 2));
		EXPECT_EQ(name, field());
		press(Disk::BUTTON_LOAD);
		EXPECT_EQ("", notice());
		EXPECT_EQ(name, songName());

		press(Disk::BUTTON_SAVE);
		ASSERT_EQ(Disk::MESSAGEBOX_OVERWRITE, question());
		answer(true);
		EXPECT_EQ(songBytes(), readFileBytes(path(name)));

		select(name);
		press(Disk::BUTTON_DELETE);
		answer(true);
		EXPECT_FALSE(fileExists(path(name)));
		Names expected = before;
		expected.erase(std::find(expected.begin(), expected.end(), name));
		EXPECT_EQ(expected, names());
	}
}

// ".wav" among the modules writes nothing here: the recorder takes the
// panel's place with the path as its file.
TEST_F(DiskFilesTest, ASongAsWAVGoesToTheRecorder)
{
	openClassic(Disk::ClassicViewModules);
	choose(Disk::RADIOGROUP_SONG, 2);
	save("render");
	EXPECT_FALSE(fileExists(path("render.wav")));
	SectionHDRecorder& recorder = *tracker.getSectionHDRecorder();
	EXPECT_EQ(&recorder, tracker.getSectionSwitcher()->getCurrentUpperSection());
	EXPECT_FALSE(disk.isShowingListsBeside());
	EXPECT_EQ(text(disk.getCurrentPath()) + "render.wav", text(recorder.getCurrentFileName()));
}

// The normal view's buttons run the Tracker's own panels by kind; the
// sample "Save As" follows the sample radio whatever the classic kind.
TEST_F(DiskFilesTest, TheNormalViewsButtonsRunTheTrackersPanels)
{
	openPanel();
	ASSERT_FALSE(disk.isClassicViewShown());
	for (ux_int32 id = Disk::BUTTON_LOAD_SONG; id <= Disk::BUTTON_LOAD_SAMPLE; id += 2)
		press(id);
	EXPECT_EQ((Names{ "Open module", "Open Extended Pattern", "Open Extended Track", "Open Instrument",
	                  "Open Sample" }),
	          questions->openCaptions);
	for (ux_int32 id : { Disk::BUTTON_SAVE_SONG, Disk::BUTTON_SAVE_PATTERN, Disk::BUTTON_SAVE_TRACK,
	                     Disk::BUTTON_SAVE_INSTRUMENT, Disk::BUTTON_SAVE_SAMPLE })
		press(id);
	choose(Disk::RADIOGROUP_SAMPLE, 1);
	press(Disk::BUTTON_SAVE_SAMPLE);
	choose(Disk::RADIOGROUP_SONG, 1);
	press(Disk::BUTTON_SAVE_SONG);
	EXPECT_EQ((Names{ "Save Extended Module", "Save Extended Pattern", "Save Extended Track", "Save Instrument",
	                  "Save uncompressed WAV", "Save uncompressed IFF", "Save Protracker Module" }),
	          questions->saveCaptions);
	tracker.getScreen()->setModalControl(nullptr, false);
	choose(Disk::RADIOGROUP_SONG, 2);
	press(Disk::BUTTON_SAVE_SONG);
	EXPECT_EQ(tracker.getSectionHDRecorder(), tracker.getSectionSwitcher()->getCurrentUpperSection());
}
