// The disk operations panel: its settings word on the real controls, the
// places of both views at two screen sizes with the widened lists and the
// keyboards, the browser's listing by kind and filter, stepping, history,
// re-reading, refused moves and unreadable directories, the stored
// directories, and the ways in: the main menu's buttons, the key bindings
// of both layouts, Edit and plain letters.
#include "DiskPanelFixture.h"

#include "support/archives/ArchiveFixtures.h"

#include "support/audio/CaptureDriver.h"
#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionSwitcher.h"
#include "app/play/RecorderLogic.h"
#include "app/settings/ConfigurationFile.h"
#include "app/settings/GlobalColorConfig.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "ui/UxButton.h"
#include "ui/UxCheckBox.h"
#include "ui/UxContainer.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxModalDialog.h"
#include "ui/UxPathEntry.h"
#include "ui/UxRadioGroup.h"
#include "base/KeyModifiers.h"
#include "base/UxDictionaryKey.h"
#include "base/VirtualKeys.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	using Names = std::vector<std::string>;
	using Disk = SectionDiskMenu;

	std::string text(const UxString& s)
	{
		return s.getStrBuffer();
	}

	UxRect relative(const UxControl& control, const UxControl& panel)
	{
		const UxPoint at(control.getLocation().x - panel.getLocation().x,
		                 control.getLocation().y - panel.getLocation().y);
		return UxRect(at.x, at.y, at.x + control.getSize().width, at.y + control.getSize().height);
	}

	// The listing without the dangling link, which the name order cannot
	// place (it is neither file nor directory).
	Names withoutDangling(Names names)
	{
		for (auto it = names.begin(); it != names.end(); ++it)
		{
			if (*it == "dangling")
			{
				names.erase(it);
				break;
			}
		}
		return names;
	}

	const Names MODULES = { "..", "sub", DiskNames::PRINTF, "a.xm", "b.mod", "h.zip", DiskNames::LINE_FEED,
		                    DiskNames::LONGEST, "outside.xm", DiskNames::UTF8 };
	const Names EVERYTHING = { "..",    "sub",   DiskNames::PRINTF, "a.xm",  "b.mod",
		                       "c.wav", "d.iff", "e.xi",            "f.xp",  "g.xt",
		                       "h.zip", DiskNames::LINE_FEED,       DiskNames::LONGEST,
		                       "notes.txt", "outside.xm",           DiskNames::UTF8 };
}

