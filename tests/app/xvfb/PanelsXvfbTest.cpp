// The transpose and quick options panels in the real program, in a real
// X11 window, driven by xdotool: the places of the clicks come from the
// same clicks replayed on the same start in memory, which also tells what
// each click did there. The transposed song is saved and read back by
// libopenmpt; the panning chosen in the dialog is heard in the disk
// driver's capture and written to the configuration file.
#include "ReplayedSteps.h"
#include "TrackerXvfbFixture.h"

#include "peer/OpenMPTPeer.h"

#include "app/support/SettingsFormTesting.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/formats/ModBuilder.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/DialogPanning.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "editing/PlayerController.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"
#include "base/KeyModifiers.h"
#include "base/UxTools.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	const char* const CONFIG_NAME = ".quibbtracker_config";
	constexpr ux_uint32 CTRL_ALT = KeyModifierCtrl | KeyModifierAlt;
	constexpr int B7 = 96;
	constexpr int KEY_OFF = 121;

	class PanelsXvfbTest : public TrackerXvfbFixture
	{
	protected:
		// The song file in the home, and a copy of it elsewhere for the
		// same start in memory (which must not write the home).
		std::string writeSong(const std::string& name, const std::vector<qb_ubyte>& bytes)
		{
			writeFileIn(home, name, bytes);
			return writeFileIn(memoryCopy, name, bytes);
		}

		static UxContainer& panelOf(SectionUpperLeft& section)
		{
			return *static_cast<UxContainer*>(section.getSectionContainer());
		}
		static UxMessageBoxContainer& shownBox(SameStart& same)
		{
			return *static_cast<UxMessageBoxContainer*>(same.app().screen().getModalControl());
		}
		static RgbImage crop(const RgbImage& picture, const UxRect& r)
		{
			return area(picture, r.x1, r.y1, r.width(), r.height());
		}

		TempDirectory memoryCopy;
	};

	// A box's message line as the box in memory shows it.
	struct Message
	{
		UxPoint at;
		std::string text;
	};

	Message messageOf(const UxMessageBoxContainer& box)
	{
		const UxStaticText& message = *static_cast<const UxStaticText*>(box.getControlByID(1));
		return {message.getLocation(), message.getText().getStrBuffer()};
	}

	// The message as the window shows it, where the box in memory had it.
	::testing::AssertionResult showsMessage(const RgbImage& window, const Message& message)
	{
		MemoryDisplayDevice device(320, 240, 32);
		copyToDevice(window, device);
		return textAt(device, message.at.x, message.at.y, UxFont::getFont(UxFont::FONT_SYSTEM), message.text,
		              UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
	}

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

// X1: tune.xm with one B-7 in its first pattern. "Transpose" shows the
// panel as its picture; Octave Up and "Pattern" bring the pattern view's
// own question, which "No" answers; "Song" brings the panel's, which
// "Yes" answers. Ctrl+Alt+X brings the bottom bar back, Ctrl+S saves, the
// quit ends with 0; libopenmpt finds every note an octave up and the
// B-7's note gone.
TEST_F(PanelsXvfbTest, TransposeThePatternAskedAndTheSongAnsweredYes)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	song.patterns[1].cells.erase({31, 3});
	song.patterns[0].set(12, 2, {B7, 1, 0, 0, 0});
	const std::vector<qb_ubyte> original = XMBuilder::bytes(song);
	SameStart same(writeSong("tune.xm", original));
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({{"INTERNALDISKBROWSER", "0"}}));
	Steps steps(same);
	SectionTranspose& transpose = *same.tracker().getSectionTranspose();
	UxContainer& panel = panelOf(transpose);
	const UxRect panelPlace = same.bounds(SectionTranspose::CONTAINER_ID);

	// The song the command line names plays: Escape stops it.
	steps.key("Escape", VK_ESCAPE, 0);
	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_TRANSPOSE));
	ASSERT_EQ(&transpose, same.tracker().getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	steps.shot("transpose");
	steps.click(same.centre(SectionTranspose::CONTAINER_ID, SectionTranspose::BUTTON_OCTAVE_UP));
	steps.click(same.centre(SectionTranspose::CONTAINER_ID, SectionTranspose::BUTTON_APPLY_PATTERN));
	ASSERT_EQ(UxDialogBase::SYSTEM_DIALOG_ID, shownBox(same).getID()) << "in memory";
	steps.shot("pattern-question");
	const Message patternQuestion = messageOf(shownBox(same));
	steps.click(same.centre(*shownBox(same).getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL)));
	ASSERT_EQ(nullptr, same.app().screen().getModalControl()) << "in memory";
	steps.click(same.centre(SectionTranspose::CONTAINER_ID, SectionTranspose::BUTTON_APPLY_SONG));
	ASSERT_EQ(SectionTranspose::MESSAGEBOX_ERASE_SONG, shownBox(same).getID()) << "in memory";
	steps.shot("song-question");
	const Message songQuestion = messageOf(shownBox(same));
	steps.click(same.centre(*shownBox(same).getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES)));
	ASSERT_EQ(nullptr, same.app().screen().getModalControl()) << "in memory";
	steps.key("ctrl+alt+x", 'X', CTRL_ALT);
	ASSERT_FALSE(panel.isVisible()) << "in memory";
	steps.shot("main");
	same.app().screen().paint(true, false);
	const RgbImage mainInMemory = same.app().device().snapshot();
	const UxRect bottomBar = same.bounds(CONTAINER_BOTTOMBAR);
	steps.windowKey("ctrl+s");
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm")) << log;

	RgbImage golden;
	ASSERT_TRUE(readPPM(std::string(QB_GOLDEN_DIR) + "/transpose-panel.ppm", golden));
	EXPECT_TRUE(crop(screenshot("transpose.xwd"), panelPlace) == golden) << "the panel as its picture";
	for (const Message& question : {patternQuestion, songQuestion})
		EXPECT_EQ("1 notes will be erased, continue?", question.text);
	EXPECT_TRUE(showsMessage(screenshot("pattern-question.xwd"), patternQuestion));
	EXPECT_TRUE(showsMessage(screenshot("song-question.xwd"), songQuestion));
	EXPECT_TRUE(crop(screenshot("main.xwd"), bottomBar) == crop(mainInMemory, bottomBar)) << "the bottom bar is back";
	keepScreenshotsOnFailure({"transpose", "pattern-question", "song-question", "main"});

	PeerView before, after;
	ASSERT_TRUE(OpenMPTPeer::read(original, before));
	ASSERT_TRUE(OpenMPTPeer::read(readFileBytes(home.file("tune.xm")), after));
	ASSERT_EQ(before.patterns.size(), after.patterns.size());
	int moved = 0, erased = 0;
	for (size_t p = 0; p < before.patterns.size(); p++)
	{
		for (int row = 0; row < before.patterns[p].rows; row++)
		{
			for (int channel = 0; channel < before.channels; channel++)
			{
				const int was = before.cell((int)p, row, channel).note, is = after.cell((int)p, row, channel).note;
				SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(row) + "/" + std::to_string(channel));
				const int expected = was == B7 ? 0 : was >= 1 && was < KEY_OFF ? was + 12 : was;
				EXPECT_EQ(expected, is);
				erased += was == B7;
				moved += was >= 1 && was < B7;
				EXPECT_EQ(before.cell((int)p, row, channel).instrument, after.cell((int)p, row, channel).instrument);
			}
		}
	}
	EXPECT_EQ(1, erased);
	EXPECT_EQ(6, moved);
}

