/*
 * Tests the pattern editor's write, delete, macro and direct-write operations, with cells given
 * and read back as text through the fixture's setCell and cell helpers. Most tests run a table of
 * cases through writeOver, which resets the editor, fills cell (1, 1), puts the cursor there and
 * runs one write. A refused write must leave the cell unchanged and record no undo step. The
 * remaining tests check that an identical second write adds no step, that the advance callback
 * runs only on success, that writes without undo stay silent, and that direct writes reach
 * patterns through the order list.
 */
#include "EditorFixture.h"

#include "editing/PatternTools.h"

namespace
{
	typedef PatternEditor::NibbleTypes Nibble;
	const Nibble HIGH = PatternEditor::NibbleTypeHigh;
	const Nibble LOW = PatternEditor::NibbleTypeLow;
	const Nibble BOTH = PatternEditor::NibbleTypeBoth;
	// Never equal to a 13-character cell or a 2- or 3-character column, so it cannot be mistaken
	// for real text.
	const std::string REFUSED = "refused";
	// In place of a nibble: the effect digit itself.
	const int NUMBER = -1;

	// One typed digit: the cell (or column) before, the nibble (or NUMBER),
	// the value typed, the cell (or column) after or REFUSED.
	struct DigitCase
	{
		std::string before;
		// Holds a NibbleTypes value cast to int, or NUMBER, which makes the effect tests call
		// writeEffectNumber instead of writeEffectOperand.
		int nibble;
		int value;
		std::string after;
	};

	// Counts advance() calls, so a test can tell how many writes moved on.
	class CountingAdvance : public PatternEditor::PatternAdvanceInterface
	{
	public:
		void advance() override { calls++; }
		int calls = 0;
	};
}

class PatternEditorWrite : public EditorFixture
{
protected:
	// Writes into cell (1, 1) over `before`; the cell's text after, or
	// REFUSED when the write returned false (the cell must then be
	// unchanged and no step recorded).
	template<class Write>
	std::string writeOver(const std::string& before, Write write)
	{
		// Runs before the cell is set, so the undo check below sees only what this write recorded.
		editor.reset();
		setCell(1, 1, before);
		moveCursor(1, 1);
		const bool accepted = write();
		if (accepted)
			return cell(1, 1);
		EXPECT_EQ(cell(1, 1), before);
		// A refusal must leave no undo step behind, as well as an unchanged cell.
		EXPECT_FALSE(editor.hasUndoStep());
		return REFUSED;
	}
};

TEST_F(PatternEditorWrite, Notes)
{
	// Instrument 07 sits one row above the written cell in its channel, and 09 in another channel;
	// the back-trace case expects 07.
	setCell(1, 0, "... 07 .. ...");
	setCell(2, 0, "... 09 .. ...");
	struct Case
	{
		std::string before;
		int note;
		bool instrumentEnabled, backTrace;
		std::string after;
	};
	// Notes 1 to 120 are named, 121 is key off and takes no instrument, and 255 clears only the
	// note; 0, 122 and negative notes are refused.
	const Case cases[] = {
		{EMPTY_CELL, 49, true, false, "C-4 05 .. ..."},
		{EMPTY_CELL, 121, true, false, "=== .. .. ..."},
		{EMPTY_CELL, 120, false, false, "B-9 .. .. ..."},
		// Back-trace: the nearest instrument above in the channel...
		{EMPTY_CELL, 49, true, true, "C-4 07 .. ..."},
		// ...starting at the cursor row itself.
		{"... 03 .. ...", 50, true, true, "C#4 03 .. ..."},
		{"C-4 03 40 A0F", 255, true, false, "... 03 40 A0F"},
		{EMPTY_CELL, 0, true, false, REFUSED},
		{EMPTY_CELL, 122, true, false, REFUSED},
		{EMPTY_CELL, -1, true, false, REFUSED},
	};
	for (const Case& c : cases)
	{
		// Set again for each case, since each case turns the instrument options on or off;
		// instrument 5 shows as "05".
		editor.currentInstrument = 5;
		editor.instrumentEnabled = c.instrumentEnabled;
		editor.instrumentBackTrace = c.backTrace;
		EXPECT_EQ(writeOver(c.before, [&] { return editor.writeNote(c.note); }), c.after) << c.note;
	}
}

