// "Zap" in the real program, in a real X11 window on SDL's dummy audio,
// driven by xdotool: the song named on the command line stopped, the zap
// question shown as the screen tests draw it, "Pattern" empties the
// pattern in view and marks the song modified; "All" asks to save first,
// and "Cancel" there keeps the song with its instruments; Ctrl+S saves it.
// libopenmpt reads the saved song's patterns and instrument names, libxmp
// its sample lengths.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"
#include "app/views/PatternViewGeometry.h"
#include "peer/OpenMPTPeer.h"
#include "peer/XMPPeer.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/DialogZap.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionSwitcher.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PatternTools.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "base/UxUIConfig.h"
#include "ui/support/Golden.h"
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	const char* const CAPTION = "QuibbTracker - tune.xm";

	// The "Cancel" of the Yes/No/Cancel save question in a 320x240 window.
	const UxPoint SAVE_QUESTION_CANCEL(160 + 40 + 30, 120 - 37 + 74 - 26 + 5);

	std::string noteName(int note)
	{
		char text[4];
		PatternTools::getNoteName(text, note);
		return text;
	}

	// A screenshot on a device for the text probe.
	struct Shown
	{
		explicit Shown(const RgbImage& picture) : device(320, 240, 32) { copyToDevice(picture, device); }
		MemoryDisplayDevice device;
	};

	::testing::AssertionResult noteAt(const Shown& shown, const PatternViewGeometry& view, ux_int32 channel,
	                                  ux_int32 row, const std::string& text)
	{
		return textAt(shown.device, view.slotLeft(channel) + view.view.getColumnOffsets()[0], view.rowTop(row),
		              view.view.getFont(), text, TrackerConfig::colorPatternEditorNote);
	}

	bool sameCells(const PeerView& a, int patternA, const PeerView& b, int patternB)
	{
		if (a.patterns[patternA].rows != b.patterns[patternB].rows || a.channels != b.channels)
			return false;
		for (int row = 0; row < a.patterns[patternA].rows; row++)
		{
			for (int channel = 0; channel < a.channels; channel++)
			{
				const PeerView::Cell& x = a.cell(patternA, row, channel);
				const PeerView::Cell& y = b.cell(patternB, row, channel);
				if (x.note != y.note || x.instrument != y.instrument || x.volumeEffect != y.volumeEffect ||
				    x.volumeOperand != y.volumeOperand || x.effect != y.effect || x.operand != y.operand)
					return false;
			}
		}
		return true;
	}

	class ZapXvfb : public TrackerXvfbFixture
	{
	};
}

