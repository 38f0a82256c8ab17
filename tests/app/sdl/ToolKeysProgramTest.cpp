// The tool keys in the whole program: SDL's keypad keys through the key
// translation and the Tracker's own layer open the instrument chooser,
// and the second digit chooses.
#include "app/support/AppHarness.h"

#include "app/screen/Tracker.h"
#include "editing/PatternEditor.h"
#include "app/sdl/FrontEnd.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"

#include <gtest/gtest.h>

TEST(ToolKeysProgramTest, KeypadFiveThenThreeChoosesInstrument53)
{
	AppHarness app;
	bool opened = false;
	bool closed = false;
	ux_int32 instrument = -1;
	ux_int32 selected = -1;
	EXPECT_EQ(0, app.run({ "-bpp", "32" }, [&](AppHarness& h) {
		h.waitTicks(2);
		h.pushKey(true, SDLK_KP5, 0, '5');
		h.pushKey(false, SDLK_KP5, 0, 0);
		h.inspect([&] { opened = myTracker->getScreen()->getModalControl() != nullptr; });
		h.pushKey(true, SDLK_KP3, 0, '3');
		h.pushKey(false, SDLK_KP3, 0, 0);
		h.inspect([&] {
			closed = myTracker->getScreen()->getModalControl() == nullptr;
			instrument = myTracker->getPatternEditor()->currentInstrument;
			selected = myTracker->getInstrumentListBox()->getSelectedIndex();
		});
	}));
	EXPECT_TRUE(opened);
	EXPECT_TRUE(closed);
	EXPECT_EQ(0x53, instrument);
	EXPECT_EQ(0x52, selected);
}
