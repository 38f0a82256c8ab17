// The hard-disk recorder in the real program, in a real X11 window,
// driven by xdotool from a fresh home: the disk panel's "Render" opens it
// (as the picture the screen tests store); "No interpolation" is chosen in the resampler list and
// ramping switched off; "Record" without a name asks the disk panel,
// where out.wav is named; "Record" renders it and says how long; in sample
// mode "Record" renders into the first instrument's sample, and Ctrl+S
// saves the song. The WAV is timed against openmpt123's rendering of the
// song and measured by soxi; libxmp reads the saved song's new sample.
// The places of the clicks come from the same clicks replayed on the same
// start in memory, in a copy of the home.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "peer/RenderTiming.h"
#include "peer/SignalAnalysis.h"
#include "peer/XMPPeer.h"

#include "app/support/SettingsFormTesting.h"
#include "support/archives/ArchiveFixtures.h"
#include "support/audio/WAVData.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "support/formats/SampleTesting.h"
#include "support/formats/XMBuilder.h"
#include "ui/support/RgbImage.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionSwitcher.h"
#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	using Disk = SectionDiskMenu;
	using Recorder = SectionHDRecorder;
	constexpr qb_ubyte C4 = 49;
	constexpr ux_uint32 CTRL_ALT = KeyModifierCtrl | KeyModifierAlt;
	const ux_uint16 SCAN_BACKSPACE = 14;
	const qb_uint32 RATE = 44100;

	typedef TrackerXvfbFixture HDRecorderXvfb;

	// Short unlooped notes on the four channels in turn, silence between:
	// every note has an onset of its own. At 44100 Hz the replayer's ticks
	// are whole beat packets of 176 frames, 880 a tick at 125 BPM, not 882:
	// the onsets come within 1.1 s and the song ends at 2.9 s, so that the
	// drift stays within the tolerances.
	std::vector<qb_ubyte> staggeredTune()
	{
		XMBuilder::Song song;
		song.speed = 3;
		song.orders = {0};
		song.patterns.push_back(XMBuilder::Pattern(48));
		for (int channel = 0; channel < 4; channel++)
			song.patterns[0].set((qb_uint32)channel * 6, (qb_uint32)channel, {(qb_ubyte)(C4 + channel), 1, 0, 0, 0});
		XMBuilder::Sample blip;
		for (int i = 0; i < 1500; i++)
			blip.values.push_back((i % 40) < 20 ? 60 : -60);
		blip.volume = 48;
		song.instruments.push_back(XMBuilder::Instrument(blip));
		return XMBuilder::bytes(song);
	}

	UxPoint inPanel(SectionUpperLeft& panel, ux_int32 id)
	{
		const UxControl* control = static_cast<UxContainer*>(panel.getSectionContainer())->getControlByID(id);
		if (!control || !control->isVisible())
		{
			ADD_FAILURE() << "control " << id << " is not shown";
			return UxPoint(0, 0);
		}
		return SameStart::centre(*control);
	}

	UxPoint inBox(SameStart& same, ux_int32 id)
	{
		UxMessageBoxContainer* box = same.shownBox();
		const UxControl* control = box ? box->getControlByID(id) : nullptr;
		if (!control)
		{
			ADD_FAILURE() << "no box with control " << id << " is shown in memory";
			return UxPoint(0, 0);
		}
		return SameStart::centre(*control);
	}

	// Near the right end of the name field: the cursor goes behind the name.
	UxPoint nameField(Disk& disk)
	{
		const UxControl& field =
			*static_cast<UxContainer*>(disk.getSectionContainer())->getControlByID(Disk::LISTBOX_FILENAME);
		return UxPoint(field.getLocation().x + field.getSize().width - 10,
		               field.getLocation().y + field.getSize().height / 2);
	}

	std::string soxi(const std::string& option, const std::string& path)
	{
		std::string text = commandOutput("soxi " + option + " '" + path + "'");
		while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
			text.pop_back();
		return text;
	}
}