TEST_F(PatternEditorWrite, Instruments)
{
	// HIGH and LOW replace one hex digit (12 with HIGH 3 gives 32), and BOTH replaces the whole
	// byte, where 0 empties the slot. A nibble above 15, a byte above 255 and nibble type 3 are
	// refused.
	const DigitCase cases[] = {
		{"... 12 .. ...", HIGH, 3, "... 32 .. ..."},
		{"... 12 .. ...", LOW, 0xF, "... 1F .. ..."},
		{"... 12 .. ...", BOTH, 0x80, "... 80 .. ..."},
		{"... 12 .. ...", BOTH, 0, EMPTY_CELL},
		{"... 12 .. ...", HIGH, 16, REFUSED},
		{"... 12 .. ...", BOTH, 256, REFUSED},
		{"... 12 .. ...", (Nibble)3, 1, REFUSED},
	};
	for (const DigitCase& c : cases)
		EXPECT_EQ(writeOver(c.before, [&] { return editor.writeInstrument((Nibble)c.nibble, c.value); }), c.after)
			<< c.before << " " << c.nibble << " " << c.value;
}

TEST_F(PatternEditorWrite, VolumeColumnDigits)
{
	// The HIGH digit is the volume byte minus 0x10: 0 to 4 give volumes, 5 gives '-' and 0xE gives
	// 'M', so 0xF is refused. Volumes clamp at 40 ("05" with HIGH 4 gives "40"). In '-', '+', 'S'
	// and '>' a zero operand comes out as 1, while 'V', 'P' and 'M' keep 0. 255 clears the column.
	const DigitCase cases[] = {
		{"..", HIGH, 0, "00"},
		{"..", HIGH, 5, "-1"},
		{"..", HIGH, 6, "+1"},
		{"..", HIGH, 0xD, ">1"},
		{"..", HIGH, 0xE, "M0"},
		{"..", LOW, 7, "07"},
		{"05", HIGH, 4, "40"},
		{"40", LOW, 5, "40"},
		{"05", HIGH, 0xF, REFUSED},
		{"-3", LOW, 0, "-1"},
		{"+2", HIGH, 7, "d2"},
		{"S4", LOW, 0, "S1"},
		{"V4", LOW, 0, "V0"},
		{"P5", LOW, 0, "P0"},
		{"M5", HIGH, 0xC, "<5"},
		{"-3", HIGH, 255, ".."},
		{"-3", LOW, 16, REFUSED},
		{"-3", BOTH, 1, REFUSED},
	};
	for (const DigitCase& c : cases)
	{
		// Wrapping the column in a full cell also checks that the note, instrument and effect stay
		// untouched.
		const std::string before = "C-4 01 " + c.before + " A0F";
		const std::string after = c.after == REFUSED ? REFUSED : "C-4 01 " + c.after + " A0F";
		EXPECT_EQ(writeOver(before, [&] { return editor.writeFT2Volume((Nibble)c.nibble, c.value); }), after)
			<< c.before << " " << c.nibble << " " << c.value;
	}
}

TEST_F(PatternEditorWrite, EffectDigits)
{
	// X is the index of 'X' in the base-36 effect digits (10 + 23 = 33).
	const int X = 33;
	// C and G clamp at 40 (HIGH 5 would give 0x50). A new X gets operand 0x10, and its high digit
	// stays 1 or 2: 0 becomes 1 and 3 or F become 2. A digit with no stored form, such as 0x13, or
	// 36 or 255, clears the effect instead of being refused.
	const DigitCase cases[] = {
		{"C10", HIGH, 5, "C40"},
		{"G10", HIGH, 7, "G40"},
		{"C40", NUMBER, 10, "A40"},
		{"...", NUMBER, X, "X10"},
		{"X25", HIGH, 0, "X15"},
		{"X15", HIGH, 3, "X25"},
		{"X15", HIGH, 0xF, "X25"},
		{"...", HIGH, 5, "050"},
		{"...", NUMBER, 14, "E00"},
		{"E15", LOW, 0xA, "E1A"},
		{"A0F", NUMBER, 0x13, "..."},
		{"A0F", NUMBER, 36, "..."},
		{"A0F", NUMBER, 255, "..."},
		{"A0F", LOW, 255, "..."},
		{"A0F", LOW, 16, REFUSED},
		{"A0F", BOTH, 1, REFUSED},
	};
	for (const DigitCase& c : cases)
	{
		const auto write = [&]
		{
			// Switches on NUMBER to choose between writing the effect digit and writing an operand
			// nibble.
			return c.nibble == NUMBER ? editor.writeEffectNumber(c.value)
				: editor.writeEffectOperand((Nibble)c.nibble, c.value);
		};
		const std::string after = c.after == REFUSED ? REFUSED : "C-4 01 20 " + c.after;
		EXPECT_EQ(writeOver("C-4 01 20 " + c.before, write), after) << c.before << " " << c.nibble << " " << c.value;
	}
}

