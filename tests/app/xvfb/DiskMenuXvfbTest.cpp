// The disk operations panel in the real program, in a real X11 window with
// the audio played into a file, driven by xdotool from the program's first
// start in a fresh home beside songs/: "Disk Op." opens the normal view,
// "Flip" the browser on the modules; s picks songs/ (silently), "Step"
// enters it; tune.xm is loaded, saved as copy (typed into the name field)
// and saved again, which asks and, answered No, writes nothing; victim.xm
// is deleted after a No and a Yes. Ctrl+Q and Return end the program with
// 0. songs/ then differs by copy.xm and victim.xm only, and libopenmpt reads
// copy.xm's cells as tune.xm's. Started again, "Load" shows the browser in
// songs/. The same clicks and keys on the same start in memory (over a
// copy of the home) tell where each control is and what the window shows.
#include "peer/OpenMPTPeer.h"
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "ui/support/Golden.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionDiskMenu.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxPathEntry.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	using Disk = SectionDiskMenu;
	const char* const CAPTION = "QuibbTracker - Untitled.xm";
	const ux_uint16 SCAN_BACKSPACE = 14;

	// The program as it starts in the directory, in memory: the browser
	// starts where the program does.
	std::unique_ptr<SameStart> startIn(const std::string& directory)
	{
		EXPECT_EQ(0, chdir(directory.c_str())) << directory;
		return std::unique_ptr<SameStart>(new SameStart());
	}

	Disk& diskOf(SameStart& same)
	{
		return *same.tracker().getSectionDiskMenu();
	}

	UxPoint centreShown(const UxControl* control)
	{
		if (!control || !control->isVisible())
		{
			ADD_FAILURE() << "the control is not shown";
			return UxPoint(0, 0);
		}
		return SameStart::centre(*control);
	}

	// The panel's ids are looked up in the panel: 7000 is also the quick
	// options panel's container.
	UxPoint panel(SameStart& same, ux_int32 id)
	{
		return centreShown(static_cast<UxContainer*>(diskOf(same).getSectionContainer())->getControlByID(id));
	}

	UxPoint question(SameStart& same, ux_int32 button)
	{
		return centreShown(diskOf(same).getMessageBox()->getMessageBoxContainer()->getControlByID(button));
	}

	ux_int32 questionShown(SameStart& same)
	{
		const Disk& disk = diskOf(same);
		return disk.isOwnQuestionShown() ? disk.getMessageBox()->getID() : 0;
	}

	// Left of the middle of the browser's row that lists the name.
	UxPoint row(SameStart& same, const std::string& name)
	{
		const UxListBoxFileBrowser& browser = *diskOf(same).getFileBrowser();
		const ux_int32 line = browser.getItemHeight();
		for (ux_int32 i = 0; const UxPathEntry* entry = browser.getPathEntry(i); i++)
		{
			if (name == entry->getName().getStrBuffer())
				return UxPoint(browser.getLocation().x + 30,
				               browser.getLocation().y + 2 + (i - browser.getStartIndex()) * line + line / 2);
		}
		ADD_FAILURE() << name << " is not listed";
		return UxPoint(0, 0);
	}

	// Near the right end of the name field: the cursor goes behind the name.
	UxPoint nameField(SameStart& same)
	{
		const UxControl& field =
			*static_cast<UxContainer*>(diskOf(same).getSectionContainer())->getControlByID(Disk::LISTBOX_FILENAME);
		return UxPoint(field.getLocation().x + field.getSize().width - 10,
		               field.getLocation().y + field.getSize().height / 2);
	}

	std::vector<qb_ubyte> bytesOf(const std::vector<uint8_t>& data)
	{
		return std::vector<qb_ubyte>(data.begin(), data.end());
	}

	// songs/ as the test starts it.
	void writeSongs(const TempDirectory& home)
	{
		home.makeDirectory("songs");
		const std::vector<qb_ubyte> song = XMBuilder::bytes(XMFixtures::twoInstruments());
		TempDirectory::writeFile(home.file("songs/tune.xm"), song);
		TempDirectory::writeFile(home.file("songs/victim.xm"), song);
		TempDirectory::writeFile(home.file("songs/old.mod"), bytesOf(tuneModule()));
		TempDirectory::writeFile(home.file("songs/notes.txt"), { 'n', 'o', 't', 'e', 's', '\n' });
	}

	bool sameCells(const PeerView& a, const PeerView& b)
	{
		if (a.patterns.size() != b.patterns.size() || a.channels != b.channels)
			return false;
		for (size_t p = 0; p < a.patterns.size(); p++)
		{
			if (a.patterns[p].rows != b.patterns[p].rows)
				return false;
			for (int row = 0; row < a.patterns[p].rows; row++)
			{
				for (int channel = 0; channel < a.channels; channel++)
				{
					const PeerView::Cell& x = a.cell((int)p, row, channel);
					const PeerView::Cell& y = b.cell((int)p, row, channel);
					if (x.note != y.note || x.instrument != y.instrument || x.volumeEffect != y.volumeEffect ||
					    x.volumeOperand != y.volumeOperand || x.effect != y.effect || x.operand != y.operand)
						return false;
				}
			}
		}
		return true;
	}

	class DiskMenuXvfb : public TrackerXvfbFixture
	{
	};
}