// Bits 0-4 and the sort key of the stored word on the real controls: the
// view the panel opens in, the browser's two sizes with what they uncover,
// the sort and the filter; the word reads back.
TEST_F(DiskPanelTest, TheSettingsWordChoosesViewSizesSortAndFilter)
{
	const struct
	{
		ux_uint32 word;
		ux_uint32 readBack;
		bool classic;
		UxRect browser;
		bool ascending;
		bool filter;
		const char* sortKey;
	} cases[] = {
		{ 30, 30, false, UxRect(61, 14, 316, 98), true, true, "Name" },
		{ 31, 31, true, UxRect(61, 14, 316, 98), true, true, "Name" },
		{ 25, 25, true, UxRect(61, 27, 284, 98), true, true, "Name" },
		{ 0x03000000u | 30, 30, false, UxRect(61, 14, 316, 98), true, true, "Name" },
		{ 0x0100000Fu, 0x0100000Fu, true, UxRect(61, 14, 316, 98), true, false, "Size" },
		{ 0x01000007u, 0x01000007u, true, UxRect(61, 14, 316, 98), false, false, "Size" },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.word);
		disk.setConfigUInt32(c.word);
		openPanel();
		EXPECT_EQ(c.readBack, disk.getConfigUInt32());
		EXPECT_EQ(c.classic, disk.isClassicViewShown());
		EXPECT_EQ(c.classic, disk.isFileBrowserVisible());
		EXPECT_EQ(!c.classic, control(Disk::BUTTON_LOAD_SONG)->isVisible());
		EXPECT_EQ(c.browser, relative(browser(), *disk.getSectionContainer()));
		if (c.classic)
		{
			const bool fullHeight = c.browser.height() == 84, fullWidth = c.browser.width() == 255;
			EXPECT_EQ(!fullHeight, control(Disk::BUTTON_SORT_KEY)->isVisible());
			EXPECT_EQ(!fullHeight, control(Disk::CHECKBOX_FILTER)->isVisible());
			EXPECT_EQ(!fullWidth, control(Disk::BUTTON_STORE)->isVisible());
			EXPECT_EQ(!fullWidth, control(Disk::BUTTON_DIRECTORY_FIRST)->isVisible());
			EXPECT_EQ(fullHeight ? TrackerConfig::stringButtonExtended : TrackerConfig::stringButtonCollapsed,
			          button(Disk::BUTTON_HEIGHT).getText());
			EXPECT_EQ(fullWidth ? ">" : "<", text(button(Disk::BUTTON_WIDTH).getText()));
		}
		EXPECT_EQ(c.ascending ? "\xFD" : "\xFE", text(button(Disk::BUTTON_SORT_DIRECTION).getText()));
		EXPECT_EQ(c.sortKey, text(button(Disk::BUTTON_SORT_KEY).getText()));
		EXPECT_EQ(c.filter, static_cast<UxCheckBox*>(control(Disk::CHECKBOX_FILTER))->isChecked());
		if (c.filter)
			EXPECT_EQ(MODULES, withoutDangling(names()));
		else
		{
			EXPECT_EQ(EVERYTHING.size(), withoutDangling(names()).size());
			std::vector<ux_uint64> sizes;
			for (ux_int32 i = 0; const UxPathEntry* entry = browser().getPathEntry(i); i++)
				if (entry->isFile())
					sizes.push_back(entry->getSize());
			for (size_t i = 1; i < sizes.size(); i++)
				EXPECT_TRUE(c.ascending ? sizes[i - 1] <= sizes[i] : sizes[i - 1] >= sizes[i]) << i;
		}
		press(Disk::BUTTON_EXIT);
	}
}

