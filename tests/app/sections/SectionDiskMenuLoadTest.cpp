// What a load through the disk operations panel leaves on the screen, and
// Return in its file list. A sample, instrument, pattern, track or song
// loaded from the browser shows at once: the frame buffer as the load left
// it and pushed is the picture a full refresh would give, and the lists
// name what was loaded. Return steps into the selected directory or loads
// the selected file, as a double click does, while the list has the
// keyboard, in both key layouts; elsewhere Return keeps its bindings.
#include "DiskPanelFixture.h"

#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "ui/support/TextProbe.h"

#include "app/screen/MainScreenIDs.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxModalDialog.h"
#include "ui/UxPathEntry.h"
#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"

#include <string>
#include <vector>

namespace
{
	using Disk = SectionDiskMenu;

	constexpr ux_int32 INSTRUMENT_05 = 4;

	std::string text(const UxString& s)
	{
		return s.getStrBuffer();
	}

	// Whether the rectangles pushed cover the control.
	bool pushedOver(const MemoryDisplayDevice& device, const UxControl& control)
	{
		const UxRect shown = control.getBounds();
		for (const UxRect& pushed : device.pushed())
		{
			if (pushed.x1 <= shown.x1 && pushed.y1 <= shown.y1 && pushed.x2 >= shown.x2 && pushed.y2 >= shown.y2)
				return true;
		}
		return false;
	}

	class DiskLoadTest : public DiskPanelTest
	{
	protected:
		// The fixture's song with six empty instruments more.
		DiskLoadTest()
		{
			XMBuilder::Song song = XMFixtures::twoInstruments();
			song.instruments.resize(8);
			const std::string wide = writeFileIn(outside, "wide.xm", XMBuilder::bytes(song));
			EXPECT_TRUE(tracker.getModuleEditor()->openSong(wide.c_str()));
			tracker.updateAfterLoad(true, false, false);
		}

		UxListBox& instruments() { return *tracker.getInstrumentListBox(); }
		UxListBox& samples() { return *tracker.getSampleListBox(); }

		// As the event loop raises a double click: the second press's
		// release comes after the double click.
		void doubleClick(const UxPoint& at)
		{
			for (EEventDescriptor id :
			     { EventLeftButtonDown, EventLeftButtonUp, EventLeftButtonDown, EventLeftDoubleClick, EventLeftButtonUp })
			{
				UxEvent event(id, at);
				fixture.screen().raiseEvent(&event);
			}
		}

		ux_int32 rowOf(const std::string& name)
		{
			const std::vector<std::string> listed = names();
			for (size_t i = 0; i < listed.size(); i++)
				if (listed[i] == name)
					return (ux_int32)i;
			ADD_FAILURE() << name << " is not listed";
			return 0;
		}

		UxPoint entry(const std::string& name) { return middleOfRow(browser(), rowOf(name)); }

		// Return (with modifiers) through the screen: true when consumed.
		bool pressReturn(ux_uint32 modifiers = 0)
		{
			return fixture.key(VK_RETURN, modifiers);
		}

		// The screen as a full refresh of the song's displays paints it.
		RgbImage refreshed()
		{
			tracker.updateInstrumentsListBox(false);
			tracker.updateSamplesListBox(false);
			tracker.updateSampleEditorAndInstrumentSection(false);
			fixture.screen().paint(false, false);
			return fixture.device().snapshot();
		}
	};
}

// Instrument 05 chosen in the widened list, then a file of each kind
// double-clicked in the browser: what the load changed is in the frame
// buffer and pushed, without any later paint; a sample and an instrument
// are named in the lists.
TEST_F(DiskLoadTest, EveryKindLoadedFromTheBrowserIsShownAtOnce)
{
	const struct
	{
		Disk::ClassicViewStates kind;
		const char* file;
		// The instrument list's line 05, the sample list's line 0 after
		// the load; empty: not asked.
		const char* instrument;
		const char* sample;
	} cases[] = {
		{ Disk::ClassicViewSamples, "c.wav", "", "c.wav" },
		{ Disk::ClassicViewInstruments, "e.xi", "Lead", "lead sample" },
		{ Disk::ClassicViewPatterns, "f.xp", "", "" },
		{ Disk::ClassicViewTracks, "g.xt", "", "" },
		{ Disk::ClassicViewModules, "a.xm", "", "" },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		if (disk.isShowingListsBeside())
			press(Disk::BUTTON_EXIT);
		openClassic(c.kind);
		click(middleOfRow(instruments(), INSTRUMENT_05));
		ASSERT_EQ(INSTRUMENT_05, instruments().getSelectedIndex());
		// The earlier loads changed the song: it is not saved.
		if (c.kind == Disk::ClassicViewModules)
			questions->saveAnswers.push_back(UxModalDialog::ReturnCodeNO);
		fixture.device().clearPushed();
		doubleClick(entry(c.file));
		ASSERT_EQ("", notice());
		if (c.kind == Disk::ClassicViewModules)
		{
			EXPECT_EQ("a.xm", songName());
		}
		const RgbImage loaded = fixture.device().snapshot();
		EXPECT_TRUE(pushedOver(fixture.device(), *fixture.screen().getControlByID(MainScreenIDs::CONTAINER_LISTS)));
		if (*c.instrument)
		{
			EXPECT_TRUE(listItemAt(fixture.device(), instruments(), INSTRUMENT_05, c.instrument));
		}
		if (*c.sample)
		{
			EXPECT_TRUE(listItemAt(fixture.device(), samples(), 0, c.sample));
		}
		EXPECT_TRUE(loaded == refreshed()) << "nothing left to paint";
	}
}

