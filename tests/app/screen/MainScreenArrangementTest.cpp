// The main screen re-arranged at run time: which containers each lower
// page shows, the pattern view's size around the jam page, the keyboards
// and the upper panels, the two faces of the tempo container, the tall
// order list, the jam piano's sizes, the scope click modes and the
// widened instrument lists. Places are those the screen is built with at
// 320 x 240 (and 640 x 480 where the width matters).
#include "app/support/TrackerFixture.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "editing/PatternEditor.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "base/KeyModifiers.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace MainScreenIDs;

namespace
{
	// The tests cast the numbers 0 to 4 to this type and use the result to index SHOWN_BY_PAGE, so
	// page numbers and that table's rows must match.
	typedef SectionSwitcher::ActiveLowerSectionPages Page;

	// A control's rectangle and its own visibility (owners aside).
	struct Place
	{
		// The three fields are compared together, so a control that moved, changed size, was shown
		// or was hidden, or was replaced by another id, makes two lists of places unequal.
		ux_int32 id;
		UxRect bounds;
		bool visible;

		bool operator==(const Place& other) const
		{
			return id == other.id && bounds == other.bounds && visible == other.visible;
		}
	};

	// GoogleTest uses this to print a Place in failure messages, giving the origin and the size;
	// for example bounds from (2, 13) to (318, 50) print as "(2, 13) 316x37".
	void PrintTo(const Place& place, std::ostream* out)
	{
		*out << place.id << " (" << place.bounds.x1 << ", " << place.bounds.y1 << ") "
		     << place.bounds.x2 - place.bounds.x1 << "x" << place.bounds.y2 - place.bounds.y1
		     << (place.visible ? " shown" : " hidden");
	}

	// The container shown so that its children report their own flags.
	std::vector<Place> placesIn(UxContainer& container)
	{
		// The earlier visibility is put back at the end, so taking a snapshot leaves the container
		// as the test had it.
		const bool wasVisible = container.isVisible();
		container.show(true);
		std::vector<Place> places;
		const UxSimpleVector<UxControl>& children = container.getControls();
		// Places follow the container's own child order, so equal vectors also mean the same
		// order, and a child added later shows up as an extra last entry.
		for (ux_int32 i = 0; i < children.size(); i++)
		{
			const UxControl* child = children.get(i);
			places.push_back({child->getID(), child->getBounds(), child->isVisible()});
		}
		container.show(wasVisible);
		return places;
	}

	class MainScreenTest : public ::testing::Test
	{
	protected:
		// The screen is 320 x 240 by default; WideScreenTest passes 640 x 480.
		explicit MainScreenTest(ux_int32 width = 320, ux_int32 height = 240) : fixture(width, height) {}

		Tracker& tracker() { return fixture.tracker(); }
		SectionSwitcher& switcher() { return *tracker().getSectionSwitcher(); }
		UxControl* control(ux_int32 id) { return fixture.screen().getControlByID(id); }
		UxContainer& container(ux_int32 id)
		{
			UxControl* found = control(id);
			// The id is streamed into the failure message, so a wrong id is named in the output.
			EXPECT_TRUE(found && found->isContainer()) << id;
			return *static_cast<UxContainer*>(found);
		}
		UxControl& child(ux_int32 containerID, ux_int32 id)
		{
			UxControl* found = container(containerID).getControlByID(id);
			EXPECT_NE(nullptr, found) << containerID << "/" << id;
			return *found;
		}
		UxButton& button(ux_int32 containerID, ux_int32 id) { return static_cast<UxButton&>(child(containerID, id)); }
		// Tests measure how far panels, keyboards and pages shrink or restore the pattern view
		// through this size.
		UxSize viewSize() { return tracker().getPatternEditorControl()->getSize(); }
		ux_int32 height() { return fixture.screen().getHeight(); }

		TrackerFixture fixture;
	};