// The places of both views as built, the toggled browser with the
// directory buttons fitted to it, the widened lists ending at the moved
// keyboard; hiding puts the lists and the keyboards back.
TEST(DiskPanelGeometryTest, BothViewsAtTwoScreenSizesWithListsAndKeyboards)
{
	WorkingDirectoryGuard guard;
	for (const UxSize screenSize : { UxSize(320, 240), UxSize(640, 480) })
	{
		SCOPED_TRACE(screenSize.width);
		TrackerFixture fixture(screenSize.width, screenSize.height);
		Tracker& tracker = fixture.tracker();
		Disk& disk = *tracker.getSectionDiskMenu();
		UxContainer& panel = *static_cast<UxContainer*>(disk.getSectionContainer());
		const auto at = [&](ux_int32 id) { return relative(*panel.getControlByID(id), panel); };
		EXPECT_EQ(UxRect(0, screenSize.height - 118, 320, screenSize.height), panel.getBounds());

		const UxControl& lists = *tracker.getScreen()->getControlByID(CONTAINER_LISTS);
		const UxRect listsBefore = lists.getBounds();
		const UxContainer& keyboard = *tracker.getInputControlDefault();
		const ux_int32 keyboardTop = keyboard.getLocation().y;
		UxControl* focused = fixture.screen().getFocusedControl();
		tracker.eventKeyDownBinding_InvokeSectionDiskMenu();
		EXPECT_TRUE(fixture.screen().hasFocus(disk.getFileBrowser()));
		EXPECT_EQ(keyboardTop - 38, keyboard.getLocation().y);
		EXPECT_EQ(UxRect(0, 0, screenSize.width, keyboardTop - 38), lists.getBounds());
		EXPECT_FALSE(tracker.getPatternEditorControl()->isVisible());
		disk.show(true);
		EXPECT_EQ(keyboardTop - 38, keyboard.getLocation().y) << "shown twice, moved once";
		// The switcher shows the current panel again by hiding it first.
		tracker.eventKeyDownBinding_InvokeSectionDiskMenu();
		EXPECT_EQ(keyboardTop - 38, keyboard.getLocation().y);

		EXPECT_EQ(UxRect(2, 28, 60, 39), at(Disk::BUTTON_LOAD_SONG));
		EXPECT_EQ(UxRect(258, 40, 316, 51), at(Disk::BUTTON_SAVE_SAMPLE));
		EXPECT_EQ(UxRect(2, 51, 60, 93), at(Disk::RADIOGROUP_SONG));
		EXPECT_EQ(UxRect(258, 51, 316, 79), at(Disk::RADIOGROUP_SAMPLE));
		EXPECT_EQ(UxRect(292, 2, 316, 13), at(Disk::BUTTON_FLIP));
		EXPECT_EQ(UxRect(280, 103, 316, 115), at(Disk::BUTTON_EXIT));

		UxEvent flip(EventAction);
		disk.handleEvent(panel.getControlByID(Disk::BUTTON_FLIP), &flip);
		ASSERT_TRUE(disk.isClassicViewShown());
		const ux_int32 widths[] = { 13, 13, 13, 23, 23, 33, 23, 18, 28 };
		const ux_int32 lefts[] = { 63, 77, 91, 105, 129, 153, 190, 214, 233 };
		for (ux_int32 i = 0; i < 9; i++)
			EXPECT_EQ(UxRect(lefts[i], 2, lefts[i] + widths[i], 12), at(Disk::BUTTON_PREVIOUS + i)) << i;
		EXPECT_FALSE(static_cast<UxButton*>(panel.getControlByID(Disk::BUTTON_MAKE_DIRECTORY))->isClickable());
		EXPECT_EQ(UxRect(61, 14, 316, 98), at(Disk::LISTBOX_BROWSER));
		EXPECT_EQ(UxRect(62, 103, 276, 115), at(Disk::LISTBOX_FILENAME));
		EXPECT_EQ(UxRect(2, 103, 58, 115), at(Disk::BUTTON_SAVE));
		EXPECT_EQ(UxRect(2, 28, 60, 70), at(Disk::RADIOGROUP_SONG)) << "the kind's extensions in the column";
		EXPECT_EQ(UxRect(2, 14, 58, 28), at(Disk::BUTTON_KIND_FIRST));
		EXPECT_FALSE(panel.getControlByID(Disk::BUTTON_KIND_FIRST + 1)->isVisible());

		for (ux_int32 id : { Disk::BUTTON_HEIGHT, Disk::BUTTON_WIDTH })
			disk.handleEvent(panel.getControlByID(id), &flip);
		EXPECT_EQ(UxRect(61, 27, 284, 98), at(Disk::LISTBOX_BROWSER));
		for (ux_int32 n = 0; n < 6; n++)
			EXPECT_EQ(UxRect(288, 30 + 11 * n, 315, 40 + 11 * n), at(Disk::BUTTON_DIRECTORY_FIRST + n)) << n;
		disk.handleEvent(panel.getControlByID(Disk::BUTTON_HEIGHT), &flip);
		EXPECT_EQ(UxRect(61, 14, 284, 98), at(Disk::LISTBOX_BROWSER));
		for (ux_int32 n = 0; n < 6; n++)
			EXPECT_EQ(UxRect(288, 18 + 13 * n, 315, 30 + 13 * n), at(Disk::BUTTON_DIRECTORY_FIRST + n)) << n;

		// The other keyboard in use: the lists end at its top.
		tracker.setInputControl(Tracker::SIPExtended);
		EXPECT_EQ(tracker.getInputControlExtended()->getLocation().y, lists.getBounds().y2);
		tracker.setInputControl(Tracker::SIPDefault);

		disk.handleEvent(panel.getControlByID(Disk::BUTTON_EXIT), &flip);
		EXPECT_FALSE(panel.isVisible());
		EXPECT_EQ(keyboardTop, keyboard.getLocation().y);
		EXPECT_EQ(listsBefore, lists.getBounds());
		EXPECT_TRUE(tracker.getPatternEditorControl()->isVisible());
		EXPECT_EQ(focused, fixture.screen().getFocusedControl()) << "the focus goes back";
	}
}

