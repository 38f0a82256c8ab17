// The transpose panel in the real program, in a real X11 window, driven
// by xdotool: the places of the clicks come from the same clicks replayed
// on the same start in memory, which also tells what each click did
// there. The transposed song is saved and read back by libopenmpt (labels
// xvfb and peer).
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "peer/OpenMPTPeer.h"

#include "app/support/SettingsFormTesting.h"

#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "base/KeyModifiers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	const char* const CONFIG_NAME = ".quibbtracker_config";
	constexpr ux_uint32 CTRL_ALT = KeyModifierCtrl | KeyModifierAlt;
	constexpr int B7 = 96;
	constexpr int KEY_OFF = 121;

	typedef TrackerXvfbFixture TransposeXvfbTest;
}

// X1: tune.xm with one B-7 in its first pattern. "Transpose" shows the
// panel as its picture; Octave Up and "Pattern" bring the pattern view's
// own question, which "No" answers; "Song" brings the panel's, which
// "Yes" answers. Ctrl+Alt+X brings the bottom bar back, Ctrl+S saves, the
// quit ends with 0; libopenmpt finds every note an octave up and the
// B-7's note gone.
TEST_F(TransposeXvfbTest, ThePatternAskedAndTheSongAnsweredYes)
{
	XMBuilder::Song song = XMFixtures::twoInstruments();
	song.patterns[1].cells.erase({31, 3});
	song.patterns[0].set(12, 2, {B7, 1, 0, 0, 0});
	// The song the command line names plays until Escape stops it, and
	// must still be in its first pattern then, however long a loaded
	// machine takes to start the program: its first rows last 2.4 s each.
	song.speed = SLOWEST_SPEED;
	song.tempo = SLOWEST_TEMPO;
	const std::vector<qb_ubyte> original = XMBuilder::bytes(song);
	writeFileIn(home, "tune.xm", original);
	SameStart same(home.file("tune.xm"));
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({{"INTERNALDISKBROWSER", "0"}}));
	Steps steps(same);
	SectionTranspose& transpose = *same.tracker().getSectionTranspose();
	UxContainer& panel = *static_cast<UxContainer*>(transpose.getSectionContainer());
	const UxRect panelPlace = same.bounds(SectionTranspose::CONTAINER_ID);

	// The song the command line names plays: Escape stops it.
	steps.key("Escape");
	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_TRANSPOSE));
	ASSERT_EQ(&transpose, same.tracker().getSectionSwitcher()->getCurrentUpperSection()) << "in memory";
	steps.shot("transpose");
	steps.click(same.centre(SectionTranspose::CONTAINER_ID, SectionTranspose::BUTTON_OCTAVE_UP));
	steps.click(same.centre(SectionTranspose::CONTAINER_ID, SectionTranspose::BUTTON_APPLY_PATTERN));
	ASSERT_EQ(UxDialogBase::SYSTEM_DIALOG_ID, same.shownBox()->getID()) << "in memory";
	steps.shot("pattern-question");
	const BoxMessage patternQuestion = shownMessage(same);
	steps.click(same.centre(*same.shownBox()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL)));
	ASSERT_EQ(nullptr, same.app().screen().getModalControl()) << "in memory";
	steps.click(same.centre(SectionTranspose::CONTAINER_ID, SectionTranspose::BUTTON_APPLY_SONG));
	ASSERT_EQ(SectionTranspose::MESSAGEBOX_ERASE_SONG, same.shownBox()->getID()) << "in memory";
	steps.shot("song-question");
	const BoxMessage songQuestion = shownMessage(same);
	steps.click(same.centre(*same.shownBox()->getControlByID(UxDialogBase::MESSAGEBOX_BUTTON_YES)));
	ASSERT_EQ(nullptr, same.app().screen().getModalControl()) << "in memory";
	steps.key("ctrl+alt+x");
	same.app().key('X', CTRL_ALT);
	ASSERT_FALSE(panel.isVisible()) << "in memory";
	steps.shot("main");
	same.app().screen().paint(true, false);
	const RgbImage mainInMemory = same.app().device().snapshot();
	const UxRect bottomBar = same.bounds(CONTAINER_BOTTOMBAR);
	steps.key("ctrl+s");
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm")) << log;

	RgbImage golden;
	ASSERT_TRUE(readPPM(std::string(QB_GOLDEN_DIR) + "/transpose-panel.ppm", golden));
	EXPECT_TRUE(area(screenshot("transpose.xwd"), panelPlace) == golden) << "the panel as its picture";
	for (const BoxMessage& question : {patternQuestion, songQuestion})
		EXPECT_EQ("1 notes will be erased, continue?", question.text);
	EXPECT_TRUE(showsMessage(screenshot("pattern-question.xwd"), patternQuestion));
	EXPECT_TRUE(showsMessage(screenshot("song-question.xwd"), songQuestion));
	EXPECT_TRUE(area(screenshot("main.xwd"), bottomBar) == area(mainInMemory, bottomBar)) << "the bottom bar is back";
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
