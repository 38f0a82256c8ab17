// The real program in a real X11 window under xvfb-run: it opens the song
// named on its command line and names it in the caption, its window is
// 320x240, or twice that with the configured scale factor 2, and shows the
// main screen as the harness's frame and the main page's picture show it;
// clicks on the page buttons show the song and instrument pages, the window
// manager's close ends it with 0, Ctrl+Q ends it with 0, TERM ends it with
// 0 and the settings written (after an edit leaving a backup that
// libopenmpt reads), SEGV leaves a backup that libxmp loads, and typed keys
// arrive as the translation tables say; the pattern view edits by typed
// keys and the pointer; a missing file on the command line shows the load
// failure; a name typed with the MOD extension in the XM save panel saves a
// MOD after its warning; Ctrl+S saves a song named on the command line into
// its own folder after start-up went to another.
#include "app/views/PatternViewGeometry.h"
#include "peer/OpenMPTPeer.h"
#include "TrackerXvfbFixture.h"

#include "app/support/AppHarness.h"
#include "app/support/ModulePeers.h"
#include "app/support/SettingsFormTesting.h"
#include "app/support/TrackerFixture.h"

#include "support/archives/ArchiveFixtures.h"
#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "app/screen/MainScreenIDs.h"
#include "app/settings/TrackerConfig.h"
#include "app/sdl/FrontEnd.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxScreen.h"
#include "base/UxDictionaryKey.h"
#include "base/UxRect.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"
#include "ui/support/Golden.h"
#include "ui/support/TextProbe.h"
#include "ui/support/XwdReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	const char* const SONG_CAPTION = "QuibbTracker - tune.xm";
	const char* const CONFIG_NAME = ".quibbtracker_config";

	class TrackerXvfbTest : public TrackerXvfbFixture
	{
	protected:
		void SetUp() override
		{
			TrackerXvfbFixture::SetUp();
			writeFileIn(home, "tune.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
		}
	};

	// The jam piano's keys down to the row that marks a sounding key's top,
	// (113, 121) to (296, 148) unscaled, painted black.
	void hidePianoKeys(RgbImage& picture, int scale)
	{
		for (int y = 121 * scale; y < 148 * scale && y < picture.height; y++)
			for (int x = 113 * scale; x < 296 * scale && x < picture.width; x++)
				picture.set(x, y, UxColor(0, 0, 0));
	}

	RgbImage golden(const std::string& name)
	{
		RgbImage picture;
		EXPECT_TRUE(readPPM(std::string(QB_GOLDEN_DIR) + "/" + name + ".ppm", picture)) << name;
		return picture;
	}
}

