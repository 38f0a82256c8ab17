// The sample panel in the real program, in a real X11 window, driven by
// xdotool: the places of the clicks and drags come from the same steps
// replayed on the same start in memory, which also tells what they did
// there. The sample saved through the save panel is read by soxi, the
// song saved with Ctrl+S by libxmp.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "peer/XMPPeer.h"

#include "app/support/PanelSongs.h"
#include "app/support/TrackerFixture.h"
#include "app/support/SettingsFormTesting.h"
#include "support/formats/SampleTesting.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"
#include "app/views/SampleEditorControl.h"
#include "base/UxUIConfig.h"
#include "editing/SampleEditor.h"
#include "ui/UxContainer.h"
#include "ui/UxContextMenu.h"
#include "ui/UxFont.h"
#include "ui/UxStaticText.h"
#include "ui/support/TextProbe.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	typedef SectionSamples S;
	typedef TrackerXvfbFixture SamplePanelXvfbTest;

	const char* const CONFIG_NAME = ".quibbtracker_config";
	// The save panel's name field in a 320x240 window.
	const UxPoint SAVE_NAME_FIELD(160, 194);
	// The name the panel proposes for the lead ("leadsample.wav") and more.
	constexpr int NAME_BACKSPACES = 16;

	// A point on the loop end's marker, found as the view in memory picks it.
	UxPoint loopEndMarker(const SampleEditorControl& view)
	{
		const UxRect r = view.getBounds();
		for (ux_int32 y = r.y2 - 1; y >= r.y1; y--)
		{
			for (ux_int32 x = r.x1; x < r.x2; x++)
			{
				const UxPoint point(x, y);
				if (view.hitsLoopend(&point))
					return point;
			}
		}
		ADD_FAILURE() << "no loop end marker";
		return UxPoint(0, 0);
	}

	// Whether the window shows the text where the field is in memory.
	::testing::AssertionResult showsText(const RgbImage& window, const UxStaticText& field, const std::string& text)
	{
		MemoryDisplayDevice device(320, 240, 32);
		copyToDevice(window, device);
		return textAt(device, field.getLocation().x, field.getLocation().y, field.getFont(), text, *field.getColor());
	}
}