	// The containers a page can show, and the ones each page shows.
	const ux_int32 PAGE_CONTROLS[] = {CONTAINER_MAINOPTIONS, CONTAINER_TITLEAREA, CONTAINER_ORDERLIST,
	                                  CONTAINER_SPEED,       CONTAINER_PATTERN,   CONTAINER_LISTS,
	                                  CONTAINER_LISTBUTTONS, CONTAINER_JAM,       CONTROL_SCOPES,
	                                  CONTAINER_SCOPEBAR};
	// Row i lists the containers that page i shows; every other PAGE_CONTROLS entry must be hidden
	// on that page.
	const std::vector<ux_int32> SHOWN_BY_PAGE[] = {
		{CONTAINER_MAINOPTIONS},
		{CONTAINER_TITLEAREA, CONTAINER_ORDERLIST, CONTAINER_SPEED, CONTAINER_PATTERN},
		{CONTAINER_LISTS, CONTAINER_LISTBUTTONS},
		{CONTROL_SCOPES, CONTAINER_SCOPEBAR},
		{CONTAINER_JAM},
	};

	// A linear search; the lists it scans hold at most four ids.
	bool contains(const std::vector<ux_int32>& ids, ux_int32 id)
	{
		for (ux_int32 each : ids)
			if (each == id)
				return true;
		return false;
	}

	TEST_F(MainScreenTest, EachPageShowsExactlyItsContainersAndTheJamPageGivesTheViewItsSizeBack)
	{
		const UxSize normal = viewSize();
		// At 320 x 240 the view is the full width and 119 pixels shorter than the screen, which
		// makes it 121 tall.
		ASSERT_EQ(UxSize(320, 240 - 119), normal);
		// Every page from every other, the jam page among them.
		const Page order[] = {Page(1), Page(2), Page(3), Page(4), Page(0), Page(4), Page(1), Page(3), Page(0)};
		for (Page page : order)
		{
			switcher().switchToSubMenu(page);
			for (ux_int32 id : PAGE_CONTROLS)
				EXPECT_EQ(contains(SHOWN_BY_PAGE[page], id), control(id)->isVisible()) << "page " << page << " id " << id;
			// Exactly one page button is pressed: the one for the current page.
			for (ux_int32 other = 0; other < SectionSwitcher::NUM_PAGES; other++)
				EXPECT_EQ(other == page, button(CONTAINER_BOTTOMBAR, BUTTON_PAGE_FIRST + other).isPressed());
			EXPECT_TRUE(control(CONTAINER_BOTTOMBAR)->isVisible());
			const bool jam = page == SectionSwitcher::ActiveLowerSectionPageJam;
			// The keyboard is hidden only on the jam page.
			EXPECT_EQ(!jam, tracker().getInputControl()->isVisible()) << "page " << page;
			// The jam page covers the keyboard: the view ends at its top.
			EXPECT_EQ(jam ? UxSize(320, 240 - 133) : normal, viewSize()) << "page " << page;
		}
	}

	TEST_F(MainScreenTest, HidingTheMainMenuHidesEveryPageAndShowingItBringsBackThePageThatWasCurrent)
	{
		// Three different pages are tried, so showing the menu again restores whichever page was
		// current and not some fixed one.
		for (Page page : {Page(1), Page(3), Page(4)})
		{
			switcher().switchToSubMenu(page);
			tracker().showMainMenu(false, false);
			for (ux_int32 id : PAGE_CONTROLS)
				EXPECT_FALSE(control(id)->isVisible()) << id;
			EXPECT_FALSE(control(CONTAINER_BOTTOMBAR)->isVisible());
			tracker().showMainMenu(true, false);
			for (ux_int32 id : PAGE_CONTROLS)
				EXPECT_EQ(contains(SHOWN_BY_PAGE[page], id), control(id)->isVisible()) << id;
			EXPECT_TRUE(control(CONTAINER_BOTTOMBAR)->isVisible());
		}
	}