// Return in the browser with the keyboard enters a directory and loads a
// file, in both layouts, and plays nothing.
TEST_F(DiskLoadTest, ReturnInTheFileListStepsIntoADirectoryOrLoadsAFile)
{
	for (EditModes mode : { EditModeDefault, EditModeFastTracker2 })
	{
		SCOPED_TRACE(mode);
		tracker.switchEditMode(mode);
		openClassic(Disk::ClassicViewSamples);
		const std::string tree = text(disk.getCurrentPath());
		click(middleOfRow(instruments(), INSTRUMENT_05));
		// A click on the entry gives the list the keyboard.
		click(entry("sub"));
		ASSERT_TRUE(disk.fileBrowserHasFocus());
		EXPECT_TRUE(pressReturn());
		EXPECT_EQ(tree + "sub/", text(disk.getCurrentPath()));
		ASSERT_TRUE(disk.fileBrowserHasFocus());
		EXPECT_TRUE(pressReturn()) << "\"..\" is selected after the step";
		EXPECT_EQ(tree, text(disk.getCurrentPath()));

		click(entry("c.wav"));
		EXPECT_TRUE(pressReturn());
		EXPECT_EQ("", notice());
		EXPECT_EQ("c.wav", listItems(samples()).at(0));
		EXPECT_TRUE(listItemAt(fixture.device(), samples(), 0, "c.wav"));
		EXPECT_EQ(tree, text(disk.getCurrentPath()));
		EXPECT_FALSE(tracker.getPlayerController()->isPlaying());
		press(Disk::BUTTON_EXIT);
	}
}

// The arrow keys move the selection to the entry that Return then opens.
TEST_F(DiskLoadTest, ReturnOpensTheEntryTheArrowKeysChose)
{
	openClassic(Disk::ClassicViewAll);
	click(entry(".."));
	ASSERT_TRUE(disk.fileBrowserHasFocus());
	const std::string tree = text(disk.getCurrentPath());
	fixture.key(VK_DOWN);
	ASSERT_EQ("sub", text(browser().getPathEntry(browser().getSelectedIndex())->getName()));
	EXPECT_TRUE(pressReturn());
	EXPECT_EQ(tree + "sub/", text(disk.getCurrentPath()));
}

// Elsewhere Return keeps its bindings: with the instrument list's focus
// beside the panel it plays; in the browser Ctrl+Return still plays the
// pattern; a box takes Return first; the name field takes it to end its
// editing.
TEST_F(DiskLoadTest, ReturnKeepsItsBindingsOutsideTheFileList)
{
	for (EditModes mode : { EditModeDefault, EditModeFastTracker2 })
	{
		SCOPED_TRACE(mode);
		tracker.switchEditMode(mode);
		openClassic(Disk::ClassicViewSamples);
		const std::string tree = text(disk.getCurrentPath());
		PlayerController& player = *tracker.getPlayerController();

		click(entry("sub"));
		click(middleOfRow(instruments(), 1));
		ASSERT_FALSE(disk.fileBrowserHasFocus());
		EXPECT_TRUE(pressReturn());
		EXPECT_TRUE(player.isPlaying()) << "the song plays";
		EXPECT_EQ(tree, text(disk.getCurrentPath()));
		tracker.eventKeyDownBinding_Stop();

		click(entry("sub"));
		ASSERT_TRUE(disk.fileBrowserHasFocus());
		EXPECT_TRUE(pressReturn(KeyModifierCtrl));
		EXPECT_TRUE(player.isPlayingPattern()) << "Ctrl+Return plays the pattern";
		EXPECT_EQ(tree, text(disk.getCurrentPath()));
		tracker.eventKeyDownBinding_Stop();

		tracker.showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Notice", Tracker::MessageBox_OK);
		ASSERT_NE(nullptr, fixture.screen().getModalControl());
		pressReturn();
		EXPECT_EQ(nullptr, fixture.screen().getModalControl()) << "Return answered the box";
		EXPECT_EQ(tree, text(disk.getCurrentPath()));

		type("name");
		pressReturn();
		EXPECT_EQ("name.wav", field()) << "the edit ended";
		EXPECT_EQ(tree, text(disk.getCurrentPath()));
		EXPECT_FALSE(player.isPlaying());
		press(Disk::BUTTON_EXIT);
	}
}