TEST_F(DiskPanelTest, KindAndFilterChooseWhatIsListedWithFilesInTheirColour)
{
	const struct
	{
		Disk::ClassicViewStates kind;
		bool filter;
		Names listed;
	} cases[] = {
		{ Disk::ClassicViewAll, true, EVERYTHING },
		{ Disk::ClassicViewModules, true, MODULES },
		{ Disk::ClassicViewModules, false, EVERYTHING },
		{ Disk::ClassicViewInstruments, true, { "..", "sub", "e.xi" } },
		{ Disk::ClassicViewSamples, true, { "..", "sub", "c.wav", "d.iff" } },
		{ Disk::ClassicViewPatterns, true, { "..", "sub", "f.xp" } },
		{ Disk::ClassicViewTracks, true, { "..", "sub", "g.xt" } },
	};
	openClassic(Disk::ClassicViewAll);
	UxCheckBox& filter = *static_cast<UxCheckBox*>(control(Disk::CHECKBOX_FILTER));
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.kind) + (c.filter ? " filtered" : ""));
		filter.checkIt(c.filter);
		press(Disk::BUTTON_KIND_FIRST);
		if (c.kind != Disk::ClassicViewAll)
			press(Disk::BUTTON_KIND_FIRST + c.kind);
		EXPECT_EQ(c.listed, withoutDangling(names()));
		EXPECT_EQ(c.kind != Disk::ClassicViewAll, button(Disk::BUTTON_SAVE).isClickable());
		EXPECT_EQ(c.kind != Disk::ClassicViewAll, button(Disk::BUTTON_KIND_FIRST).isClickable());
		EXPECT_EQ(c.kind == Disk::ClassicViewAll, control(Disk::BUTTON_KIND_FIRST + 3)->isVisible());
	}
	EXPECT_EQ("../", text(*browser().getItem(0)));
	EXPECT_EQ("sub/", text(*browser().getItem(1)));
	EXPECT_EQ("g.xt (", text(*browser().getItem(2)).substr(0, 6));
	// Directories in the foreground text colour, files highlighted.
	fixture.screen().paint(false, false);
	const GlobalColorConfig& colors = *GlobalColorConfig::getInstance();
	const auto rowHas = [&](ux_int32 row, const UxColor& colour) {
		const ux_int32 line = browser().getItemHeight();
		const ux_int32 top = browser().getLocation().y + 2 + row * line;
		for (ux_int32 y = top; y < top + line; y++)
			for (ux_int32 x = browser().getLocation().x; x < browser().getLocation().x + 100; x++)
				if (fixture.device().pixel(x, y) == colour)
					return true;
		return false;
	};
	EXPECT_TRUE(rowHas(1, colors.getColor(GlobalColorConfig::ColorForegroundText)));
	EXPECT_FALSE(rowHas(1, colors.getColor(GlobalColorConfig::ColorHighLight_1)));
	EXPECT_TRUE(rowHas(2, colors.getColor(GlobalColorConfig::ColorHighLight_1)));
}

