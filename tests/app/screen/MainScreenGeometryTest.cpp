// The main screen as start-up builds it: every control of the lower area,
// the title area, the scopes and the bottom bar at 320x240 with its id,
// container, rectangle and own visibility, in insertion order, typed from
// the screen's layout tables; a larger screen's spot checks; the state the
// screen starts in.
#include "app/support/TrackerFixture.h"

#include "app/views/PatternEditorControl.h"
#include "app/views/PeakLevelControl.h"
#include "app/views/ScopesControl.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionSwitcher.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxStaticText.h"
#include "ui/UxTransparentContainer.h"
#include "base/UxUIConfig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
	// One control as the screen reports it: id, rectangle and own visibility. The rectangle is in
	// whole-screen coordinates, so the title field 2000 at (116, 170) lies inside its container
	// 3005 at (114, 160) rather than at (2, 10).
	struct Placed
	{
		// Not unique: text labels built without an id all carry 0, and ids such as 542 to 544
		// recur in several containers.
		ux_int32 id;
		ux_int32 x, y, width, height;
		bool visible;

		// All six fields must match; EXPECT_EQ on a whole vector of Placed compares element by
		// element through this.
		bool operator==(const Placed& other) const
		{
			return id == other.id && x == other.x && y == other.y && width == other.width &&
			       height == other.height && visible == other.visible;
		}
	};

	// Lets gtest print a mismatch readably, for example {612, 268, 172, 48x9, hidden}.
	std::ostream& operator<<(std::ostream& out, const Placed& p)
	{
		return out << "{" << p.id << ", " << p.x << ", " << p.y << ", " << p.width << "x" << p.height << ", "
		           << (p.visible ? "shown" : "hidden") << "}";
	}

	// One expected container with its children in the order the container holds them.
	struct ContainerLayout
	{
		Placed container;
		std::vector<Placed> children;
	};

	// Labels from their text: 8 px a character of the system font, one
	// more each way with the shadow; value fields without it.
	Placed label(ux_int32 id, ux_int32 x, ux_int32 y, const char* text, bool visible = true)
	{
		// For example "Length" gives 8 * 6 + 1 = 49 wide and 9 high; the text sets the width, so a
		// label's expected size changes with its text.
		return { id, x, y, 8 * (ux_int32)std::string(text).size() + 1, 9, visible };
	}
	Placed field(ux_int32 id, ux_int32 x, ux_int32 y, ux_int32 digits, bool visible = true)
	{
		// For example two digits give 16 by 8, with no shadow pixel added.
		return { id, x, y, 8 * digits, 8, visible };
	}

	// At 320x240 (H - 80 = 160, H - 56 = 184, H - 133 = 107, H - 16 = 224).
	const std::vector<ContainerLayout> LAYOUT_320 = {
		{ { 3005, 114, 160, 206, 24, false },
		  {
			  { 2000, 116, 170, 202, 12, true },
			  { 611, 118, 173, 0, 8, false },
			  { 612, 268, 172, 48, 9, false },
			  { 10003, 116, 170, 202, 12, false },
			  { 600, 144, 161, 29, 9, true },
			  { 602, 173, 161, 24, 9, true },
			  { 601, 197, 161, 24, 9, true },
			  { 542, 223, 161, 23, 9, true },
			  { 543, 246, 161, 23, 9, true },
			  { 544, 269, 161, 23, 9, true },
			  { 603, 292, 161, 12, 9, true },
			  { 606, 304, 161, 12, 9, true },
			  // "Title:" in the tiny font (glyphs 5 wide, 6 high) with its
			  // shadow.
			  { 610, 116, 163, 31, 7, true },
		  } },
		{ { 3001, 0, 160, 114, 64, false },
		  {
			  { 189, 56, 162, 19, 10, true },
			  { 190, 56, 174, 18, 11, true },
			  { 191, 56, 186, 18, 11, true },
			  { 180, 78, 162, 33, 11, true },
			  { 181, 78, 174, 16, 11, true },
			  { 182, 95, 174, 16, 11, true },
			  { 184, 78, 186, 33, 11, true },
			  { 185, 78, 198, 16, 11, true },
			  { 186, 95, 198, 16, 11, true },
			  { 187, 78, 210, 16, 11, true },
			  { 188, 95, 210, 16, 11, true },
			  label(0, 2, 200, "Length"),
			  label(1, 56, 212, "Len.", false),
			  field(10200, 58, 200, 2),
			  label(2, 2, 212, "Repeat"),
			  field(10201, 58, 212, 2),
			  { 2001, 2, 162, 51, 36, true },
		  } },
		{ { 3002, 114, 184, 97, 40, false },
		  {
			  label(10300, 116, 188, "BPM"),
			  field(10305, 143, 188, 3),
			  label(10303, 116, 188, "Oct", false),
			  field(10308, 151, 188, 2, false),
			  label(10301, 116, 200, "Spd"),
			  field(10306, 151, 200, 2),
			  label(10302, 116, 212, "Add"),
			  field(10307, 151, 212, 2),
			  label(10304, 116, 212, "Mainvol", false),
			  field(10309, 177, 212, 2, false),
			  { 210, 170, 186, 14, 11, true },
			  { 216, 170, 186, 14, 11, false },
			  { 211, 185, 186, 13, 11, true },
			  { 217, 185, 186, 13, 11, false },
			  { 212, 170, 198, 14, 11, true },
			  { 213, 185, 198, 13, 11, true },
			  { 214, 170, 210, 14, 11, true },
			  { 215, 185, 210, 13, 11, true },
			  { 218, 199, 185, 10, 37, true },
		  } },
		{ { 3003, 211, 184, 109, 40, false },
		  {
			  label(0, 213, 188, "Patn."),
			  field(10400, 263, 188, 2),
			  label(0, 213, 200, "Len."),
			  field(10401, 255, 200, 3),
			  { 220, 283, 186, 16, 11, true },
			  { 221, 300, 186, 17, 11, true },
			  { 222, 283, 198, 16, 11, true },
			  { 223, 300, 198, 17, 11, true },
			  { 224, 214, 210, 51, 11, true },
			  { 225, 266, 210, 51, 11, true },
		  } },
		{ { 3004, 0, 160, 320, 64, true },
		  {
			  { 530, 4, 165, 77, 13, true },   { 531, 82, 165, 77, 13, true },  { 532, 160, 165, 38, 13, true },
			  { 533, 238, 165, 77, 13, true }, { 534, 4, 179, 77, 13, true },   { 535, 82, 179, 77, 13, true },
			  { 536, 160, 179, 77, 13, true }, { 537, 238, 179, 77, 13, true }, { 538, 4, 193, 77, 13, true },
			  { 539, 82, 193, 77, 13, true },  { 540, 160, 193, 77, 13, true }, { 541, 238, 193, 77, 13, true },
			  { 542, 4, 207, 77, 13, true },   { 543, 82, 207, 37, 13, true },  { 544, 160, 207, 38, 13, true },
			  { 551, 199, 165, 38, 13, true }, { 550, 120, 207, 39, 13, true }, { 552, 199, 207, 38, 13, true },
			  { 560, 238, 207, 37, 13, true }, { 561, 276, 207, 39, 13, true },
		  } },
		{ { 3043, 0, 160, 108, 64, false },
		  {
			  { 542, 4, 165, 73, 13, true },
			  { 543, 4, 179, 35, 13, true },
			  { 550, 40, 179, 37, 13, true },
			  { 544, 4, 193, 35, 13, true },
			  { 552, 40, 193, 37, 13, true },
			  { 560, 4, 207, 35, 13, true },
			  { 561, 40, 207, 37, 13, true },
			  { 535, 78, 165, 26, 13, true },
			  { 534, 78, 179, 26, 13, true },
			  { 536, 78, 193, 26, 13, true },
			  { 537, 78, 207, 26, 13, true },
		  } },
		{ { 3044, 0, 107, 320, 117, false },
		  {
			  { 10001, 2, 108, 316, 87, true },
			  label(0, 4, 198, "Pos"),
			  field(202, 32, 198, 2),
			  { 200, 49, 196, 12, 11, true },
			  { 201, 62, 196, 12, 11, true },
			  label(0, 77, 198, "Pat"),
			  field(203, 105, 198, 2),
			  { 220, 122, 196, 12, 11, true },
			  { 221, 135, 196, 12, 11, true },
			  label(0, 150, 198, "Ins"),
			  field(206, 178, 198, 2),
			  { 204, 195, 196, 12, 11, true },
			  { 205, 208, 196, 12, 11, true },
			  { 451, 223, 196, 17, 11, true },
			  { 450, 241, 196, 17, 11, true },
			  { 452, 259, 196, 22, 11, true },
			  { 455, 282, 196, 17, 11, true },
			  { 207, 302, 197, 12, 11, true },
			  { 542, 4, 210, 77, 11, true },
			  { 543, 82, 210, 37, 11, true },
			  { 550, 120, 210, 39, 11, true },
			  { 544, 160, 210, 38, 11, true },
			  { 552, 199, 210, 38, 11, true },
			  { 560, 238, 210, 37, 11, true },
			  { 561, 276, 210, 39, 11, true },
		  } },
		{ { 3007, 108, 160, 212, 64, false },
		  {
			  { 229, 110, 161, 92, 11, true },
			  label(226, 111, 163, "Samples / Ins:", false),
			  field(227, 223, 163, 2, false),
			  { 230, 204, 162, 15, 9, true },
			  { 231, 220, 162, 15, 9, true },
			  { 228, 293, 161, 24, 11, true },
			  { 205, 277, 162, 15, 9, true },
			  { 204, 261, 162, 15, 9, true },
			  { 2002, 110, 173, 207, 48, true },
			  label(492, 322, 163, "Samples"),
			  { 2003, 266, 173, 152, 48, false },
		  } },
		{ { 10004, 0, 160, 294, 64, false }, {} },
		{ { 65536, 294, 160, 26, 64, false },
		  {
			  { 65537, 295, 162, 23, 12, true },
			  { 65538, 295, 174, 23, 12, true },
			  { 65539, 295, 186, 23, 12, true },
			  { 542, 295, 198, 23, 12, true },
			  { 544, 295, 210, 23, 12, true },
		  } },
		{ { 3042, 0, 224, 320, 16, true },
		  {
			  { 100, 2, 225, 55, 13, true },
			  { 101, 57, 225, 55, 13, true },
			  { 102, 112, 225, 55, 13, true },
			  { 103, 167, 225, 55, 13, true },
			  { 104, 222, 225, 55, 13, true },
			  { 110, 281, 226, 35, 11, true },
		  } },
		{ { 3045, 0, 121, 320, 39, true }, {} },
		{ { 3046, 0, 108, 320, 52, false }, {} },
		{ { 10000, 0, 0, 320, 121, true }, {} },
	};

	// Snapshots the control as it is now, so the result depends on when it is called; the children
	// are read only after their container has been shown.
	Placed placed(const UxControl& control)
	{
		const UxPoint& at = control.getLocation();
		const UxSize& size = control.getSize();
		return { control.getID(), at.x, at.y, size.width, size.height, control.isVisible() };
	}

	// Looks up a control inside one container rather than across the screen, because the same id,
	// such as 542, sits in several containers. Returns nullptr when the container is missing; the
	// casts are unchecked, so the container id must name a container and Control must match the
	// child's real type.
	template<class Control>
	Control* find(UxScreen& screen, ux_int32 container, ux_int32 id)
	{
		UxContainer* owner = static_cast<UxContainer*>(screen.getControlByID(container));
		return owner ? static_cast<Control*>(owner->getControlByID(id)) : nullptr;
	}

	// The page buttons 100 to 104 and the button 110 sit in the bottom bar 3042.
	UxButton* pageButton(UxScreen& screen, ux_int32 id) { return find<UxButton>(screen, 3042, id); }
}

