// The song displays, the title pages, the toggle buttons and the small
// setters of the main screen, on the screen the Tracker builds.
#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"

#include "app/views/PatternEditorControl.h"
#include "app/sections/SectionSwitcher.h"
#include "app/screen/TitlePageManager.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxStaticText.h"
#include "base/UxUIConfig.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// A song written as an XM file that the fixture opens.
	class SongFile
	{
	public:
		// The directory member is declared before path, so it is constructed first and writeFileIn
		// can put refresh.xm inside it before path is set; swapping the two declarations would
		// write into a directory that does not exist yet.
		explicit SongFile(const XMBuilder::Song& song) : path(writeFileIn(directory, "refresh.xm", XMBuilder::bytes(song))) {}

		TempDirectory directory;
		std::string path;
	};

	// Builds a six-channel song named "refresh" with restart position 1, the two patterns
	// XMBuilder::Pattern(16) and Pattern(32), and the given order list. Instrument i holds one
	// sample of four values named "smp i" and is itself named "ins i", so two instruments give
	// "ins 0" and "ins 1".
	XMBuilder::Song song(const std::vector<qb_ubyte>& orders, size_t instruments)
	{
		XMBuilder::Song song;
		song.title = "refresh";
		song.channels = 6;
		song.orders = orders;
		song.restartPosition = 1;
		song.patterns = {XMBuilder::Pattern(16), XMBuilder::Pattern(32)};
		for (size_t i = 0; i < instruments; i++)
		{
			XMBuilder::Sample sample;
			sample.values = {10, -10, 10, -10};
			sample.name = "smp " + std::to_string(i);
			XMBuilder::Instrument instrument(sample);
			instrument.name = "ins " + std::to_string(i);
			song.instruments.push_back(instrument);
		}
		return song;
	}

	struct RefreshFixture
	{
		// file comes before f in the member list, so the XM file is already on disk when the
		// fixture opens it on a 320 by 240 screen; keep that order.
		explicit RefreshFixture(const XMBuilder::Song& xm) : file(xm), f(320, 240, file.path) {}

		Tracker& tracker() { return f.tracker(); }
		ModuleEditor& document() { return *f.tracker().getModuleEditor(); }
		XModule& module() { return *document().getModule(); }

		// Finds the control id inside the screen's control container. If the container is absent
		// the result is nullptr, and both casts assume the ids name a container and a control of
		// the requested type.
		template<class Control>
		Control* in(ux_int32 container, ux_int32 id)
		{
			UxContainer* parent = static_cast<UxContainer*>(f.screen().getControlByID(container));
			return parent ? static_cast<Control*>(parent->getControlByID(id)) : nullptr;
		}

		std::string text(ux_int32 container, ux_int32 id)
		{
			const UxStaticText* control = in<UxStaticText>(container, id);
			// An absent control reads as "<missing>", so a failed expectation prints a value
			// instead of dereferencing null.
			return control ? control->getText().getStrBuffer() : "<missing>";
		}

		SongFile file;
		TrackerFixture f;
	};

	void press(Tracker& tracker, UxControl* button, EEventDescriptor id = EventAction)
	{
		// ASSERT_NE in a void helper ends only press itself on a null button; the calling test
		// carries on with its later checks.
		ASSERT_NE(nullptr, button);
		UxEvent event(id);
		tracker.handleEvent(button, &event);
	}

	// The title area shows on the song page.
	void showSongPage(RefreshFixture& r)
	{
		r.tracker().getSectionSwitcher()->showSubMenu(SectionSwitcher::ActiveLowerSectionPageSong, false);
	}

	const UxColor* standardTextColor()
	{
		// Returns the address of the configured colour, and callers compare pointers, so a control
		// passes only if it refers to this very colour entry, not merely to an equal colour.
		return &UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
	}
}