// The pictures are the ones the tests of the screen store for the same
// song; the page buttons are clicked where the bottom bar has them.
TEST_F(TrackerXvfbTest, ShowsTheMainScreenSwitchesPagesByClicksAndEndsWhenTheWindowIsClosed)
{
	EXPECT_EQ(0, runInXvfb("pages", QB_TRACKER_PROGRAM, SONG_CAPTION, "-bpp 32 -nosplash tune.xm"));
	const RgbImage mainPage = screenshot("page-main.xwd");
	EXPECT_EQ(320, mainPage.width);
	EXPECT_EQ(240, mainPage.height);
	// The jam piano shows the notes that sounded when Escape stopped the
	// song, which depends on the moment: its keys are left out.
	RgbImage shownMain = mainPage;
	RgbImage expectedMain = golden("main-screen-page-main");
	hidePianoKeys(shownMain, 1);
	hidePianoKeys(expectedMain, 1);
	EXPECT_TRUE(shownMain == expectedMain) << "the window is in xvfb-page-main.png";
	if (!(shownMain == expectedMain))
		writePNG("xvfb-page-main.png", mainPage);
	// What a page shows of the song: the song page its title and orders
	// (the tempo comes with the player's reset after a load), the
	// instrument page its whole lower area; the bottom bar its button.
	// Rectangles as (left, top, right, bottom).
	const UxRect bottomBar(0, 224, 320, 240);
	const struct
	{
		const char* page;
		std::vector<UxRect> shows;
	} pages[] = {
		{ "song", { UxRect(114, 160, 320, 184), UxRect(0, 160, 114, 224), bottomBar } },
		{ "instruments", { UxRect(0, 160, 320, 224), bottomBar } },
	};
	for (const auto& page : pages)
	{
		SCOPED_TRACE(page.page);
		const RgbImage shown = screenshot(std::string("page-") + page.page + ".xwd");
		const RgbImage expected = golden(std::string("main-screen-page-") + page.page);
		bool same = true;
		for (const UxRect& r : page.shows)
		{
			const bool sameArea = area(shown, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1) ==
			                      area(expected, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
			EXPECT_TRUE(sameArea) << "at (" << r.x1 << ", " << r.y1 << "), the window is in xvfb-page-" << page.page
			                      << ".png";
			same = same && sameArea;
		}
		if (!same)
			writePNG(std::string("xvfb-page-") + page.page + ".png", shown);
	}
	EXPECT_EQ(std::string::npos, log.find("could not be asked to close")) << log;
}

// Without a configuration file the window is 320x240; a file with the scale
// factor 2 doubles it, and the picture is still what the harness shows for
// the same start with the same file.
TEST_F(TrackerXvfbTest, ShowsTheSongInAWindowOfTheConfiguredScaleAndQuitsWithCtrlQ)
{
	struct ScaleCase
	{
		const char* what;
		Entries configuration;
		int width;
		int height;
	};
	const ScaleCase cases[] = {
		{ "no configuration file", {}, 320, 240 },
		{ "scale factor 2", { { "SCREENSCALEFACTOR", "2" } }, 640, 480 },
	};
	for (const ScaleCase& c : cases)
	{
		SCOPED_TRACE(c.what);
		if (!c.configuration.empty())
			TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm(c.configuration));
		EXPECT_EQ(0, runInXvfb("quit", QB_TRACKER_PROGRAM, SONG_CAPTION, "-bpp 32 -nosplash tune.xm"));
		const std::string geometry = fileText(home.file("geometry.txt"));
		EXPECT_EQ(c.width, geometryValue(geometry, "WIDTH")) << geometry;
		EXPECT_EQ(c.height, geometryValue(geometry, "HEIGHT")) << geometry;
		RgbImage window;
		std::string error;
		ASSERT_TRUE(readXWD(home.file("window.xwd"), window, error)) << error;

		// The same start in the harness (dummy video).
		TempDirectory songs;
		writeFileIn(songs, "tune.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
		AppHarness app;
		if (!c.configuration.empty())
			TempDirectory::writeFile(app.home().file(CONFIG_NAME), storedForm(c.configuration));
		RgbImage frame;
		// The song starts playing; Escape stops it and F9 takes the cursor
		// back to the top, as the script does in the window.
		EXPECT_EQ(0, app.run({ "-bpp", "32", songs.file("tune.xm") }, [&frame](AppHarness& h) {
			h.waitTicks(2);
			h.inspect([] {
				for (ux_uint16 key : { VK_ESCAPE, VK_F9 })
				{
					UxEvent event = UxEvent::key(EventKeyPress, key, 0, 0);
					myTrackerScreen->raiseEvent(&event);
				}
			});
			h.waitTicks(2);
			frame = h.frame();
		}));
		// The jam piano shows the notes that sounded when the song stopped,
		// which depends on the moment: its keys are left out.
		const int scale = c.width / 320;
		hidePianoKeys(frame, scale);
		hidePianoKeys(window, scale);
		EXPECT_TRUE(frame == window) << "the window is in xvfb-window.png, the frame in harness-frame.png";
		if (!(frame == window))
		{
			writePNG("xvfb-window.png", window);
			writePNG("harness-frame.png", frame);
		}
	}
}

TEST_F(TrackerXvfbTest, TermEndsTheProgramWithZero)
{
	EXPECT_EQ(0, runInXvfb("TERM", QB_TRACKER_PROGRAM, SONG_CAPTION, "-nosplash tune.xm"));
	EXPECT_NE(std::string::npos, fileText(home.file("stderr.txt")).find("\nTERM signal received.\n"));
	EXPECT_FALSE(fileExists(home.file("BACKUP00.XM")));
	TrackerSettingsDatabase written;
	ASSERT_TRUE(readDatabase(written, readFileBytes(home.file(CONFIG_NAME)))) << "the settings are written";
	EXPECT_EQ(120u, entriesOf(written).size());
}

TEST_F(TrackerXvfbTest, SegvLeavesABackupThatLibxmpLoads)
{
	EXPECT_EQ(128 + SIGSEGV, runInXvfb("SEGV", QB_TRACKER_PROGRAM, SONG_CAPTION, "-nosplash tune.xm"));
	const std::string error = fileText(home.file("stderr.txt"));
	EXPECT_NE(std::string::npos, error.find("\nA backup has been saved to " + home.file("BACKUP00.XM") + "\n\n"))
		<< error;
	EXPECT_TRUE(xmpLoadsModule(home.file("BACKUP00.XM")));
}

TEST_F(TrackerXvfbTest, TypedKeysArriveAsTheTablesSay)
{
	EXPECT_EQ(0, runInXvfb("keys", QB_KEY_PROBE, "QuibbTracker - Untitled.xm", "-nosplash"));
	// The probe's lines among what the audio driver says as it starts.
	const std::string output = fileText(home.file("stdout.txt"));
	std::string keys;
	for (size_t at = output.find("KEY "); at != std::string::npos; at = output.find("\nKEY ", at + 1))
	{
		const size_t start = output[at] == '\n' ? at + 1 : at;
		keys += output.substr(start, output.find('\n', start) + 1 - start);
	}
	EXPECT_EQ(0u, keys.find("KEY 49 2 49\nKEY 27 1 27\nKEY 38 18656 0\nKEY 65 30 97\n")) << output << log;
}

// A first run: the new song in the caption, the main screen in the
// built-in palette, audio playing into the disk driver's capture; "Exit"
// and "Yes" end it with 0 and the settings are written.
TEST_F(TrackerXvfbTest, AFirstRunShowsTheBuiltInPaletteAndExitWithYesWritesTheSettings)
{
	setenv("TRACKER_AUDIODRIVER", "disk", 1);
	const int status = runInXvfb("exit", QB_TRACKER_PROGRAM, "QuibbTracker - Untitled.xm", "-bpp 32 -nosplash");
	unsetenv("TRACKER_AUDIODRIVER");
	EXPECT_EQ(0, status) << log;
	const std::string geometry = fileText(home.file("geometry.txt"));
	EXPECT_EQ(320, geometryValue(geometry, "WIDTH")) << geometry;
	EXPECT_EQ(240, geometryValue(geometry, "HEIGHT")) << geometry;
	EXPECT_TRUE(matchesGolden("start-first-run", screenshot("window.xwd")));
	long before = 0, after = 0;
	const size_t at = log.find("CAPTURE ");
	ASSERT_NE(std::string::npos, at) << log;
	ASSERT_EQ(2, sscanf(log.c_str() + at, "CAPTURE %ld %ld", &before, &after)) << log;
	EXPECT_GT(after, before) << "the capture grows while the program runs";
	TrackerSettingsDatabase written;
	ASSERT_TRUE(readDatabase(written, readFileBytes(home.file(CONFIG_NAME))));
	const Entries entries = entriesOf(written);
	ASSERT_EQ(120u, entries.size());
	EXPECT_EQ(Entries::value_type("VERSION", "36997"), entries[0]);
	EXPECT_EQ(Entries::value_type("PLAYMODE", "FASTTRACKER2"), entries[10]);
}

// A prepared configuration: the window twice as large, the second built-in
// palette, the tall order list, ProTracker 2 kept with its four channels.
// Closing the window asks nothing, and the kept play mode and the unknown
// key are written back.
TEST_F(TrackerXvfbTest, APreparedConfigurationIsAppliedAndKeptWhenTheWindowCloses)
{
	const Entries prepared = {
		{ "SCREENSCALEFACTOR", "2" },
		{ "ACTIVECOLORS", TrackerConfig::predefinedColorPalettes[1].getStrBuffer() },
		{ "EXTENDEDORDERLIST", "1" },
		{ "PLAYMODEKEEPSETTINGS", "1" },
		{ "PLAYMODE", "PROTRACKER2" },
		{ "NOT_A_SETTING", "kept" },
	};
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm(prepared));
	EXPECT_EQ(0, runInXvfb("close", QB_TRACKER_PROGRAM, "QuibbTracker - Untitled.xm", "-bpp 32 -nosplash"));
	const std::string geometry = fileText(home.file("geometry.txt"));
	EXPECT_EQ(640, geometryValue(geometry, "WIDTH")) << geometry;
	EXPECT_EQ(480, geometryValue(geometry, "HEIGHT")) << geometry;
	EXPECT_TRUE(matchesGolden("start-prepared", screenshot("window.xwd")));
	TrackerSettingsDatabase written;
	ASSERT_TRUE(readDatabase(written, readFileBytes(home.file(CONFIG_NAME))));
	EXPECT_EQ("PROTRACKER2", std::string(written.restore("PLAYMODE")->getStringValue().getStrBuffer()));
	EXPECT_EQ("1", std::string(written.restore("EXTENDEDORDERLIST")->getStringValue().getStrBuffer()));
	ASSERT_TRUE(written.hasKey("NOT_A_SETTING"));
	EXPECT_EQ("kept", std::string(written.restore("NOT_A_SETTING")->getStringValue().getStrBuffer()));
}