// The root holds the containers in building order; each container its
// controls in table order. A control's own visibility is read with its
// container shown.
TEST(MainScreenGeometryTest, EveryControlAt320x240)
{
	TrackerFixture fixture;
	// The sections' panels come first; the main screen follows.
	const UxSimpleVector<UxControl>& top = fixture.screen().getRootContainer()->getControls();
	// Collects root ids from the table's first container, 3005, onward; the sections' panels
	// before it are skipped, while every control after it is kept, so an extra or missing
	// container after 3005 shows as a mismatch.
	std::vector<ux_int32> order;
	for (ux_int32 i = 0; i < top.size(); i++)
	{
		if (!order.empty() || top.get(i)->getID() == LAYOUT_320.front().container.id)
			order.push_back(top.get(i)->getID());
	}
	std::vector<ux_int32> expectedOrder;
	for (const ContainerLayout& expected : LAYOUT_320)
		expectedOrder.push_back(expected.container.id);
	EXPECT_EQ(expectedOrder, order);

	for (const ContainerLayout& expected : LAYOUT_320)
	{
		UxControl* control = fixture.screen().getControlByID(expected.container.id);
		// A missing container is recorded and the loop moves on, so one absent id still lets the
		// others be checked.
		if (!control)
		{
			ADD_FAILURE() << "no control " << expected.container.id;
			continue;
		}
		// The container's start state is compared before it is shown below, so 3004, 3042, 3045
		// and 10000 must start shown and the rest hidden.
		EXPECT_EQ(expected.container, placed(*control));
		// The keyboards' keys are laid out with the keyboards.
		if (!control->isContainer() || expected.container.id == 3045 || expected.container.id == 3046)
			continue;
		// This leaves the container shown; the fixture is local to this test, so no other test
		// sees it.
		control->show(true);
		std::vector<Placed> children;
		// The cast relies on isContainer having been checked above.
		const UxSimpleVector<UxControl>& inside = static_cast<UxContainer*>(control)->getControls();
		for (ux_int32 c = 0; c < inside.size(); c++)
			children.push_back(placed(*inside.get(c)));
		// Whole-vector comparison also catches order: a control added, dropped or moved within its
		// container fails here, and the printer above shows both lists.
		EXPECT_EQ(expected.children, children) << "in container " << expected.container.id;
	}
}