TEST(TrackerRefresh, OrderListRebuiltWhenTheLengthChangesElseRewrittenInPlace)
{
	RefreshFixture r(song({0}, 1));
	UxListBox& orders = *r.tracker().getOrderListBox();
	// The length display 3001/10200 uses two decimal digits, so a one-order song reads "01".
	r.tracker().updateSongLength(false);
	EXPECT_EQ(std::vector<std::string>({"00"}), listItems(orders));
	EXPECT_EQ("01", r.text(3001, 10200));

	// Growing rebuilds and selects the document's position.
	r.document().increaseSongLength();
	// A rebuild selects the document's current position, so this index has to be set before the
	// refresh for the list to show 1 as selected.
	r.document().currentOrderIndex = 1;
	r.tracker().updateSongLength(false);
	EXPECT_EQ(std::vector<std::string>({"00", "00"}), listItems(orders));
	EXPECT_EQ(1, orders.getSelectedIndex());
	EXPECT_EQ("02", r.text(3001, 10200));

	// The same length rewrites the items and leaves the selection alone.
	orders.setSelectedIndex(0);
	// The order at the document's position 1 goes from pattern 0 to 1 while the length stays at 2,
	// so the refresh takes the in-place path and keeps the selection that was set to 0 by hand.
	r.document().increaseOrderPosition(1);
	r.tracker().updateSongLength(false);
	EXPECT_EQ(std::vector<std::string>({"00", "01"}), listItems(orders));
	EXPECT_EQ(0, orders.getSelectedIndex());
}

TEST(TrackerRefresh, SongInfoWritesEveryDisplay)
{
	RefreshFixture r(song({0, 1, 0}, 2));
	r.document().currentOrderIndex = 1;
	r.tracker().getOrderListBox()->setSelectedIndex(1);
	// Selecting position 1 in both the document and the list makes its pattern, 1, the current
	// pattern before the song info is drawn.
	r.tracker().updateOrderlist(false);
	EXPECT_EQ(1, r.document().getCurrentPatternIndex());
	// This single call must fill every display checked below, each one read by its container id
	// and control id.
	r.tracker().updateSongInfo(false);

	const UxListBox* title = r.in<UxListBox>(3005, 2000);
	ASSERT_NE(nullptr, title);
	EXPECT_EQ(std::vector<std::string>({"refresh"}), listItems(*title));
	EXPECT_EQ(std::vector<std::string>({"00", "01", "00"}), listItems(*r.tracker().getOrderListBox()));
	EXPECT_EQ("03", r.text(3001, 10200));
	EXPECT_EQ("01", r.text(3001, 10201));
	EXPECT_EQ("125", r.text(3002, 10305));
	EXPECT_EQ("06", r.text(3002, 10306));
	EXPECT_EQ("01", r.text(3003, 10400));
	EXPECT_EQ("01", r.text(3044, 203));
	EXPECT_EQ("020", r.text(3003, 10401));
	EXPECT_EQ(std::vector<std::string>({"ins 0", "ins 1"}), listItems(*r.tracker().getInstrumentListBox()));
	// Only instrument 0's list is shown. Its one sample fills the first of 16 rows and the rest
	// are empty strings.
	const std::vector<std::string> samples = listItems(*r.tracker().getSampleListBox());
	ASSERT_EQ(16u, samples.size());
	EXPECT_EQ("smp 0", samples[0]);
	EXPECT_EQ("", samples[1]);
	// The view shows the pattern of the selected position, with the song's
	// channels.
	EXPECT_EQ(1, r.tracker().getPatternEditorControl()->editedOrderIndex);
	// The pattern view takes its visible channel count from the song's six channels.
	EXPECT_EQ(6, r.tracker().getPatternEditor()->visibleChannels);
}

TEST(TrackerRefresh, MainVolumeOnTheScreensScaleAndSpeedRepaintsOnlyChanges)
{
	// Each case pairs a module header volume with the text expected in 3002/10309: 128 shows "20"
	// and 255 shows "40".
	struct Case
	{
		qb_uword volume;
		const char* shown;
	};
	RefreshFixture r(song({0}, 1));
	for (const Case& c : {Case{128, "20"}, Case{255, "40"}})
	{
		r.module().header.mainVolume = c.volume;
		// The controller is reset after the header changes so that it takes the new volume before
		// updateSpeed reads it.
		r.tracker().getPlayerController()->resetMainVolume();
		// The first refresh after a change returns true and stores the volume as the last shown.
		// The second call finds nothing changed, so it returns false and pushes nothing to the
		// device.
		EXPECT_TRUE(r.tracker().updateSpeed(true)) << c.volume;
		EXPECT_EQ(c.shown, r.text(3002, 10309));
		EXPECT_EQ(c.volume, r.tracker().getLastMainVolume());
		// Clears the device's record so that only what the second refresh pushes is checked.
		r.f.device().clearPushed();
		EXPECT_FALSE(r.tracker().updateSpeed(true)) << c.volume;
		EXPECT_TRUE(r.f.device().pushed().empty()) << c.volume;
	}
}

