// The roads to the transpose and quick options panels: "Transpose" of the
// main options and "Trn" of the list buttons, "Options", and the keys of
// both layouts; none of them opens a panel under a modal box.
#include "app/support/TrackerFixture.h"

#include "app/screen/MainScreenIDs.h"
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
	constexpr ux_uint32 CTRL = KeyModifierCtrl;
	constexpr ux_uint32 ALT = KeyModifierAlt;

	void pressIn(TrackerFixture& app, ux_int32 containerID, ux_int32 id)
	{
		UxContainer* container = static_cast<UxContainer*>(app.control(containerID));
		ASSERT_NE(nullptr, container);
		app.press(container->getControlByID(id));
	}

	void keyInLayout(TrackerFixture& app, EditModes mode, ux_uint16 key, ux_uint32 modifiers)
	{
		app.tracker().switchEditMode(mode);
		app.key(key, modifiers);
	}

	TEST(UpperPanelRoutesTest, ButtonsAndKeysOpenThePanelUnlessABoxIsShown)
	{
		struct Route
		{
			const char* what;
			std::function<void(TrackerFixture&)> take;
			bool options;
		};
		const Route routes[] = {
			{"Transpose of the main options", [](TrackerFixture& app) { pressIn(app, CONTAINER_MAINOPTIONS, BUTTON_TRANSPOSE); },
			 false},
			{"Trn of the list buttons", [](TrackerFixture& app) { pressIn(app, CONTAINER_LISTBUTTONS, BUTTON_TRANSPOSE); },
			 false},
			{"Options", [](TrackerFixture& app) { pressIn(app, CONTAINER_MAINOPTIONS, BUTTON_OPTIONS); }, true},
			{"Ctrl+Alt+T", [](TrackerFixture& app) { keyInLayout(app, EditModeDefault, 'T', CTRL | ALT); }, false},
			{"Ctrl+Alt+O", [](TrackerFixture& app) { keyInLayout(app, EditModeDefault, 'O', CTRL | ALT); }, true},
			{"Ctrl+T, second layout", [](TrackerFixture& app) { keyInLayout(app, EditModeFastTracker2, 'T', CTRL); },
			 false},
			{"Ctrl+O, second layout", [](TrackerFixture& app) { keyInLayout(app, EditModeFastTracker2, 'O', CTRL); },
			 true},
		};
		for (const Route& route : routes)
		{
			for (bool boxShown : {false, true})
			{
				SCOPED_TRACE(std::string(route.what) + (boxShown ? " under a box" : ""));
				TrackerFixture app;
				Tracker& tracker = app.tracker();
				SectionUpperLeft* panel = route.options ? static_cast<SectionUpperLeft*>(tracker.getSectionQuickOptions())
				                                        : tracker.getSectionTranspose();
				if (boxShown)
					tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Box", Tracker::MessageBox_OK, false);
				route.take(app);
				EXPECT_EQ(boxShown ? nullptr : panel, tracker.getSectionSwitcher()->getCurrentUpperSection());
				EXPECT_EQ(!boxShown, panel->getSectionContainer()->isVisible());
			}
		}
	}
}
