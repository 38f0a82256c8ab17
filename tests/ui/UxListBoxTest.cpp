/*
 * Drives a UxListBox on a ScreenFixture through raised input events and checks its selection,
 * scroll start, edit cursor and item text, and what it reports to its own RecordingListener. Most
 * cases are rows of SCENARIOS: the parameterized test builds a fresh ListBoxStage from each row's
 * Layout, runs its act and compares five results. The remaining tests compare painted pixels with
 * the system font's glyph bits and the UI colours. They also cover cursor blinking, the mouse
 * wheel, the scrollbar, saved state and calls with indices out of range.
 */
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxScrollbar.h"
#include "ui/UxTransparentContainer.h"
#include "base/UxUIConfig.h"
#include "base/VirtualKeys.h"
#include "ui/support/EventBuilders.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
const UxPoint AT(20, 20);
constexpr ux_int32 ROW = 8;  // the system font's height and width

// Returns the configuration's colour by reference, so expectations follow whatever the
// configuration holds.
UxColor& uiColor(UxUIConfig::ColorIndex index)
{
	return UxUIConfig::getInstance()->getColor(index);
}

// Initialised by position: a row's {30} sets only items, while {3, 80, false, true} also sets
// border and editable. Reordering the fields changes every scenario.
struct Layout
{
	ux_int32 items = 3;
	ux_int32 height = 80;  // ten rows without a border
	bool border = false;
	bool editable = false;
	bool keepsSelection = false;
	ux_int32 width = 100;
};

class ListBoxStage
{
public:
	ScreenFixture stage;
	RecordingListener listener;
	UxListBox* list;

	// The list reports to this stage's listener, which reports() reads, not to the fixture's. It
	// is given focus so that raised keys reach it.
	explicit ListBoxStage(const Layout& layout) :
		list(new UxListBox(7, &stage.screen, &listener, AT, UxSize(layout.width, layout.height), layout.border,
		                   layout.editable, true, layout.keepsSelection))
	{
		for (ux_int32 i = 0; i < layout.items; i++)
			list->addItem(("item " + std::to_string(i)).c_str());
		stage.screen.getRootContainer()->addControl(list);
		stage.screen.setFocus(list, false);
	}

	// The middle of a row on screen (the row counted from the first shown).
	UxPoint row(ux_int32 shownRow) const { return UxPoint(AT.x + 30, AT.y + 2 + shownRow * ROW + ROW / 2); }
	void key(ux_uint16 virtualKey) { stage.raise(keyStroke(virtualKey, 0, 0)); }
	// Each character goes as a keystroke whose third value carries the character, with no virtual
	// key.
	void type(const std::string& text)
	{
		for (char c : text)
			stage.raise(keyStroke(0, 0, (ux_uint16)c));
	}
	// The full sequence a real double click raises: down, up, down, the double-click event, up.
	void doubleClick(const UxPoint& point)
	{
		stage.raise({UxEvent(EventLeftButtonDown, point), UxEvent(EventLeftButtonUp, point),
		             UxEvent(EventLeftButtonDown, point), UxEvent(EventLeftDoubleClick, point),
		             UxEvent(EventLeftButtonUp, point)});
	}
	std::string item(ux_int32 index) const { return list->getItem(index)->getStrBuffer(); }
	// What the list reported: ids with their index (or -1 for 33).
	std::vector<std::pair<EEventDescriptor, ux_int32>> reports() const
	{
		std::vector<std::pair<EEventDescriptor, ux_int32>> out;
		for (const RecordedEvent& e : listener.events())
			out.emplace_back(e.id, e.id == EventValueEdited ? -1 : e.event.getInt());
		return out;
	}
	// Every set pixel of the text's glyphs at (x, y) is in the colour and
	// every clear one is not.
	::testing::AssertionResult textAt(const char* text, ux_int32 x, ux_int32 y, const UxColor& color) const
	{
		UxFont* font = list->getFont();
		for (ux_int32 c = 0; text[c]; c++)
		{
			for (ux_uint32 gy = 0; gy < font->getCharHeight(); gy++)
			{
				for (ux_uint32 gx = 0; gx < font->getCharWidth(); gx++)
				{
					ux_int32 px = x + c * (ux_int32)font->getCharWidth() + (ux_int32)gx, py = y + (ux_int32)gy;
					bool set = font->getGlyphBit((unsigned char)text[c], gx, gy);
					if (set != (stage.device.pixel(px, py) == color))
						return ::testing::AssertionFailure() << "'" << text[c] << "' at " << px << "," << py;
				}
			}
		}
		return ::testing::AssertionSuccess();
	}
};

