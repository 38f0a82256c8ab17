// Samples loaded through the disk operations panel in the real program, in
// a real X11 window driven by xdotool, from its first start in a fresh home
// beside samples/ (two WAV files sox made): "Disk Op.", "Flip", "Type" and
// "Sample" open the browser on the samples; Return on samples/ enters it;
// kick.wav double-clicked right after a click on instrument 05 loads into
// 05, and the sample list names it at once; instrument 06 chosen, the name
// field proposes its name; snare.wav picked and Return loads it there. Each
// effect is waited for on the window. The same clicks and keys on the same
// start in memory tell where each control is and what the window shows.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "support/files/WorkingDirectoryGuard.h"
#include "support/formats/SampleTesting.h"
#include "ui/support/EventBuilders.h"
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/support/TextProbe.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionDiskMenu.h"
#include "base/VirtualKeys.h"
#include "ui/UxContainer.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxPathEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	using Disk = SectionDiskMenu;
	const char* const CAPTION = "QuibbTracker - Untitled.xm";
	constexpr ux_int32 INSTRUMENT_05 = 4;
	constexpr ux_int32 INSTRUMENT_06 = 5;
	// The name proposed for the sample of an instrument without a name.
	const char* const UNTITLED_SAMPLE = "Untitled.wav";
	constexpr ux_uint16 SCAN_RETURN = 28;
	constexpr ux_uint16 CHARACTER_RETURN = 13;

	// Return without modifiers, in the window and in memory.
	void pressReturn(Steps& steps, SameStart& same)
	{
		steps.pressWindowOnly("Return");
		same.raise(keyStroke(VK_RETURN, SCAN_RETURN, CHARACTER_RETURN));
	}

	Disk& diskOf(SameStart& same)
	{
		return *same.tracker().getSectionDiskMenu();
	}

	// The panel's ids are looked up in the panel: 7000 is also the quick
	// options panel's container.
	UxPoint panel(SameStart& same, ux_int32 id)
	{
		const UxControl* control = static_cast<UxContainer*>(diskOf(same).getSectionContainer())->getControlByID(id);
		if (!control || !control->isVisible())
		{
			ADD_FAILURE() << "control " << id << " is not shown";
			return UxPoint(0, 0);
		}
		return SameStart::centre(*control);
	}

	// Left of the middle of the browser's row that lists the name.
	UxPoint entry(SameStart& same, const std::string& name)
	{
		const UxListBoxFileBrowser& browser = *diskOf(same).getFileBrowser();
		const ux_int32 line = browser.getItemHeight();
		for (ux_int32 i = 0; const UxPathEntry* listed = browser.getPathEntry(i); i++)
		{
			if (name == listed->getName().getStrBuffer())
				return UxPoint(browser.getLocation().x + 30,
				               browser.getLocation().y + 2 + (i - browser.getStartIndex()) * line + line / 2);
		}
		ADD_FAILURE() << name << " is not listed";
		return UxPoint(0, 0);
	}

	// The item as the window shows it where the list in memory has it.
	::testing::AssertionResult showsItem(const RgbImage& window, const UxListBox& list, ux_int32 index,
	                                     const std::string& item)
	{
		MemoryDisplayDevice device(window.width, window.height, 32);
		copyToDevice(window, device);
		return listItemAt(device, list, index, item);
	}

	RgbImage areaOf(const RgbImage& picture, const UxControl& control)
	{
		const UxRect r = control.getBounds();
		return area(picture, r.x1, r.y1, r.width(), r.height());
	}

	// samples/ with a short tone of each name.
	void writeSamples(const TempDirectory& home)
	{
		home.makeDirectory("samples");
		for (const char* name : { "kick.wav", "snare.wav" })
			EXPECT_TRUE(runQuietly("sox -n -r 8363 -b 16 -c 1 " + home.file(std::string("samples/") + name) +
			                       " synth 0.1 sine 440"))
				<< name;
	}

	class DiskPanelLoadXvfb : public TrackerXvfbFixture
	{
	};
}

