// The load and save roads through the real system panels in the nested
// modal loop, answered by SDL events queued before the road runs: a song
// opened by a double click, a Save As under a typed name, and the
// overwrite questions (the panel's and the one before an imported song's
// save) whose No keeps the existing file.
#include "app/support/TrackerFixture.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/formats/ReaderFixtures.h"
#include "support/formats/SongEquality.h"
#include "support/files/TempDirectory.h"
#include "support/files/WorkingDirectoryGuard.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/dialogs/TrackerQuestions.h"
#include "editing/ModuleEditor.h"
#include "ui/support/ModalLoopFixture.h"
#include "ui/support/SDLEventRouter.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	// The selector's Ok and Cancel and its name field, the overwrite
	// question's Yes and No, the save-changes question's No.
	const UxPoint OK(130, 214), CANCEL(200, 214), NAME_FIELD(160, 194), YES(125, 136), NO(195, 136);
	const UxPoint DO_NOT_SAVE(160, 136);
	constexpr qb_ubyte C5 = 61;

	// Row i of the selector's file list.
	UxPoint row(int index)
	{
		return UxPoint(75, 76 + 2 + index * 8 + 4);
	}

	class TrackerPanelsTest : public ModalLoopFixture
	{
	protected:
		WorkingDirectoryGuard guard;
		TempDirectory directory;
		std::unique_ptr<TrackerFixture> app;

		void SetUp() override
		{
			ModalLoopFixture::SetUp();
			app.reset(new TrackerFixture());
			// The system panels with the questions' own, real dialogs.
			tracker().setUseInternalDiskBrowser(false);
			tracker().setQuestions(std::unique_ptr<TrackerQuestions>(new TrackerQuestions()));
			SDLEventRouter::install(&app->screen());
			ASSERT_EQ(0, chdir(directory.path().c_str()));
		}

		void TearDown() override
		{
			app.reset();
			ModalLoopFixture::TearDown();
		}

		Tracker& tracker() { return app->tracker(); }
		ModuleEditor& document() { return *tracker().getModuleEditor(); }

		// The song of the file with its first cell changed.
		void openEdited(const std::string& path)
		{
			ASSERT_TRUE(tracker().loadTypeFromFile(FileTypeSongAllModules, path.c_str(), true, true, false));
			document().getModule()->patterns[0].cell(0, 0)[0] = C5;
			tracker().setChanged();
		}

		// Replaces the proposed name in the save panel's field by `name`.
		static void pushTypedName(const std::string& name)
		{
			SDLEventRouter::pushClick(NAME_FIELD);
			for (int i = 0; i < 16; i++)
				SDLEventRouter::pushKey(SDLK_BACKSPACE, 8);
			for (char c : name)
				SDLEventRouter::pushKey((SDLKey)c, (ux_uint16)c);
			SDLEventRouter::pushKey(SDLK_RETURN, 13);
		}
	};
}

TEST_F(TrackerPanelsTest, ADoubleClickInTheOpenPanelLoadsTheSongAndCancelKeepsIt)
{
	const std::vector<uint8_t> tune = tuneModule();
	const std::string path = writeFileIn(directory, "tune.mod", std::vector<qb_ubyte>(tune.begin(), tune.end()));
	ModuleEditor plain;
	ASSERT_TRUE(plain.openSong(path.c_str()));
	// "..", then the one module.
	SDLEventRouter::pushDoubleClick(row(1));
	EXPECT_TRUE(tracker().loadTypeWithDialog(FileTypeSongAllModules, true, true));
	EXPECT_EQ(nullptr, app->screen().getModalControl());
	EXPECT_STREQ("tune.mod", tracker().getWindowTitleName().getStrBuffer());
	EXPECT_EQ("", SongEquality::describe(*plain.getModule(), *document().getModule()));
	EXPECT_FALSE(document().hasChanged());

	document().getModule()->header.speed++;
	tracker().setChanged();
	// Cancel is no failure and loads nothing; the changed song is asked
	// about first (No keeps it unsaved).
	SDLEventRouter::pushClick(DO_NOT_SAVE);
	SDLEventRouter::pushClick(CANCEL);
	EXPECT_TRUE(tracker().loadTypeWithDialog(FileTypeSongAllModules, true, true));
	EXPECT_EQ(nullptr, app->screen().getModalControl());
	EXPECT_EQ(plain.getModule()->header.speed + 1, document().getModule()->header.speed);
	EXPECT_TRUE(document().hasChanged());
}