// X2: tune.mod, one long looped note on the first channel, played into the
// disk driver's capture from a configuration that pans the channels
// 64/192, the first channel louder on the left. "Options" shows
// "Protracker 2.x" chosen; "Set", "Mono", "Okay" make both sides as loud; "Set", "Amiga", "Cancel" keep that; "Set",
// "Amiga", "Okay" leave the right side silent, and the quit writes the
// Amiga panning into the configuration file.
TEST_F(PanelsXvfbTest, TheQuickOptionsPanningIsHeardAndKept)
{
	ModBuilder tune;
	tune.title = "tune";
	tune.samples[0] = modSample("tone", 4000, 0, 64, 0, 4000);
	tune.addPattern().cell(0, 0, 428, 1, 0, 0);
	const std::vector<uint8_t> bytes = tune.build();
	SameStart same(writeSong("tune.mod", std::vector<qb_ubyte>(bytes.begin(), bytes.end())));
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
	const UxRect modes = panelOf(options).getControlByID(SectionQuickOptions::RADIOGROUP_PLAYMODE)->getBounds();
	captureSecond(7);
	setPanning(DialogPanning::BUTTON_MONO, DialogPanning::MESSAGEBOX_BUTTON_YES, 1);
	setPanning(DialogPanning::BUTTON_AMIGA, DialogPanning::MESSAGEBOX_BUTTON_NO, 3);
	setPanning(DialogPanning::BUTTON_AMIGA, DialogPanning::MESSAGEBOX_BUTTON_YES, 5);
	ASSERT_EQ(0, same.tracker().getPlayerController()->getPanning(0)) << "in memory";
	steps.quit();

	environment = "TRACKER_AUDIODRIVER=disk STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.mod", "-bpp 32 -nosplash tune.mod")) << log;

	EXPECT_TRUE(crop(screenshot("options.xwd"), modes) == crop(optionsInMemory, modes)) << "Protracker 2.x chosen";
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