namespace
{
	// A song of one empty 64-row pattern over four channels and one
	// instrument, for the notes typed in.
	XMBuilder::Song emptyFourChannels()
	{
		XMBuilder::Song song;
		song.channels = 4;
		song.orders = { 0 };
		song.patterns = { XMBuilder::Pattern(64) };
		song.instruments = { XMBuilder::Instrument(XMFixtures::loopedSquare(64)) };
		return song;
	}

	struct Note
	{
		ux_int32 channel;
		ux_int32 row;
		const char* text;
	};

	// z, s and x from row 0 of the first channel.
	const std::vector<Note> TYPED_NOTES = { { 0, 0, "C-4" }, { 0, 1, "C#4" }, { 0, 2, "D-4" } };

	// The same start in memory: where the program's pattern view has its
	// cells, headings and text with the cursor on a row.
	class ViewLayout
	{
	public:
		explicit ViewLayout(const std::string& song) :
			same(320, 240, song),
			view(*static_cast<PatternEditorControl*>(
				same.screen().getControlByID(MainScreenIDs::CONTROL_PATTERN_VIEW))),
			geometry(view)
		{
		}

		// The view's geometry with the cursor on the row (its row kept in
		// the middle).
		const PatternViewGeometry& atRow(ux_int32 row)
		{
			view.setRow(row, true);
			return geometry;
		}

