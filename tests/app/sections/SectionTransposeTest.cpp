// The transpose panel on the real Tracker: its controls where the table
// puts them, the placeholders until the first refresh, the values its
// buttons step (with their limits and the asymmetric range fix-ups), the
// request each pair of choices builds, the four applies (track, pattern
// and block one undo step each through the pattern view, the song with
// the panel's own question), the instrument it follows, and "Exit".
#include "app/support/TrackerFixture.h"

#include "editing/PatternGrid.h"

#include "app/sections/SectionSwitcher.h"
#include "app/sections/SectionTranspose.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxStaticText.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
	// Short alias so the tables below can name the panel's button ids, choice constants and
	// message box ids as T::NAME.
	typedef SectionTranspose T;

	// Each test gets its own TrackerFixture, so the panel, the pattern, the undo history and the
	// device's titles start fresh; every helper reaches the panel and the pattern view through
	// that one Tracker.
	class SectionTransposeTest : public ::testing::Test
	{
	protected:
		Tracker& tracker() { return app.tracker(); }
		SectionTranspose& panel() { return *tracker().getSectionTranspose(); }
		PatternEditor& editor() { return *tracker().getPatternEditor(); }
		TXMPattern& pattern() { return *editor().getPattern(); }
		// All of the panel's controls are searched for in this container, both by child() and by
		// the layout test, which checks its children in creation order.
		UxContainer& container() { return *static_cast<UxContainer*>(panel().getSectionContainer()); }
		// The lookup failure is reported with the id that was asked for, so a wrong id in a table
		// names itself in the output.
		UxControl& child(ux_int32 id)
		{
			UxControl* found = container().getControlByID(id);
			EXPECT_NE(nullptr, found) << id;
			return *found;
		}
		std::string text(ux_int32 id) { return static_cast<UxStaticText&>(child(id)).getText().getStrBuffer(); }
		UxRadioGroup& group(ux_int32 id) { return static_cast<UxRadioGroup&>(child(id)); }
		// Calls press with one argument each time, so every press is a fresh one; the buttons test
		// instead passes true after the first press to hold the button.
		void press(ux_int32 id, int times = 1)
		{
			for (int i = 0; i < times; i++)
				app.press(&child(id));
		}
		// Invoking the binding both shows the panel and fills its values; the layout test sees the
		// placeholders only before this call.
		void open() { tracker().eventKeyDownBinding_InvokeSectionTranspose(); }
		// Cells are written and read in the text form "note instrument volume effect", for example
		// "C-4 01 .. ...", with "===" for a key-off.
		void setCell(ux_int32 row, ux_int32 channel, const std::string& cell) { parseCell(cell, pattern().cell(row, channel)); }
		std::string cell(ux_int32 row, ux_int32 channel) { return formatCell(pattern().cell(row, channel)); }
		// The shown box's message and its answer by the button's id.
		UxMessageBoxContainer* box() { return static_cast<UxMessageBoxContainer*>(app.screen().getModalControl()); }
		// Control id 1 of the shown message box holds its message, which the erase tests compare
		// word for word.
		std::string boxText() { return static_cast<UxStaticText*>(box()->getControlByID(1))->getText().getStrBuffer(); }
		void answer(ux_int32 button) { app.press(box()->getControlByID(button)); }
		// Returns the last caption given to the device, or an empty string if none was set, so a
		// test can check the "(modified)" mark after a song transpose.
		std::string caption() { return app.device().titles().empty() ? "" : app.device().titles().back(); }

		TrackerFixture app;
	};

	// One expected control: its id and its bounds as x, y, width and height, relative to the
	// panel's top-left corner.
	struct Placed
	{
		ux_int32 id;
		ux_int32 x, y, width, height;
	};

	// Labels 8 px a character and one more with the shadow; values without.
	Placed label(ux_int32 id, ux_int32 x, ux_int32 y, const char* text)
	{
		// For example "Instrument:" has 11 characters, so it is expected to be 8 * 11 + 1 = 89
		// wide and 9 high.
		return {id, x, y, 8 * (ux_int32)std::string(text).size() + 1, 9};
	}
	Placed value(ux_int32 id, ux_int32 x, ux_int32 y, const char* text)
	{
		// For example the placeholder "xx" gives 16 by 8, with no extra column for a shadow.
		return {id, x, y, 8 * (ux_int32)std::string(text).size(), 8};
	}
	Placed button(ux_int32 id, ux_int32 x, ux_int32 y, ux_int32 width, ux_int32 height)
	{
		// Buttons, groups and separators take their size as given; separators have id 0 and are 2
		// wide or 2 high.
		return {id, x, y, width, height};
	}
}