using Reports = std::vector<std::pair<EEventDescriptor, ux_int32>>;

struct Scenario
{
	const char* name;
	Layout layout;
	std::function<void(ListBoxStage&)> act;
	// selection and startIndex are the values expected after act. cursor is -1 where no edit is
	// open at the end.
	ux_int32 selection;
	ux_int32 startIndex;
	Reports reports;
	std::string item0;
	ux_int32 cursor;
};

// Eighteen characters, two short of the limit of 20 set by the scenario that uses it.
const std::string TEXT18 = "eighteen character";

void editFirstAtEnd(ListBoxStage& s)
{
	s.list->updateItem(0, TEXT18.c_str());
	s.list->placeCursorAtEnd();
}

// row(n) lies 30 px in and mid-row, so row(2) is (50, 42). With 80 px and no border, ten rows
// show.
const Scenario SCENARIOS[] = {
	{"ClickSelectsARow", {}, [](ListBoxStage& s) { s.stage.raise(leftClick(s.row(2))); }, 2, 0,
	 {{EventSelectionChanging, 2}, {EventSelectionMade, 2}}, "item 0", -1},
	{"AListThatClicksDoNotSelectKeepsNoSelection", {3, 80, false, true},
	 [](ListBoxStage& s) {
		 s.list->setClickSelects(false);
		 s.stage.raise(leftClick(s.row(2)));
	 },
	 -1, 0, {}, "item 0", -1},
	{"ADoubleClickStillEditsAListThatClicksDoNotSelect", {3, 80, false, true},
	 [](ListBoxStage& s) {
		 s.list->setClickSelects(false);
		 s.doubleClick(s.row(0));
		 // AT.x + 2 + ROW is the start of the second character cell, which puts the cursor at
		 // column 1.
		 s.stage.raise(leftClick(UxPoint(AT.x + 2 + ROW, s.row(0).y)));
	 },
	 0, 0, {{EventSelectionChanging, 0}, {EventSelectionMade, 0}}, "item 0", 1},
	{"ClickBelowTheItemsClearsTheSelectionSilently", {},
	 [](ListBoxStage& s) {
		 s.list->setSelectedIndex(1);
		 s.stage.raise(leftClick(s.row(5)));
	 },
	 -1, 0, {}, "item 0", -1},
	{"ClickBelowTheItemsKeepsAKeptSelection", {3, 80, false, false, true},
	 [](ListBoxStage& s) {
		 s.list->setSelectedIndex(1);
		 s.stage.raise(leftClick(s.row(5)));
	 },
	 1, 0, {}, "item 0", -1},
	{"PageDownFrom15ShowsTheLastPage", {30},
	 [](ListBoxStage& s) {
		 s.list->setSelectedIndex(15);
		 s.key(VK_NEXT);
	 },
	 20, 20, {{EventSelectionChanging, 20}, {EventSelectionMade, 20}}, "item 0", -1},
	{"PageDownFrom25SelectsTheLast", {30},
	 [](ListBoxStage& s) {
		 s.list->setSelectedIndex(25);
		 s.key(VK_NEXT);
	 },
	 29, 21, {{EventSelectionChanging, 29}, {EventSelectionMade, 29}}, "item 0", -1},
	{"PageDownInAShortListKeepsTheStartAtZero", {3},
	 [](ListBoxStage& s) {
		 s.list->setSelectedIndex(0);
		 s.key(VK_NEXT);
	 },
	 2, 0, {{EventSelectionChanging, 2}, {EventSelectionMade, 2}}, "item 0", -1},
	{"AnExactlyFullListTakesKeys", {10},
	 [](ListBoxStage& s) {
		 s.list->setSelectedIndex(0);
		 s.key(VK_DOWN);
		 s.key(VK_NEXT);
		 s.key(VK_RIGHT);
	 },
	 9, 1, {{EventSelectionChanging, 1}, {EventSelectionMade, 1}, {EventSelectionChanging, 9}, {EventSelectionMade, 9}},
	 "item 0", -1},
	{"TypingStopsAtTheEditLimit", {3, 80, false, true},
	 [](ListBoxStage& s) {
		 // 18 characters plus "12" reach the limit of 20, and "345" is dropped.
		 s.list->setMaxEditSize(20);
		 editFirstAtEnd(s);
		 s.type("12345");
	 },
	 0, 0, {}, TEXT18 + "12", 20},
	{"BackspaceAtColumnZeroDoesNothing", {3, 80, false, true},
	 [](ListBoxStage& s) {
		 s.list->placeCursorAtStart();
		 s.key(VK_BACK);
	 },
	 0, 0, {}, "item 0", 0},
	{"BackspaceAndTypingMidText", {3, 80, false, true},
	 [](ListBoxStage& s) {
		 // The cursor starts at 6 and moves left to 5. Backspace removes the space at 4, and "X"
		 // goes in at 4, leaving the cursor at 5.
		 s.list->placeCursorAtEnd();
		 s.key(VK_LEFT);
		 s.key(VK_BACK);
		 s.type("X");
	 },
	 0, 0, {}, "itemX0", 5},
	{"ReturnWithoutAChangeSendsNothing", {3, 80, false, true},
	 [](ListBoxStage& s) {
		 s.doubleClick(s.row(1));
		 s.listener.clear();
		 s.key(VK_RETURN);
	 },
	 -1, 0, {}, "item 0", -1},
	{"ReturnAfterAChangeSendsOneEdit", {3, 80, false, true},
	 [](ListBoxStage& s) {
		 // row() lies 28 px past the text's start at AT.x + 2, and 28 / 8 = 3 puts the cursor
		 // after "ite", where "!" goes.
		 s.doubleClick(s.row(0));
		 s.listener.clear();
		 s.type("!");
		 s.key(VK_RETURN);
		 // The second Return finds nothing changed and sends nothing.
		 s.key(VK_RETURN);
	 },
	 -1, 0, {{EventValueEdited, -1}}, "ite!m 0", -1},
	{"EscapeRestoresTheText", {3, 80, false, true, true},
	 [](ListBoxStage& s) {
		 s.doubleClick(s.row(0));
		 s.type("abc");
		 // Escape puts back "item 0" and ends the edit; only the double click's selection is
		 // reported.
		 s.key(VK_ESCAPE);
	 },
	 0, 0, {{EventSelectionChanging, 0}, {EventSelectionMade, 0}}, "item 0", -1},
	{"LosingTheFocusCommits", {3, 80, false, true, true},
	 [](ListBoxStage& s) {
		 s.list->placeCursorAtEnd();
		 s.type("!");
		 // Moving the focus away commits the typed "!" as one edit report and closes the edit.
		 s.stage.screen.setFocus(nullptr);
	 },
	 0, 0, {{EventValueEdited, -1}}, "item 0!", -1},
	{"DoubleClickActivatesAListThatIsNotEditable", {},
	 [](ListBoxStage& s) { s.doubleClick(s.row(1)); }, 1, 0,
	 {{EventSelectionChanging, 1}, {EventSelectionMade, 1}, {EventConfirm, 1}}, "item 0", -1},
	{"DraggingBelowTheListScrollsAndSelects", {30},
	 [](ListBoxStage& s) {
		 // Dragging to row 12, past the ten rows shown, scrolls by one row, and the selection ends
		 // at 9.
		 s.stage.raise({UxEvent(EventLeftButtonDown, s.row(8)), UxEvent(EventLeftButtonDrag, s.row(12)),
		                UxEvent(EventLeftButtonUp, s.row(12))});
	 },
	 9, 1,
	 {{EventSelectionChanging, 8}, {EventSelectionMade, 8}, {EventSelectionChanging, 9}, {EventSelectionMade, 9}},
	 "item 0", -1},
};