		// A window point as the script takes it, "x y".
		static std::string point(const UxPoint& at) { return std::to_string(at.x) + " " + std::to_string(at.y); }

		// The notes in the screenshot with the cursor on the row.
		void expectNotes(const RgbImage& shown, ux_int32 cursorRow, const std::vector<Note>& notes)
		{
			MemoryDisplayDevice device(320, 240, 32);
			copyToDevice(shown, device);
			const PatternViewGeometry& g = atRow(cursorRow);
			for (const Note& note : notes)
				EXPECT_TRUE(textAt(device, g.slotLeft(note.channel) + view.getColumnOffsets()[0], g.rowTop(note.row),
				                   view.getFont(), note.text, TrackerConfig::colorPatternEditorNote))
					<< "channel " << note.channel << ", row " << note.row;
		}

		const UxFont* font() const { return view.getFont(); }

	private:
		TrackerFixture same;
		PatternEditorControl& view;
		const PatternViewGeometry geometry;
	};
}

// The program started on a 4-channel song, in its default key layout, the
// song it starts playing stopped and the cursor back at the top: a click
// on row 0 of the first channel puts the cursor there, z, s and x write
// C-4, C#4 and D-4 down the channel; a right click on the heading of
// channel 2 mutes it, and the left button held in the grid opens the
// channel menu.
TEST_F(TrackerXvfbTest, EditsThePatternByTypedKeysAndThePointer)
{
	writeFileIn(home, "edit.xm", XMBuilder::bytes(emptyFourChannels()));
	ViewLayout layout(home.file("edit.xm"));
	environment = "CELL='" + ViewLayout::point(layout.atRow(0).cell(0, 0, 0)) + "' HEADING='" +
	              ViewLayout::point(layout.atRow(0).heading(2)) + "' GRID='" +
	              ViewLayout::point(layout.atRow(3).cell(3, 6, 0)) + "'";
	ASSERT_EQ(0, runInXvfb("edit", QB_TRACKER_PROGRAM, "QuibbTracker - edit.xm", "-bpp 32 -nosplash edit.xm"));
	layout.expectNotes(screenshot("edit-notes.xwd"), 3, TYPED_NOTES);

	MemoryDisplayDevice muted(320, 240, 32);
	copyToDevice(screenshot("edit-mute.xwd"), muted);
	const PatternViewGeometry& g = layout.atRow(3);
	bool shown = false;
	for (ux_int32 x = g.slotLeft(2); x < g.slotLeft(3) && !shown; x++)
		for (ux_int32 y = 0; y < g.heading(2).y && !shown; y++)
			shown = textAt(muted, x, y, layout.font(), "3 <Mute>", UxColor(128, 128, 128));
	EXPECT_TRUE(shown) << "the heading of channel 2";

	EXPECT_TRUE(matchesGolden("tracker-pattern-edit-menu", screenshot("edit-menu.xwd")));
	keepScreenshotsOnFailure({ "edit-notes", "edit-mute" });
}

// The three typed notes, three rows up, Shift+Down twice selects them,
// Ctrl+C copies, Tab goes to the next channel and Ctrl+V pastes them where
// the cursor stands, rows 2 to 4.
TEST_F(TrackerXvfbTest, KeyboardSelectionIsCopiedToTheNextChannel)
{
	writeFileIn(home, "edit.xm", XMBuilder::bytes(emptyFourChannels()));
	ViewLayout layout(home.file("edit.xm"));
	environment = "CELL='" + ViewLayout::point(layout.atRow(0).cell(0, 0, 0)) + "'";
	ASSERT_EQ(0, runInXvfb("edit-copy", QB_TRACKER_PROGRAM, "QuibbTracker - edit.xm", "-bpp 32 -nosplash edit.xm"));
	std::vector<Note> pasted = TYPED_NOTES;
	for (const Note& note : TYPED_NOTES)
		pasted.push_back({ 1, note.row + 2, note.text });
	layout.expectNotes(screenshot("edit-paste.xwd"), 2, pasted);
	keepScreenshotsOnFailure({ "edit-paste" });
}

