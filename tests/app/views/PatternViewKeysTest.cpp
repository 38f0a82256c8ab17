/*
 * Drives the pattern view with synthetic key events and checks the editor's cursor, selection,
 * cells and undo history, and the notice codes its owner receives, in both edit modes. Each case
 * builds a fresh fixture, so nothing carries over from one case to the next. Modifiers are forced
 * only for the one dispatched event. Cells are written with parseCell and compared as formatted
 * text of pattern 0, in the layout of EMPTY_CELL: a note, a two-digit group, volume and effect.
 * Table-driven tests list a start position, a key with its modifiers and the expected result, and
 * tag each failure with the case's description.
 */
#include "PatternViewFixture.h"
#include "editing/PatternGrid.h"

#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <string>
#include <vector>

namespace
{
typedef PatternEditor::Position Position;

constexpr ux_uint32 NO_MODS = 0;
constexpr ux_uint32 ALT = KeyModifierAlt;
constexpr ux_uint32 SHIFT = KeyModifierShift;
constexpr ux_uint32 CTRL = KeyModifierCtrl;
// Used to clear every forced modifier after each dispatch, whatever the call had set.
constexpr ux_uint32 ALL_MODS = ALT | SHIFT | CTRL;

// Presses (and, unless asked, keeps) a key under held modifiers.
void press(PatternViewFixture& f, ux_uint16 key, ux_uint32 modifiers = NO_MODS, ux_uint16 scanCode = 0,
           ux_uint16 character = 0)
{
	// The modifiers are forced only around this single dispatch and all of them are cleared
	// afterwards. A press never leaks held modifiers into the next call, so a later press without
	// modifiers really is unmodified.
	setForceKeyModifier(modifiers);
	UxEvent event = UxEvent::key(EventKeyPress, key, scanCode, character);
	f.view->dispatchEvent(&event);
	clearForceKeyModifier(ALL_MODS);
}

// Sends the matching release. The selection tests use it to let go of Shift, so that later arrows
// stop extending the selection.
void release(PatternViewFixture& f, ux_uint16 key, ux_uint32 modifiers = NO_MODS)
{
	setForceKeyModifier(modifiers);
	UxEvent event = UxEvent::key(EventKeyRelease, key, 0, 0);
	f.view->dispatchEvent(&event);
	clearForceKeyModifier(ALL_MODS);
}

// A key of the PC piano or the digit row, by scan code and character.
void type(PatternViewFixture& f, ux_uint16 scanCode, char character, ux_uint32 modifiers = NO_MODS)
{
	// Letters go out as the upper-case key code, while the character keeps the case as typed: 'z'
	// gives key 'Z' with character 'z'. Other characters, such as ',', serve as both key and
	// character.
	const ux_uint16 key = character >= 'a' && character <= 'z' ? (ux_uint16)(character - 'a' + 'A') : character;
	press(f, key, modifiers, scanCode, (ux_uint16)character);
}

// Takes (channel, row) like a Position, but cell() is indexed row first, so the two arguments are
// swapped on the way in.
std::string cellText(PatternViewFixture& f, ux_int32 channel, ux_int32 row)
{
	return formatCell(f.song.module().patterns[0].cell(row, channel));
}

// The text of an untouched cell. It is also the expected result wherever a key must write nothing.
const std::string EMPTY_CELL = "... .. .. ...";

::testing::AssertionResult isAt(const Position& actual, const Position& expected)
{
	if (actual == expected)
		return ::testing::AssertionSuccess();
	// The message prints both positions as (channel, row, inner), the order the case tables use.
	return ::testing::AssertionFailure() << "(" << actual.channel << ", " << actual.row << ", " << actual.inner
	                                     << "), expected (" << expected.channel << ", " << expected.row << ", "
	                                     << expected.inner << ")";
}

// --- Cursor moves, both layouts ------------------------------------------

struct MoveCase
{
	EditModes mode;
	ux_uint16 key;
	ux_uint32 modifiers;
	ux_uint16 scanCode;
	Position from;
	Position to;
	// The exact codes the owner must have received, in order. An empty list means the move must be
	// silent.
	std::vector<ux_int32> notices;
	const char* what;
};

TEST(PatternViewKeys, CursorMovesPerLayout)
{
	// Short names, so the table rows stay aligned.
	const EditModes OWN = EditModeDefault, FT2 = EditModeFastTracker2;
	// Each row reads mode, key, modifiers, scan code, start, end, expected notices. Examples: Left
	// from (0, 5, 0) wraps to the last inner column of channel 7. Page Up from row 20 lands on 4,
	// which is 16 rows up. From row 5 it clamps to 0, and the owner is told 3 before 6.
	const MoveCase cases[] = {
		{OWN, VK_LEFT, NO_MODS, 0, {1, 5, 0}, {0, 5, 7}, {}, "into the previous channel"},
		{OWN, VK_LEFT, NO_MODS, 0, {0, 5, 0}, {7, 5, 7}, {}, "wraps to the last channel"},
		{OWN, VK_LEFT, SHIFT, 0, {0, 5, 0}, {0, 5, 0}, {}, "stays under the selection modifier"},
		{FT2, VK_LEFT, SHIFT | CTRL, 0, {0, 5, 0}, {7, 5, 7}, {}, "Shift does not select in mode 1"},
		{OWN, VK_RIGHT, CTRL, 0, {7, 5, 7}, {0, 5, 0}, {}, "any modifiers: wraps to channel 0"},
		{FT2, VK_RIGHT, ALT, 0, {7, 5, 7}, {7, 5, 7}, {}, "stays under Alt in mode 1"},
		{OWN, VK_RIGHT, NO_MODS, 0, {2, 5, 3}, {2, 5, 4}, {}, "next inner column"},
		{OWN, VK_UP, NO_MODS, 0, {2, 5, 3}, {2, 4, 3}, {6}, "up"},
		{OWN, VK_DOWN, ALT, 0, {2, 5, 3}, {2, 6, 3}, {6}, "down"},
		{OWN, VK_PRIOR, NO_MODS, 0, {2, 20, 3}, {2, 4, 3}, {6}, "page up"},
		{OWN, VK_PRIOR, NO_MODS, 0, {2, 5, 3}, {2, 0, 3}, {3, 6}, "page up past the top: owner answers 0"},
		{FT2, VK_NEXT, NO_MODS, 0, {2, 50, 3}, {2, 63, 3}, {4, 6}, "page down past the end"},
		{FT2, VK_NEXT, ALT, 0, {2, 50, 3}, {2, 63, 3}, {}, "clamped silently under Alt"},
		{OWN, VK_HOME, NO_MODS, 0, {2, 50, 3}, {2, 0, 3}, {6}, "home"},
		{OWN, VK_END, NO_MODS, 0, {2, 5, 3}, {2, 63, 3}, {6}, "end"},
		{OWN, VK_TAB, NO_MODS, 0, {2, 5, 3}, {3, 5, 0}, {}, "next channel, tab to note"},
		{OWN, VK_TAB, SHIFT, 0, {2, 5, 3}, {3, 5, 0}, {}, "mode 0: Shift+Tab goes on"},
		{OWN, VK_TAB, SHIFT, 0, {7, 5, 3}, {7, 5, 7}, {}, "last channel under the selection modifier parks"},
		{OWN, VK_TAB, NO_MODS, 0, {7, 5, 3}, {0, 5, 0}, {}, "last channel wraps"},
		{OWN, VK_TAB, ALT, 0, {2, 5, 3}, {2, 5, 0}, {}, "mode 0: Alt+Tab back to the note first"},
		{OWN, VK_TAB, ALT | SHIFT, 0, {2, 5, 0}, {1, 5, 0}, {}, "then the previous channel"},
		{OWN, VK_TAB, ALT, 0, {0, 5, 0}, {7, 5, 0}, {}, "previous from channel 0 wraps"},
		{OWN, VK_TAB, CTRL, 0, {2, 5, 3}, {2, 5, 3}, {}, "Ctrl+Tab is bound to nothing"},
		{FT2, VK_TAB, SHIFT, 0, {2, 5, 0}, {1, 5, 0}, {}, "mode 1: Shift+Tab goes back"},
		{FT2, VK_TAB, ALT, 0, {2, 5, 0}, {3, 5, 0}, {}, "mode 1: Alt+Tab goes on"},
		{FT2, VK_TAB, ALT | SHIFT, 0, {0, 5, 0}, {0, 5, 0}, {}, "previous on channel 0 under Alt stays"},
		{OWN, VK_F9, NO_MODS, 0, {2, 33, 3}, {2, 0, 3}, {6}, "F9 home"},
		{OWN, VK_F10, NO_MODS, 0, {2, 33, 3}, {2, 16, 3}, {6}, "F10 first quarter"},
		{FT2, VK_F11, NO_MODS, 0, {2, 3, 3}, {2, 32, 3}, {6}, "F11 second quarter"},
		{FT2, VK_F12, NO_MODS, 0, {2, 3, 3}, {2, 48, 3}, {6}, "F12 third quarter"},
		{OWN, VK_F12, SHIFT, 0, {2, 3, 3}, {2, 3, 3}, {}, "F12 only without modifiers"},
		{FT2, 'D', ALT, KEY_D, {0, 3, 3}, {2, 3, 3}, {}, "Alt+D: channel 10 mod 8"},
		{FT2, 'K', ALT, KEY_K, {0, 3, 3}, {7, 3, 3}, {}, "Alt+K: channel 15 mod 8"},
		{FT2, 'Q', ALT, KEY_Q, {5, 3, 3}, {0, 3, 3}, {}, "Alt+Q: channel 0"},
		{FT2, 'Y', ALT, KEY_Y, {0, 3, 3}, {5, 3, 3}, {}, "the key right of T is channel 5"},
		{FT2, 'D', ALT | CTRL, KEY_D, {0, 3, 3}, {0, 3, 3}, {}, "only Alt alone jumps"},
		{OWN, 'D', ALT, KEY_D, {0, 3, 3}, {0, 3, 3}, {}, "no channel jumps in mode 0"},
	};
	for (const MoveCase& c : cases)
	{
		// A fresh fixture per case: 64 rows, 8 working channels and an empty pattern, as the wraps
		// to channel 7 and row 63 show.
		PatternViewFixture f;
		f.view->switchEditMode(c.mode);
		f.editor.cursor = c.from;
		press(f, c.key, c.modifiers, c.scanCode);
		EXPECT_TRUE(isAt(f.editor.cursor, c.to)) << c.what;
		EXPECT_EQ(c.notices, f.owner.notices()) << c.what;
		// A move key must leave the start cell empty. This matters most for the Alt+letter rows,
		// whose scan codes are also piano keys.
		EXPECT_EQ(EMPTY_CELL, cellText(f, c.from.channel, c.from.row)) << c.what;
	}
}

// Each key is paired with its own edge code: Up 1, Down 2, Page Up 3, Page Down 4. When the owner
// answers 0, the view wraps or clamps the row itself and then sends 6. When it answers 1, only the
// edge code goes out, and at that moment the cursor holds the row past the edge: 0-1=-1, 63+1=64,
// 3-16=-13, 60+16=76.
TEST(PatternViewKeys, VerticalMovesFollowTheOwnersAnswer)
{
	struct Case
	{
		ux_uint16 key;
		ux_int32 row;
		ux_int32 code;
		int answer;
		ux_int32 expectedRow;
		std::vector<ux_int32> notices;
	};
	const Case cases[] = {
		{VK_UP, 0, 1, 0, 63, {1, 6}},   {VK_UP, 0, 1, 1, -1, {1}},    {VK_DOWN, 63, 2, 0, 0, {2, 6}},
		{VK_DOWN, 63, 2, 1, 64, {2}},   {VK_PRIOR, 3, 3, 0, 0, {3, 6}}, {VK_PRIOR, 3, 3, 1, -13, {3}},
		{VK_NEXT, 60, 4, 0, 63, {4, 6}}, {VK_NEXT, 60, 4, 1, 76, {4}},
	};
	for (const Case& c : cases)
	{
		PatternViewFixture f;
		f.editor.cursor.row = c.row;
		// Sets the reply the owner gives when it receives this code.
		f.owner.answer(c.code, c.answer);
		// An owner answering 1 reads the row past the edge from the cursor
		// and moves to another order itself.
		ux_int32 seen = -99;
		f.owner.onNotice([&](ux_int32 code) {
			if (code == c.code)
				seen = f.editor.cursor.row;
		});
		press(f, c.key);
		EXPECT_EQ(c.notices, f.owner.notices()) << c.key << " from " << c.row;
		// With answer 0 the final cursor row counts. With answer 1 the row seen during the notice
		// counts.
		EXPECT_EQ(c.expectedRow, c.answer == 0 ? f.editor.cursor.row : seen) << c.key << " from " << c.row;
	}
}

// With 63 rows the quarter is 63/4, truncated to 15. F10, F11 and F12 then give 15, 30 and 45, not
// 31 or 47. With 64 rows the move table gives 16, 32 and 48.
TEST(PatternViewKeys, QuartersOfOddPatternLengths)
{
	PatternViewFixture f({63});
	press(f, VK_F10);
	EXPECT_EQ(15, f.editor.cursor.row);
	press(f, VK_F11);
	EXPECT_EQ(30, f.editor.cursor.row);
	press(f, VK_F12);
	EXPECT_EQ(45, f.editor.cursor.row);
}

TEST(PatternViewKeys, NoWorkingChannelsMovesNothing)
{
	PatternViewFixture f;
	// With no working channels, the wraps shown in the move table have no channel to go to. Left,
	// Tab, Alt+Tab and the mode-1 Alt+D jump must all leave the cursor at (0, 5, 0).
	f.editor.visibleChannels = 0;
	ASSERT_EQ(0, f.editor.getNumChannels());
	f.editor.cursor = {0, 5, 0};
	for (ux_uint16 key : {VK_LEFT, VK_TAB})
		press(f, key);
	press(f, VK_TAB, ALT);
	f.view->switchEditMode(EditModeFastTracker2);
	press(f, 'D', ALT, KEY_D);
	EXPECT_TRUE(isAt(f.editor.cursor, {0, 5, 0}));
}

// --- Notes and the piano layout ------------------------------------------

// The PC piano as a tracker user knows it, by the kernel's key names: the
// note a key gives is octave * 12 + semitone, octave relative to the
// editor's (-1 lower row, 0 upper row and the keys right of L, +1 from I).
struct Piano
{
	// Kernel key code from linux/input-event-codes.h.
	ux_int32 scanCode;
	ux_int32 semitone;
	ux_int32 octave;
};

// Worked example at editor octave 5: KEY_Z gives (5-1)*12+1 = 49, which is C-4. KEY_Q gives 5*12+1
// = 61, which is C-5. KEY_BACKSLASH repeats KEY_5's semitone 7.
const Piano PIANO[] = {
	{KEY_Z, 1, -1},      {KEY_S, 2, -1},         {KEY_X, 3, -1},       {KEY_D, 4, -1},      {KEY_C, 5, -1},
	{KEY_V, 6, -1},      {KEY_G, 7, -1},         {KEY_B, 8, -1},       {KEY_H, 9, -1},      {KEY_N, 10, -1},
	{KEY_J, 11, -1},     {KEY_M, 12, -1},        {KEY_COMMA, 1, 0},    {KEY_L, 2, 0},       {KEY_DOT, 3, 0},
	{KEY_SEMICOLON, 4, 0}, {KEY_SLASH, 5, 0},    {KEY_Q, 1, 0},        {KEY_2, 2, 0},       {KEY_W, 3, 0},
	{KEY_3, 4, 0},       {KEY_E, 5, 0},          {KEY_R, 6, 0},        {KEY_5, 7, 0},       {KEY_BACKSLASH, 7, 0},
	{KEY_T, 8, 0},       {KEY_6, 9, 0},          {KEY_Y, 10, 0},       {KEY_7, 11, 0},      {KEY_U, 12, 0},
	{KEY_I, 1, 1},       {KEY_9, 2, 1},          {KEY_O, 3, 1},        {KEY_0, 4, 1},       {KEY_P, 5, 1},
	{KEY_LEFTBRACE, 6, 1}, {KEY_EQUAL, 7, 1},    {KEY_RIGHTBRACE, 8, 1},
};

ux_int32 expectedNote(ux_int32 scanCode, ux_int32 octave, EditModes mode)
{
	// Note-off keys are checked before the table. KEY_GRAVE counts only in the mode compared as 0,
	// the default one, as the note-entry cases confirm: "===" there and "..." in the other mode.
	if (scanCode == KEY_1 || scanCode == KEY_102ND || scanCode == 256 || (scanCode == KEY_GRAVE && mode == 0))
		return PatternTools::getNoteOffNote();
	for (const Piano& key : PIANO)
	{
		if (key.scanCode == scanCode)
		{
			const ux_int32 o = octave + key.octave;
			// Octaves outside 0..7 give -1. At octave 8, KEY_Q gives 8, which is refused. At
			// octave 0, KEY_Z gives -1, which is refused as well.
			return o >= 0 && o <= 7 ? o * 12 + key.semitone : -1;
		}
	}
	// Scan codes that are neither in the table nor note-off keys give no note.
	return -1;
}

// Sweeps scan codes 0 to 300, so codes outside the table and 256 are covered too. Octaves 0 and 8
// test both range edges, in both modes. One fixture serves every case because only the mode and
// the octave change.
TEST(PatternViewKeys, ScanCodeToNoteOverTheKeyboard)
{
	PatternViewFixture f;
	for (EditModes mode : {EditModeDefault, EditModeFastTracker2})
	{
		f.view->switchEditMode(mode);
		for (ux_int32 octave : {0, 1, 5, 7, 8})
		{
			f.editor.currentOctave = octave;
			for (ux_int32 scanCode = 0; scanCode <= 300; scanCode++)
				EXPECT_EQ(expectedNote(scanCode, octave, mode), f.view->ScanCodeToNote((ux_int16)scanCode))
					<< "scan " << scanCode << ", octave " << octave << ", mode " << mode;
		}
	}
}

TEST(PatternViewKeys, NoteEntryAndOctaveKeys)
{
	struct Case
	{
		// A key from F1 up, giving octave key - VK_F1 + 1 (F8 gives 8).
		ux_uint16 octaveKey; // 0: the default octave 5
		EditModes mode;
		ux_uint16 scanCode;
		char character;
		const char* note;
	};
	// F8 then Q: octave 8+0 is out of range, so nothing is written. F8 then M: (8-1)*12+12 = 96,
	// which is B-7. F1 then Z: 0*12+1, which is C-0.
	const Case cases[] = {
		{0, EditModeDefault, KEY_Z, 'z', "C-4"},         {0, EditModeDefault, KEY_Q, 'q', "C-5"},
		{0, EditModeDefault, KEY_COMMA, ',', "C-5"},     {0, EditModeDefault, KEY_I, 'i', "C-6"},
		{VK_F8, EditModeDefault, KEY_Q, 'q', "..."},     {VK_F8, EditModeDefault, KEY_M, 'm', "B-7"},
		{VK_F1, EditModeDefault, KEY_Z, 'z', "C-0"},     {VK_F1, EditModeDefault, KEY_GRAVE, '`', "==="},
		{0, EditModeFastTracker2, KEY_GRAVE, '`', "..."}, {0, EditModeFastTracker2, KEY_102ND, '<', "==="},
		{0, EditModeDefault, KEY_BACKSLASH, '\\', "F#5"},
	};
	for (const Case& c : cases)
	{
		PatternViewFixture f;
		f.view->switchEditMode(c.mode);
		f.editor.cursor = {1, 4, 0};
		if (c.octaveKey)
		{
			press(f, c.octaveKey);
			// An octave change is reported to the owner as code 0 alone.
			EXPECT_EQ(std::vector<ux_int32>({0}), f.owner.notices());
			EXPECT_EQ(c.octaveKey - VK_F1 + 1, f.editor.currentOctave);
		}
		type(f, c.scanCode, c.character);
		const bool written = std::string(c.note) != "...";
		EXPECT_EQ(c.note, cellText(f, 1, 4).substr(0, 3)) << c.scanCode << " after " << c.octaveKey;
		// The cursor starts on row 4 and moves to 5 only when a note was written.
		EXPECT_EQ(written ? 5 : 4, f.editor.cursor.row) << "the view advances after a write";
		EXPECT_EQ(written, f.editor.hasUndoStep());
	}
}

// Shift+W, Alt+Z and Alt+F3 are each refused. The octave stays at the fixture's 5, and no undo
// step appears.
TEST(PatternViewKeys, NoteKeysUnderModifiersWriteNothing)
{
	PatternViewFixture f;
	f.editor.cursor = {1, 4, 0};
	type(f, KEY_W, 'w', SHIFT);
	type(f, KEY_Z, 'z', ALT);
	press(f, VK_F3, ALT);
	EXPECT_EQ(EMPTY_CELL, cellText(f, 1, 4));
	EXPECT_EQ(5, f.editor.currentOctave) << "F-keys set the octave only without modifiers";
	EXPECT_FALSE(f.editor.hasUndoStep());
}

// --- Hex digits per inner column ------------------------------------------

struct EntryCase
{
	ux_int32 inner;
	ux_uint16 key;
	char character;
	ux_uint32 modifiers;
	std::string before;
	std::string after;
};

TEST(PatternViewKeys, CellEntryPerInnerColumn)
{
	const std::string E = EMPTY_CELL;
	// Inner columns 1–2 hold the group after the note, 3–4 hold the volume and 5–7 hold the
	// effect. In column 3 the typed character decides, not the key: 'd' writes, while 'D' and 'a'
	// are refused. 'l' and 'r' become '<' and '>'. Delete at column 4 clears both volume digits,
	// and Delete under Alt+Shift does nothing.
	const EntryCase cases[] = {
		{1, 'A', 'a', NO_MODS, E, "... A0 .. ..."},
		{2, 'F', 'F', NO_MODS, "... 12 .. ...", "... 1F .. ..."},
		{1, 'G', 'g', NO_MODS, "... 12 .. ...", "... 12 .. ..."},
		{1, VK_DELETE, 0, NO_MODS, "C-4 12 .. ...", "C-4 .. .. ..."},
		{3, 'A', 'a', NO_MODS, "... .. 23 ...", "... .. 23 ..."},
		{3, 'D', 'd', NO_MODS, "... .. 23 ...", "... .. d3 ..."},
		{3, 'D', 'D', NO_MODS, "... .. 23 ...", "... .. 23 ..."},
		{3, '3', '3', NO_MODS, "... .. 23 ...", "... .. 33 ..."},
		{3, '5', '5', NO_MODS, "... .. 23 ...", "... .. 23 ..."},
		{3, 'M', 'm', NO_MODS, "... .. 23 ...", "... .. M3 ..."},
		{3, 'L', 'l', NO_MODS, "... .. 23 ...", "... .. <3 ..."},
		{3, 'R', 'r', NO_MODS, "... .. 23 ...", "... .. >3 ..."},
		{4, 'D', 'd', NO_MODS, "... .. 23 ...", "... .. 2D ..."},
		{4, VK_DELETE, 0, NO_MODS, "... .. 23 ...", E},
		{5, 'K', 'k', NO_MODS, E, "... .. .. K00"},
		{5, 'G', 'G', NO_MODS, E, "... .. .. G00"},
		{5, 'C', 'c', NO_MODS, E, "... .. .. C00"},
		{5, 'X', '!', NO_MODS, E, E},
		{6, '7', '7', NO_MODS, "... .. .. 300", "... .. .. 370"},
		{7, 'B', 'b', NO_MODS, "... .. .. 370", "... .. .. 37B"},
		{7, VK_DELETE, 0, NO_MODS, "... .. .. 370", E},
		{7, VK_DELETE, 0, ALT | SHIFT, "... .. .. 370", "... .. .. 370"},
	};
	for (const EntryCase& c : cases)
	{
		PatternViewFixture f;
		// Every case edits channel 1, row 4. parseCell takes the row first.
		parseCell(c.before.c_str(), f.song.module().patterns[0].cell(4, 1));
		f.editor.cursor = {1, 4, c.inner};
		// The character is passed along because entry follows it rather than the key code: key 'X'
		// with '!' writes nothing.
		press(f, c.key, c.modifiers, 0, (ux_uint16)c.character);
		const bool changed = c.before != c.after;
		EXPECT_EQ(c.after, cellText(f, 1, 4)) << "inner " << c.inner << " '" << c.character << "'";
		EXPECT_EQ(changed, f.editor.hasUndoStep()) << "inner " << c.inner << " '" << c.character << "'";
		if (changed)
		{
			// A change must be one undo step that restores the whole cell, not one digit.
			f.editor.undo();
			EXPECT_EQ(c.before, cellText(f, 1, 4)) << "one undo step";
		}
	}
}

TEST(PatternViewKeys, DeleteWithAndWithoutSelectionPerLayout)
{
	for (EditModes mode : {EditModeDefault, EditModeFastTracker2})
	{
		PatternViewFixture f;
		f.view->switchEditMode(mode);
		parseCell("C-4 01 40 C20", f.song.module().patterns[0].cell(4, 1));
		parseCell("D-4 01 40 C20", f.song.module().patterns[0].cell(9, 3));
		// A one-cell selection away from the cursor, to tell "clears the selection" apart from
		// "clears at the cursor".
		f.editor.selection.start = {3, 9, 0};
		f.editor.selection.end = {3, 9, 7};
		f.editor.cursor = {1, 4, 0};
		press(f, VK_DELETE);
		if (mode == EditModeDefault)
		{
			EXPECT_EQ(EMPTY_CELL, cellText(f, 3, 9)) << "mode 0 clears the selection";
			EXPECT_EQ("C-4 01 40 C20", cellText(f, 1, 4));
			EXPECT_EQ(4, f.editor.cursor.row);
			// (-1, -1) is the cleared selection, so the second Delete acts at the cursor.
			f.editor.selection.start = f.editor.selection.end = {-1, -1, 0};
			press(f, VK_DELETE);
		}
		// Mode 0 clears the note through cell entry, mode 1 the note group.
		EXPECT_EQ(mode == EditModeDefault ? "... 01 40 C20" : "... .. 40 C20", cellText(f, 1, 4)) << mode;
		EXPECT_EQ(5, f.editor.cursor.row);
	}
}

// --- Editing keys ---------------------------------------------------------

struct EditCase
{
	EditModes mode;
	ux_uint16 key;
	ux_uint32 modifiers;
	ux_uint16 scanCode;
	ux_int32 inner;
	std::vector<std::string> rows4to6; // channel 1, rows 4..6 afterwards
	const char* what;
};

TEST(PatternViewKeys, EditingKeysPerLayout)
{
	const EditModes OWN = EditModeDefault, FT2 = EditModeFastTracker2;
	// A sits on row 4 and B on row 5. Rows 6 onward are empty, so a shift by one row is visible in
	// rows 4..6.
	const std::string A = "C-4 01 40 C20", B = "D-4 02 .. ...", E = EMPTY_CELL;
	// Insert pushes rows 4.. down one row, giving E, A, B. Backspace from row 5 removes row 4 and
	// pulls B up, giving B, E, E. The Delete rows clear part or all of row 4 only.
	const EditCase cases[] = {
		{OWN, VK_INSERT, NO_MODS, 0, 0, {E, A, B}, "insert note"},
		{FT2, VK_INSERT, SHIFT, 0, 0, {E, A, B}, "insert line"},
		{OWN, VK_BACK, NO_MODS, 0, 0, {B, E, E}, "delete note slot above"},
		{FT2, VK_BACK, SHIFT, 0, 0, {B, E, E}, "delete line above"},
		{OWN, VK_DELETE, SHIFT, 0, 3, {"... .. .. ...", B, E}, "delete all"},
		{FT2, VK_DELETE, CTRL, 0, 0, {"C-4 01 .. ...", B, E}, "delete volume and effect"},
		{OWN, VK_DELETE, ALT, 0, 0, {"C-4 01 40 ...", B, E}, "delete effect"},
		{FT2, VK_DELETE, NO_MODS, 0, 5, {"C-4 01 40 ...", B, E}, "mode 1 Delete: the group under the cursor"},
	};
	for (const EditCase& c : cases)
	{
		PatternViewFixture f;
		f.view->switchEditMode(c.mode);
		parseCell(A.c_str(), f.song.module().patterns[0].cell(4, 1));
		parseCell(B.c_str(), f.song.module().patterns[0].cell(5, 1));
		// Backspace works on the row above the cursor, so it starts on row 5.
		f.editor.cursor = {1, c.key == VK_BACK ? 5 : 4, c.inner};
		press(f, c.key, c.modifiers, c.scanCode);
		for (ux_int32 r = 0; r < 3; r++)
			EXPECT_EQ(c.rows4to6[r], cellText(f, 1, 4 + r)) << c.what << ", row " << 4 + r;
		EXPECT_TRUE(f.editor.hasUndoStep()) << c.what;
		// After each edit, no update is left pending in lazy mode.
		EXPECT_FALSE(f.editor.lazyUpdateNotifications) << c.what;
	}
}

// There is no row above row 0, so neither Backspace form may edit or record an undo step.
TEST(PatternViewKeys, BackspaceOnRowZeroDoesNothing)
{
	PatternViewFixture f;
	parseCell("C-4 01 40 C20", f.song.module().patterns[0].cell(0, 1));
	f.editor.cursor = {1, 0, 0};
	press(f, VK_BACK);
	press(f, VK_BACK, SHIFT);
	EXPECT_EQ("C-4 01 40 C20", cellText(f, 1, 0));
	EXPECT_FALSE(f.editor.hasUndoStep());
}

TEST(PatternViewKeys, MacrosStoreWithAltShiftAndWriteWithAlt)
{
	PatternViewFixture f;
	f.view->switchEditMode(EditModeFastTracker2);
	parseCell("... .. .. 342", f.song.module().patterns[0].cell(4, 1));
	f.editor.cursor = {1, 4, 5};
	// Alt+Shift with a digit stores the effect under the cursor, here "342" from column 5, into
	// macro slot 3.
	press(f, '3', ALT | SHIFT, KEY_3);
	EXPECT_FALSE(f.editor.hasUndoStep()) << "storing changes no cell";
	f.editor.cursor = {2, 7, 5};
	// Alt with the same digit writes the stored effect at another cell, and the cursor advances
	// from row 7 to 8.
	press(f, '3', ALT, KEY_3);
	EXPECT_EQ("... .. .. 342", cellText(f, 2, 7));
	EXPECT_EQ(8, f.editor.cursor.row);
	press(f, '3', NO_MODS, KEY_3, '3');
	EXPECT_EQ("... .. .. 300", cellText(f, 2, 8)) << "without Alt the digit is an effect digit";
}

TEST(PatternViewKeys, UndoRedoCutCopyPasteBindingsPerLayout)
{
	struct Case
	{
		EditModes mode;
		// Each key pairs with the modifier field in the same role. Redo reuses undoMods and cut
		// reuses copyMods, as the presses below show.
		ux_uint16 copyKey, cutKey, pasteKey, porousKey, undoKey, redoKey;
		ux_uint32 copyMods, pasteMods, porousMods, undoMods;
	};
	// Mode 0 uses Ctrl, with Shift+Ctrl+V for the porous paste. Mode 1 is tested with two binding
	// sets, Alt+Ctrl letters and Alt F-keys, and both use Alt+F6 for the porous paste.
	const Case cases[] = {
		{EditModeDefault, 'C', 'X', 'V', 'V', 'Z', 'Y', CTRL, CTRL, SHIFT | CTRL, CTRL},
		{EditModeFastTracker2, 'C', 'X', 'V', VK_F6, 'Z', 'Y', ALT | CTRL, ALT | CTRL, ALT, ALT | CTRL},
		{EditModeFastTracker2, VK_F4, VK_F3, VK_F5, VK_F6, 'Z', 'Y', ALT, ALT, ALT, ALT | CTRL},
	};
	for (const Case& c : cases)
	{
		PatternViewFixture f;
		f.view->switchEditMode(c.mode);
		// The source cell (0, 0) holds only "01". The porous target (1, 0) already has a note D-4,
		// and the plain target (2, 3) has E-4.
		parseCell("... 01 .. ...", f.song.module().patterns[0].cell(0, 0));
		parseCell("D-4 .. .. ...", f.song.module().patterns[0].cell(0, 1));
		parseCell("E-4 .. .. ...", f.song.module().patterns[0].cell(3, 2));
		f.editor.selection.start = {0, 0, 0};
		f.editor.selection.end = {0, 0, 7};
		press(f, c.copyKey, c.copyMods);
		f.editor.cursor = {1, 0, 0};
		press(f, c.porousKey, c.porousMods);
		// The porous paste merges: the target keeps D-4 and gains "01".
		EXPECT_EQ("D-4 01 .. ...", cellText(f, 1, 0)) << "porous paste keeps the note, mode " << c.mode;
		press(f, c.undoKey, c.undoMods);
		EXPECT_EQ("D-4 .. .. ...", cellText(f, 1, 0));
		press(f, c.redoKey, c.undoMods);
		EXPECT_EQ("D-4 01 .. ...", cellText(f, 1, 0));
		f.editor.cursor = {2, 3, 0};
		press(f, c.pasteKey, c.pasteMods);
		// The plain paste replaces the whole cell, so E-4 is gone.
		EXPECT_EQ("... 01 .. ...", cellText(f, 2, 3)) << "a plain paste clears the note";
		press(f, c.cutKey, c.copyMods);
		EXPECT_EQ(EMPTY_CELL, cellText(f, 0, 0)) << "cut, mode " << c.mode;
		// Cutting the source leaves the earlier paste untouched.
		EXPECT_EQ("D-4 01 .. ...", cellText(f, 1, 0));
	}
}

// Modifier masks must match exactly. Mode 0 ignores the Alt+Ctrl combinations, and mode 1 ignores
// plain Ctrl+V and Shift+Ctrl+F5. Only Alt+Ctrl+V, in mode 1, pastes the cell copied with Ctrl+C
// at the start.
TEST(PatternViewKeys, ExactMasksKeepNearMissesApart)
{
	PatternViewFixture f;
	parseCell("C-4 01 .. ...", f.song.module().patterns[0].cell(0, 0));
	f.editor.selection.start = {0, 0, 0};
	f.editor.selection.end = {0, 0, 7};
	press(f, 'C', CTRL);
	f.editor.cursor = {1, 0, 0};
	press(f, 'V', ALT | CTRL);
	press(f, 'C', ALT | CTRL);
	press(f, 'Z', ALT | CTRL);
	EXPECT_EQ(EMPTY_CELL, cellText(f, 1, 0)) << "mode 1 masks do nothing in mode 0";
	f.view->switchEditMode(EditModeFastTracker2);
	press(f, 'V', CTRL);
	press(f, VK_F5, SHIFT | CTRL);
	EXPECT_EQ(EMPTY_CELL, cellText(f, 1, 0)) << "mode 0 masks do nothing in mode 1";
	press(f, 'V', ALT | CTRL);
	EXPECT_EQ("C-4 01 .. ...", cellText(f, 1, 0));
}

TEST(PatternViewKeys, TrackAndPatternClipboardsKeepCursorAndSelection)
{
	PatternViewFixture f;
	f.view->switchEditMode(EditModeFastTracker2);
	// Rows 0 and 63 of channel 2 show that a whole track moves, end to end.
	parseCell("C-4 01 .. ...", f.song.module().patterns[0].cell(0, 2));
	parseCell("E-4 .. .. ...", f.song.module().patterns[0].cell(63, 2));
	const Position start = {5, 10, 1}, end = {6, 12, 4}, cursor = {2, 30, 3};
	f.editor.selection.start = start;
	f.editor.selection.end = end;
	f.editor.cursor = cursor;
	const auto unchanged = [&](const char* what) {
		EXPECT_TRUE(isAt(f.editor.cursor, cursor)) << what;
		EXPECT_TRUE(isAt(f.editor.selection.start, start)) << what;
		EXPECT_TRUE(isAt(f.editor.selection.end, end)) << what;
	};
	// Shift with F4, F5 and F3 copies, pastes and cuts the cursor's track. Ctrl with the same keys
	// works on the whole pattern. None of them may move the cursor or the selection.
	press(f, VK_F4, SHIFT);
	unchanged("copy track");
	f.editor.cursor.channel = 4;
	press(f, VK_F5, SHIFT);
	// The cursor goes back to channel 2 so that the next unchanged() check compares against the
	// starting cursor.
	f.editor.cursor.channel = 2;
	EXPECT_EQ("C-4 01 .. ...", cellText(f, 4, 0));
	EXPECT_EQ("E-4 .. .. ...", cellText(f, 4, 63));
	press(f, VK_F3, SHIFT);
	unchanged("cut track");
	EXPECT_EQ(EMPTY_CELL, cellText(f, 2, 0));
	press(f, VK_F4, CTRL);
	unchanged("copy pattern");
	// Cutting the pattern also empties channel 4, which the track paste had filled. The pattern
	// paste below has to bring it back.
	press(f, VK_F3, CTRL);
	EXPECT_EQ(EMPTY_CELL, cellText(f, 4, 0));
	press(f, VK_F5, CTRL);
	unchanged("paste pattern");
	EXPECT_EQ("C-4 01 .. ...", cellText(f, 4, 0)) << "the pattern comes back at the top left";
	EXPECT_EQ("E-4 .. .. ...", cellText(f, 4, 63));
}

TEST(PatternViewKeys, SelectAllTogglesMuteAndInvertMuting)
{
	PatternViewFixture f;
	// Ctrl+A selects from (0, 0, 0) to (7, 63, 7). A second Ctrl+A clears the selection again.
	press(f, 'A', CTRL);
	EXPECT_TRUE(isAt(f.editor.selection.start, {0, 0, 0}));
	EXPECT_TRUE(isAt(f.editor.selection.end, {7, 63, 7}));
	press(f, 'A', CTRL);
	EXPECT_TRUE(isAt(f.editor.selection.start, {-1, -1, 0}));
	EXPECT_TRUE(isAt(f.editor.selection.end, {-1, -1, 7}));

	f.editor.cursor.channel = 2;
	press(f, 'M', SHIFT);
	EXPECT_EQ(1, f.view->muteChannels[2]);
	// A muted index beyond the working channels, to show that the inversion leaves it alone.
	f.view->muteChannels[200] = 1;
	press(f, 'M', SHIFT | CTRL);
	const std::vector<ux_int32> muted = {1, 1, 0, 1, 1, 1, 1, 1};
	for (ux_int32 c = 0; c < 8; c++)
		EXPECT_EQ(muted[c], f.view->muteChannels[c]) << c;
	EXPECT_EQ(0, f.view->muteChannels[8]) << "only the working channels turn";
	EXPECT_EQ(1, f.view->muteChannels[200]);
	ux_int32 flagEvents = 0;
	for (EEventDescriptor id : f.owner.ids())
		flagEvents += id == EventValueEdited ? 1 : 0;
	// One for Shift+M and one for Shift+Ctrl+M.
	EXPECT_EQ(2, flagEvents) << "each sends the flags";
}

TEST(PatternViewKeys, RowAddStepsWithTheKeyLeftOfOne)
{
	PatternViewFixture f;
	f.view->switchEditMode(EditModeFastTracker2);
	f.view->rowAdd = 0;
	for (ux_int32 expected : {1, 2})
	{
		// The key left of 1 raises the step: 0 to 1, then 2. From 16 it wraps to 0, and Shift
		// steps back from 0 to 16.
		press(f, '`', NO_MODS, KEY_GRAVE);
		EXPECT_EQ(expected, f.view->rowAdd);
	}
	f.view->rowAdd = 16;
	press(f, '`', NO_MODS, KEY_GRAVE);
	EXPECT_EQ(0, f.view->rowAdd);
	press(f, '`', SHIFT, KEY_GRAVE);
	EXPECT_EQ(16, f.view->rowAdd);
	press(f, '`', ALT, KEY_GRAVE);
	EXPECT_EQ(16, f.view->rowAdd) << "Alt falls through";
	// One code 0 for each of the four changes. The Alt press changed nothing and sent nothing.
	EXPECT_EQ(std::vector<ux_int32>({0, 0, 0, 0}), f.owner.notices());
}

// --- Selection by keys ----------------------------------------------------

TEST(PatternViewKeys, SelectionByModifierAndNavigation)
{
	{
		// Shift, Down, Down: the first arrow anchors one cell, the second
		// spans three rows.
		PatternViewFixture f;
		f.editor.cursor = {2, 5, 3};
		// The first arrow under the modifier only anchors at the start position, though the cursor
		// still moves. Each later arrow sets the end to the new cursor.
		press(f, VK_SHIFT, SHIFT);
		press(f, VK_DOWN, SHIFT);
		EXPECT_TRUE(isAt(f.editor.selection.start, {2, 5, 3}));
		EXPECT_TRUE(isAt(f.editor.selection.end, {2, 5, 3}));
		press(f, VK_DOWN, SHIFT);
		EXPECT_TRUE(isAt(f.editor.selection.end, {2, 7, 3}));
		release(f, VK_SHIFT);
		press(f, VK_DOWN);
		EXPECT_TRUE(isAt(f.editor.selection.end, {2, 7, 3})) << "without the modifier the end stays";
	}
	{
		// Shift, Page Down spans at once.
		PatternViewFixture f;
		f.editor.cursor = {2, 5, 3};
		press(f, VK_SHIFT, SHIFT);
		press(f, VK_NEXT, SHIFT);
		EXPECT_TRUE(isAt(f.editor.selection.start, {2, 5, 3}));
		// Page Down moves 16 rows, so the end lands on row 5+16 = 21.
		EXPECT_TRUE(isAt(f.editor.selection.end, {2, 21, 3}));
	}
	{
		// Mode 1 selects with Alt; Shift arms nothing there, and Alt+Shift
		// extends a set selection.
		PatternViewFixture f;
		f.view->switchEditMode(EditModeFastTracker2);
		f.editor.cursor = {2, 5, 3};
		press(f, VK_SHIFT, SHIFT);
		press(f, VK_DOWN, SHIFT);
		// In mode 1, Shift+Down still moved the cursor from row 5 to 6 without selecting. That is
		// why the Alt anchor below sits on row 6.
		EXPECT_TRUE(isAt(f.editor.selection.start, {-1, -1, 0}));
		press(f, VK_LMENU, ALT);
		press(f, VK_RIGHT, ALT);
		press(f, VK_RIGHT, ALT);
		EXPECT_TRUE(isAt(f.editor.selection.start, {2, 6, 3}));
		// Column 3 is anchored, then two Rights bring the cursor to column 5, which becomes the
		// end.
		EXPECT_TRUE(isAt(f.editor.selection.end, {2, 6, 5}));
		press(f, VK_DOWN, ALT | SHIFT);
		EXPECT_TRUE(isAt(f.editor.selection.end, {2, 7, 5}));
	}
	{
		// Shift+Down on the last row stays and tells the owner nothing.
		PatternViewFixture f;
		f.editor.cursor = {2, 63, 0};
		press(f, VK_SHIFT, SHIFT);
		press(f, VK_DOWN, SHIFT);
		press(f, VK_DOWN, SHIFT);
		EXPECT_EQ(63, f.editor.cursor.row);
		// A plain Down on the last row wraps or clamps and notifies the owner. Under Shift it does
		// neither.
		EXPECT_TRUE(f.owner.notices().empty());
	}
}
}