TEST_F(DiskMenuXvfb, LoadsSavesAndDeletesThroughTheBrowser)
{
	WorkingDirectoryGuard guard;
	writeSongs(home);
	TempDirectory copyOfHome;
	writeSongs(copyOfHome);
	const std::vector<qb_ubyte> tune = readFileBytes(home.file("songs/tune.xm"));
	const std::vector<qb_ubyte> old = readFileBytes(home.file("songs/old.mod"));
	const std::vector<qb_ubyte> notes = readFileBytes(home.file("songs/notes.txt"));

	std::unique_ptr<SameStart> same = startIn(copyOfHome.path());
	Steps steps(*same);
	Disk& disk = diskOf(*same);
	// 1. "Disk Op.": the normal view; "Flip": the browser on the modules.
	steps.click(same->centre(CONTAINER_MAINOPTIONS, BUTTON_DISK_MENU));
	steps.shot("normal");
	ASSERT_TRUE(disk.isShowingListsBeside()) << "in memory";
	const RgbImage normal = same->picture();
	steps.click(panel(*same, Disk::BUTTON_FLIP));
	steps.shot("classic");
	ASSERT_TRUE(disk.isClassicViewShown()) << "in memory";
	const RgbImage classic = same->picture();
	// 2. s picks songs/ and plays nothing; "Step" enters it.
	steps.size(1);
	steps.type("s");
	steps.wait("1");
	steps.size(2);
	ASSERT_EQ("Step", std::string(static_cast<UxButton*>(static_cast<UxContainer*>(disk.getSectionContainer())
	                                                          ->getControlByID(Disk::BUTTON_LOAD))
	                                  ->getText()
	                                  .getStrBuffer()))
		<< "in memory";
	steps.click(panel(*same, Disk::BUTTON_LOAD));
	ASSERT_EQ(resolvedPath(copyOfHome.file("songs")) + "/", std::string(disk.getCurrentPath().getStrBuffer()))
		<< "in memory";
	// 3. tune.xm loaded.
	steps.click(row(*same, "tune.xm"));
	steps.click(panel(*same, Disk::BUTTON_LOAD));
	steps.caption(1);
	// 4. Saved as copy; saved again, answered No.
	steps.click(nameField(*same));
	for (int i = 0; i < 16; i++)
		steps.keyStroke("BackSpace", VK_BACK, SCAN_BACKSPACE);
	steps.type("copy");
	steps.click(panel(*same, Disk::BUTTON_SAVE));
	ASSERT_EQ("copy.xm", std::string(disk.getFileName().getStrBuffer())) << "in memory";
	ASSERT_TRUE(fileExists(copyOfHome.file("songs/copy.xm"))) << "in memory";
	steps.click(panel(*same, Disk::BUTTON_SAVE));
	ASSERT_EQ(Disk::MESSAGEBOX_OVERWRITE, questionShown(*same)) << "in memory";
	steps.click(question(*same, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL));
	// 5. victim.xm: "Del", No, "Del", Yes.
	steps.click(row(*same, "victim.xm"));
	steps.click(panel(*same, Disk::BUTTON_DELETE));
	steps.shot("delete");
	ASSERT_EQ(Disk::MESSAGEBOX_DELETE, questionShown(*same)) << "in memory";
	const RgbImage asking = same->picture();
	steps.click(question(*same, UxDialogBase::MESSAGEBOX_BUTTON_CANCEL));
	steps.click(panel(*same, Disk::BUTTON_DELETE));
	steps.click(question(*same, UxDialogBase::MESSAGEBOX_BUTTON_YES));
	ASSERT_FALSE(fileExists(copyOfHome.file("songs/victim.xm"))) << "in memory";
	steps.quit();

	environment = "TRACKER_AUDIODRIVER=disk STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, CAPTION, "-bpp 32 -nosplash")) << log;
	keepScreenshotsOnFailure({ "normal", "classic", "delete" });

	EXPECT_TRUE(matchesGolden("xvfb-disk-normal-view", screenshot("normal.xwd")));
	EXPECT_TRUE(screenshot("normal.xwd") == normal) << "as in memory";
	EXPECT_TRUE(screenshot("classic.xwd") == classic) << "as in memory";
	EXPECT_TRUE(matchesGolden("xvfb-disk-delete-question", screenshot("delete.xwd")));
	EXPECT_TRUE(screenshot("delete.xwd") == asking) << "as in memory";
	// 16-bit frames, silent from before s was typed until a second after.
	const std::vector<qb_ubyte> capture = readFileBytes(home.file("capture.raw"));
	const size_t typedAt = (size_t)atol(fileText(home.file("size-1.txt")).c_str());
	const size_t secondAfter = (size_t)atol(fileText(home.file("size-2.txt")).c_str());
	ASSERT_LT(typedAt, secondAfter);
	ASSERT_LE(secondAfter, capture.size());
	size_t loud = 0;
	for (size_t at = typedAt; at < secondAfter; at++)
		loud += capture[at] != 0;
	EXPECT_EQ(0u, loud) << "nothing played";
	EXPECT_EQ("QuibbTracker - tune.xm\n", fileText(home.file("caption-1.txt")));

	EXPECT_EQ((std::vector<std::string>{ "copy.xm", "notes.txt", "old.mod", "tune.xm" }),
	          listDirectory(home.file("songs")));
	EXPECT_EQ(tune, readFileBytes(home.file("songs/tune.xm")));
	EXPECT_EQ(old, readFileBytes(home.file("songs/old.mod")));
	EXPECT_EQ(notes, readFileBytes(home.file("songs/notes.txt")));
	PeerView original, copy;
	ASSERT_TRUE(OpenMPTPeer::read(tune, original));
	ASSERT_TRUE(OpenMPTPeer::read(readFileBytes(home.file("songs/copy.xm")), copy));
	EXPECT_TRUE(sameCells(original, copy));

	// Started again: the browser comes back in songs/, "Load" shows it.
	same.reset();
	std::unique_ptr<SameStart> again = startIn(copyOfHome.path());
	Steps restart(*again);
	Disk& restarted = diskOf(*again);
	restarted.setConfigUInt32(restarted.getConfigUInt32() | 1);
	ASSERT_TRUE(restarted.setCurrentPath(copyOfHome.file("songs").c_str(), false));
	restart.click(again->centre(CONTAINER_MAINOPTIONS, BUTTON_LOAD));
	restart.shot("restart");
	restart.quit();
	ASSERT_TRUE(restarted.isClassicViewShown()) << "in memory";
	environment = "TRACKER_AUDIODRIVER=disk STEPS='" + restart.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, CAPTION, "-bpp 32 -nosplash")) << log;
	keepScreenshotsOnFailure({ "restart" });
	EXPECT_TRUE(screenshot("restart.xwd") == again->picture()) << "the browser in songs/";
}
