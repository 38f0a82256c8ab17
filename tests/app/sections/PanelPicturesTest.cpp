// The transpose and quick options panels and the panning dialog as the
// screen paints them over a song of two instruments (each picture looked
// at before it was stored): the panel's or the frame's rectangle only.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/DialogPanning.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionTranspose.h"
#include "editing/PlayerController.h"
#include "ui/UxContainer.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/support/Golden.h"

#include <gtest/gtest.h>

namespace
{
	class PanelPicturesTest : public ::testing::Test
	{
	protected:
		PanelPicturesTest() : path(writeSong(directory)), app(320, 240, path) {}

		static std::string writeSong(TempDirectory& directory)
		{
			const std::string file = directory.file("panels.xm");
			TempDirectory::writeFile(file, XMBuilder::bytes(XMFixtures::twoInstruments()));
			return file;
		}

		// What the screen shows inside the control's rectangle.
		RgbImage shown(const UxControl& control)
		{
			app.screen().paint(true, false);
			const UxRect r = control.getBounds();
			return area(app.device().snapshot(), r.x1, r.y1, r.width(), r.height());
		}

		TempDirectory directory;
		std::string path;
		TrackerFixture app;
	};
}

TEST_F(PanelPicturesTest, TheTransposePanel)
{
	app.press(MainScreenIDs::BUTTON_TRANSPOSE);
	EXPECT_TRUE(matchesGolden("transpose-panel", shown(*app.tracker().getSectionTranspose()->getSectionContainer())));
}

// The song's Fasttracker 2 mode greys the Protracker controls.
TEST_F(PanelPicturesTest, TheQuickOptionsPanel)
{
	app.press(MainScreenIDs::BUTTON_OPTIONS);
	EXPECT_TRUE(matchesGolden("quick-options-panel",
	                          shown(*app.tracker().getSectionQuickOptions()->getSectionContainer())));
}

// Opened under Protracker 2 on the configured default panning.
TEST_F(PanelPicturesTest, ThePanningDialog)
{
	app.tracker().getPlayerController()->switchPlayMode(PlayerController::PlayModeProTracker2, true);
	app.press(MainScreenIDs::BUTTON_OPTIONS);
	SectionQuickOptions& options = *app.tracker().getSectionQuickOptions();
	app.press(static_cast<UxContainer*>(options.getSectionContainer())
	              ->getControlByID(SectionQuickOptions::BUTTON_DEFAULT_PANNING));
	ASSERT_EQ(options.getDialogPanning()->getMessageBoxContainer(), app.screen().getModalControl());
	EXPECT_TRUE(matchesGolden("panning-dialog", shown(*options.getDialogPanning()->getMessageBoxContainer())));
}