class ListBoxScenario : public ::testing::TestWithParam<Scenario>
{
};

TEST_P(ListBoxScenario, EndsAsExpected)
{
	const Scenario& scenario = GetParam();
	ListBoxStage s(scenario.layout);
	scenario.act(s);
	EXPECT_EQ(scenario.selection, s.list->getSelectedIndex());
	EXPECT_EQ(scenario.startIndex, s.list->getStartIndex());
	EXPECT_EQ(scenario.reports, s.reports());
	EXPECT_EQ(scenario.item0, s.item(0));
	EXPECT_EQ(scenario.cursor, s.list->getCursor());
}

INSTANTIATE_TEST_SUITE_P(ListBox, ListBoxScenario, ::testing::ValuesIn(SCENARIOS),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

TEST(ListBox, TwentyItemsInAHundredPixelsShowTheBarAndTwoDigitRowNumbers)
{
	// Twenty items in 100 px, with a border.
	ListBoxStage s({20, 100, true});
	s.list->setShowIndex(true);
	EXPECT_TRUE(s.list->isVScrollVisible());
	EXPECT_FALSE(s.list->isHScrollVisible());
	// 100 − 1 (border, no horizontal bar) = 99: twelve rows; the bar is
	// 99 / 160 of the track.
	EXPECT_EQ(12, s.list->getNumVisibleItems());
	EXPECT_EQ((ux_int32)(99.0f / 160.0f * 65536), s.list->getVScroll()->getBarSize());
	s.list->setSelectedIndex(19);
	EXPECT_EQ(19 - 11, s.list->getStartIndex()) << "the last row fully shown";
	s.stage.screen.paint();
	const UxColor& text = uiColor(UxUIConfig::ColorStaticText);
	ux_int32 top = AT.y + 2;
	// Row numbers count from 1 in two hexadecimal digits: item 8 at the top reads "09", and item
	// 19 in row 11 reads "14", that is 20.
	EXPECT_TRUE(s.textAt("09", AT.x + 2, top, text));
	EXPECT_TRUE(s.textAt("14", AT.x + 2, top + 11 * ROW, text));
	// Text after the two digits and their separators: f = 2 × 8 + 7.
	EXPECT_TRUE(s.textAt("item 8", AT.x + 23, top, text));
	// The frame colour 21 px from the list's left is the line between the row numbers and the
	// text.
	EXPECT_EQ(uiColor(UxUIConfig::ColorFrame), s.stage.device.pixel(AT.x + 21, AT.y + 50));
}

TEST(ListBox, HighlightAndCursorColours)
{
	ListBoxStage s({3, 80, false, true, true});
	s.list->placeCursorAtEnd();
	const ux_int32 top = AT.y + 2, farRight = AT.x + 90;
	// The cursor sits after the six characters of "item 0": the 2 px inset plus 6 x 8, then one
	// pixel in.
	const UxPoint cursorPixel(AT.x + 2 + 6 * ROW + 1, top + 1);  // after "item 0"
	s.stage.screen.paint();
	// With focus, the kept selection fills the row in the selection colour, and the cursor shows a
	// scaled shade of it.
	EXPECT_EQ(uiColor(UxUIConfig::ColorSelection), s.stage.device.pixel(farRight, top + 3));
	EXPECT_EQ(uiColor(UxUIConfig::ColorSelection).scaled(42598), s.stage.device.pixel(cursorPixel.x, cursorPixel.y));
	s.stage.screen.setFocus(nullptr);
	s.list->placeCursorAtEnd();
	s.stage.screen.paint();
	// Without focus, the row takes a scaled grey and the cursor takes the grey itself.
	EXPECT_EQ(uiColor(UxUIConfig::ColorGrayedOut).scaled(32768), s.stage.device.pixel(farRight, top + 3));
	EXPECT_EQ(uiColor(UxUIConfig::ColorGrayedOut), s.stage.device.pixel(cursorPixel.x, cursorPixel.y));
	EXPECT_NE(uiColor(UxUIConfig::ColorGrayedOut), s.stage.device.pixel(cursorPixel.x + 8, cursorPixel.y))
	    << "the cursor is 8 pixels wide";
}

TEST(ListBox, TheCursorBlinksTwentyTicksOnTwentyOff)
{
	ListBoxStage s({3, 80, false, true, true});
	s.list->placeCursorAtEnd();
	s.stage.screen.paint();
	const UxPoint cursor(AT.x + 2 + 6 * ROW + 1, AT.y + 3);
	const UxColor shown = s.stage.device.pixel(cursor.x, cursor.y);
	auto ticks = [&](int n) {
		for (int i = 0; i < n; i++)
			s.stage.raise(UxEvent(EventTimerTick));
	};
	// 19 ticks leave the cursor shown; the 20th hides it, and 20 more show it again.
	ticks(19);
	EXPECT_TRUE(s.list->isCursorShown());
	EXPECT_EQ(shown, s.stage.device.pixel(cursor.x, cursor.y));
	ticks(1);
	EXPECT_FALSE(s.list->isCursorShown());
	EXPECT_NE(shown, s.stage.device.pixel(cursor.x, cursor.y)) << "a changed blink repaints";
	ticks(19);
	EXPECT_FALSE(s.list->isCursorShown());
	ticks(1);
	EXPECT_TRUE(s.list->isCursorShown());
	EXPECT_EQ(shown, s.stage.device.pixel(cursor.x, cursor.y));
}

TEST(ListBox, TheWheelIsAlwaysConsumed)
{
	for (ux_int32 items : {3, 30})
	{
		ListBoxStage s({items});
		UxEvent wheel = UxEvent::wheel(s.row(1), -1);
		// Raised directly so the event can be read back: a consumed wheel event has its id set to
		// EventInvalid, even with 3 items and nothing to scroll.
		s.stage.screen.raiseEvent(&wheel);
		EXPECT_EQ(EventInvalid, wheel.getID()) << items;
		// With 30 items, one wheel step of -1 moves the first shown row down by one.
		EXPECT_EQ(items > 10 ? 1 : 0, s.list->getStartIndex()) << items;
	}
}

TEST(ListBox, EitherButtonCapturesTheScrollbarWithoutSelecting)
{
	ListBoxStage s({30});
	// The down arrow lies at the list's bottom-right, 5 px inside its 100 px width and at y 75.
	const UxPoint downArrow(AT.x + 95, AT.y + 75);
	s.stage.raise(leftClick(downArrow));
	s.stage.raise({UxEvent(EventRightButtonDown, downArrow), UxEvent(EventRightButtonUp, downArrow)});
	// One left click and one right click on the arrow scroll one row each, to start 2, without
	// selecting or reporting.
	EXPECT_EQ(2, s.list->getStartIndex());
	EXPECT_EQ(-1, s.list->getSelectedIndex());
	EXPECT_TRUE(s.listener.events().empty());
	// The bar dragged to the end shows the last rows.
	UxScrollbar* bar = s.list->getVScroll();
	UxPoint grip = bar->getBar()->getLocation();
	grip.x += 5;
	grip.y += 2;
	s.stage.raise({UxEvent(EventLeftButtonDown, grip), UxEvent(EventLeftButtonDrag, UxPoint(grip.x, grip.y + 80)),
	               UxEvent(EventLeftButtonUp, UxPoint(grip.x, grip.y + 80))});
	// 20 is the last start that still fills ten rows from thirty items.
	EXPECT_EQ(20, s.list->getStartIndex());
}

TEST(ListBox, RestoringKeepsOnlyOffsetsThatStillFit)
{
	ListBoxStage s({0, 80, false, false, true});
	s.list->setAutoHideHScroll(false);
	s.list->addItem("a line much wider than the hundred pixels of the list");
	for (int i = 0; i < 10; i++)
		s.key(VK_RIGHT);
	ASSERT_EQ(10, s.list->getStartPos());
	s.list->saveState();
	s.list->clear();
	s.list->addItem("short");
	// After clear() and a five-character item, an offset of 10 no longer fits and is set to 0, and
	// the selection reads 0.
	s.list->restoreState(true);
	EXPECT_EQ(0, s.list->getStartPos()) << "10 columns lie beyond a five-character list";
	EXPECT_EQ(0, s.list->getSelectedIndex());
	s.list->addItem("a line much wider than the hundred pixels of the list");
	// With the long item back, the saved offset of 10 fits again and is restored.
	s.list->restoreState(true);
	EXPECT_EQ(10, s.list->getStartPos());
}

TEST(ListBox, ItemsOutOfRangeAreIgnored)
{
	ListBoxStage s({2});
	s.list->updateItem(2, "x");
	s.list->updateItem(-1, "x");
	EXPECT_EQ(nullptr, s.list->getItem(2));
	EXPECT_EQ(nullptr, s.list->getItem(-1));
	// An index past the end is clamped to the last item, 1.
	s.list->setSelectedIndex(9);
	EXPECT_EQ(1, s.list->getSelectedIndex());
	s.list->clear();
	// On an empty list, keys, commit and discard change nothing and report nothing.
	s.key(VK_DOWN);
	s.list->commitChanges();
	s.list->discardChanges();
	EXPECT_EQ(-1, s.list->getSelectedIndex());
	EXPECT_TRUE(s.listener.events().empty());
}
}
