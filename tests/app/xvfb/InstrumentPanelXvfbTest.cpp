// The instrument panel in the real program, in a real X11 window, driven
// by xdotool: the places of the clicks and the drag come from the same
// steps replayed on the same start in memory, which also tells what they
// did there. The edited song is saved with Ctrl+S and read back by libxmp
// beside the song the start in memory saves.
#include "TrackerXvfbFixture.h"
#include "XvfbSteps.h"

#include "peer/XMPPeer.h"

#include "app/support/PanelSongs.h"
#include "app/support/SettingsFormTesting.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionInstruments.h"
#include "app/views/EnvelopeEditorControl.h"
#include "editing/ModuleEditor.h"
#include "quibbplay/model/XModule.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxStaticText.h"
#include "base/UxUIConfig.h"
#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	typedef SectionInstruments S;
	typedef TrackerXvfbFixture InstrumentPanelXvfbTest;

	const char* const CONFIG_NAME = ".quibbtracker_config";

	// The screen point where the view draws an envelope point.
	UxPoint pointOnScreen(const EnvelopeEditorControl& view, ux_int32 tick, ux_int32 value)
	{
		const UxPoint& origin = view.getLocation();
		return UxPoint(origin.x + 2 - view.getScrollOffset() + (ux_int32)(view.calcXScale() * tick),
		               origin.y + 2 + view.getVisibleHeight() - (ux_int32)(view.calcYScale() * value));
	}

	UxControl& child(UxContainer& container, ux_int32 id)
	{
		UxControl* control = container.getControlByID(id);
		EXPECT_NE(nullptr, control) << id;
		return *control;
	}

	UxContainer& panelContainer(Tracker& tracker, ux_int32 id)
	{
		const UxSimpleVector<UxControl>& containers = tracker.getSectionInstruments()->getOuterContainer()->getControls();
		for (ux_int32 i = 0; i < containers.size(); i++)
		{
			if (containers.get(i)->getID() == id)
				return *static_cast<UxContainer*>(containers.get(i));
		}
		ADD_FAILURE() << "no container " << id;
		return *static_cast<UxContainer*>(containers.get(0));
	}
}

// X1: "Ins. Ed." shows the panel as its picture; "Octave up" raises the
// relative note's field an octave; envelope point 1 dragged, a point
// added, undone and redone; "Exit" brings the bottom bar back; Ctrl+S
// saves and the quit ends with 0. libxmp reads the relative note an
// octave up and five points, one of the old four moved, as the song the
// same steps left in memory.
TEST_F(InstrumentPanelXvfbTest, TheRelativeNoteAndTheEnvelopeEditedAndSaved)
{
	const std::vector<qb_ubyte> original = XMBuilder::bytes(PanelSongs::tune());
	writeFileIn(home, "tune.xm", original);
	SameStart same(home.file("tune.xm"));
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({{"INTERNALDISKBROWSER", "0"}}));
	Steps steps(same);
	Tracker& tracker = same.tracker();
	SectionInstruments& panel = *tracker.getSectionInstruments();

	// The song the command line names plays: Escape stops it.
	steps.key("Escape");
	steps.click(same.centre(CONTAINER_MAINOPTIONS, BUTTON_INSTRUMENT_EDITOR));
	ASSERT_TRUE(panel.isVisible()) << "in memory";
	const UxRect panelPlace = panel.getOuterContainer()->getBounds();
	steps.shot("panel");
	steps.click(SameStart::centre(child(panelContainer(tracker, S::CONTAINER_RELATIVE_NOTE), S::BUTTON_OCTAVE_UP)));
	const UxStaticText& relativeNote = static_cast<const UxStaticText&>(
		child(panelContainer(tracker, S::CONTAINER_RELATIVE_NOTE), S::STATICTEXT_RELATIVE_NOTE));
	ASSERT_EQ("C-6", std::string(relativeNote.getText().getStrBuffer())) << "in memory";
	steps.shot("octave");

	// Point 1 (tick 10, value 128) dragged right and up.
	const EnvelopeEditorControl& view = *panel.getEnvelopeEditorControl();
	const UxPoint point = pointOnScreen(view, 10, 128);
	steps.down(point);
	steps.move(UxPoint(point.x + 12, point.y - 8));
	steps.up();
	UxContainer& envelopeButtons = panelContainer(tracker, S::CONTAINER_ENVELOPE);
	for (ux_int32 id : { S::BUTTON_ENVELOPE_ADD, S::BUTTON_ENVELOPE_UNDO, S::BUTTON_ENVELOPE_REDO })
		steps.click(SameStart::centre(child(envelopeButtons, id)));
	ASSERT_EQ(5, view.getEnvelope()->pointCount) << "in memory";
	steps.click(SameStart::centre(child(panelContainer(tracker, S::CONTAINER_PANEL_SWITCH), S::BUTTON_EXIT)));
	ASSERT_FALSE(panel.isVisible()) << "in memory";
	steps.shot("main");
	const RgbImage mainInMemory = same.picture();
	const UxRect bottomBar = same.bounds(CONTAINER_BOTTOMBAR);
	const std::string inMemory = home.file("in-memory.xm");
	ASSERT_TRUE(tracker.getModuleEditor()->saveSong(inMemory.c_str()));
	steps.key("ctrl+s");
	steps.quit();

	environment = "STEPS='" + steps.text() + "'";
	ASSERT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, "QuibbTracker - tune.xm", "-bpp 32 -nosplash tune.xm")) << log;
	keepScreenshotsOnFailure({ "panel", "octave", "main" });

	EXPECT_TRUE(matchesGolden("instrument-panel", area(screenshot("panel.xwd"), panelPlace)));
	MemoryDisplayDevice octave(320, 240, 32);
	copyToDevice(screenshot("octave.xwd"), octave);
	EXPECT_TRUE(textAt(octave, relativeNote.getLocation().x, relativeNote.getLocation().y,
	                   UxFont::getFont(UxFont::FONT_SYSTEM), "C-6",
	                   UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText)));
	EXPECT_TRUE(area(screenshot("main.xwd"), bottomBar) == area(mainInMemory, bottomBar)) << "the bottom bar is back";

	PeerView before, saved, expected;
	ASSERT_TRUE(XMPPeer::read(original, before));
	ASSERT_TRUE(XMPPeer::read(readFileBytes(home.file("tune.xm")), saved));
	ASSERT_TRUE(XMPPeer::read(readFileBytes(inMemory), expected));
	const PeerView::Instrument& lead = saved.instruments[0];
	EXPECT_EQ(before.instruments[0].samples[0].relativeNote + 12, lead.samples[0].relativeNote);
	const std::vector<std::pair<int, int>>& was = before.instruments[0].volumeEnvelope.points;
	const std::vector<std::pair<int, int>>& is = lead.volumeEnvelope.points;
	EXPECT_EQ(expected.instruments[0].volumeEnvelope.points, is);
	ASSERT_EQ(5u, is.size());
	EXPECT_EQ(was[0], is[0]);
	EXPECT_NE(was[1], is[1]);
	EXPECT_EQ(was[2], is[3]);
	EXPECT_EQ(was[3], is[4]);
}