// "Load" reads "Step" on a directory and steps; the history goes back and
// forward; a file's name goes into the field and "Load" loads it by the
// kind, the chosen extension then kept on the name.
TEST_F(DiskPanelTest, StepsIntoDirectoriesKeepsTheHistoryAndLoadsFiles)
{
	openClassic(Disk::ClassicViewModules);
	const std::string tree = resolvedPath(directory.path()) + "/";
	const std::string proposed = field();
	select("sub");
	EXPECT_EQ("Step", text(button(Disk::BUTTON_LOAD).getText()));
	EXPECT_FALSE(button(Disk::BUTTON_DELETE).isClickable());
	EXPECT_EQ(proposed, field()) << "a directory leaves the name alone";
	EXPECT_FALSE(button(Disk::BUTTON_PREVIOUS).isClickable());
	press(Disk::BUTTON_LOAD);
	EXPECT_EQ(tree + "sub/", text(disk.getCurrentPath()));
	EXPECT_EQ(Names{ ".." }, names());
	EXPECT_TRUE(button(Disk::BUTTON_PREVIOUS).isClickable());
	press(Disk::BUTTON_PREVIOUS);
	EXPECT_EQ(tree, text(disk.getCurrentPath()));
	EXPECT_TRUE(button(Disk::BUTTON_NEXT).isClickable());
	press(Disk::BUTTON_NEXT);
	EXPECT_EQ(tree + "sub/", text(disk.getCurrentPath()));
	press(Disk::BUTTON_PARENT);
	EXPECT_EQ(tree, text(disk.getCurrentPath()));
	// The browser's activation (a double click) steps as "Load" does.
	select("..");
	UxEvent activated = UxEvent::withInt(EventConfirm, 0);
	disk.handleEvent(&browser(), &activated);
	EXPECT_EQ(resolvedPath(directory.path() + "/..") + "/", text(disk.getCurrentPath()));
	press(Disk::BUTTON_PREVIOUS);
	press(Disk::BUTTON_HOME);
	EXPECT_EQ(resolvedPath(getenv("HOME")) + "/", text(disk.getCurrentPath()));
	press(Disk::BUTTON_ROOT);
	EXPECT_EQ("/", text(disk.getCurrentPath()));
	press(Disk::BUTTON_PREVIOUS);
	press(Disk::BUTTON_PREVIOUS);
	ASSERT_EQ(tree, text(disk.getCurrentPath()));
	EXPECT_EQ("", notice());

	select("b.mod");
	EXPECT_EQ("Load", text(button(Disk::BUTTON_LOAD).getText()));
	EXPECT_TRUE(button(Disk::BUTTON_DELETE).isClickable());
	EXPECT_EQ("b.mod", field());
	// A changed song is not replaced without the save question.
	tracker.setChanged();
	press(Disk::BUTTON_LOAD);
	EXPECT_EQ(1, questions->saveQuestionsAsked);
	EXPECT_EQ("a.xm", songName()) << "Cancel";
	questions->saveAnswers.push_back(UxModalDialog::ReturnCodeNO);
	press(Disk::BUTTON_LOAD);
	EXPECT_EQ("b.mod", songName());
	EXPECT_EQ("", notice());
	EXPECT_EQ("b.xm", field()) << "the song radio chose .xm";
	EXPECT_FALSE(tracker.getPatternEditorControl()->isVisible()) << "the lists stay beside the panel";
	EXPECT_TRUE(disk.isShowingListsBeside());
}

// Kind 0 loads by the content whatever the name says; a file of no known
// kind is reported, not loaded.
TEST_F(DiskPanelTest, AllFilesLoadByContentAndReportAFileOfNoKnownKind)
{
	writeFileIn(directory, "song.txt", readFileBytes(path("b.mod")));
	openClassic(Disk::ClassicViewAll);
	load("song.txt");
	EXPECT_EQ("song.txt", songName()) << "a Protracker module read as one keeps its file's name";
	load("notes.txt");
	EXPECT_EQ("Unrecognized type/corrupt file", notice());
	EXPECT_EQ("song.txt", songName());
}

// A directory that cannot be entered is never loaded as a file; a move
// that fails and a directory that cannot be read are reported.
TEST_F(DiskPanelTest, RefusedMovesAndUnreadableDirectoriesAreReported)
{
	openClassic(Disk::ClassicViewModules);
	select("sub");
	ASSERT_EQ(0, rmdir(path("sub").c_str()));
	press(Disk::BUTTON_LOAD);
	EXPECT_EQ("Couldn't change directory.", notice());
	EXPECT_EQ("a.xm", songName()) << "nothing loaded";
	EXPECT_EQ(MODULES.size() - 1, withoutDangling(names()).size()) << "the list read again";

	const char* saved = getenv("HOME");
	const std::string home = saved ? saved : "";
	setenv("HOME", path("missing").c_str(), 1);
	tracker.getScreen()->setModalControl(nullptr, false);
	press(Disk::BUTTON_HOME);
	EXPECT_EQ("Couldn't change directory.", notice());
	EXPECT_EQ(resolvedPath(directory.path()) + "/", text(disk.getCurrentPath()));
	setenv("HOME", home.c_str(), 1);

	// The directory goes while it is listed.
	tracker.getScreen()->setModalControl(nullptr, false);
	directory.makeDirectory("gone");
	ASSERT_TRUE(disk.setCurrentPath(path("gone").c_str(), false));
	ASSERT_EQ(0, rmdir(path("gone").c_str()));
	press(Disk::BUTTON_RELOAD);
	EXPECT_EQ("Couldn't read directory.", notice());
	EXPECT_TRUE(names().empty());
}