TEST_F(TrackerPanelsTest, SaveAsWritesTheNameTypedIntoTheSavePanel)
{
	const std::string original = writeFileIn(directory, "tune.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	openEdited(original);
	pushTypedName("edited.xm");
	SDLEventRouter::pushClick(OK);
	tracker().saveAs();
	EXPECT_EQ(nullptr, app->screen().getModalControl());
	EXPECT_STREQ("edited.xm", tracker().getWindowTitleName().getStrBuffer());
	EXPECT_FALSE(document().hasChanged());
	EXPECT_EQ(XMBuilder::bytes(XMFixtures::twoInstruments()), readFileBytes(original));
	ModuleEditor written;
	ASSERT_TRUE(written.openSong(directory.file("edited.xm").c_str()));
	EXPECT_EQ("", SongEquality::describe(*document().getModule(), *written.getModule()));
	EXPECT_EQ(C5, written.getModule()->patterns[0].cell(0, 0)[0]);
}

// The panel proposes the song's own name, which exists: Ok asks, No goes
// back to the panel and its Cancel writes nothing; the same with Yes
// replaces the file.
TEST_F(TrackerPanelsTest, SaveAsOntoAnExistingFileAsksAndNoKeepsIt)
{
	const std::vector<qb_ubyte> old = XMBuilder::bytes(XMFixtures::twoInstruments());
	const std::string path = writeFileIn(directory, "tune.xm", old);
	openEdited(path);
	SDLEventRouter::pushClick(OK);
	SDLEventRouter::pushClick(NO);
	SDLEventRouter::pushClick(CANCEL);
	tracker().saveAs();
	EXPECT_EQ(nullptr, app->screen().getModalControl());
	EXPECT_EQ(old, readFileBytes(path));
	EXPECT_TRUE(document().hasChanged());
	EXPECT_EQ(std::vector<std::string>({ "tune.xm" }), directory.entries());

	SDLEventRouter::pushClick(OK);
	SDLEventRouter::pushClick(YES);
	tracker().saveAs();
	EXPECT_NE(old, readFileBytes(path));
	EXPECT_FALSE(document().hasChanged());
	EXPECT_EQ(std::vector<std::string>({ "tune.xm" }), directory.entries());
}

// Save of an imported song over another file of the name it is saved
// under: the real question's No keeps that file and the song changed, Yes
// replaces it.
TEST_F(TrackerPanelsTest, SavingAnImportedSongOverAnotherFileAsksFirst)
{
	const std::vector<uint8_t> s3m = readerFixtureBytes("S3M");
	const std::string imported = writeFileIn(directory, "imp.s3m", std::vector<qb_ubyte>(s3m.begin(), s3m.end()));
	const std::vector<uint8_t> text = readmeText();
	const std::vector<qb_ubyte> unrelated(text.begin(), text.end());
	const std::string beside = writeFileIn(directory, "imp.xm", unrelated);
	openEdited(imported);
	SDLEventRouter::pushClick(NO);
	tracker().save();
	EXPECT_EQ(nullptr, app->screen().getModalControl());
	EXPECT_EQ(unrelated, readFileBytes(beside));
	EXPECT_TRUE(document().hasChanged());

	SDLEventRouter::pushClick(YES);
	tracker().save();
	EXPECT_NE(unrelated, readFileBytes(beside));
	EXPECT_FALSE(document().hasChanged());
}