// The second key layout from the configuration file: with the song stopped
// Space switches editing on (without it no note is written), Alt+D goes to
// channel 10 mod 4 = 2, the grave key twice raises the row add from 1 to 3,
// and a note written there moves the cursor 3 rows down.
TEST_F(TrackerXvfbTest, SecondKeyLayoutJumpsByAltLetterAndAdvancesByTheRowAdd)
{
	writeFileIn(home, "edit.xm", XMBuilder::bytes(emptyFourChannels()));
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({ { "EDITMODE", "1" } }));
	ViewLayout layout(home.file("edit.xm"));
	environment = "CELL='" + ViewLayout::point(layout.atRow(0).cell(0, 0, 0)) + "'";
	ASSERT_EQ(0, runInXvfb("edit-ft2", QB_TRACKER_PROGRAM, "QuibbTracker - edit.xm", "-bpp 32 -nosplash edit.xm"));
	layout.expectNotes(screenshot("edit-ft2.xwd"), 3, { { 2, 0, "C-4" } });
	keepScreenshotsOnFailure({ "edit-ft2" });
}

namespace
{
	const char* const NEW_SONG_CAPTION = "QuibbTracker - Untitled.xm";

	bool hasColour(const RgbImage& picture, const UxColor& colour)
	{
		for (int y = 0; y < picture.height; y++)
		{
			for (int x = 0; x < picture.width; x++)
			{
				if (picture.at(x, y) == colour)
					return true;
			}
		}
		return false;
	}
}

// A ZIP named on the command line: the song takes the member's kind of
// name, the unpacked file is gone once loaded, Ctrl+S writes tune.mod
// beside the archive without a panel, and the archive stays as it was.
TEST_F(TrackerXvfbTest, AZipsModuleOpensAndCtrlSSavesItBesideTheArchive)
{
	if (!toolAvailable("zip"))
		GTEST_SKIP() << "zip is not installed";
	const std::vector<uint8_t> tune = tuneModule();
	writeFileIn(home, "tune.mod.orig", std::vector<qb_ubyte>(tune.begin(), tune.end()));
	ASSERT_TRUE(runIn(home, "cp tune.mod.orig tune.mod && zip -q tune.zip tune.mod && rm tune.mod"));
	const std::vector<qb_ubyte> zipped = readFileBytes(home.file("tune.zip"));
	TempDirectory temporary;
	const char* previous = getenv("TMPDIR");
	const std::string kept = previous ? previous : "";
	setenv("TMPDIR", temporary.path().c_str(), 1);
	const int status = runInXvfb("zipsave", QB_TRACKER_PROGRAM, "QuibbTracker - tune.mod", "-nosplash tune.zip");
	if (previous)
		setenv("TMPDIR", kept.c_str(), 1);
	else
		unsetenv("TMPDIR");
	EXPECT_EQ(0, status);
	EXPECT_NE(std::string::npos, log.find("TEMPFILES 0")) << log;
	EXPECT_EQ("QuibbTracker - tune.mod\n", fileText(home.file("caption-1.txt")));
	EXPECT_TRUE(xmpLoadsModule(home.file("tune.mod")));
	EXPECT_EQ(zipped, readFileBytes(home.file("tune.zip")));
	EXPECT_EQ(std::vector<std::string>(), temporary.entries());
}

namespace
{
	// Whether the record button 552 shows the record colour on the main
	// page: its rectangle as the program lays it out.
	bool recordButtonShowsRecordColour(const RgbImage& window)
	{
		TrackerFixture app;
		const UxControl* button =
			static_cast<UxContainer*>(app.screen().getControlByID(MainScreenIDs::CONTAINER_MAINOPTIONS))
				->getControlByID(MainScreenIDs::BUTTON_RECORD);
		const UxPoint at = button->getLocation();
		return hasColour(area(window, at.x, at.y, button->getSize().width, button->getSize().height),
		                 TrackerConfig::colorRecordModeButtonText);
	}
}

// The own layout (K0): a letter with the instrument list focused only
// plays; after Space (Edit: the pattern view takes the focus) it writes a
// note and the caption says so. Ctrl+Q and Return (Yes) bring the save
// question, whose "No" ends the program with 0 and writes no song.
TEST_F(TrackerXvfbTest, OwnLayoutNoteAfterSpaceMarksTheSongModifiedAndNoToSavingQuits)
{
	EXPECT_EQ(0, runInXvfb("modified0", QB_TRACKER_PROGRAM, NEW_SONG_CAPTION, "-bpp 32 -nosplash"));
	EXPECT_EQ(std::string(NEW_SONG_CAPTION) + "\n", fileText(home.file("caption-1.txt")));
	EXPECT_EQ(std::string(NEW_SONG_CAPTION) + " (modified)\n", fileText(home.file("caption-2.txt")));
	EXPECT_TRUE(asksToSave(screenshot("save-question.xwd")));
	EXPECT_FALSE(fileExists(home.file("Untitled.xm")));
	keepScreenshotsOnFailure({ "save-question" });
}