// A re-read keeps the selection on the same entry wherever it moved to;
// when the entry is gone, the list keeps its place. A save through the
// panel (event 22) re-reads as "Reload" does.
TEST_F(DiskPanelTest, ReReadingKeepsTheSelectedEntry)
{
	openClassic(Disk::ClassicViewModules);
	select("outside.xm");
	writeFileIn(directory, "0.xm", { 1 });
	UxEvent reload(EventFilesChanged);
	disk.handleEvent(nullptr, &reload);
	ASSERT_EQ("0.xm", names()[3]);
	EXPECT_EQ("outside.xm", names()[(size_t)browser().getSelectedIndex()]);
	const ux_int32 index = browser().getSelectedIndex();
	ASSERT_EQ(0, unlink(path("outside.xm").c_str()));
	press(Disk::BUTTON_RELOAD);
	EXPECT_EQ(index, browser().getSelectedIndex());
	EXPECT_EQ(DiskNames::UTF8, names()[(size_t)index]);
}

// Five directories per kind, stored in the live settings: unset, stored,
// gone to, gone; the key reaches the configuration file at quit.
TEST_F(DiskPanelTest, StoredDirectoriesPerKindAreKeptInTheSettings)
{
	openClassic(Disk::ClassicViewSamples);
	const ux_int32 third = Disk::BUTTON_DIRECTORY_FIRST + 2;
	press(third);
	EXPECT_EQ("No directory defined.", notice());
	tracker.getScreen()->setModalControl(nullptr, false);

	press(Disk::BUTTON_STORE);
	EXPECT_TRUE(button(Disk::BUTTON_STORE).isPressed());
	press(third);
	EXPECT_FALSE(button(Disk::BUTTON_STORE).isPressed());
	const UxDictionaryKey* stored = tracker.getSettingsDatabase()->restore("PREDEF_PATH_SAMPLES_2");
	ASSERT_NE(nullptr, stored);
	EXPECT_EQ(text(disk.getCurrentPath()), text(stored->getStringValue()));

	select("sub");
	press(Disk::BUTTON_LOAD);
	press(Disk::BUTTON_STORE);
	press(Disk::BUTTON_DIRECTORY_FIRST);
	press(third);
	EXPECT_EQ(text(stored->getStringValue()), text(disk.getCurrentPath()));
	EXPECT_EQ("", notice());
	ASSERT_EQ(0, rmdir(path("sub").c_str()));
	press(Disk::BUTTON_DIRECTORY_FIRST);
	EXPECT_EQ("Couldn't change directory.", notice());
	EXPECT_EQ(text(stored->getStringValue()), text(disk.getCurrentPath()));
	tracker.getScreen()->setModalControl(nullptr, false);
	press(Disk::BUTTON_KIND_FIRST);
	press(Disk::BUTTON_KIND_FIRST + Disk::ClassicViewModules);
	press(third);
	EXPECT_EQ("No directory defined.", notice()) << "each kind has its own";
	tracker.getScreen()->setModalControl(nullptr, false);

	ASSERT_TRUE(tracker.shutDown());
	std::string message;
	const TrackerSettingsDatabase written = ConfigurationFile().read(TrackerSettingsDatabase(), message);
	ASSERT_NE(nullptr, written.restore("PREDEF_PATH_SAMPLES_2"));
	EXPECT_EQ(text(stored->getStringValue()), text(written.restore("PREDEF_PATH_SAMPLES_2")->getStringValue()));
	EXPECT_EQ(text(disk.getCurrentPath()), text(written.restore("INTERNALDISKBROWSERLASTPATH")->getStringValue()));
	EXPECT_EQ(disk.getConfigUInt32(), (ux_uint32)written.restore("INTERNALDISKBROWSERSETTINGS")->getIntValue());
}