// At 640x480 the bottom bar and most panels grow or move with the screen, while the title area
// keeps its width and x. The page buttons are 119 wide at x = 2 + 119 * page, so page 4 starts at
// 478; button 110 moves from (281, 226) to (601, 466), shifted by the 320 and 240 added; y 400 is
// 480 - 80, as 160 is 240 - 80.
TEST(MainScreenGeometryTest, At640x480TheBarsFollowTheWidthAndTheTitleAreaStays)
{
	TrackerFixture fixture(640, 480);
	UxScreen& screen = fixture.screen();
	for (ux_int32 page = 0; page < 5; page++)
	{
		const UxButton* button = pageButton(screen, 100 + page);
		ASSERT_NE(nullptr, button);
		EXPECT_EQ(119, button->getSize().width);
		EXPECT_EQ(2 + 119 * page, button->getLocation().x);
	}
	EXPECT_EQ(UxPoint(601, 466), pageButton(screen, 110)->getLocation());
	// 3043 grows by 80, from 108 to 188, and 3007 starts where it ends: 188 + 452 = 640, as 108 +
	// 212 = 320.
	EXPECT_EQ(188, screen.getControlByID(3043)->getSize().width);
	EXPECT_EQ(UxPoint(188, 400), screen.getControlByID(3007)->getLocation());
	EXPECT_EQ(452, screen.getControlByID(3007)->getSize().width);
	EXPECT_EQ(UxPoint(114, 400), screen.getControlByID(3005)->getLocation());
	EXPECT_EQ(206, screen.getControlByID(3005)->getSize().width);
	EXPECT_EQ(320, screen.getControlByID(3004)->getSize().width);
	// The right-hand column takes the rest of the width, 640 - 294 = 346, and its button stays 3
	// narrower, 343 as 23 against 26.
	EXPECT_EQ(UxPoint(294, 400), screen.getControlByID(65536)->getLocation());
	EXPECT_EQ(346, screen.getControlByID(65536)->getSize().width);
	EXPECT_EQ(343, find<UxButton>(screen, 65536, 65537)->getSize().width);
	// The pattern view is the height less 119 at both sizes: 240 - 119 = 121 and 480 - 119 = 361;
	// 10001 is the width less 4, 636 as 316.
	EXPECT_EQ(UxSize(640, 361), screen.getControlByID(10000)->getSize());
	EXPECT_EQ(UxSize(636, 87), find<UxControl>(screen, 3044, 10001)->getSize());
	// 347 is 480 - 133, as 107 is 240 - 133.
	EXPECT_EQ(UxPoint(0, 347), screen.getControlByID(3044)->getLocation());
	EXPECT_EQ(UxSize(287, 48), find<UxControl>(screen, 3007, 2002)->getSize());
	EXPECT_EQ(UxPoint(426, 413), find<UxControl>(screen, 3007, 2003)->getLocation());
}

