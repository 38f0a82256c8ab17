// The roads to the transpose, quick options, advanced edit, optimize and
// recorder panels: the buttons of the main options and of the list
// buttons, "Render" beside the widened lists, and the keys of both
// layouts; none of them opens a panel under a modal box.
#include "app/support/TrackerFixture.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionAdvancedEdit.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "ui/UxContainer.h"
#include "base/KeyModifiers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace MainScreenIDs;

namespace
{
	// Short names for the two modifier masks; the key routes OR them together, as in CTRL | ALT
	// for the default layout.
	constexpr ux_uint32 CTRL = KeyModifierCtrl;
	constexpr ux_uint32 ALT = KeyModifierAlt;

	// Presses a control by ID inside one container, because the same button ID sits in both the
	// main options and the list buttons and each route must reach its own copy.
	void pressIn(TrackerFixture& app, ux_int32 containerID, ux_int32 id)
	{
		UxContainer* container = static_cast<UxContainer*>(app.control(containerID));
		// ASSERT_NE in a void helper returns from it on failure, so a missing container fails the
		// test and nothing is pressed.
		ASSERT_NE(nullptr, container);
		app.press(container->getControlByID(id));
	}

	// The layout is switched before the key, since the same letter opens a panel with Ctrl+Alt in
	// the default layout and with Ctrl alone in the second one.
	void keyInLayout(TrackerFixture& app, EditModes mode, ux_uint16 key, ux_uint32 modifiers)
	{
		app.tracker().switchEditMode(mode);
		app.key(key, modifiers);
	}

	// These are plain functions so that Route can hold them as function pointers; each returns the
	// panel a route is expected to show.
	SectionUpperLeft* transpose(Tracker& tracker) { return tracker.getSectionTranspose(); }
	SectionUpperLeft* quickOptions(Tracker& tracker) { return tracker.getSectionQuickOptions(); }
	SectionUpperLeft* advancedEdit(Tracker& tracker) { return tracker.getSectionAdvancedEdit(); }
	SectionUpperLeft* optimize(Tracker& tracker) { return tracker.getSectionOptimize(); }
	SectionUpperLeft* recorder(Tracker& tracker) { return tracker.getSectionHDRecorder(); }

	// "Render" shows only beside the lists a bottom panel widened.
	void render(TrackerFixture& app)
	{
		// Showing the instrument editor widens the bottom panel, which is what makes the lists
		// show Render; the press below depends on this step coming first.
		app.tracker().getSectionSwitcher()->showBottomSection(SectionSwitcher::ActiveBottomSectionInstrumentEditor, false);
		pressIn(app, CONTAINER_LISTS, BUTTON_RENDER);
	}

	TEST(UpperPanelRoutesTest, ButtonsAndKeysOpenThePanelUnlessABoxIsShown)
	{
		// One way into a panel: a label for the failure trace, the action that takes that way, and
		// the getter of the panel it should open.
		struct Route
		{
			const char* what;
			std::function<void(TrackerFixture&)> take;
			SectionUpperLeft* (*panel)(Tracker&);
		};
		const Route routes[] = {
			{"Transpose of the main options", [](TrackerFixture& app) { pressIn(app, CONTAINER_MAINOPTIONS, BUTTON_TRANSPOSE); },
			 transpose},
			{"Trn of the list buttons", [](TrackerFixture& app) { pressIn(app, CONTAINER_LISTBUTTONS, BUTTON_TRANSPOSE); },
			 transpose},
			{"Options", [](TrackerFixture& app) { pressIn(app, CONTAINER_MAINOPTIONS, BUTTON_OPTIONS); }, quickOptions},
			{"Adv. Edit of the main options",
			 [](TrackerFixture& app) { pressIn(app, CONTAINER_MAINOPTIONS, BUTTON_ADVANCED_EDIT); }, advancedEdit},
			{"Adv of the list buttons", [](TrackerFixture& app) { pressIn(app, CONTAINER_LISTBUTTONS, BUTTON_ADVANCED_EDIT); },
			 advancedEdit},
			{"Optimize", [](TrackerFixture& app) { pressIn(app, CONTAINER_MAINOPTIONS, BUTTON_OPTIMIZE); }, optimize},
			{"Render", render, recorder},
			{"Ctrl+Alt+T", [](TrackerFixture& app) { keyInLayout(app, EditModeDefault, 'T', CTRL | ALT); }, transpose},
			{"Ctrl+Alt+O", [](TrackerFixture& app) { keyInLayout(app, EditModeDefault, 'O', CTRL | ALT); }, quickOptions},
			{"Ctrl+Alt+A", [](TrackerFixture& app) { keyInLayout(app, EditModeDefault, 'A', CTRL | ALT); }, advancedEdit},
			{"Ctrl+Alt+R", [](TrackerFixture& app) { keyInLayout(app, EditModeDefault, 'R', CTRL | ALT); }, recorder},
			{"Ctrl+T, second layout", [](TrackerFixture& app) { keyInLayout(app, EditModeFastTracker2, 'T', CTRL); },
			 transpose},
			{"Ctrl+O, second layout", [](TrackerFixture& app) { keyInLayout(app, EditModeFastTracker2, 'O', CTRL); },
			 quickOptions},
			{"Ctrl+A, second layout", [](TrackerFixture& app) { keyInLayout(app, EditModeFastTracker2, 'A', CTRL); },
			 advancedEdit},
			{"Ctrl+R, second layout", [](TrackerFixture& app) { keyInLayout(app, EditModeFastTracker2, 'R', CTRL); },
			 recorder},
		};
		// Each of the 15 routes runs twice, once on a bare screen and once under a box, which
		// gives 30 runs.
		for (const Route& route : routes)
		{
			for (bool boxShown : {false, true})
			{
				SCOPED_TRACE(std::string(route.what) + (boxShown ? " under a box" : ""));
				// A fresh fixture for each run keeps a panel opened or a box left showing by an
				// earlier run from changing the next result.
				TrackerFixture app;
				Tracker& tracker = app.tracker();
				// The panel is fetched before the action, so the checks compare against the object
				// that existed before anything was pressed.
				SectionUpperLeft* panel = route.panel(tracker);
				// The notice box is up before the route is taken, so the button press or key
				// arrives while the box is showing.
				if (boxShown)
					tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Box", Tracker::MessageBox_OK, false);
				route.take(app);
				// Under a box no upper section may be current at all; without one, the route's own
				// panel must be the current upper section.
				EXPECT_EQ(boxShown ? nullptr : panel, tracker.getSectionSwitcher()->getCurrentUpperSection());
				EXPECT_EQ(!boxShown, panel->getSectionContainer()->isVisible());
			}
		}
	}

	// The bottom panel whose lists showed "Render" gives way to the
	// recorder, and the lists come back as they were.
	TEST(UpperPanelRoutesTest, RenderHidesTheBottomPanel)
	{
		TrackerFixture app;
		Tracker& tracker = app.tracker();
		render(app);
		SectionSwitcher& switcher = *tracker.getSectionSwitcher();
		// Render closes the bottom panel outright and does not switch it to another one.
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher.getBottomSection());
		EXPECT_EQ(tracker.getSectionHDRecorder(), switcher.getCurrentUpperSection());
		// With the bottom panel gone the lists are no longer widened, so Render is hidden again.
		EXPECT_FALSE(app.control(BUTTON_RENDER)->isVisible());
	}
}