namespace
{
	// A key as the keyboard delivers it, without its release: a note
	// played stays held.
	void pressKey(UxScreen& screen, ux_uint16 key, ux_uint32 modifiers, ux_uint16 scanCode, ux_uint16 character)
	{
		setForceKeyModifier(modifiers);
		UxEvent down = UxEvent::key(EventKeyPress, key, scanCode, character);
		screen.raiseEvent(&down);
		if (character)
		{
			UxEvent typed = UxEvent::character(character);
			screen.raiseEvent(&typed);
		}
		clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
	}

	struct Opener
	{
		const char* what;
		std::function<void(TrackerFixture&)> open;
		bool classic;
		ux_int32 songChoice;
	};
}

// The main menu's "Load", "Save" (of an untitled song) and "Save As" open
// the panel's classic view on the modules; "Disk Op." and the key bindings
// of both layouts open it as it was. With the internal browser off "Load"
// runs the open panel instead.
TEST(DiskPanelOpenersTest, MainMenuButtonsAndKeysOpenThePanel)
{
	WorkingDirectoryGuard guard;
	const Opener openers[] = {
		{ "Load", [](TrackerFixture& f) { f.press(BUTTON_LOAD); }, true, 0 },
		{ "Save", [](TrackerFixture& f) { f.press(BUTTON_SAVE); }, true, 0 },
		{ "Save As", [](TrackerFixture& f) { f.press(BUTTON_SAVE_AS); }, true, 0 },
		{ "Disk Op.", [](TrackerFixture& f) { f.press(BUTTON_DISK_MENU); }, false, 0 },
		{ "Ctrl+Alt+D", [](TrackerFixture& f) { pressKey(f.screen(), 'D', KeyModifierCtrl | KeyModifierAlt, 32, 0); },
		  false, 0 },
		{ "Ctrl+D in the second layout",
		  [](TrackerFixture& f) {
			  f.tracker().switchEditMode(EditModeFastTracker2);
			  pressKey(f.screen(), 'D', KeyModifierCtrl, 32, 0);
		  },
		  false, 0 },
		{ "Save As of a Protracker song",
		  [](TrackerFixture& f) {
			  TempDirectory songs;
			  const std::vector<uint8_t> tune = tuneModule();
			  ASSERT_TRUE(f.tracker().loadTypeFromFile(
				  FileTypeSongAllModules,
				  writeFileIn(songs, "tune.mod", std::vector<qb_ubyte>(tune.begin(), tune.end())).c_str(), false,
				  false, false));
			  f.press(BUTTON_SAVE_AS);
		  },
		  true, 1 },
	};
	for (const Opener& opener : openers)
	{
		SCOPED_TRACE(opener.what);
		TrackerFixture fixture;
		fixture.tracker().setQuestions(std::unique_ptr<TrackerQuestions>(new DiskQuestions()));
		Disk& disk = *fixture.tracker().getSectionDiskMenu();
		opener.open(fixture);
		EXPECT_TRUE(disk.isShowingListsBeside());
		EXPECT_EQ(&disk, fixture.tracker().getSectionSwitcher()->getCurrentUpperSection());
		EXPECT_EQ(opener.classic, disk.isClassicViewShown());
		EXPECT_EQ(Disk::ClassicViewModules, disk.getKind());
		const UxContainer& panel = *static_cast<UxContainer*>(disk.getSectionContainer());
		EXPECT_EQ(opener.songChoice,
		          static_cast<UxRadioGroup*>(panel.getControlByID(Disk::RADIOGROUP_SONG))->getChoice());
		EXPECT_TRUE(fixture.screen().hasFocus(disk.getFileBrowser()));
	}

	TrackerFixture fixture;
	DiskQuestions* questions = new DiskQuestions();
	fixture.tracker().setQuestions(std::unique_ptr<TrackerQuestions>(questions));
	fixture.tracker().setUseInternalDiskBrowser(false);
	fixture.press(BUTTON_LOAD);
	EXPECT_FALSE(fixture.tracker().getSectionDiskMenu()->isShowingListsBeside());
	EXPECT_EQ(std::vector<std::string>{ "Open module" }, questions->openCaptions);
}

