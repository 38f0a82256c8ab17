// The transpose, quick options, advanced edit, optimize, recorder,
// instrument and sample panels, the panning dialog and the optimize log
// as the screen paints them over a song of two instruments (each picture
// looked at before it was stored): the panel's or the frame's rectangle
// only.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/DialogPanning.h"
#include "app/support/PanelSongs.h"
#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionAdvancedEdit.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionOptimize.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/sections/SectionSamples.h"
#include "app/sections/SectionTranspose.h"
#include "editing/PlayerController.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/support/Golden.h"

#include <gtest/gtest.h>

namespace
{
	// What the screen shows inside the control's rectangle.
	RgbImage shownArea(TrackerFixture& app, const UxControl& control)
	{
		app.screen().paint(true, false);
		const UxRect r = control.getBounds();
		return area(app.device().snapshot(), r.x1, r.y1, r.width(), r.height());
	}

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

		RgbImage shown(const UxControl& control) { return shownArea(app, control); }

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

TEST_F(PanelPicturesTest, TheAdvancedEditPanel)
{
	app.press(MainScreenIDs::BUTTON_ADVANCED_EDIT);
	EXPECT_TRUE(matchesGolden("advanced-edit-panel",
	                          shown(*app.tracker().getSectionAdvancedEdit()->getSectionContainer())));
}

// The stored defaults: "Crunch headers" greyed, everything else checked.
TEST_F(PanelPicturesTest, TheOptimizePanel)
{
	app.press(MainScreenIDs::BUTTON_OPTIMIZE);
	EXPECT_TRUE(matchesGolden("optimize-panel", shown(*app.tracker().getSectionOptimize()->getSectionContainer())));
}

// Analyze of the song, which uses all it holds: the log of zeros.
TEST_F(PanelPicturesTest, TheOptimizeLog)
{
	app.press(MainScreenIDs::BUTTON_OPTIMIZE);
	app.press(SectionOptimize::BUTTON_ANALYZE);
	UxDialogBase& log = *app.tracker().getSectionOptimize()->getMessageBox();
	ASSERT_EQ(log.getMessageBoxContainer(), app.screen().getModalControl());
	EXPECT_TRUE(matchesGolden("optimize-log", shown(*log.getMessageBoxContainer())));
}

// File mode without a name, then sample mode on the first slot.
TEST_F(PanelPicturesTest, TheRecorderPanelInBothModes)
{
	app.tracker().eventKeyDownBinding_InvokeSectionHDRecorder();
	const UxControl& panel = *app.tracker().getSectionHDRecorder()->getSectionContainer();
	EXPECT_TRUE(matchesGolden("recorder-panel-file", shown(panel)));
	app.press(SectionHDRecorder::BUTTON_MODE);
	EXPECT_TRUE(matchesGolden("recorder-panel-sample", shown(panel)));
}

// The panels' song: the lead's volume envelope of four points with
// sustain and loop, its sample's fields, the piano's map in play mode.
TEST(InstrumentPanelPictures, AtTheHandheldsSizeAndLarger)
{
	TempDirectory directory;
	const std::string path = directory.file("tune.xm");
	TempDirectory::writeFile(path, XMBuilder::bytes(PanelSongs::tune()));
	struct Case
	{
		ux_int32 width, height;
		const char* golden;
	};
	// Wider, the piano's container and the piano reach across the screen.
	for (const Case& c : { Case{320, 240, "instrument-panel"}, Case{640, 480, "instrument-panel-640x480"} })
	{
		TrackerFixture app(c.width, c.height, path);
		app.press(MainScreenIDs::BUTTON_INSTRUMENT_EDITOR);
		EXPECT_TRUE(matchesGolden(c.golden, shownArea(app, *app.tracker().getSectionInstruments()->getOuterContainer())));
	}
}

// The lead's looped 8-bit wave fitted into the view, its loop in the
// fields, C-4 as the preview note.
TEST(SamplePanelPictures, TheLeadSample)
{
	TempDirectory directory;
	const std::string path = directory.file("tune.xm");
	TempDirectory::writeFile(path, XMBuilder::bytes(PanelSongs::tune()));
	TrackerFixture app(320, 240, path);
	app.press(MainScreenIDs::BUTTON_SAMPLE_EDITOR);
	EXPECT_TRUE(matchesGolden("sample-panel", shownArea(app, *app.tracker().getSectionSamples()->getOuterContainer())));
}