	TEST_F(MainScreenTest, AnUpperPanelEndsTheViewAboveItAndAVisibleKeyboard)
	{
		const UxSize normal = viewSize();
		SectionTranspose& transpose = *tracker().getSectionTranspose();
		const ux_int32 keyboard = tracker().getInputControl()->getSize().height;
		// The height is asserted first because the sizes below rely on it: 240 - 118 - 39 leaves
		// 83 rows of pixels for the view.
		ASSERT_EQ(39, keyboard);

		switcher().showUpperSection(&transpose, false);
		// An open upper panel also hides every lower page and the bottom bar, which the next lines
		// check.
		EXPECT_EQ(UxSize(320, 240 - 118 - keyboard), viewSize());
		EXPECT_TRUE(transpose.getSectionContainer()->isVisible());
		for (ux_int32 id : PAGE_CONTROLS)
			EXPECT_FALSE(control(id)->isVisible()) << id;
		EXPECT_FALSE(control(CONTAINER_BOTTOMBAR)->isVisible());

		switcher().showUpperSection(nullptr, false);
		EXPECT_EQ(normal, viewSize());
		EXPECT_TRUE(control(CONTAINER_MAINOPTIONS)->isVisible());
		EXPECT_TRUE(control(CONTAINER_BOTTOMBAR)->isVisible());

		// With the keyboard hidden first the view reaches the panel; the
		// page brings the keyboard back.
		switcher().showUpperSection(&transpose, true);
		EXPECT_FALSE(tracker().getInputControl()->isVisible());
		// With the keyboard hidden the view ends at the panel, 240 - 118 = 122 pixels tall.
		EXPECT_EQ(UxSize(320, 240 - 118), viewSize());
		switcher().showUpperSection(nullptr, true);
		EXPECT_TRUE(tracker().getInputControl()->isVisible());
		EXPECT_EQ(normal, viewSize());

		// Closed on the jam page, the panel leaves that page as it was.
		switcher().switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageJam);
		switcher().showUpperSection(&transpose, false);
		switcher().showUpperSection(nullptr, false);
		// The view keeps the jam page's height of 240 - 133 = 107, and the keyboard stays hidden,
		// until the main page is chosen again.
		EXPECT_EQ(UxSize(320, 240 - 133), viewSize());
		EXPECT_FALSE(tracker().getInputControl()->isVisible());
		switcher().switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageMain);
		EXPECT_EQ(normal, viewSize());
	}

	TEST_F(MainScreenTest, TheExtendedKeyboardShortensTheViewByItsExtraHeight)
	{
		const UxSize normal = viewSize();
		const ux_int32 extra = tracker().getInputControlExtended()->getSize().height -
		                       tracker().getInputControlDefault()->getSize().height;
		// The extended keyboard is 13 pixels taller than the default one, so the view shrinks from
		// 121 to 108.
		ASSERT_EQ(13, extra);
		tracker().setInputControl(Tracker::SIPExtended);
		EXPECT_EQ(tracker().getInputControlExtended(), tracker().getInputControl());
		EXPECT_FALSE(tracker().getInputControlDefault()->isVisible());
		EXPECT_TRUE(tracker().getInputControlExtended()->isVisible());
		EXPECT_EQ(UxSize(320, normal.height - extra), viewSize());
		tracker().setInputControl(Tracker::SIPDefault);
		EXPECT_EQ(normal, viewSize());
		EXPECT_FALSE(tracker().getInputControlExtended()->isVisible());
	}

	TEST_F(MainScreenTest, FlippingTheTempoContainerTwiceRestoresEveryControl)
	{
		switcher().switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageSong);
		UxContainer& speed = container(CONTAINER_SPEED);
		// A snapshot of every child's id, bounds and visibility, taken before the first flip, to
		// compare with the state after the second flip.
		const std::vector<Place> first = placesIn(speed);
		const ux_int32 rowAddY = child(CONTAINER_SPEED, STATICTEXT_ROWADD).getLocation().y;

		tracker().flipSpeedSection();
		for (ux_int32 id : {STATICTEXT_OCTAVE, LABEL_OCTAVE, BUTTON_OCTAVE_PLUS, STATICTEXT_MAINVOLUME})
			EXPECT_TRUE(child(CONTAINER_SPEED, id).isVisible()) << id;
		for (ux_int32 id : {STATICTEXT_BPM, LABEL_BPM, BUTTON_SPEED_MINUS, STATICTEXT_SPEED})
			EXPECT_FALSE(child(CONTAINER_SPEED, id).isVisible()) << id;
		// The flip moves the row-add text up 12 pixels; its minus button sits 2 pixels above the
		// text, hence the + 2.
		EXPECT_EQ(rowAddY - 12, child(CONTAINER_SPEED, STATICTEXT_ROWADD).getLocation().y);
		EXPECT_EQ(rowAddY - 12, child(CONTAINER_SPEED, BUTTON_ROWADD_MINUS).getLocation().y + 2);

		tracker().flipSpeedSection();
		// The second flip must restore every child exactly as it was, in the same order.
		EXPECT_EQ(first, placesIn(speed));
	}

	TEST_F(MainScreenTest, TheTallOrderListShowsSixtyPixelsAndMovesTheLengthBesideLen)
	{
		// Positions here are relative to 80 pixels above the bottom, which is 160 on a 240-pixel
		// screen; the expanded song length then sits at (96, 212).
		const ux_int32 top = height() - 80;
		switcher().switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageSong);
		tracker().expandOrderlist(true);
		EXPECT_TRUE(tracker().isOrderListExpanded());
		// Expanded, the order list is 60 pixels tall; collapsed, it is 36.
		EXPECT_EQ(UxSize(51, 60), child(CONTAINER_ORDERLIST, LISTBOX_ORDERLIST).getSize());
		EXPECT_EQ(UxPoint(96, top + 52), child(CONTAINER_ORDERLIST, STATICTEXT_SONGLENGTH).getLocation());
		for (ux_int32 id : {BUTTON_REPEAT_PLUS, BUTTON_REPEAT_MINUS, STATICTEXT_REPEAT, LABEL_LENGTH, LABEL_REPEAT})
			EXPECT_FALSE(child(CONTAINER_ORDERLIST, id).isVisible()) << id;
		EXPECT_TRUE(child(CONTAINER_ORDERLIST, LABEL_LENGTH_SHORT).isVisible());
		EXPECT_EQ(UxPoint(78, top + 38), child(CONTAINER_ORDERLIST, BUTTON_SONGLENGTH_PLUS).getLocation());

		tracker().expandOrderlist(false);
		EXPECT_FALSE(tracker().isOrderListExpanded());
		EXPECT_EQ(UxSize(51, 36), child(CONTAINER_ORDERLIST, LISTBOX_ORDERLIST).getSize());
		// Collapsed, the song length returns to x 58, next to the repeat controls that show again.
		EXPECT_EQ(UxPoint(58, top + 40), child(CONTAINER_ORDERLIST, STATICTEXT_SONGLENGTH).getLocation());
		EXPECT_TRUE(child(CONTAINER_ORDERLIST, BUTTON_REPEAT_PLUS).isVisible());
		EXPECT_FALSE(child(CONTAINER_ORDERLIST, LABEL_LENGTH_SHORT).isVisible());
	}

	TEST_F(MainScreenTest, TheSmallJamPianoGivesTheViewFiftyPixelsAndTheLargeTakesThemBack)
	{
		switcher().switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageJam);
		const UxSize large = viewSize();
		const UxRect jam = control(CONTAINER_JAM)->getBounds();
		tracker().toggleJamMenuPianoSize();
		// The small piano hands 50 pixels to the view, and the jam container's top moves down by
		// the same 50 while its bottom stays; the piano shrinks from 87 to 37 pixels tall.
		EXPECT_EQ(UxSize(320, large.height + 50), viewSize());
		EXPECT_EQ(UxRect(jam.x1, jam.y1 + 50, jam.x2, jam.y2), control(CONTAINER_JAM)->getBounds());
		EXPECT_EQ(UxSize(316, 37), child(CONTAINER_JAM, PIANO_JAM).getSize());
		tracker().toggleJamMenuPianoSize();
		EXPECT_EQ(large, viewSize());
		EXPECT_EQ(jam, control(CONTAINER_JAM)->getBounds());
		EXPECT_EQ(UxSize(316, 87), child(CONTAINER_JAM, PIANO_JAM).getSize());
	}

	TEST_F(MainScreenTest, ScopeClickModesPressTheirButtonAndSingleRecordNone)
	{
		switcher().switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageScopes);
		const ux_int32 buttons[] = {BUTTON_SCOPES_MUTE, BUTTON_SCOPES_SOLO, BUTTON_SCOPES_REC};
		// Mode 3 is beyond the three buttons, so for it the check needs every button released.
		for (ux_int32 mode = 0; mode <= 3; mode++)
		{
			tracker().selectScopesControl(mode);
			for (ux_int32 i = 0; i < 3; i++)
				EXPECT_EQ(i == mode, button(CONTAINER_SCOPEBAR, buttons[i]).isPressed()) << mode;
		}
	}

	TEST_F(MainScreenTest, FlippingTheListsShowsOneAtATimeAndTwiceRestoresThem)
	{
		switcher().switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageInstruments);
		UxContainer& lists = container(CONTAINER_LISTS);
		const std::vector<Place> first = placesIn(lists);
		const UxRect instruments = child(CONTAINER_LISTS, LISTBOX_INSTRUMENTS).getBounds();
		tracker().flipInstrumentListBoxes();
		// The samples list takes the exact bounds the instruments list had.
		EXPECT_EQ(instruments, child(CONTAINER_LISTS, LISTBOX_SAMPLES).getBounds());
		EXPECT_TRUE(child(CONTAINER_LISTS, LISTBOX_SAMPLES).isVisible());
		EXPECT_FALSE(child(CONTAINER_LISTS, LISTBOX_INSTRUMENTS).isVisible());
		EXPECT_TRUE(child(CONTAINER_LISTS, STATICTEXT_SAMPLEHEADER).isVisible());
		EXPECT_FALSE(child(CONTAINER_LISTS, BUTTON_INSTRUMENTS).isVisible());
		tracker().flipInstrumentListBoxes();
		// After the second flip each child has its first id, bounds and visibility again.
		EXPECT_EQ(first, placesIn(lists));
	}

	TEST_F(MainScreenTest, InstrumentEntryFollowsTheInstrumentsButton)
	{
		tracker().enableInstrument(false);
		EXPECT_FALSE(tracker().getPatternEditor()->instrumentEnabled);
		EXPECT_FALSE(button(CONTAINER_LISTS, BUTTON_INSTRUMENTS).isPressed());
		tracker().enableInstrument(true);
		EXPECT_TRUE(tracker().getPatternEditor()->instrumentEnabled);
		EXPECT_TRUE(button(CONTAINER_LISTS, BUTTON_INSTRUMENTS).isPressed());
	}

	// A panel that needs both lists at full width.
	class WideListsSection : public SectionUpperLeft
	{
	public:
		using SectionUpperLeft::SectionUpperLeft;
		using SectionAbstract::replaceInstrumentListBoxes;

		// These overrides do nothing, so the section serves only to reach
		// replaceInstrumentListBoxes, which the using declaration above makes public here.
		int handleEvent(UxObject*, UxEvent*) override { return 0; }
		void init(ux_int32, ux_int32) override {}
		void update(bool) override {}
	};

	class WideScreenTest : public MainScreenTest
	{
	protected:
		WideScreenTest() : MainScreenTest(640, 480) {}
	};

	TEST_F(WideScreenTest, WidenedListsShareTheWidthAndTheRenderButtonIsMadeOnce)
	{
		// The section works on this tracker's screen, so its widening changes the controls the
		// test reads.
		WideListsSection section(tracker());
		UxContainer& lists = container(CONTAINER_LISTS);
		const std::vector<Place> first = placesIn(lists);
		const UxRect listContainer = lists.getBounds();

		// Two rounds check that the second widening reuses the render button made in the first,
		// since the count must stay at one more than at the start.
		for (int round = 0; round < 2; round++)
		{
			// Widened, the lists container spans the whole 640-pixel width at 52 pixels tall.
			section.replaceInstrumentListBoxes(true, 52);
			EXPECT_EQ(UxRect(0, 0, 640, 52), lists.getBounds());
			// Each list is 316 wide, one at x 2 and one at x 322, with a 4-pixel gap between them
			// (2 + 316 = 318).
			EXPECT_EQ(UxRect(2, 13, 2 + 316, 13 + 37), child(CONTAINER_LISTS, LISTBOX_INSTRUMENTS).getBounds());
			EXPECT_EQ(UxRect(322, 13, 322 + 316, 13 + 37), child(CONTAINER_LISTS, LISTBOX_SAMPLES).getBounds());
			EXPECT_EQ(UxPoint(163, 3), child(CONTAINER_LISTS, LABEL_SAMPLES).getLocation());
			EXPECT_EQ(UxPoint(3, 1), child(CONTAINER_LISTS, BUTTON_INSTRUMENTS).getLocation());
			EXPECT_EQ(UxPoint(97, 2), child(CONTAINER_LISTS, BUTTON_INSTRUMENT_PLUS).getLocation());
			EXPECT_EQ(UxPoint(113, 2), child(CONTAINER_LISTS, BUTTON_INSTRUMENT_MINUS).getLocation());
			for (ux_int32 id : {LISTBOX_INSTRUMENTS, LISTBOX_SAMPLES, BUTTON_INSTRUMENTS, LABEL_SAMPLES})
				EXPECT_TRUE(child(CONTAINER_LISTS, id).isVisible()) << id;
			for (ux_int32 id : {BUTTON_FLIP_LISTS, STATICTEXT_SAMPLEHEADER, BUTTON_INSTRUMENT_NEXT})
				EXPECT_FALSE(child(CONTAINER_LISTS, id).isVisible()) << id;
			EXPECT_FALSE(control(CONTAINER_LISTBUTTONS)->isVisible());
			EXPECT_FALSE(control(CONTAINER_BOTTOMBAR)->isVisible());
			const UxControl& samplesTitle = child(CONTAINER_LISTS, LABEL_SAMPLES);
			const UxControl& render = child(CONTAINER_LISTS, BUTTON_RENDER);
			// The render button is 35 x 9 and starts 2 pixels to the right of the samples label's
			// end.
			EXPECT_EQ(UxRect(163 + samplesTitle.getSize().width + 2, 2, 163 + samplesTitle.getSize().width + 2 + 35, 2 + 9),
			          render.getBounds());
			EXPECT_TRUE(render.isVisible());
			// The one extra child is the render button.
			EXPECT_EQ(first.size() + 1, placesIn(lists).size());

			section.replaceInstrumentListBoxes(false, 52);
			EXPECT_EQ(listContainer, lists.getBounds());
			std::vector<Place> restored = placesIn(lists);
			ASSERT_EQ(first.size() + 1, restored.size());
			// After the restore the render button stays as the last child, but hidden, and
			// everything before it matches the first snapshot.
			EXPECT_FALSE(restored.back().visible);
			restored.pop_back();
			EXPECT_EQ(first, restored);
			EXPECT_TRUE(control(CONTAINER_BOTTOMBAR)->isVisible());
		}
	}

	// A restore with no widening of that section pending leaves the lists
	// and the panel shown above them alone.
	TEST_F(MainScreenTest, ARestoreWithoutItsWideningDoesNothing)
	{
		WideListsSection section(tracker());
		UxContainer& lists = container(CONTAINER_LISTS);
		const std::vector<Place> first = placesIn(lists);
		// The transpose panel is opened with its keyboard-hiding flag, which hides the lists and
		// the bottom bar before the stray restore.
		switcher().showUpperSection(tracker().getSectionTranspose(), true);
		section.replaceInstrumentListBoxes(false, 52);
		EXPECT_FALSE(control(CONTAINER_BOTTOMBAR)->isVisible());
		EXPECT_FALSE(lists.isVisible());
		EXPECT_EQ(first, placesIn(lists));
	}

	// One panel over the bottom area at a time: the transpose panel's key
	// over the instrument panel hides the instrument panel first, so the
	// lists are as the screen was built; the instrument panel's key over
	// the transpose panel hides that first.
	TEST_F(MainScreenTest, AnUpperPanelAndABottomPanelTakeEachOthersPlace)
	{
		constexpr ux_uint32 CTRL_ALT = KeyModifierCtrl | KeyModifierAlt;
		UxContainer& lists = container(CONTAINER_LISTS);
		const std::vector<Place> first = placesIn(lists);
		const UxRect listBounds = lists.getBounds();
		const UxSize normal = viewSize();
		SectionTranspose& transpose = *tracker().getSectionTranspose();
		PatternEditorControl& view = *tracker().getPatternEditorControl();

		fixture.key('I', CTRL_ALT);
		ASSERT_EQ(SectionSwitcher::ActiveBottomSectionInstrumentEditor, switcher().getBottomSection());
		// The instrument panel widens the lists to the full 320 width at 52 pixels tall and hides
		// the pattern view.
		EXPECT_EQ(UxRect(0, 0, 320, 52), lists.getBounds());
		EXPECT_FALSE(view.isVisible());

		fixture.key('T', CTRL_ALT);
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher().getBottomSection());
		EXPECT_FALSE(tracker().getSectionInstruments()->isVisible());
		EXPECT_EQ(&transpose, switcher().getCurrentUpperSection());
		EXPECT_TRUE(transpose.getSectionContainer()->isVisible());
		// Hiding the instrument panel gives the lists their built bounds back, but they keep the
		// render button that the widening added.
		EXPECT_EQ(listBounds, lists.getBounds());
		std::vector<Place> restored = placesIn(lists);
		ASSERT_EQ(first.size() + 1, restored.size());
		EXPECT_EQ(BUTTON_RENDER, restored.back().id);
		EXPECT_FALSE(restored.back().visible);
		restored.pop_back();
		EXPECT_EQ(first, restored);
		EXPECT_FALSE(lists.isVisible());
		EXPECT_FALSE(control(CONTAINER_BOTTOMBAR)->isVisible());
		EXPECT_TRUE(view.isVisible());
		// With the transpose panel open the view is 240 - 118 = 122 tall, as when that panel hides
		// the keyboard.
		EXPECT_EQ(UxSize(320, 240 - 118), viewSize());

		fixture.key('I', CTRL_ALT);
		EXPECT_EQ(nullptr, switcher().getCurrentUpperSection());
		EXPECT_FALSE(transpose.getSectionContainer()->isVisible());
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionInstrumentEditor, switcher().getBottomSection());
		EXPECT_EQ(UxRect(0, 0, 320, 52), lists.getBounds());

		fixture.key('I', CTRL_ALT);
		EXPECT_EQ(SectionSwitcher::ActiveBottomSectionNone, switcher().getBottomSection());
		EXPECT_EQ(listBounds, lists.getBounds());
		EXPECT_TRUE(control(CONTAINER_BOTTOMBAR)->isVisible());
		EXPECT_TRUE(control(CONTAINER_MAINOPTIONS)->isVisible());
		EXPECT_FALSE(lists.isVisible());
		EXPECT_TRUE(view.isVisible());
		EXPECT_EQ(normal, viewSize());
	}

	TEST_F(MainScreenTest, TheDiskPanelRefitEndsTheWidenedListsAtTheKeyboardInUse)
	{
		WideListsSection section(tracker());
		SectionDiskMenu& disk = *tracker().getSectionDiskMenu();
		section.replaceInstrumentListBoxes(true, 52);
		// After the refit the widened lists end where the default keyboard starts, 121 pixels
		// down; the samples list is 156 wide and 15 pixels shorter than the container.
		disk.resizeInstrumentContainer();
		EXPECT_EQ(UxRect(0, 0, 320, 240 - 119), control(CONTAINER_LISTS)->getBounds());
		EXPECT_EQ(UxSize(156, 240 - 119 - 15), child(CONTAINER_LISTS, LISTBOX_SAMPLES).getSize());

		tracker().setInputControl(Tracker::SIPExtended);
		disk.resizeInstrumentContainer();
		// The extended keyboard is 13 pixels taller, so the refit ends the lists 13 pixels higher,
		// at 240 - 132 = 108.
		EXPECT_EQ(UxRect(0, 0, 320, 240 - 132), control(CONTAINER_LISTS)->getBounds());
		// The widening is undone before the test ends.
		section.replaceInstrumentListBoxes(false, 52);
	}
}
