// The optimize panel in the real program, in a real X11 window, driven by
// xdotool from a fresh home: "Optimize" of the main options opens it,
// "Analyze" shows the result log as its picture, "Optimize" removes the
// song's unused pattern, instrument and sample, Ctrl+S saves. openmpt123
// renders the original and the saved song alike, and tells fewer
// patterns, instruments and samples in the saved one. The places of the
// clicks come from the same clicks replayed on the same start in memory.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/audio/WAVData.h"
#include "support/formats/SampleTesting.h"
#include "support/formats/XMBuilder.h"
#include "ui/support/Golden.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionSwitcher.h"
#include "editing/ModuleEditor.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
	constexpr qb_ubyte C4 = 49;

	typedef TrackerXvfbFixture OptimizeXvfb;

	// An 8-bit square that plays once, as long as the period asks.
	XMBuilder::Sample blip(int period)
	{
		XMBuilder::Sample sample;
		for (int i = 0; i < 2000; i++)
			sample.values.push_back((i % period) < period / 2 ? 70 : -70);
		return sample;
	}

	// Orders 0 and 2: pattern 1 and instrument 2, which only it plays, are
	// unused.
	std::vector<qb_ubyte> songWithUnusedParts()
	{
		XMBuilder::Song song;
		song.orders = {0, 2};
		for (int p = 0; p < 3; p++)
			song.patterns.push_back(XMBuilder::Pattern(16));
		song.patterns[0].set(0, 0, {C4, 1, 0, 0, 0});
		song.patterns[1].set(0, 1, {C4, 2, 0, 0, 0});
		song.patterns[2].set(4, 2, {C4, 3, 0, 0, 0});
		for (int period : {16, 24, 40})
			song.instruments.push_back(XMBuilder::Instrument(blip(period)));
		return XMBuilder::bytes(song);
	}

	// The number openmpt123 tells on the label's line ("Patterns...: 2").
	int infoCount(const std::string& info, const std::string& label)
	{
		const size_t at = info.find("\n" + label);
		const size_t colon = at == std::string::npos ? at : info.find(':', at);
		return colon == std::string::npos ? -1 : std::atoi(info.c_str() + colon + 1);
	}

	std::vector<qb_sword> openmptRender(const TempDirectory& home, const std::string& song)
	{
		const std::string wav = home.file(song + ".wav");
		const std::string command = "openmpt123 --batch --quiet --no-float --dither 0 --samplerate 44100 --filter 1 --ramping 0 "
		                            "--force -o '" + wav + "' '" + home.file(song) + "' >/dev/null 2>&1";
		EXPECT_EQ(0, std::system(command.c_str())) << command;
		return readWAVValues(wav);
	}
}

TEST_F(OptimizeXvfb, AnalyzeThenOptimizeKeepTheSong)
{
	if (!toolAvailable("openmpt123"))
		GTEST_SKIP() << "openmpt123 is not installed";
	const std::vector<qb_ubyte> song = songWithUnusedParts();
	writeFileIn(home, "tune.xm", song);
	writeFileIn(home, "original.xm", song);
	SameStart same(home.file("tune.xm"));
	Steps steps(same);
	SectionOptimize& panel = *same.tracker().getSectionOptimize();
	const auto logButton = [&same]() {
		return same.centre(*same.shownBox()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES));
	};

	// The song the command line names plays: Escape stops it.
	steps.key("Escape");
	steps.click(same.centre(MainScreenIDs::CONTAINER_MAINOPTIONS, MainScreenIDs::BUTTON_OPTIMIZE));
	ASSERT_EQ(&panel, same.tracker().getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	steps.click(same.centre(SectionOptimize::CONTAINER_ID, SectionOptimize::BUTTON_ANALYZE));
	steps.shot("log");
	ASSERT_NE(nullptr, same.shownBox()) << "in memory";
	const UxRect logPlace = same.shownBox()->getBounds();
	const RgbImage logInMemory = area(same.picture(), logPlace);
	steps.click(logButton());
	steps.click(same.centre(SectionOptimize::CONTAINER_ID, SectionOptimize::BUTTON_OPTIMIZE));
	ASSERT_EQ(2, same.tracker().getModuleEditor()->getModule()->header.patternCount) << "in memory";
	steps.click(logButton());
	ASSERT_EQ(nullptr, same.shownBox()) << "in memory";
	steps.key("ctrl+s");
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm")) << log;
	keepScreenshotsOnFailure({"log"});
	const RgbImage shownLog = area(screenshot("log.xwd"), logPlace);
	EXPECT_TRUE(matchesGolden("xvfb-optimize-log", shownLog));
	EXPECT_TRUE(shownLog == logInMemory) << "as in memory";

	const std::vector<qb_sword> original = openmptRender(home, "original.xm");
	EXPECT_GT(original.size(), 44100u);
	EXPECT_TRUE(original == openmptRender(home, "tune.xm")) << "the same sound";
	const std::string before = commandOutput("openmpt123 --info '" + home.file("original.xm") + "'");
	const std::string after = commandOutput("openmpt123 --info '" + home.file("tune.xm") + "'");
	for (const char* label : {"Patterns", "Instruments", "Samples"})
		EXPECT_LT(infoCount(after, label), infoCount(before, label)) << label << "\n" << before << "\n" << after;
}