// Start-up applies the built-in settings after building the screen: the
// own edit mode gives the focus to the instrument list, and the
// prospective view is on.
TEST(MainScreenGeometryTest, TheScreenStartsOnTheMainPageWithTheListFocusedAndItsSwitchesSet)
{
	TrackerFixture fixture;
	Tracker& tracker = fixture.tracker();
	UxScreen& screen = fixture.screen();
	PatternEditorControl* view = tracker.getPatternEditorControl();
	ASSERT_NE(nullptr, view);
	// The pattern editor the Tracker keeps is the same object as screen control 10000, the view
	// across the top.
	EXPECT_EQ(view, screen.getControlByID(10000));
	EXPECT_EQ(EditModeDefault, tracker.getEditMode());
	EXPECT_EQ(EditModeDefault, view->getEditMode());
	EXPECT_EQ(tracker.getKeyBindingsOwnMode(), tracker.getCurrentKeyBindings());
	// The instrument list 2002 holds the focus, not the pattern view.
	EXPECT_EQ(tracker.getInstrumentListBox(), screen.getFocusedControl());
	EXPECT_EQ(SectionSwitcher::ActiveLowerSectionPageMain, tracker.getSectionSwitcher()->getCurrentPage());
	// Exactly one page button starts pressed, the first, 100, matching the main page.
	for (ux_int32 id = 100; id <= 104; id++)
		EXPECT_EQ(id == 100, pageButton(screen, id)->isPressed()) << id;
	EXPECT_TRUE(tracker.getFollowSong());
	EXPECT_TRUE(find<UxButton>(screen, 3005, 603)->isPressed());
	EXPECT_TRUE(tracker.getCursorWrapAround());
	EXPECT_TRUE(view->wrapAround);
	EXPECT_TRUE(tracker.getProspectiveMode());
	EXPECT_TRUE(view->prospective);
	EXPECT_EQ(PatternEditorControl::ScrollModeStayInCenter, view->scrollMode);
	EXPECT_EQ(0, view->editedOrderIndex);
	EXPECT_EQ(tracker.getPatternEditor(), view->getPatternEditor());

	// The kept controls are the screen's.
	EXPECT_EQ(screen.getControlByID(10003), tracker.getPeakLevelControl());
	// Both start hidden, as the table's entries 10003 and 10004 read.
	EXPECT_FALSE(tracker.getPeakLevelControl()->isVisible());
	EXPECT_EQ(screen.getControlByID(10004), tracker.getScopesControl());
	EXPECT_FALSE(tracker.getScopesControl()->isVisible());
	EXPECT_EQ(screen.getControlByID(611), tracker.getSongLengthText());
	EXPECT_EQ(screen.getControlByID(2001), tracker.getOrderListBox());
	EXPECT_EQ(screen.getControlByID(2002), tracker.getInstrumentListBox());
	EXPECT_EQ(screen.getControlByID(2003), tracker.getSampleListBox());
	EXPECT_TRUE(tracker.getOrderListBox()->isVScrollVisible()) << "shown even for one order entry";
	EXPECT_TRUE(find<UxButton>(screen, 3007, 229)->isPressed());
	EXPECT_EQ(nullptr, screen.getControlByID(545));
	EXPECT_STREQ("As\xEF", find<UxButton>(screen, 3004, 551)->getText().getStrBuffer());
	// Label 1 keeps the text Len. although the table has it hidden, and label 2 reads Repeat.
	EXPECT_STREQ("Len.", find<UxStaticText>(screen, 3001, 1)->getText().getStrBuffer());
	EXPECT_STREQ("Repeat", find<UxStaticText>(screen, 3001, 2)->getText().getStrBuffer());
}