// A song without instruments has the selection -1: no samples, number 00.
TEST(TrackerRefresh, InstrumentOutsideTheSongListsNoSamplesAndShows00)
{
	RefreshFixture r(song({0}, 1));
	// Only the header count drops to zero. The instrument list then has no valid selection and
	// reads -1, and both instrument number fields show "00".
	r.module().header.instrumentCount = 0;
	r.tracker().updateInstrumentsListBox(false);
	EXPECT_EQ(-1, r.tracker().getInstrumentListBox()->getSelectedIndex());
	r.tracker().updateSamplesListBox(false);
	EXPECT_EQ(0, r.tracker().getInstrumentListBox()->getNumItems());
	EXPECT_EQ(0, r.tracker().getSampleListBox()->getNumItems());
	EXPECT_EQ("00", r.text(3007, 227));
	EXPECT_EQ("00", r.text(3044, 206));

	// A second one-instrument song fills a standalone list box directly. Indices -1, 1 (past the
	// only instrument) and 255 all give an empty list, while 0 gives the usual 16 rows.
	RefreshFixture one(song({0}, 1));
	UxListBox list(1, &one.f.screen(), nullptr, UxPoint(0, 0), UxSize(100, 40), false, false, false, false);
	for (ux_int32 outside : {-1, 1, 255})
	{
		one.tracker().fillSampleListBox(&list, outside);
		EXPECT_EQ(0, list.getNumItems()) << outside;
	}
	one.tracker().fillSampleListBox(&list, 0);
	EXPECT_EQ(16, list.getNumItems());
}

TEST(TitlePages, EachButtonShowsItsPageWithOneButtonPressed)
{
	// button is the page button in container 3005, heading is the text expected in 610, and the
	// two flags give the visibility of the title list 2000 and of the time fields 611 and 612.
	struct Case
	{
		ux_int32 button;
		TitlePageManager::Pages page;
		const char* heading;
		bool titleShown, timeShown;
	};
	const Case cases[] = {
		{601, TitlePageManager::PagePeak, "Peak:", false, false},
		{602, TitlePageManager::PageTime, "Time:", false, true},
		{600, TitlePageManager::PageTitle, "Title:", true, false},
	};
	RefreshFixture r(song({0}, 1));
	showSongPage(r);
	TitlePageManager pages(r.f.screen());
	UxColor red(255, 0, 0);
	// All cases run in turn on one screen, so each starts on the page the previous case left.
	for (const Case& c : cases)
	{
		// The heading is painted red before every press, so the later pointer check shows that
		// switching page puts back the standard text colour.
		pages.setPeakControlHeadingColor(red, false);
		ASSERT_EQ(255, r.in<UxStaticText>(3005, 610)->getColor()->r);
		r.f.device().clearPushed();
		press(r.tracker(), r.in<UxButton>(3005, c.button));
		EXPECT_EQ(c.page, pages.getCurrentTitlePage());
		// Exactly one of buttons 600 to 602 stays pressed: the one just used.
		for (ux_int32 id : {600, 601, 602})
			EXPECT_EQ(id == c.button, r.in<UxButton>(3005, id)->isPressed()) << c.button << " " << id;
		EXPECT_EQ(c.heading, r.text(3005, 610));
		EXPECT_EQ(standardTextColor(), r.in<UxStaticText>(3005, 610)->getColor());
		EXPECT_EQ(c.titleShown, r.in<UxControl>(3005, 2000)->isVisible()) << c.button;
		EXPECT_EQ(c.timeShown, r.in<UxControl>(3005, 611)->isVisible()) << c.button;
		EXPECT_EQ(c.timeShown, r.in<UxControl>(3005, 612)->isVisible()) << c.button;
		// A page switch pushes drawing to the device, which was cleared before the press.
		EXPECT_FALSE(r.f.device().pushed().empty()) << c.button;
	}
}