TEST_F(PatternEditorWrite, StoredEffectPairs)
{
	// writeEffect takes stored pairs: pair 1 is the effect column and pair 0 the volume column.
	// Stored 12 with 255 shows as C40, and stored 10 with 0x20 in pair 0 shows as "+2".
	EXPECT_EQ(writeOver(EMPTY_CELL, [&] { return editor.writeEffect(1, 12, 255); }), "... .. .. C40");
	EXPECT_EQ(writeOver(EMPTY_CELL, [&] { return editor.writeEffect(0, 10, 0x20); }), "... .. +2 ...");
	// Effect 0 with a nonzero operand and pair index 2 are both refused.
	EXPECT_EQ(writeOver(EMPTY_CELL, [&] { return editor.writeEffect(1, 0, 5); }), REFUSED);
	EXPECT_EQ(writeOver(EMPTY_CELL, [&] { return editor.writeEffect(2, 12, 5); }), REFUSED);
	// Arpeggio without operand is the empty effect: normalised, no step.
	EXPECT_EQ(writeOver(EMPTY_CELL, [&] { return editor.writeEffect(1, 32, 0); }), EMPTY_CELL);
	EXPECT_FALSE(editor.hasUndoStep());
}

TEST_F(PatternEditorWrite, TheSameWriteTwiceIsOneStep)
{
	moveCursor(0, 0);
	ASSERT_TRUE(editor.writeNote(49));
	// Cleared so that only the second write's notifications are checked.
	listener->received.clear();
	EXPECT_TRUE(editor.writeNote(49));
	EXPECT_FALSE(listener->hasReceived(EditorBase::NotificationChanges));
	EXPECT_EQ(undoSteps(), 1);
	EXPECT_EQ(cell(0, 0), EMPTY_CELL);
}

TEST_F(PatternEditorWrite, AdvanceRunsAfterAWriteAndNotAfterARefusal)
{
	CountingAdvance advance;
	moveCursor(0, 0);
	EXPECT_TRUE(editor.writeNote(49, true, &advance));
	// Note 130 is out of range, so this refusal must not advance; the note write and the delete
	// give the two calls.
	EXPECT_FALSE(editor.writeNote(130, true, &advance));
	EXPECT_TRUE(editor.deleteCursorSlotData(&advance));
	EXPECT_EQ(advance.calls, 2);
}

TEST_F(PatternEditorWrite, WritesWithoutUndoRecordNothing)
{
	moveCursor(2, 3);
	listener->received.clear();
	EXPECT_TRUE(editor.writeNote(49, false));
	// Stored volume operands read back divided by 4 (64 / 4 = 0x10), so the effect column shows
	// C10.
	EXPECT_TRUE(editor.writeEffect(1, 12, 64, false));
	EXPECT_EQ(cell(2, 3), "C-4 01 .. C10");
	EXPECT_FALSE(editor.hasUndoStep());
	// With the undo flag false, not even a change notification is sent.
	EXPECT_TRUE(listener->received.empty());
}

TEST_F(PatternEditorWrite, DeletesAtTheCursor)
{
	const std::string full = "C-4 01 40 A0F";
	struct Case
	{
		int inner;
		bool (PatternEditor::*remove)(PatternEditor::PatternAdvanceInterface*);
		std::string after;
	};
	// Inner positions 0 and 2 both clear the note and the instrument together, 3 and 4 clear the
	// volume, and 7 the effect; 8 is past the last slot and is refused.
	const Case cases[] = {
		{0, &PatternEditor::deleteCursorSlotData, "... .. 40 A0F"},
		{2, &PatternEditor::deleteCursorSlotData, "... .. 40 A0F"},
		{3, &PatternEditor::deleteCursorSlotData, "C-4 01 .. A0F"},
		{4, &PatternEditor::deleteCursorSlotData, "C-4 01 .. A0F"},
		{7, &PatternEditor::deleteCursorSlotData, "C-4 01 40 ..."},
		{8, &PatternEditor::deleteCursorSlotData, REFUSED},
		{0, &PatternEditor::deleteCursorSlotDataEntire, EMPTY_CELL},
		{0, &PatternEditor::deleteCursorSlotDataVolumeAndEffect, "C-4 01 .. ..."},
		{0, &PatternEditor::deleteCursorSlotDataEffect, "C-4 01 40 ..."},
	};
	for (const Case& c : cases)
	{
		const auto remove = [&]
		{
			editor.cursor.inner = c.inner;
			// A null advance interface is passed, so the delete only changes the cell.
			return (editor.*c.remove)(nullptr);
		};
		EXPECT_EQ(writeOver(full, remove), c.after) << c.inner;
	}
}