// X2: "Smp. Ed." shows the panel; the loop end dragged; a long press
// opens the view's menu and a press outside closes it; a range dragged across the
// waveform and cropped without a question: the length field shrinks;
// "Undo" and "Redo"; "H" becomes "D"; "Save" writes kick.wav through the
// save panel; the panel's "Ins.Ed." shows the instrument panel; Ctrl+S
// saves the song and the quit ends with 0. libxmp reads the cropped
// length and loop end the same steps left in memory; soxi reads kick.wav
// with that length.
TEST_F(SamplePanelXvfbTest, TheLoopDraggedARangeCroppedAndTheSampleSaved)
{
	if (!soxAvailable())
		GTEST_SKIP() << "sox is not installed";
	writeFileIn(home, "tune.xm", XMBuilder::bytes(PanelSongs::tune()));
	SameStart same(home.file("tune.xm"));
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({{"INTERNALDISKBROWSER", "0"}}));
	Steps steps(same);
	Tracker& tracker = same.tracker();
	SectionSamples& panel = *tracker.getSectionSamples();
	const auto centreOf = [&panel](ux_int32 id) {
		return SameStart::centre(panelChild(*panel.getOuterContainer(), id));
	};

	// The song the command line names plays: Escape stops it.
	steps.key("Escape");
	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_SAMPLE_EDITOR));
	ASSERT_TRUE(panel.isVisible()) << "in memory";
	SampleEditorControl& view = *panel.getSampleEditorControl(false);
	SampleEditor& editor = *view.getSampleEditor();
	const TXMSample& lead = *editor.getSample();

	// The loop end dragged 40 pixels to the left.
	const UxPoint end = loopEndMarker(view);
	steps.down(end);
	steps.move(UxPoint(end.x - 40, end.y));
	steps.up();
	ASSERT_GT(PanelSongs::TUNE_LOOP_START + PanelSongs::TUNE_LOOP_LENGTH, lead.loopStart + lead.loopLength)
		<< "in memory";

	// A long press in the waveform's upper part opens the menu; a press
	// outside it closes it (and does nothing else), as menus close: Escape
	// is the main layout's Stop key.
	const UxRect waveform = view.getBounds();
	const UxPoint held(waveform.x1 + waveform.width() / 2, waveform.y1 + 20);
	steps.down(held);
	steps.wait("1.2");
	same.raise({ UxEvent(EventLeftButtonRepeat, held) });
	ASSERT_TRUE(view.contextMenuVisible()) << "in memory";
	const UxRect menu = view.getMainMenu()->getBounds();
	const RgbImage menuInMemory = same.picture();
	steps.shot("menu");
	steps.up();
	ASSERT_TRUE(view.contextMenuVisible()) << "in memory: the release chooses nothing";
	steps.click(UxPoint(menu.x1 - 20, menu.y1 + 10));
	ASSERT_FALSE(view.contextMenuVisible()) << "in memory";

	// A range from a quarter to three quarters across, cropped unasked.
	const UxPoint from(waveform.x1 + waveform.width() / 4, waveform.y1 + 30);
	const UxPoint to(waveform.x1 + waveform.width() * 3 / 4, waveform.y1 + 30);
	steps.down(from);
	steps.move(to);
	steps.up();
	ASSERT_TRUE(view.hasValidSelection()) << "in memory";
	steps.click(centreOf(S::BUTTON_CROP));
	ASSERT_EQ(nullptr, same.app().screen().getModalControl()) << "in memory";
	const qb_uint32 cropped = lead.length;
	ASSERT_GT(PanelSongs::TUNE_LENGTH, cropped) << "in memory";
	const UxStaticText& length =
		static_cast<const UxStaticText&>(panelChild(*panel.getOuterContainer(), S::STATICTEXT_LENGTH));
	const std::string croppedText = length.getText().getStrBuffer();
	steps.shot("cropped");
	steps.click(centreOf(S::BUTTON_UNDO));
	ASSERT_EQ(PanelSongs::TUNE_LENGTH, lead.length) << "in memory";
	steps.click(centreOf(S::BUTTON_REDO));
	ASSERT_EQ(cropped, lead.length) << "in memory";
	steps.click(centreOf(S::BUTTON_OFFSET_FORMAT));
	ASSERT_EQ(1u, panel.getOffsetFormat()) << "in memory";
	steps.shot("decimal");
	const std::string decimalText = length.getText().getStrBuffer();
	const qb_uint32 loopEnd = lead.loopStart + lead.loopLength;

	// Saved through the save panel, which the window alone shows.
	steps.clickWindowOnly(centreOf(S::BUTTON_SAVE));
	steps.clickWindowOnly(SAVE_NAME_FIELD);
	steps.pressWindowOnly("BackSpace", NAME_BACKSPACES);
	steps.typeWindowOnly("kick.wav");
	steps.shot("named");
	// The first Return ends the name's editing, the second is Ok.
	steps.pressWindowOnly("Return");
	steps.pressWindowOnly("Return");
	steps.shot("saved");
	steps.click(centreOf(S::BUTTON_INSTRUMENT_EDITOR));
	ASSERT_TRUE(tracker.getSectionInstruments()->isVisible()) << "in memory";
	const UxStaticText& fadeout = static_cast<const UxStaticText&>(
		panelChild(*tracker.getSectionInstruments()->getOuterContainer(), SectionInstruments::STATICTEXT_FADEOUT));
	steps.shot("instruments");
	steps.key("ctrl+s");
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	const int status = runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm");
	EXPECT_EQ(0, status) << log;
	keepScreenshotsOnFailure({ "menu", "cropped", "decimal", "named", "saved", "instruments" });
	if (status != 0)
		return;

	EXPECT_TRUE(area(screenshot("menu.xwd"), menu) == area(menuInMemory, menu)) << "the view's menu";
	EXPECT_TRUE(showsText(screenshot("cropped.xwd"), length, croppedText)) << croppedText;
	EXPECT_TRUE(showsText(screenshot("decimal.xwd"), length, decimalText)) << decimalText;
	EXPECT_TRUE(showsText(screenshot("instruments.xwd"), fadeout, fadeout.getText().getStrBuffer()))
		<< "the instrument panel";

	EXPECT_EQ(std::to_string(cropped) + "\n", commandOutput("soxi -s " + home.file("kick.wav")));
	PeerView saved;
	ASSERT_TRUE(XMPPeer::read(readFileBytes(home.file("tune.xm")), saved));
	const PeerView::Sample& sample = saved.instruments[0].samples[0];
	EXPECT_EQ(cropped, sample.length);
	EXPECT_EQ(loopEnd, sample.loopStart + sample.loopLength);
}