TEST_F(DiskPanelLoadXvfb, SamplesLoadedFromTheBrowserAreListedAtOnceAndReturnOpensEntries)
{
	if (!soxAvailable())
		GTEST_SKIP() << "sox is not installed";
	WorkingDirectoryGuard guard;
	writeSamples(home);
	TempDirectory copyOfHome;
	copyOfHome.makeDirectory("samples");
	for (const char* name : { "samples/kick.wav", "samples/snare.wav" })
		TempDirectory::writeFile(copyOfHome.file(name), readFileBytes(home.file(name)));

	// The program as it starts in the home: the browser starts there.
	ASSERT_EQ(0, chdir(copyOfHome.path().c_str()));
	SameStart same;
	Steps steps(same);
	Tracker& tracker = same.tracker();
	Disk& disk = diskOf(same);
	const UxListBox& instruments = *tracker.getInstrumentListBox();
	const UxListBox& samples = *tracker.getSampleListBox();
	const UxControl& browser = *disk.getFileBrowser();
	const UxListBox& fileNameField = *static_cast<const UxListBox*>(
		static_cast<UxContainer*>(disk.getSectionContainer())->getControlByID(Disk::LISTBOX_FILENAME));
	// The frame buffer as the steps left it, without a repaint of its own.
	const auto asLeft = [&same] { return same.app().device().snapshot(); };

	// 1. The browser on the samples.
	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_DISK_MENU));
	steps.click(panel(same, Disk::BUTTON_FLIP));
	steps.click(panel(same, Disk::BUTTON_KIND_FIRST));
	steps.click(panel(same, Disk::BUTTON_KIND_FIRST + Disk::ClassicViewSamples));
	ASSERT_EQ(Disk::ClassicViewSamples, disk.getKind()) << "in memory";
	ASSERT_LT(INSTRUMENT_06, instruments.getNumItems()) << "in memory";

	// 2. Return on samples/ enters it.
	steps.click(entry(same, "samples"));
	steps.shot("at-samples");
	pressReturn(steps, same);
	steps.changed("at-samples", "in-samples");
	ASSERT_EQ(resolvedPath(copyOfHome.file("samples")) + "/", std::string(disk.getCurrentPath().getStrBuffer()))
		<< "in memory";
	const RgbImage entered = asLeft();

	// 3. kick.wav double-clicked right after a click on instrument 05:
	// loaded into 05 and listed. The click on kick.wav is long past by
	// then, so the instrument's click opens a pair, which the double
	// click's first press must not close.
	steps.click(entry(same, "kick.wav"));
	steps.shot("kick-chosen");
	steps.wait("0.6");
	steps.click(SameStart::listRow(instruments, INSTRUMENT_05));
	ASSERT_EQ(INSTRUMENT_05, instruments.getSelectedIndex()) << "in memory";
	steps.doubleClick(entry(same, "kick.wav"));
	steps.changed("kick-chosen", "kick-loaded");
	ASSERT_EQ("kick.wav", listItems(samples).at(0)) << "in memory";
	const RgbImage kickLoaded = asLeft();

	// 4. Instrument 06: the name field proposes its (empty) sample's name.
	// snare.wav picked, Return: loaded into 06.
	steps.click(SameStart::listRow(instruments, INSTRUMENT_06));
	ASSERT_EQ(UNTITLED_SAMPLE, std::string(disk.getFileName().getStrBuffer())) << "in memory";
	steps.shot("instrument-06");
	steps.click(entry(same, "snare.wav"));
	steps.shot("snare-picked");
	pressReturn(steps, same);
	steps.changed("snare-picked", "snare-loaded");
	ASSERT_EQ(INSTRUMENT_06, instruments.getSelectedIndex()) << "in memory";
	ASSERT_EQ("snare.wav", listItems(samples).at(0)) << "in memory";
	const RgbImage snareLoaded = asLeft();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, CAPTION, "-bpp 32 -nosplash")) << log;
	keepScreenshotsOnFailure({ "in-samples", "kick-loaded", "instrument-06", "snare-loaded" });

	EXPECT_TRUE(areaOf(screenshot("in-samples.xwd"), browser) == areaOf(entered, browser)) << "samples/ listed";
	EXPECT_TRUE(showsItem(screenshot("kick-loaded.xwd"), samples, 0, "kick.wav"));
	EXPECT_TRUE(screenshot("kick-loaded.xwd") == kickLoaded) << "as in memory";
	EXPECT_TRUE(showsItem(screenshot("instrument-06.xwd"), fileNameField, 0, UNTITLED_SAMPLE));
	EXPECT_TRUE(showsItem(screenshot("snare-loaded.xwd"), samples, 0, "snare.wav"));
	EXPECT_TRUE(screenshot("snare-loaded.xwd") == snareLoaded) << "as in memory";
}