TEST_F(ZapXvfb, PatternZapsTheViewAllAsksFirstAndTheSavedSongShowsIt)
{
	// The song the command line names plays until it is stopped, and must
	// still be in its first pattern then, however long a loaded machine
	// takes to start the program: its first rows last 2.4 s each.
	XMBuilder::Song song = XMFixtures::twoInstruments();
	song.speed = SLOWEST_SPEED;
	song.tempo = SLOWEST_TEMPO;
	const std::vector<qb_ubyte> original = XMBuilder::bytes(song);
	writeFileIn(home, "tune.xm", original);
	SameStart same(home.file("tune.xm"));
	Steps steps(same);
	const PatternViewGeometry view(*same.tracker().getPatternEditorControl());
	const UxPoint zap = same.centre(MainScreenIDs::CONTAINER_MAINOPTIONS, MainScreenIDs::BUTTON_ZAP);
	// A button of the zap question open in memory.
	const auto questionButton = [&same](ux_int32 id) {
		const DialogZap* question = dynamic_cast<DialogZap*>(same.tracker().getTrackerDialog());
		EXPECT_NE(nullptr, question) << "in memory";
		return question ? SameStart::centre(*question->getMessageBoxContainer()->getControlByID(id)) : UxPoint(0, 0);
	};

	// 1. The song stopped, the cursor at the top.
	steps.click(same.centre(MainScreenIDs::CONTAINER_MAINOPTIONS, MainScreenIDs::BUTTON_STOP));
	steps.key("F9");
	steps.shot("before");
	// 2. The question, then "Pattern".
	steps.click(zap);
	steps.shot("question");
	steps.click(questionButton(UxDialogBase::MESSAGEBOX_BUTTON_USER3));
	ASSERT_EQ(nullptr, same.app().screen().getModalControl()) << "in memory";
	steps.caption(1);
	steps.shot("zapped");
	// 3. "All" on the changed song: the save question, cancelled.
	steps.click(zap);
	steps.click(questionButton(UxDialogBase::MESSAGEBOX_BUTTON_USER1));
	ASSERT_EQ(1, same.app().questions().saveQuestionsAsked) << "in memory";
	steps.shot("save-question");
	steps.clickWindowOnly(SAVE_QUESTION_CANCEL);
	// The instruments page, with the instrument list.
	steps.click(same.centre(MainScreenIDs::CONTAINER_BOTTOMBAR,
	                        MainScreenIDs::BUTTON_PAGE_FIRST + SectionSwitcher::ActiveLowerSectionPageInstruments));
	ASSERT_EQ(SectionSwitcher::ActiveLowerSectionPageInstruments, same.tracker().getSectionSwitcher()->getCurrentPage())
		<< "in memory";
	steps.shot("kept");
	// 4. Saved over tune.xm; quitting asks nothing more.
	steps.key("ctrl+s");
	steps.caption(2);
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, CAPTION, "-bpp 32 -nosplash tune.xm")) << log;
	keepScreenshotsOnFailure({ "before", "question", "zapped", "save-question", "kept" });

	// The question as the screen tests draw it.
	const RgbImage asked = screenshot("question.xwd");
	EXPECT_TRUE(textAt(Shown(asked).device, 160 - 100, 120 - 17, UxFont::getFont(UxFont::FONT_SYSTEM),
	                   "Total devastation of the\xef", UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText)));
	EXPECT_TRUE(matchesGolden("dialog-zap", area(asked, 15, 83, 290, 74)));

	// Pattern 0's notes in view before, none after; the caption says
	// modified.
	const Shown before(screenshot("before.xwd")), zapped(screenshot("zapped.xwd"));
	EXPECT_TRUE(noteAt(before, view, 1, 0, noteName(61)));
	EXPECT_TRUE(noteAt(before, view, 0, 4, noteName(50)));
	// Rows 0 to 7 are in view; the cursor stands on the first cell.
	for (ux_int32 row = 0; row < 8; row++)
	{
		for (ux_int32 channel = row == 0 ? 1 : 0; channel < 4; channel++)
			EXPECT_TRUE(noteAt(zapped, view, channel, row, noteName(0))) << "channel " << channel << ", row " << row;
	}
	EXPECT_EQ(std::string(CAPTION) + " (modified)\n", fileText(home.file("caption-1.txt")));

	// The save question, and after its "Cancel" the instrument list as the
	// same start in memory shows it: both instruments.
	EXPECT_TRUE(asksToSave(screenshot("save-question.xwd")));
	const std::vector<std::string> names = listItems(*same.tracker().getInstrumentListBox());
	ASSERT_LE(2u, names.size());
	ASSERT_EQ((std::vector<std::string>{ "Lead", "Bass" }), std::vector<std::string>(names.begin(), names.begin() + 2))
		<< "in memory";
	same.app().screen().paint(true, false);
	const UxRect list = same.tracker().getInstrumentListBox()->getBounds();
	EXPECT_TRUE(area(same.app().device().snapshot(), list.x1, list.y1, list.width(), list.height()) ==
	            area(screenshot("kept.xwd"), list.x1, list.y1, list.width(), list.height()))
		<< "both instruments still listed";
	EXPECT_EQ(std::string(CAPTION) + "\n", fileText(home.file("caption-2.txt")));

	const std::vector<qb_ubyte> saved = readFileBytes(home.file("tune.xm"));
	PeerView was, is;
	ASSERT_TRUE(OpenMPTPeer::read(original, was));
	ASSERT_TRUE(OpenMPTPeer::read(saved, is));
	ASSERT_EQ(2u, is.patterns.size());
	for (const PeerView::Cell& cell : is.patterns[0].cells)
	{
		EXPECT_TRUE(cell.note == 0 && cell.instrument == 0 && cell.volumeEffect == 0 && cell.volumeOperand == 0 &&
		            cell.effect == 0 && cell.operand == 0);
	}
	EXPECT_EQ(was.patterns[0].rows, is.patterns[0].rows);
	EXPECT_TRUE(sameCells(was, 1, is, 1)) << "pattern 1 as it was";
	ASSERT_EQ(2u, is.instruments.size());
	EXPECT_EQ("Lead", is.instruments[0].name);
	EXPECT_EQ("Bass", is.instruments[1].name);

	PeerView wasSamples, isSamples;
	ASSERT_TRUE(XMPPeer::read(original, wasSamples));
	ASSERT_TRUE(XMPPeer::read(saved, isSamples));
	ASSERT_EQ(wasSamples.instruments.size(), isSamples.instruments.size());
	for (size_t i = 0; i < wasSamples.instruments.size(); i++)
	{
		ASSERT_EQ(wasSamples.instruments[i].samples.size(), isSamples.instruments[i].samples.size()) << i;
		for (size_t s = 0; s < wasSamples.instruments[i].samples.size(); s++)
			EXPECT_EQ(wasSamples.instruments[i].samples[s].length, isSamples.instruments[i].samples[s].length)
				<< "instrument " << i << ", sample " << s;
	}
}