TEST_F(PatternEditorWrite, MacrosStoreAndWriteByColumn)
{
	setCell(0, 0, "C-4 01 40 A0F");
	// The third argument is the inner cursor position; 0 is on the note column.
	moveCursor(0, 0, 0);
	editor.storeMacroFromCursor(0);
	int effect = -1, operand = -1;
	editor.getMacroOperands(0, effect, operand);
	EXPECT_EQ(effect, 0) << "the note column stores nothing";
	editor.cursor.inner = 4;
	// Inner 4 is the volume column, so macro 1 gets the stored volume pair, whose effect 12 is
	// checked below.
	editor.storeMacroFromCursor(1);
	editor.cursor.inner = 6;
	editor.storeMacroFromCursor(1);
	editor.storeMacroFromCursor(10);
	editor.getMacroOperands(1, effect, operand);
	EXPECT_EQ(effect, 12);
	// After storing from the effect column (inner 6), index 11 reads back effect 10 with operand
	// 0x0F.
	editor.getMacroOperands(11, effect, operand);
	EXPECT_EQ(effect, 10);
	EXPECT_EQ(operand, 0x0F);
	effect = -1;
	// Index 20 leaves the output arguments as they were, which the -1 sentinel shows.
	editor.getMacroOperands(20, effect, operand);
	EXPECT_EQ(effect, -1);
	editor.setMacroOperands(20, 1, 1);

	moveCursor(1, 2, 3);
	// Inner 3 is on the volume column and inner 5 on the effect column, so macro 1 writes "40" and
	// then "A0F"; the two successful writes give two undo steps.
	EXPECT_TRUE(editor.writeMacroToCursor(1));
	editor.cursor.inner = 5;
	EXPECT_TRUE(editor.writeMacroToCursor(1));
	EXPECT_FALSE(editor.writeMacroToCursor(10));
	EXPECT_EQ(cell(1, 2), "... .. 40 A0F");
	EXPECT_EQ(undoSteps(), 2);
}

TEST_F(PatternEditorWrite, DirectWritesReachThePatternOfAnOrderPosition)
{
	// Clears the instrument byte of pattern 1's first cell, so the check sees only the instrument
	// that writeDirectNote put there.
	song.module().patterns[1].cell(0, 0)[1] = 0;
	editor.currentInstrument = 4;
	moveCursor(2, 3);
	// The last argument is an order position; order 1 leads to pattern 1, and -1 (the default)
	// writes at the cursor.
	EXPECT_TRUE(editor.writeDirectNote(49, 0, 0, 1));
	EXPECT_EQ(formatCell(song.module().patterns[1].cell(0, 0)), "C-4 04 .. ...");
	EXPECT_TRUE(editor.writeDirectNote(50));
	EXPECT_EQ(cell(2, 3), "C#4 04 .. ...");
	EXPECT_TRUE(editor.writeDirectEffect(1, 12, 255, -1, -1, -1));
	EXPECT_EQ(cell(2, 3), "C#4 04 .. C40");
	// Positions outside the order list, and patterns without cells.
	EXPECT_FALSE(editor.writeDirectNote(49, 0, 0, 3));
	EXPECT_FALSE(editor.writeDirectNote(49, 0, 0, -2));
	EXPECT_FALSE(editor.writeDirectNote(49, 0, 4, -1));
	EXPECT_FALSE(editor.writeDirectEffect(1, 0, 5, 0, 0, -1));
	// Points order 1 at a pattern without cells, so the same write that worked above is now
	// refused.
	song.module().header.orders[1] = 7;
	EXPECT_FALSE(editor.writeDirectNote(49, 0, 0, 1));
	// No direct write, successful or not, records an undo step.
	EXPECT_FALSE(editor.hasUndoStep());
}
