// Files named on the command line: a ZIP's module opens under the member's
// kind of name and Save writes it beside the archive, nothing left in the
// temporary directory; a file that cannot be loaded keeps its failure box,
// as the Return that follows the file is not sent over it; a file that no
// reader recognises (missing, a directory, text, a refused format, a broken
// archive) shows the open panel's box for it over the empty song.
#include "app/support/AppHarness.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/formats/SongEquality.h"
#include "support/files/TempDirectory.h"
#include "editing/ModuleEditor.h"
#include "base/System.h"
#include "base/VirtualKeys.h"
#include "app/screen/Tracker.h"
#include "app/sdl/FrontEnd.h"
#include "app/support/TrackerFixture.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxControl.h"
#include "ui/UxScreen.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

TEST(CommandLineLoadTest, AFailingFileKeepsItsBox)
{
	TempDirectory songs;
	const std::string path = writeFileIn(songs, "broken.xm", std::vector<qb_ubyte>({ 'E', 'x', 't', 'e', 'n', 'd', 'e',
	                                                                                  'd', ' ', 'M', 'o', 'd', 'u', 'l',
	                                                                                  'e', ':', ' ' }));
	AppHarness app;
	ux_int32 shown = 0;
	EXPECT_EQ(0, app.run({ path }, [&shown](AppHarness& h) {
		h.waitTicks(2);
		h.inspect([&shown] {
			const UxControl* modal = myTrackerScreen->getModalControl();
			shown = modal ? modal->getID() : 0;
		});
	}));
	EXPECT_EQ(Tracker::MESSAGEBOX_NOTICE, shown);
	for (const DeliveredEvent& event : app.events())
		EXPECT_FALSE(event.id == EventKeyPress && event.event.getWord(0) == VK_RETURN);
}

namespace
{
	const char* const LOAD_FAILED = "Error while loading/unknown format";
	const char* const CORRUPT = "Unrecognized type/corrupt file";

	struct UnopenedCase
	{
		const char* file;  // in the songs directory; made by prepare
		const char* box;
	};
}

TEST(CommandLineLoadTest, AFileNoReaderRecognisesShowsTheOpenPanelsBoxOverTheEmptySong)
{
	ASSERT_TRUE(toolAvailable("gzip"));
	TempDirectory songs;
	ASSERT_EQ(0, mkdir(songs.file("folder.xm").c_str(), 0755));
	writeFileIn(songs, "readme.txt", readmeText());
	writeFileIn(songs, "readme.zip", readmeText());
	ASSERT_TRUE(pythonZip(songs.file("text.zip"), { { "readme.txt", readmeText() } }));
	// A track-based AMF of a version no reader takes.
	std::vector<qb_ubyte> refused { 'D', 'M', 'F', 9 };
	refused.resize(2048, 0);
	writeFileIn(songs, "refused.amf", refused);
	writeFileIn(songs, "base.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	ASSERT_TRUE(runIn(songs, "gzip -c base.xm > flipped.gz"));
	std::vector<qb_ubyte> gz = readFileBytes(songs.file("flipped.gz"));
	gz[gz.size() - 8] ^= 0xFF;
	writeFileIn(songs, "flipped.gz", gz);

	const UnopenedCase cases[] = {
		{ "missing.xm", LOAD_FAILED },  { "folder.xm", LOAD_FAILED }, { "readme.txt", LOAD_FAILED },
		{ "readme.zip", LOAD_FAILED },  { "text.zip", LOAD_FAILED },  { "refused.amf", LOAD_FAILED },
		{ "flipped.gz", CORRUPT },
	};
	for (const UnopenedCase& c : cases)
	{
		SCOPED_TRACE(c.file);
		AppHarness app;
		std::string box, title;
		bool empty = false;
		EXPECT_EQ(0, app.run({ songs.file(c.file) }, [&](AppHarness& h) {
			h.inspect([&] {
				const UxControl* modal = myTrackerScreen->getModalControl();
				if (modal && modal->getID() == Tracker::MESSAGEBOX_NOTICE)
					box = messageLines(*static_cast<const UxContainer*>(modal));
				title = myTracker->getWindowTitleName().getStrBuffer();
				empty = myTracker->getModuleEditor()->isEmpty() && !myTracker->getModuleEditor()->hasChanged();
			});
		}));
		EXPECT_EQ(c.box, box);
		EXPECT_EQ("Untitled.xm", title);
		EXPECT_TRUE(empty);
		for (const DeliveredEvent& event : app.events())
			EXPECT_FALSE(event.id == EventKeyPress && event.event.getWord(0) == VK_RETURN);
	}
}

TEST(CommandLineLoadTest, AZipsModuleOpensAndSavesBesideTheArchive)
{
	TempDirectory songs;
	const std::vector<uint8_t> tune = tuneModule();
	const std::string archive = songs.file("tune.zip");
	ASSERT_TRUE(pythonZip(archive, { { "tune.mod", tune } }));
	const std::vector<qb_ubyte> zipped = readFileBytes(archive);
	writeFileIn(songs, "member.mod", std::vector<qb_ubyte>(tune.begin(), tune.end()));
	AppHarness app;
	std::string name;
	bool changed = true;
	std::vector<std::string> temporary;
	EXPECT_EQ(0, app.run({ archive }, [&](AppHarness& h) {
		h.waitTicks(2);
		h.inspect([&] {
			name = myTracker->getWindowTitleName().getStrBuffer();
			const std::string probe = System::getTempFileName();
			temporary = listDirectory(probe.substr(0, probe.rfind('/')));
			myTracker->setChanged();
			myTracker->save();
			changed = myTracker->getModuleEditor()->hasChanged();
		});
	}));
	EXPECT_EQ("tune.mod", name);
	EXPECT_EQ(std::vector<std::string>(), temporary);
	EXPECT_FALSE(changed);
	// The member's song, read back from the saved file.
	XModule original, saved;
	ASSERT_EQ(0, original.loadModule(songs.file("member.mod").c_str()));
	ASSERT_EQ(0, saved.loadModule(songs.file("tune.mod").c_str()));
	EXPECT_EQ("", SongEquality::describe(original, saved));
	EXPECT_EQ(zipped, readFileBytes(archive));
}