// The kinds and choices the roads preselect; a song's ".mod" or ".xm" gives
// way to the song's save type, a rendering keeps ".wav" and proposes the
// song's name with it.
TEST_F(DiskPanelTest, TheRoadsPreselectKindAndChoice)
{
	const struct
	{
		FileTypes type;
		Disk::ClassicViewStates kind;
		ux_int32 radio;
		ux_int32 choice;
		const char* name;
	} cases[] = {
		{ FileTypeSongMOD, Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 0, "a.xm" },
		{ FileTypeSongWAV, Disk::ClassicViewModules, Disk::RADIOGROUP_SONG, 2, "a.wav" },
		{ FileTypePatternXP, Disk::ClassicViewPatterns, Disk::RADIOGROUP_PATTERN, 0, "a.xp" },
		{ FileTypeTrackXT, Disk::ClassicViewTracks, Disk::RADIOGROUP_TRACK, 0, "a.xt" },
		{ FileTypeSampleIFF, Disk::ClassicViewSamples, Disk::RADIOGROUP_SAMPLE, 1, nullptr },
		{ FileTypeInstrumentXI, Disk::ClassicViewInstruments, Disk::RADIOGROUP_INSTRUMENT, 0, nullptr },
	};
	ASSERT_TRUE(disk.setCurrentPath(directory.path().c_str(), false));
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.type);
		tracker.saveType(c.type);
		EXPECT_TRUE(disk.isClassicViewShown());
		EXPECT_EQ(c.kind, disk.getKind());
		EXPECT_EQ(c.choice, static_cast<UxRadioGroup*>(control(c.radio))->getChoice());
		EXPECT_TRUE(control(c.radio)->isVisible());
		if (c.name)
		{
			EXPECT_EQ(c.name, field());
		}
		EXPECT_TRUE(disk.getUseDocumentSaveType());
		press(Disk::BUTTON_EXIT);
	}
	EXPECT_EQ(FileTypeSampleIFF, tracker.getCurrentSelectedSampleSaveType());
	tracker.loadType(FileTypeSampleAll);
	EXPECT_EQ(FileTypeSampleWAV, tracker.getCurrentSelectedSampleSaveType());
}

// Edit (Space) gives the focus to the visible browser; in the own layout a
// letter typed there picks a name and sounds no note, elsewhere it sounds.
TEST(DiskPanelKeysTest, EditFocusesTheBrowserAndLettersPickNamesWithoutANote)
{
	WorkingDirectoryGuard guard;
	TempDirectory directory;
	const std::string song = writeFileIn(directory, "a.xm", XMBuilder::bytes(XMFixtures::twoInstruments()));
	writeFileIn(directory, "b.mod", { 0 });
	CaptureDriver driver;
	TrackerFixture fixture(320, 240, song, 32, &driver);
	Tracker& tracker = fixture.tracker();
	UxScreen& screen = fixture.screen();
	Disk& disk = *tracker.getSectionDiskMenu();
	const auto sounded = [&driver] {
		driver.values.clear();
		for (int i = 0; i < 8; i++)
			driver.advance();
		for (qb_sword value : driver.values)
			if (value != 0)
				return true;
		return false;
	};
	ASSERT_TRUE(disk.setCurrentPath(directory.path().c_str(), false));
	tracker.eventKeyDownBinding_InvokeSectionDiskMenu();
	UxEvent flip(EventAction);
	disk.handleEvent(static_cast<UxContainer*>(disk.getSectionContainer())->getControlByID(Disk::BUTTON_FLIP), &flip);
	screen.setFocus(tracker.getInstrumentListBox(), false);
	pressKey(screen, VK_SPACE, 0, 57, ' ');
	EXPECT_TRUE(disk.fileBrowserHasFocus());

	const ux_uint16 scanB = 48;
	ASSERT_FALSE(sounded());
	pressKey(screen, 'B', 0, scanB, 'b');
	const UxListBoxFileBrowser& browser = *disk.getFileBrowser();
	EXPECT_EQ("b.mod", text(browser.getPathEntry(browser.getSelectedIndex())->getName()));
	EXPECT_EQ("b.mod", text(disk.getFileName()));
	EXPECT_FALSE(sounded());

	screen.setFocus(tracker.getInstrumentListBox(), false);
	pressKey(screen, 'B', 0, scanB, 'b');
	EXPECT_TRUE(sounded()) << "a note without the browser's focus";
}