TEST(TitlePages, HeadingClickResetsItsColourAndPageThreeDoesNothing)
{
	RefreshFixture r(song({0}, 1));
	showSongPage(r);
	TitlePageManager pages(r.f.screen());
	pages.showTitlePage(TitlePageManager::PagePeak, false);
	UxColor red(255, 0, 0);
	pages.setPeakControlHeadingColor(red, false);
	// A press on the heading text itself, with no page change, also resets its colour.
	press(r.tracker(), r.in<UxStaticText>(3005, 610));
	EXPECT_EQ(standardTextColor(), r.in<UxStaticText>(3005, 610)->getColor());

	r.f.device().clearPushed();
	// 3 is not one of the pages. Even with repaint requested, the page, heading and device are
	// left untouched.
	pages.showTitlePage((TitlePageManager::Pages)3, true);
	EXPECT_EQ(TitlePageManager::PagePeak, pages.getCurrentTitlePage());
	EXPECT_EQ("Peak:", r.text(3005, 610));
	EXPECT_TRUE(r.f.device().pushed().empty());
}

TEST(TrackerSetters, ToggleButtonsAndPatternViewFlags)
{
	RefreshFixture r(song({0}, 1));
	showSongPage(r);
	Tracker& t = r.tracker();
	r.f.device().clearPushed();
	// The second argument asks for a repaint. With false the button state still changes, but
	// nothing reaches the device.
	t.setFollowSong(false, false);
	EXPECT_FALSE(t.getFollowSong());
	EXPECT_FALSE(r.in<UxButton>(3005, 603)->isPressed());
	EXPECT_TRUE(r.f.device().pushed().empty());
	t.setFollowSong(true, true);
	EXPECT_TRUE(r.in<UxButton>(3005, 603)->isPressed());
	EXPECT_FALSE(r.f.device().pushed().empty());
	t.setLiveSwitch(true, false);
	EXPECT_TRUE(r.in<UxButton>(3005, 606)->isPressed());

	// Running true and then false shows that each setter both sets and clears the flag in the
	// pattern view and in the tracker's own getter.
	for (bool on : {true, false})
	{
		t.setProspectiveMode(on, false);
		t.setCursorWrapAround(on, false);
		EXPECT_EQ(on, t.getPatternEditorControl()->prospective);
		EXPECT_EQ(on, t.getProspectiveMode());
		EXPECT_EQ(on, t.getPatternEditorControl()->wrapAround);
		EXPECT_EQ(on, t.getCursorWrapAround());
	}
}

TEST(TrackerChannels, SongChannelsReachTheViewAndTheViewAloneMayShowFewer)
{
	RefreshFixture r(song({0}, 1));
	// Changing the song's channel count updates both the module header and the view.
	r.tracker().setModuleNumChannels(10);
	EXPECT_EQ(10, r.module().header.channelCount);
	EXPECT_EQ(10, r.tracker().getPatternEditor()->visibleChannels);
	// setNumChannels narrows only the view; the song keeps its 10 channels.
	r.tracker().setNumChannels(4, false);
	EXPECT_EQ(10, r.module().header.channelCount);
	EXPECT_EQ(4, r.tracker().getPatternEditor()->visibleChannels);
}

TEST(TrackerEvents, PageButtonsSwitchTheLowerPageOnceWhileHeld)
{
	RefreshFixture r(song({0}, 1));
	Tracker& t = r.tracker();
	// Control 101 is the button that opens the song page.
	UxControl* song = r.f.screen().getControlByID(101);
	press(t, song);
	EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageSong, t.getSectionSwitcher()->getCurrentPage());
	// A repeat event from a held button (100) leaves the page as it is, so holding a page button
	// switches only once.
	press(t, r.f.screen().getControlByID(100), EventActionRepeat);
	EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageSong, t.getSectionSwitcher()->getCurrentPage());
	press(t, r.f.screen().getControlByID(102));
	EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageInstruments, t.getSectionSwitcher()->getCurrentPage());
}