// Relative to the panel's corner (0, 240 - 118), in the order made; the
// separators are two pixels thick.
TEST_F(SectionTransposeTest, TheControlsStandWhereTheTableSaysWithPlaceholdersUntilTheFirstRefresh)
{
	// Unnamed labels and the separators share id 0, and the two labels "Amount:" and "Apply:"
	// share id 6, so only the order of the children tells them apart.
	const std::vector<Placed> table = {
		label(0, 2, 2, "Instrument:"),
		button(2, 2, 10, 72, 42),
		value(31123, 74, 15, "xx"),
		button(31100, 94, 15, 10, 9),
		button(31101, 104, 15, 10, 9),
		value(31124, 16, 54, "From:xx"),
		button(31102, 76, 54, 10, 9),
		button(31103, 86, 54, 10, 9),
		value(31125, 16, 65, "To:  xx"),
		button(31104, 76, 65, 10, 9),
		button(31105, 86, 65, 10, 9),
		button(0, 116, 2, 2, 76),
		label(0, 122, 2, "Note:"),
		button(3, 122, 10, 72, 42),
		value(31126, 194, 15, "xxx"),
		button(31106, 222, 15, 10, 9),
		button(31107, 232, 15, 10, 9),
		value(31127, 136, 54, "From:xxx"),
		button(31108, 204, 54, 10, 9),
		button(31109, 214, 54, 10, 9),
		value(31128, 136, 65, "To:  xxx"),
		button(31110, 204, 65, 10, 9),
		button(31111, 214, 65, 10, 9),
		button(0, 2, 79, 315, 2),
		button(0, 244, 2, 2, 76),
		label(6, 250, 2, "Amount:"),
		value(31129, 258, 15, "-xx"),
		button(31112, 286, 15, 10, 9),
		button(31113, 296, 15, 10, 9),
		label(31130, 257, 26, "note(s)"),
		button(31114, 253, 37, 60, 9),
		button(31115, 253, 47, 60, 9),
		button(31116, 253, 57, 60, 9),
		button(31117, 253, 67, 60, 9),
		label(6, 6, 87, "Apply:"),
		button(31118, 60, 84, 60, 14),
		button(31119, 124, 84, 60, 14),
		button(31120, 188, 84, 60, 14),
		button(31121, 252, 84, 60, 14),
		button(0, 2, 100, 315, 2),
		button(31122, 276, 104, 36, 11),
	};
	// UxRect is given two corners here: the panel covers the bottom 118 rows, from y 122 down to
	// 240, across the full width of 320.
	EXPECT_EQ(UxRect(0, 122, 320, 240), container().getBounds());
	const UxSimpleVector<UxControl>& children = container().getControls();
	// The size must match before the loop indexes both lists with the same i; ASSERT stops the
	// test instead of reading past either list.
	ASSERT_EQ((ux_int32)table.size(), children.size());
	for (size_t i = 0; i < table.size(); i++)
	{
		const UxControl& control = *children.get((ux_int32)i);
		const Placed& want = table[i];
		EXPECT_EQ(want.id, control.getID()) << i;
		// For example the instrument group at (2, 10), 72 by 42, is expected at UxRect(2, 132, 74,
		// 174).
		EXPECT_EQ(UxRect(want.x, 122 + want.y, want.x + want.width, 122 + want.y + want.height), control.getBounds())
			<< "control " << i << " (" << want.id << ")";
	}
	const std::map<ux_int32, std::string> placeholders = {
		{31123, "xx"}, {31124, "From:xx"}, {31125, "To:  xx"}, {31126, "xxx"},
		{31127, "From:xxx"}, {31128, "To:  xxx"}, {31129, "-xx"},
	};
	for (const auto& shown : placeholders)
		EXPECT_EQ(shown.second, text(shown.first)) << shown.first;
	// Only the four buttons with ids 31114 to 31117 under the amount are checked for the tiny
	// font.
	for (ux_int32 id = 31114; id <= 31117; id++)
		EXPECT_EQ(UxFont::getFont(UxFont::FONT_TINY), static_cast<UxButton&>(child(id)).getFont()) << id;
	// Both radio groups start on "All" before anything is pressed.
	EXPECT_EQ(T::ChoiceAll, group(2).getChoice());
	EXPECT_EQ(T::ChoiceAll, group(3).getChoice());

	// After the refresh the note range's "To" text pads before the colon ("To  :C-4"), unlike its
	// placeholder "To:  xxx"; the instrument range keeps "To:  01".
	open();
	EXPECT_EQ(&panel(), tracker().getSectionSwitcher()->getCurrentUpperSection());
	const std::map<ux_int32, std::string> values = {
		{31123, "01"}, {31124, "From:01"}, {31125, "To:  01"}, {31126, "C-4"},
		{31127, "From:C-4"}, {31128, "To  :C-4"}, {31129, "+01"}, {31130, "note(s)"},
	};
	for (const auto& shown : values)
		EXPECT_EQ(shown.second, text(shown.first)) << shown.first;
}

