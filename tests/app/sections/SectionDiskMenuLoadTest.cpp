// What a load through the disk operations panel leaves on the screen: a
// sample, instrument, pattern, track or song loaded from the browser shows
// at once. The frame buffer as the load left it and pushed is the picture
// a full refresh would give, and the lists name what was loaded.
#include "DiskPanelFixture.h"

#include "support/formats/XMBuilder.h"
#include "support/formats/XMFixtures.h"
#include "ui/support/TextProbe.h"

#include "app/screen/MainScreenIDs.h"
#include "editing/ModuleEditor.h"
#include "ui/UxListBoxFileBrowser.h"
#include "ui/UxModalDialog.h"
#include "ui/UxPathEntry.h"

#include <string>
#include <vector>

namespace
{
	using Disk = SectionDiskMenu;

	constexpr ux_int32 INSTRUMENT_05 = 4;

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

	UxPoint middleOfRow(const UxListBox& list, ux_int32 index)
	{
		const ux_int32 line = list.getItemHeight();
		return UxPoint(list.getLocation().x + list.getSize().width / 3,
		               list.getLocation().y + 2 + (index - list.getStartIndex()) * line + line / 2);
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

		// Raised on the screen as the event loop raises a click.
		void click(const UxPoint& at)
		{
			for (EEventDescriptor id : { EventLeftButtonDown, EventLeftButtonUp })
			{
				UxEvent event(id, at);
				fixture.screen().raiseEvent(&event);
			}
		}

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