// The Fasttracker II layout (K1, EDITMODE 1): a letter changes nothing
// while editing is off; Space switches it on, the record button's text in
// the record colour; then the letter writes a note. Escape asks to quit,
// Return says Yes, and "No" to saving ends the program with 0.
TEST_F(TrackerXvfbTest, FastTrackerLayoutNoteAfterSpaceMarksTheSongModifiedAndNoToSavingQuits)
{
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({ { "EDITMODE", "1" } }));
	EXPECT_EQ(0, runInXvfb("modified1", QB_TRACKER_PROGRAM, NEW_SONG_CAPTION, "-bpp 32 -nosplash"));
	EXPECT_EQ(std::string(NEW_SONG_CAPTION) + "\n", fileText(home.file("caption-1.txt")));
	EXPECT_FALSE(recordButtonShowsRecordColour(screenshot("before.xwd")));
	EXPECT_TRUE(recordButtonShowsRecordColour(screenshot("editing.xwd")));
	EXPECT_EQ(std::string(NEW_SONG_CAPTION) + " (modified)\n", fileText(home.file("caption-2.txt")));
	EXPECT_TRUE(asksToSave(screenshot("save-question.xwd")));
	EXPECT_FALSE(fileExists(home.file("Untitled.xm")));
	keepScreenshotsOnFailure({ "before", "editing", "save-question" });
}

namespace
{
	// The cells libopenmpt reads differently in the two songs, as
	// "pattern/row/channel note n"; the songs' shapes must agree.
	std::vector<std::string> changedCells(const std::vector<qb_ubyte>& original, const std::vector<qb_ubyte>& saved)
	{
		PeerView before, after;
		std::vector<std::string> changed;
		EXPECT_TRUE(OpenMPTPeer::read(original, before));
		EXPECT_TRUE(OpenMPTPeer::read(saved, after));
		EXPECT_EQ(before.patterns.size(), after.patterns.size());
		EXPECT_EQ(before.channels, after.channels);
		if (before.patterns.size() != after.patterns.size() || before.channels != after.channels)
			return { "the songs differ in shape" };
		for (size_t p = 0; p < before.patterns.size(); p++)
		{
			EXPECT_EQ(before.patterns[p].rows, after.patterns[p].rows);
			for (int row = 0; row < std::min(before.patterns[p].rows, after.patterns[p].rows); row++)
			{
				for (int channel = 0; channel < before.channels; channel++)
				{
					const PeerView::Cell& was = before.cell((int)p, row, channel);
					const PeerView::Cell& is = after.cell((int)p, row, channel);
					if (was.note != is.note || was.instrument != is.instrument ||
					    was.volumeEffect != is.volumeEffect || was.volumeOperand != is.volumeOperand ||
					    was.effect != is.effect || was.operand != is.operand)
						changed.push_back(std::to_string(p) + "/" + std::to_string(row) + "/" +
						                  std::to_string(channel) + " note " + std::to_string(is.note));
				}
			}
		}
		return changed;
	}

	// The saved song is the original with one note typed on the first
	// channel: C-5, where the cursor was.
	::testing::AssertionResult holdsTheTypedNote(const std::vector<qb_ubyte>& original,
	                                             const std::vector<qb_ubyte>& saved)
	{
		constexpr int C5 = 61;
		const std::string wanted = "/0 note " + std::to_string(C5);
		const std::vector<std::string> changed = changedCells(original, saved);
		if (changed.size() == 1 && changed[0].size() > wanted.size() &&
		    changed[0].compare(changed[0].size() - wanted.size(), wanted.size(), wanted) == 0)
			return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure() << "changed cells: " << ::testing::PrintToString(changed);
	}
}

// The song named on the command line plays into the disk driver's capture;
// Escape stops it, Space switches editing on and q writes a note: the
// caption says the song is modified. Ctrl+Shift+S with edited.xm typed
// into the save panel writes the song under that name and names it in the
// caption; Ctrl+Q and Return end the program with 0 and nothing to ask.
// libopenmpt finds edited.xm's cells those of tune.xm but for the note
// typed, C-5 on the first channel; tune.xm is as it was.
TEST_F(TrackerXvfbTest, AnEditedSongIsSavedAsATypedNameAndQuitsWithoutAQuestion)
{
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({ { "INTERNALDISKBROWSER", "0" } }));
	TempDirectory temporary;
	environment = "TRACKER_AUDIODRIVER=disk TMPDIR='" + temporary.path() + "' NAME_FIELD='160 194'";
	EXPECT_EQ(0, runInXvfb("editsave", QB_TRACKER_PROGRAM, SONG_CAPTION, "-nosplash tune.xm")) << log;
	EXPECT_EQ(std::string(SONG_CAPTION) + " (modified)\n", fileText(home.file("caption-1.txt")));
	EXPECT_EQ("QuibbTracker - edited.xm\n", fileText(home.file("caption-2.txt")));
	EXPECT_EQ(std::vector<std::string>(), temporary.entries());

	// 16-bit frames; the song's notes reach well above the rounding noise.
	const std::vector<qb_ubyte> capture = readFileBytes(home.file("capture.raw"));
	int loudest = 0;
	for (size_t at = 0; at + 1 < capture.size(); at += 2)
		loudest = std::max(loudest, std::abs((int)(qb_sword)(capture[at] | capture[at + 1] << 8)));
	EXPECT_GT(loudest, 256) << capture.size() << " bytes captured";

	const std::vector<qb_ubyte> original = XMBuilder::bytes(XMFixtures::twoInstruments());
	EXPECT_EQ(original, readFileBytes(home.file("tune.xm")));
	EXPECT_TRUE(holdsTheTypedNote(original, readFileBytes(home.file("edited.xm"))));
}