// Each case starts a program on the instrument it names (1-based, as the
// instrument list selects it) and presses its buttons in turn, holding
// them after the first press.
TEST(SectionTransposeButtonsTest, ButtonsStepTheValuesWithinTheirLimits)
{
	// The case's name for SCOPED_TRACE, the 1-based instrument to start on, each button with its
	// press count, and the expected text of each value by its control id.
	struct Case
	{
		const char* what;
		ux_int32 instrument;
		std::vector<std::pair<ux_int32, int>> presses;
		std::map<ux_int32, std::string> shown;
	};
	// For example, Octave Down sets the amount to -12, and 40 presses of minus would pass -48 and
	// stop there; Note Down makes it -1, and one press of plus goes straight to +01.
	const Case cases[] = {
		{"amount up to 48 and no further", 1, {{T::BUTTON_AMOUNT_PLUS, 48}}, {{31129, "+48"}}},
		{"amount down from 1 skips 0", 1, {{T::BUTTON_AMOUNT_MINUS, 1}}, {{31129, "-01"}}},
		{"amount up from -1 skips 0", 1, {{T::BUTTON_NOTE_DOWN, 1}, {T::BUTTON_AMOUNT_PLUS, 1}}, {{31129, "+01"}}},
		{"amount down to -48 and no further", 1, {{T::BUTTON_OCTAVE_DOWN, 1}, {T::BUTTON_AMOUNT_MINUS, 40}},
		 {{31129, "-48"}}},
		{"octave up", 1, {{T::BUTTON_OCTAVE_UP, 1}}, {{31129, "+12"}}},
		{"from + of 05 to 05 leaves it", 5, {{T::BUTTON_INSTRUMENT_FROM_PLUS, 1}},
		 {{31124, "From:05"}, {31125, "To:  05"}}},
		{"to - of 05 to 05 leaves it", 5, {{T::BUTTON_INSTRUMENT_TO_MINUS, 1}},
		 {{31124, "From:05"}, {31125, "To:  05"}}},
		{"from - then to +", 5, {{T::BUTTON_INSTRUMENT_FROM_MINUS, 2}, {T::BUTTON_INSTRUMENT_TO_PLUS, 1}},
		 {{31124, "From:03"}, {31125, "To:  06"}}},
		{"to - below from pulls nothing down", 5, {{T::BUTTON_INSTRUMENT_FROM_MINUS, 1}, {T::BUTTON_INSTRUMENT_TO_MINUS, 3}},
		 {{31124, "From:04"}, {31125, "To:  04"}}},
		{"to + leaves from", 5, {{T::BUTTON_INSTRUMENT_TO_PLUS, 2}}, {{31124, "From:05"}, {31125, "To:  07"}}},
		{"instrument stops at FF", 255, {{T::BUTTON_INSTRUMENT_PLUS, 2}}, {{31123, "FF"}}},
		{"instrument stops at 01", 1, {{T::BUTTON_INSTRUMENT_MINUS, 2}}, {{31123, "01"}}},
		{"a song without instruments selects 00", 0, {}, {{31123, "00"}, {31124, "From:00"}}},
		{"notes go up to B-9", 1, {{T::BUTTON_NOTE_PLUS, 75}}, {{31126, "B-9"}}},
		{"notes go down to C-0", 1, {{T::BUTTON_NOTE_MINUS, 50}}, {{31126, "C-0"}}},
		{"note range to +", 1, {{T::BUTTON_NOTE_TO_PLUS, 1}}, {{31127, "From:C-4"}, {31128, "To  :C#4"}}},
		{"note range from + stops at to", 1, {{T::BUTTON_NOTE_FROM_PLUS, 1}}, {{31127, "From:C-4"}, {31128, "To  :C-4"}}},
		{"note range from -", 1, {{T::BUTTON_NOTE_FROM_MINUS, 1}}, {{31127, "From:B-3"}, {31128, "To  :C-4"}}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// A new fixture for each case, so every case starts from the defaults: amount +01 and note
		// C-4.
		TrackerFixture fresh;
		SectionTranspose& transpose = *fresh.tracker().getSectionTranspose();
		fresh.tracker().eventKeyDownBinding_InvokeSectionTranspose();
		// Instrument 5 here is shown as "05"; the panel keeps it as 4 internally, as SectionsTest
		// shows.
		transpose.setCurrentInstrument(c.instrument, false);
		UxContainer& panelControls = *static_cast<UxContainer*>(transpose.getSectionContainer());
		for (const auto& press : c.presses)
			for (int i = 0; i < press.second; i++)
				fresh.press(panelControls.getControlByID(press.first), i > 0);
		for (const auto& shown : c.shown)
		{
			const UxStaticText* shownText = static_cast<UxStaticText*>(panelControls.getControlByID(shown.first));
			EXPECT_EQ(shown.second, shownText->getText().getStrBuffer()) << shown.first;
		}
	}
}

// The value buttons choose their group's "Single:" or "Range:"; the
// request is 1-based, "All" covering instruments 0..255 and notes 1..96.
TEST_F(SectionTransposeTest, TheRequestFollowsBothGroupsChoices)
{
	// Instrument 5 with To + gives the range 5..6 and selects Range; note To + gives C-4..C#4 and
	// selects Range; Note - moves the single note to B-3 and selects Single; Octave Down sets the
	// amount to -12.
	open();
	panel().setCurrentInstrument(5, false);
	press(T::BUTTON_INSTRUMENT_TO_PLUS);
	EXPECT_EQ(T::ChoiceRange, group(2).getChoice());
	press(T::BUTTON_NOTE_TO_PLUS);
	EXPECT_EQ(T::ChoiceRange, group(3).getChoice());
	press(T::BUTTON_NOTE_MINUS);
	EXPECT_EQ(T::ChoiceSingle, group(3).getChoice());
	press(T::BUTTON_OCTAVE_DOWN);
	// Choice indices 0, 1 and 2 are Single, All and Range. Notes are 1-based: B-3 is 48, and
	// C-4..C#4 is 49..50.
	const std::pair<ux_int32, ux_int32> instruments[] = {{5, 5}, {0, 255}, {5, 6}};
	const std::pair<ux_int32, ux_int32> notes[] = {{48, 48}, {1, 96}, {49, 50}};
	for (ux_int32 i = 0; i < 3; i++)
	{
		for (ux_int32 n = 0; n < 3; n++)
		{
			group(2).setChoice(i);
			group(3).setChoice(n);
			// Each apply stores the request it built; the track apply is pressed only to read that
			// request.
			press(T::BUTTON_APPLY_TRACK);
			const PatternEditorTools::TransposeParameters& request = panel().getRequest();
			// The note range and the amount stay the same across all nine pairs of choices.
			EXPECT_EQ(96, request.noteRange);
			EXPECT_EQ(instruments[i], std::make_pair(request.insRangeStart, request.insRangeEnd)) << i << n;
			EXPECT_EQ(notes[n], std::make_pair(request.noteRangeStart, request.noteRangeEnd)) << i << n;
			EXPECT_EQ(-12, request.amount);
		}
	}
}

// Through the pattern view: one undo step each, which puts the cells back.
TEST_F(SectionTransposeTest, TrackPatternAndBlockAreOneUndoStepEach)
{
	// Channel 0 gets notes on rows 0 and 1, and channel 1 on row 0 plus a key-off on row 2, so
	// each apply moves a different set of notes.
	setCell(0, 0, "C-4 01 .. ...");
	setCell(1, 0, "E-4 02 .. ...");
	setCell(0, 1, "D-4 01 .. ...");
	setCell(2, 1, "=== 01 .. ...");
	open();
	// Reading the fields as channel, row and inner position, the cursor stands on channel 1 and
	// the block covers row 1 of channels 0 and 1; the expected cells below bear this out.
	editor().cursor = {1, 0, 0};
	editor().selection.start = {0, 1, 0};
	editor().selection.end = {1, 1, PatternEditorTools::INNER_LAST};
	struct Case
	{
		ux_int32 button;
		std::vector<std::string> moved;
	};
	// With the default amount of +1, the track moves only D-4, the pattern moves every note, and
	// the block moves only E-4; the key-off never changes.
	const Case cases[] = {
		{T::BUTTON_APPLY_TRACK, {"C-4 01 .. ...", "E-4 02 .. ...", "D#4 01 .. ...", "=== 01 .. ..."}},
		{T::BUTTON_APPLY_PATTERN, {"C#4 01 .. ...", "F-4 02 .. ...", "D#4 01 .. ...", "=== 01 .. ..."}},
		{T::BUTTON_APPLY_BLOCK, {"C-4 01 .. ...", "F-4 02 .. ...", "D-4 01 .. ...", "=== 01 .. ..."}},
	};
	const std::vector<std::string> before = {cell(0, 0), cell(1, 0), cell(0, 1), cell(2, 1)};
	for (const Case& c : cases)
	{
		press(c.button);
		EXPECT_EQ(c.moved, std::vector<std::string>({cell(0, 0), cell(1, 0), cell(0, 1), cell(2, 1)})) << c.button;
		// One undo restores every cell and leaves no step behind, so each apply recorded exactly
		// one step.
		EXPECT_TRUE(editor().undo());
		EXPECT_EQ(before, std::vector<std::string>({cell(0, 0), cell(1, 0), cell(0, 1), cell(2, 1)})) << c.button;
		EXPECT_FALSE(editor().hasUndoStep()) << c.button;
	}
}

TEST_F(SectionTransposeTest, AnEraseInThePatternIsTheViewsOwnQuestion)
{
	// B-7 raised by an octave would leave the note range, so the pattern apply has a note to
	// erase.
	setCell(0, 0, "B-7 01 .. ...");
	open();
	press(T::BUTTON_OCTAVE_UP);
	press(T::BUTTON_APPLY_PATTERN);
	ASSERT_NE(nullptr, box());
	// The pattern apply is asked about with the view's own system dialog, not the panel's
	// MESSAGEBOX_ERASE_SONG box.
	EXPECT_EQ(UxDialogBase::SYSTEM_DIALOG_ID, box()->getID());
	EXPECT_EQ("1 notes will be erased, continue?", boxText());
	answer(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
	EXPECT_EQ("B-7 01 .. ...", cell(0, 0));
}

// A song of one B-7 and a C-4 in another pattern: Octave Up would erase
// the B-7. No keeps the song; Yes moves the C-4 and empties the B-7's
// note, marks the song changed and says so in the caption.
TEST_F(SectionTransposeTest, TheSongAsksBeforeItErasesAndYesTransposesEveryPattern)
{
	// A two-pattern song with B-7 in pattern 0 (row 3, channel 2) and C-4 in pattern 1 (row 5,
	// channel 0); clearChanged makes hasChanged report only the transpose.
	ModuleEditor& document = *tracker().getModuleEditor();
	XModule& song = *document.getModule();
	song.header.patternCount = 2;
	parseCell("B-7 01 .. ...", document.getPattern(0, false)->cell(3, 2));
	parseCell("C-4 02 .. ...", document.getPattern(1, false)->cell(5, 0));
	document.clearChanged();
	open();
	press(T::BUTTON_OCTAVE_UP);
	press(T::BUTTON_APPLY_SONG);
	ASSERT_NE(nullptr, box());
	// The song's question is the panel's own box, with the same wording as the view's.
	EXPECT_EQ(T::MESSAGEBOX_ERASE_SONG, box()->getID());
	EXPECT_EQ("1 notes will be erased, continue?", boxText());
	// Cancel closes the box and leaves the song and its changed flag as they were.
	answer(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
	EXPECT_EQ(nullptr, app.screen().getModalControl());
	EXPECT_EQ("B-7 01 .. ...", formatCell(song.patterns[0].cell(3, 2)));
	EXPECT_FALSE(document.hasChanged());

	press(T::BUTTON_APPLY_SONG);
	answer(UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_EQ(nullptr, app.screen().getModalControl());
	// The erased note keeps its instrument, and the C-4 in the other pattern is moved up an octave
	// to C-5.
	EXPECT_EQ("... 01 .. ...", formatCell(song.patterns[0].cell(3, 2)));
	EXPECT_EQ("C-5 02 .. ...", formatCell(song.patterns[1].cell(5, 0)));
	EXPECT_TRUE(document.hasChanged());
	EXPECT_EQ("QuibbTracker - Untitled.xm (modified)", caption());
}

TEST_F(SectionTransposeTest, ASongWithNothingToEraseIsTransposedWithoutAQuestion)
{
	// The default +1 moves C-4 to C#4 with no note leaving the range, so no box appears.
	setCell(4, 3, "C-4 01 .. ...");
	open();
	press(T::BUTTON_APPLY_SONG);
	EXPECT_EQ(nullptr, app.screen().getModalControl());
	EXPECT_EQ("C#4 01 .. ...", cell(4, 3));
	EXPECT_EQ("QuibbTracker - Untitled.xm (modified)", caption());
}

// The song's transpose records no undo step, and the steps typed before
// it go: Undo then leaves the transposed note alone.
TEST_F(SectionTransposeTest, UndoAfterASongTransposeChangesNothing)
{
	open();
	editor().cursor = {0, 0, 0};
	// Note 49 is written as C-4, matching the request's 1-based numbering, and the +1 song
	// transpose then turns it into C#4.
	ASSERT_TRUE(editor().writeNote(49));
	ASSERT_TRUE(editor().hasUndoStep());
	press(T::BUTTON_APPLY_SONG);
	EXPECT_EQ("C#4 01 .. ...", cell(0, 0));
	// Undo finds no step, so the step recorded by writeNote was dropped as well.
	EXPECT_FALSE(editor().undo());
	EXPECT_EQ("C#4 01 .. ...", cell(0, 0));
}

// Selecting instrument 3 in the list: the single instrument and the range.
TEST_F(SectionTransposeTest, TheInstrumentListsSelectionBecomesTheInstrumentAndTheRange)
{
	open();
	// Selecting an instrument in the list sets the single instrument and both ends of the range.
	tracker().selectInstrument(3);
	EXPECT_EQ("03", text(31123));
	EXPECT_EQ("From:03", text(31124));
	EXPECT_EQ("To:  03", text(31125));
}

// "Exit" hides the panel itself; the switcher still points at it and the
// next panel shown hides it once more, harmlessly.
TEST_F(SectionTransposeTest, ExitHidesThePanelOnCommandsOnly)
{
	open();
	// Exit hides the panel's container directly; the switcher still records the panel as the
	// current upper section.
	press(T::BUTTON_EXIT);
	EXPECT_FALSE(container().isVisible());
	EXPECT_EQ(&panel(), tracker().getSectionSwitcher()->getCurrentUpperSection());
	open();
	// A held press of Exit leaves the panel shown: only a fresh press acts.
	app.press(&child(T::BUTTON_EXIT), true);
	EXPECT_TRUE(container().isVisible());
	// Showing another panel hides this one once more, without trouble.
	tracker().eventKeyDownBinding_InvokeSectionQuickOptions();
	EXPECT_FALSE(container().isVisible());
}