// The quirks of the handheld's layout that a wider screen keeps.
TEST(MainScreenGeometryTest, WiderScreensKeepTheHandheldsFixedPlaces)
{
	// Only the width varies; the height stays 240.
	for (ux_int32 width : { 320, 480, 640 })
	{
		SCOPED_TRACE(width);
		TrackerFixture fixture(width, 240);
		UxScreen& screen = fixture.screen();
		// The lower main panel 3004 stays 320 wide and the title area 3005 stays at x 114 whatever
		// the width.
		EXPECT_EQ(320, screen.getControlByID(3004)->getSize().width);
		EXPECT_EQ(114, screen.getControlByID(3005)->getLocation().x);
		const UxControl* samples = find<UxControl>(screen, 3007, 2003);
		// The sample list's right edge lies beyond the screen at every width tried; at 320 it ends
		// at 266 + 152 = 418.
		EXPECT_GT(samples->getLocation().x + samples->getSize().width, width);
	}
}

// The Fasttracker II layout takes its own key table and hides where the
// focus is: the disk browser's mark and name cycling, the lists' dimmed
// selection without the focus (here the order list's, the pattern view
// focused); the own layout brings them back.
TEST(MainScreenEditModeTest, EachModeTakesItsKeyTableAndShowsTheFocusOrNot)
{
	TrackerFixture fixture;
	Tracker& tracker = fixture.tracker();
	const SectionDiskMenu& disk = *tracker.getSectionDiskMenu();
	// The song page shows the order list, whose selection bar the pixel check reads.
	tracker.getSectionSwitcher()->switchToSubMenu(SectionSwitcher::ActiveLowerSectionPageSong);
	UxColor& selection = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorSelection);
	const UxColor& grey = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorGrayedOut);
	// Each channel of the greyed-out colour halved with integer division, so 201 would give 100.
	const UxColor dimmed(grey.r / 2, grey.g / 2, grey.b / 2);
	// Right of the first order item's text, inside its selection bar.
	const UxPoint inBar(38, 165);
	// bar is a reference, so dimmed and selection must outlive the loop, which they do as locals
	// of this test.
	const struct
	{
		EditModes mode;
		Tracker::KeyBindings* table;
		bool focusMark;
		const UxColor& bar;
	} cases[] = {
		{ EditModeFastTracker2, tracker.getKeyBindingsFT2Mode(), false, selection },
		{ EditModeDefault, tracker.getKeyBindingsOwnMode(), true, dimmed },
	};
	// Fasttracker II first, then the own mode, so the second case also checks switching back.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mode);
		tracker.switchEditMode(c.mode);
		EXPECT_EQ(c.mode, tracker.getEditMode());
		EXPECT_EQ(c.mode, tracker.getPatternEditorControl()->getEditMode());
		EXPECT_EQ(c.table, tracker.getCurrentKeyBindings());
		EXPECT_EQ(c.focusMark, disk.getFileBrowserShowFocus());
		EXPECT_EQ(c.focusMark, disk.getCycleFilenames());
		// The focus is checked only on entering the own mode, where it moves to the instrument
		// list; in Fasttracker II mode it is not checked.
		if (c.mode == EditModeDefault)
		{
			EXPECT_EQ(tracker.getInstrumentListBox(), fixture.screen().getFocusedControl());
		}
		// The pattern view takes the focus so the order list is unfocused when painted; its bar
		// then shows dimmed in the own mode and in the full selection colour in Fasttracker II
		// mode.
		fixture.screen().setFocus(tracker.getPatternEditorControl(), false);
		fixture.screen().paint(true, false);
		// The expected colour is packed into the device's pixel format before comparing with the
		// raw value at (38, 165).
		EXPECT_EQ(fixture.device().pack(c.bar), fixture.device().rawPixel(inBar.x, inBar.y));
	}
}