// An edit, then TERM: the changed song goes to the first free backup name
// of the home directory, which libopenmpt reads as the song with the typed
// note, and the program ends with 0.
TEST_F(TrackerXvfbTest, TermSavesTheEditedSongToABackupAndEndsWithZero)
{
	environment = "STEPS='key:Escape key:space key:q'";
	EXPECT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, SONG_CAPTION, "-nosplash tune.xm")) << log;
	const std::string error = fileText(home.file("stderr.txt"));
	EXPECT_NE(std::string::npos,
	          error.find("\nTERM signal received.\n\nA backup has been saved to " + home.file("BACKUP00.XM") + "\n\n"))
		<< error;
	ASSERT_TRUE(fileExists(home.file("BACKUP00.XM")));
	EXPECT_TRUE(
		holdsTheTypedNote(XMBuilder::bytes(XMFixtures::twoInstruments()), readFileBytes(home.file("BACKUP00.XM"))));
}

// A song named on the command line from its own folder, with a
// configuration whose disk panel remembers another folder, where start-up
// goes: the song is read from its folder, and after an edit Ctrl+S
// rewrites it there (libopenmpt finds the typed note) and writes nothing
// into the other folder.
TEST_F(TrackerXvfbTest, CtrlSWritesACommandLineSongBackIntoItsOwnFolder)
{
	const std::string songs = home.makeDirectory("songs"), other = home.makeDirectory("other");
	const std::vector<qb_ubyte> original = XMBuilder::bytes(XMFixtures::twoInstruments());
	TempDirectory::writeFile(songs + "/tune.xm", original);
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({ { "INTERNALDISKBROWSERLASTPATH", other + "/" } }));
	environment = "START_IN=songs STEPS='key:Escape key:space key:q key:ctrl+s'";
	EXPECT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, SONG_CAPTION, "-nosplash tune.xm")) << log;
	EXPECT_EQ(std::vector<std::string>(), listDirectory(other));
	EXPECT_EQ(std::vector<std::string>{ "tune.xm" }, listDirectory(songs));
	EXPECT_TRUE(holdsTheTypedNote(original, readFileBytes(songs + "/tune.xm")));
	EXPECT_FALSE(fileExists(home.file("BACKUP00.XM"))) << "the saved song needs no backup at TERM";
}

// A song named by a relative path from another folder, edited, then
// Ctrl+Q, Return, "Yes" to saving, Ok in the save panel and Yes to
// overwriting: the panel opened in the song's own folder, so the song is
// rewritten there (libopenmpt finds the typed note) and nothing is written
// where the program started.
TEST_F(TrackerXvfbTest, TheQuitQuestionsSaveRewritesTheSongInItsOwnFolder)
{
	const std::string songs = home.makeDirectory("x"), start = home.makeDirectory("y");
	const std::vector<qb_ubyte> original = XMBuilder::bytes(XMFixtures::twoInstruments());
	TempDirectory::writeFile(songs + "/tune.xm", original);
	// The save question's "Yes", the panel's Ok, the overwrite question's Yes.
	environment = "START_IN=y STEPS='key:Escape key:space key:q quit click:90,136 click:130,214 click:125,136'";
	EXPECT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, SONG_CAPTION, "-nosplash ../x/tune.xm")) << log;
	EXPECT_EQ(std::vector<std::string>(), listDirectory(start));
	EXPECT_EQ(std::vector<std::string>{ "tune.xm" }, listDirectory(songs));
	EXPECT_TRUE(holdsTheTypedNote(original, readFileBytes(songs + "/tune.xm")));
}