// R: the recorder from the disk panel, to a file named there, then into a
// sample.
TEST_F(HDRecorderXvfb, RendersToTheFileTheDiskPanelNamesAndIntoASample)
{
	if (!toolAvailable("openmpt123") || !toolAvailable("soxi"))
		GTEST_SKIP() << "openmpt123 or soxi is not installed";
	WorkingDirectoryGuard guard;
	const std::vector<qb_ubyte> tune = staggeredTune();
	writeFileIn(home, "tune.xm", tune);
	writeFileIn(home, "original.xm", tune);
	TempDirectory copyOfHome;
	writeFileIn(copyOfHome, "tune.xm", tune);
	ASSERT_EQ(0, chdir(copyOfHome.path().c_str()));
	SameStart same(copyOfHome.file("tune.xm"));
	Steps steps(same);
	Tracker& tracker = same.tracker();
	Recorder& recorder = *tracker.getSectionHDRecorder();
	Disk& disk = *tracker.getSectionDiskMenu();
	// As the command line's load does.
	recorder.adjustOrders();

	// 1. The song the command line names plays: Escape stops it. The disk
	// panel shows "Render" beside its lists.
	steps.key("Escape");
	steps.key("ctrl+alt+d");
	same.app().key('D', CTRL_ALT);
	ASSERT_EQ(&disk, tracker.getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	steps.click(same.centre(CONTAINER_LISTS, BUTTON_RENDER));
	ASSERT_EQ(&recorder, tracker.getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	steps.shot("recorder");
	const UxRect panelPlace = recorder.getSectionContainer()->getBounds();
	const RgbImage panelInMemory = area(same.picture(), panelPlace);

	// 2. "No interpolation", ramping off.
	steps.click(inPanel(recorder, Recorder::BUTTON_RESAMPLER));
	ASSERT_NE(nullptr, same.shownBox()) << "in memory";
	steps.click(SameStart::listRow(*static_cast<UxListBox*>(same.shownBox()->getControlByID(400)), 0));
	steps.click(inBox(same, UxDialogBase::MESSAGEBOX_BUTTON_YES));
	ASSERT_EQ(0, recorder.getSettingsResampler()) << "in memory";
	steps.click(inPanel(recorder, Recorder::CHECKBOX_RAMPING));
	ASSERT_FALSE(recorder.getSettingsRamping()) << "in memory";

	// 3. Without a name: the disk panel, where out is typed and saved.
	steps.click(inPanel(recorder, Recorder::BUTTON_RECORD));
	ASSERT_EQ(&disk, tracker.getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	steps.click(nameField(disk));
	for (int i = 0; i < 16; i++)
		steps.keyStroke("BackSpace", VK_BACK, SCAN_BACKSPACE);
	steps.type("out");
	steps.click(inPanel(disk, Disk::BUTTON_SAVE));
	ASSERT_EQ(&recorder, tracker.getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	ASSERT_EQ(resolvedPath(copyOfHome.path()) + "/out.wav", std::string(recorder.getCurrentFileName().getStrBuffer()))
		<< "in memory";

	// 4. "Record" renders there and says how long.
	steps.click(inPanel(recorder, Recorder::BUTTON_RECORD));
	steps.shot("recorded");
	const BoxMessage recorded = shownMessage(same);
	steps.click(inBox(same, UxDialogBase::MESSAGEBOX_BUTTON_YES));

	// 5. Into the first instrument's sample; the song saved.
	steps.click(inPanel(recorder, Recorder::BUTTON_MODE));
	steps.click(inPanel(recorder, Recorder::BUTTON_RECORD));
	ASSERT_EQ(nullptr, same.shownBox()) << "in memory";
	steps.key("ctrl+s");
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm")) << log;
	keepScreenshotsOnFailure({"recorder", "recorded"});
	const RgbImage shownPanel = area(screenshot("recorder.xwd"), panelPlace);
	RgbImage golden;
	ASSERT_TRUE(readPPM(std::string(QB_GOLDEN_DIR) + "/recorder-panel-file.ppm", golden));
	EXPECT_TRUE(shownPanel == golden) << "the panel as its picture";
	EXPECT_TRUE(shownPanel == panelInMemory) << "as in memory";

	// The file as soxi measures it, and the length the box said.
	const std::string out = home.file("out.wav");
	EXPECT_EQ("44100", soxi("-r", out));
	EXPECT_EQ("2", soxi("-c", out));
	EXPECT_EQ("16", soxi("-b", out));
	const long frames = std::atol(soxi("-s", out).c_str());
	const int seconds = (int)std::atof(soxi("-D", out).c_str());
	char said[64];
	std::snprintf(said, sizeof(said), "%i:%02i successfully recorded", seconds / 60, seconds % 60);
	EXPECT_TRUE(showsMessage(screenshot("recorded.xwd"), {recorded.at, said}));

	// Timed against openmpt123 without interpolation and ramping.
	const std::string theirs = home.file("theirs.wav");
	const std::string command = "openmpt123 --batch --quiet --no-float --samplerate 44100 --filter 1 --ramping 0 --force -o '" +
	                            theirs + "' '" + home.file("original.xm") + "' >/dev/null 2>&1";
	ASSERT_EQ(0, std::system(command.c_str())) << command;
	const SignalAnalysis::Signal mine = SignalAnalysis::mono(readWAVValues(out));
	const SignalAnalysis::Signal peer = SignalAnalysis::mono(readWAVValues(theirs));
	ASSERT_EQ((size_t)frames, mine.size());
	EXPECT_TRUE(RenderTiming::sameDuration(peer, RenderTiming::openmptLength(tune, RATE), mine, RATE));
	EXPECT_TRUE(RenderTiming::sameOnsets(peer, mine, RATE));

	// The rendering in place of the first instrument's sample.
	PeerView saved;
	ASSERT_TRUE(XMPPeer::read(readFileBytes(home.file("tune.xm")), saved));
	ASSERT_FALSE(saved.instruments.empty());
	ASSERT_FALSE(saved.instruments[0].samples.empty());
	EXPECT_TRUE(saved.instruments[0].samples[0].is16Bit);
	EXPECT_EQ((unsigned)frames, saved.instruments[0].samples[0].length);
}

// With the system panels, the program started in another folder than the
// song's: "Record" without a name asks in a panel that opens in the song's
// folder, and Ok there writes tune.wav beside the song (soxi reads it),
// nothing where the program started.
TEST_F(HDRecorderXvfb, TheExportPanelOpensInTheSongsFolder)
{
	const std::string songs = home.makeDirectory("x"), start = home.makeDirectory("y");
	const std::vector<qb_ubyte> tune = staggeredTune();
	TempDirectory::writeFile(songs + "/tune.xm", tune);
	TempDirectory::writeFile(home.file(".quibbtracker_config"), storedForm({ { "INTERNALDISKBROWSER", "0" } }));
	SameStart same(songs + "/tune.xm");
	same.app().key('R', CTRL_ALT);
	Recorder& recorder = *same.tracker().getSectionHDRecorder();
	ASSERT_EQ(&recorder, same.tracker().getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	const UxPoint record = inPanel(recorder, Recorder::BUTTON_RECORD);
	// Record, then the panel's Ok.
	environment = "START_IN=y STEPS='key:Escape key:ctrl+alt+r click:" + std::to_string(record.x) + "," +
	              std::to_string(record.y) + " click:130,214'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-nosplash ../x/tune.xm")) << log;
	EXPECT_EQ(std::vector<std::string>(), listDirectory(start));
	EXPECT_EQ((std::vector<std::string>{ "tune.wav", "tune.xm" }), listDirectory(songs));
	EXPECT_EQ("2", soxi("-c", songs + "/tune.wav"));
	EXPECT_GT(std::atol(soxi("-s", songs + "/tune.wav").c_str()), 0);
}
