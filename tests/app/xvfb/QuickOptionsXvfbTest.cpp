// The quick options panel in the real program, in a real X11 window,
// driven by xdotool: the places of the clicks come from the same clicks
// replayed on the same start in memory, which also tells what each click
// did there. The panning chosen in the dialog is heard in the disk
// driver's capture and written to the configuration file.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "app/support/SettingsFormTesting.h"

#include "support/formats/ModBuilder.h"
#include "app/dialogs/DialogPanning.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionQuickOptions.h"
#include "editing/PlayerController.h"
#include "ui/UxContainer.h"
#include "ui/UxMessageBoxContainer.h"
#include "base/UxDictionaryKey.h"
#include "base/UxTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	const char* const CONFIG_NAME = ".quibbtracker_config";

	typedef TrackerXvfbFixture QuickOptionsXvfbTest;

	// Left and right RMS of 16-bit stereo frames between two sizes of the
	// capture.
	std::pair<double, double> rms(const std::vector<qb_ubyte>& capture, long from, long to)
	{
		double sums[2] = {0, 0};
		long frames = 0;
		for (long at = from & ~3L; at + 4 <= to && at + 4 <= (long)capture.size(); at += 4, frames++)
		{
			for (int side = 0; side < 2; side++)
			{
				const double value = (qb_sword)(capture[at + 2 * side] | capture[at + 2 * side + 1] << 8);
				sums[side] += value * value;
			}
		}
		if (frames == 0)
			return {0, 0};
		return {std::sqrt(sums[0] / frames), std::sqrt(sums[1] / frames)};
	}

	double decibels(double a, double b)
	{
		return 20.0 * std::log10(a / b);
	}

	std::vector<ux_uint8> preset(ux_uint8 (*value)(int))
	{
		std::vector<ux_uint8> bytes;
		for (int c = 0; c < 32; c++)
			bytes.push_back(value(c));
		return bytes;
	}

	std::string encoded(const std::vector<ux_uint8>& bytes)
	{
		return UxTools::encodeByteArray(bytes.data(), (ux_uint32)bytes.size()).getStrBuffer();
	}
}

// X2: tune.mod, one long looped note on the first channel, played into the
// disk driver's capture from a configuration that pans the channels
// 64/192, the first channel louder on the left. "Options" shows
// "Protracker 2.x" chosen; "Set", "Mono", "Okay" make both sides as loud; "Set", "Amiga", "Cancel" keep that; "Set",
// "Amiga", "Okay" leave the right side silent, and the quit writes the
// Amiga panning into the configuration file.
TEST_F(QuickOptionsXvfbTest, ThePanningIsHeardAndKept)
{
	ModBuilder tune;
	tune.title = "tune";
	tune.samples[0] = modSample("tone", 4000, 0, 64, 0, 4000);
	tune.addPattern().cell(0, 0, 428, 1, 0, 0);
	const std::vector<uint8_t> bytes = tune.build();
	writeFileIn(home, "tune.mod", std::vector<qb_ubyte>(bytes.begin(), bytes.end()));
	// Loaded as the command line loads it: the module's kind chooses the
	// play mode.
	SameStart same;
	ASSERT_TRUE(same.tracker().loadGenericFileType(home.file("tune.mod").c_str()));
	const std::vector<ux_uint8> quibb = preset([](int c) -> ux_uint8 { return c % 2 ? 192 : 64; });
	const std::vector<ux_uint8> amiga = preset([](int c) -> ux_uint8 { return c % 4 == 0 || c % 4 == 3 ? 0 : 255; });
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({{"INTERNALDISKBROWSER", "0"},
	                                                             {"PLAYMODE_ADVANCED_PTPANNING", encoded(quibb)}}));
	Steps steps(same);
	SectionQuickOptions& options = *same.tracker().getSectionQuickOptions();
	DialogPanning& dialog = *options.getDialogPanning();
	const auto dialogButton = [&](ux_int32 id) {
		return same.centre(*dialog.getMessageBoxContainer()->getControlByID(id));
	};
	// A second of the capture after a second's wait: sizes n and n + 1.
	const auto captureSecond = [&](int firstSize) {
		steps.wait("1");
		steps.size(firstSize);
		steps.wait("1");
		steps.size(firstSize + 1);
	};
	const auto setPanning = [&](ux_int32 preset, ux_int32 answer, int firstSize) {
		steps.click(same.centre(SectionQuickOptions::CONTAINER_ID, SectionQuickOptions::BUTTON_DEFAULT_PANNING));
		ASSERT_EQ(dialog.getMessageBoxContainer(), same.app().screen().getModalControl()) << "in memory";
		steps.click(dialogButton(preset));
		steps.click(dialogButton(answer));
		captureSecond(firstSize);
	};

	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_OPTIONS));
	ASSERT_EQ(PlayerController::PlayModeProTracker2, same.tracker().getPlayerController()->getPlayMode()) << "in memory";
	steps.shot("options");
	same.app().screen().paint(true, false);
	const RgbImage optionsInMemory = same.app().device().snapshot();
	const UxRect modes = static_cast<UxContainer*>(options.getSectionContainer())->getControlByID(SectionQuickOptions::RADIOGROUP_PLAYMODE)->getBounds();
	captureSecond(7);
	setPanning(DialogPanning::BUTTON_MONO, DialogPanning::MESSAGEBOX_BUTTON_YES, 1);
	setPanning(DialogPanning::BUTTON_AMIGA, DialogPanning::MESSAGEBOX_BUTTON_NO, 3);
	setPanning(DialogPanning::BUTTON_AMIGA, DialogPanning::MESSAGEBOX_BUTTON_YES, 5);
	ASSERT_EQ(0, same.tracker().getPlayerController()->getPanning(0)) << "in memory";
	steps.quit();

	environment = "TRACKER_AUDIODRIVER=disk STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.mod", "-bpp 32 -nosplash tune.mod")) << log;

	EXPECT_TRUE(area(screenshot("options.xwd"), modes) == area(optionsInMemory, modes)) << "Protracker 2.x chosen";
	keepScreenshotsOnFailure({"options"});
	const std::vector<qb_ubyte> capture = readFileBytes(home.file("capture.raw"));
	const auto second = [&](int firstSize) {
		const long from = atol(fileText(home.file("size-" + std::to_string(firstSize) + ".txt")).c_str());
		const long to = atol(fileText(home.file("size-" + std::to_string(firstSize + 1) + ".txt")).c_str());
		return rms(capture, from, to);
	};
	const std::pair<double, double> configured = second(7), mono = second(1), cancelled = second(3), left = second(5);
	EXPECT_GT(configured.first, 100.0) << "the note sounds";
	EXPECT_GT(decibels(configured.first, configured.second), 3.0) << "panned 64 of 255";
	EXPECT_LT(std::fabs(decibels(mono.first, mono.second)), 1.0) << mono.first << " " << mono.second;
	EXPECT_LT(std::fabs(decibels(cancelled.first, cancelled.second)), 1.0) << cancelled.first << " " << cancelled.second;
	EXPECT_GT(left.first, 100.0);
	EXPECT_TRUE(left.second == 0 || decibels(left.first, left.second) >= 30.0) << left.first << " " << left.second;

	TrackerSettingsDatabase written;
	ASSERT_TRUE(readDatabase(written, readFileBytes(home.file(CONFIG_NAME))));
	const UxDictionaryKey* panning = written.restore("PLAYMODE_ADVANCED_PTPANNING");
	ASSERT_NE(nullptr, panning);
	EXPECT_EQ(encoded(amiga), panning->getStringValue().getStrBuffer());
}