// With the system panels: a song named by a relative path from another
// folder, edited, then Ctrl+Shift+S, Ok in the save panel and Yes to
// overwriting. Save As opened in the song's folder, so the song is
// rewritten there (libopenmpt finds the typed note) and nothing is written
// where the program started.
TEST_F(TrackerXvfbTest, SaveAsOpensInTheSongsOwnFolder)
{
	const std::string songs = home.makeDirectory("x"), start = home.makeDirectory("y");
	const std::vector<qb_ubyte> original = XMBuilder::bytes(XMFixtures::twoInstruments());
	TempDirectory::writeFile(songs + "/tune.xm", original);
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({ { "INTERNALDISKBROWSER", "0" } }));
	// The panel's Ok, the overwrite question's Yes.
	environment = "START_IN=y STEPS='key:Escape key:space key:q key:ctrl+shift+s click:130,214 click:125,136 "
	              "caption:1'";
	EXPECT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, SONG_CAPTION, "-nosplash ../x/tune.xm")) << log;
	EXPECT_EQ(std::string(SONG_CAPTION) + "\n", fileText(home.file("caption-1.txt"))) << "saved, not modified";
	EXPECT_EQ(std::vector<std::string>(), listDirectory(start));
	EXPECT_EQ(std::vector<std::string>{ "tune.xm" }, listDirectory(songs));
	EXPECT_TRUE(holdsTheTypedNote(original, readFileBytes(songs + "/tune.xm")));
}

namespace
{
	// The notice with that text as the screen paints it: its rectangle's
	// pixels, and where it lies.
	RgbImage paintedNotice(const char* text, UxRect& where)
	{
		TrackerFixture app;
		app.tracker().showMessageBox(Tracker::MESSAGEBOX_NOTICE, text, Tracker::MessageBox_OK);
		const UxControl* box = app.screen().getModalControl();
		EXPECT_NE(nullptr, box);
		if (!box)
			return RgbImage();
		const UxPoint at = box->getLocation();
		where = UxRect(at.x, at.y, at.x + box->getSize().width, at.y + box->getSize().height);
		return area(app.device().snapshot(), where.x1, where.y1, where.width(), where.height());
	}
}

// A file named on the command line that does not exist: the window shows
// the load road's failure box over the empty song, as the open panel
// would, and nothing was written.
TEST_F(TrackerXvfbTest, AMissingFileOnTheCommandLineShowsTheLoadFailureOverTheEmptySong)
{
	environment = "STEPS='shot:box'";
	EXPECT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, NEW_SONG_CAPTION, "-bpp 32 -nosplash missing.xm")) << log;
	UxRect where;
	const RgbImage expected = paintedNotice("Error while loading/unknown format", where);
	const RgbImage window = screenshot("box.xwd");
	EXPECT_TRUE(expected == area(window, where.x1, where.y1, where.width(), where.height()));
	EXPECT_FALSE(fileExists(home.file("BACKUP00.XM")));
	keepScreenshotsOnFailure({ "box" });
}

// Save As offers the XM panel for tune.xm; tune.mod typed there takes the
// MOD road: the song's linear frequencies bring the Protracker warning,
// Return says Yes, and tune.mod holds a MOD that libopenmpt reads, named in
// the caption; tune.xm is as it was.
TEST_F(TrackerXvfbTest, ANameTypedWithTheModExtensionSavesAModAfterItsWarning)
{
	TempDirectory::writeFile(home.file(CONFIG_NAME), storedForm({ { "INTERNALDISKBROWSER", "0" } }));
	environment = "STEPS='key:Escape key:ctrl+shift+s click:160,194 press:BackSpace*16 type:tune.mod "
	              "press:Return press:Return shot:warning press:Return caption:1'";
	EXPECT_EQ(0, runInXvfb("steps", QB_TRACKER_PROGRAM, SONG_CAPTION, "-bpp 32 -nosplash tune.xm")) << log;
	EXPECT_EQ("QuibbTracker - tune.mod\n", fileText(home.file("caption-1.txt")));
	const std::vector<qb_ubyte> original = XMBuilder::bytes(XMFixtures::twoInstruments());
	EXPECT_EQ(original, readFileBytes(home.file("tune.xm")));
	const std::vector<qb_ubyte> saved = readFileBytes(home.file("tune.mod"));
	ASSERT_GT(saved.size(), 1084u);
	EXPECT_EQ("M.K.", std::string(saved.begin() + 1080, saved.begin() + 1084));
	PeerView before, after;
	ASSERT_TRUE(OpenMPTPeer::read(original, before));
	ASSERT_TRUE(OpenMPTPeer::read(saved, after));
	EXPECT_EQ(before.channels, after.channels);

	TrackerFixture app;
	app.tracker().buildMODSaveErrorWarning(2);
	const UxControl* box = app.screen().getModalControl();
	ASSERT_NE(nullptr, box);
	const UxPoint at = box->getLocation();
	const UxSize size = box->getSize();
	EXPECT_TRUE(area(app.device().snapshot(), at.x, at.y, size.width, size.height) ==
	            area(screenshot("warning.xwd"), at.x, at.y, size.width, size.height));
	keepScreenshotsOnFailure({ "warning" });
}
