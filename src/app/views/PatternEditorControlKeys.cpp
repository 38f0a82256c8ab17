/*
 * Turns key presses in the pattern view into edits of the cell under the cursor and into cursor,
 * clipboard, mute and row-step actions. handleKeyDown takes unmodified F1–F12 first, then picks an
 * enter* method by the cursor's inner column. Each enter* method builds a value from Delete
 * (CLEAR), a hex digit, a letter or the volume table, and writes it through patternEditor inside
 * lazily. Movement handlers change patternEditor->cursor directly and wrap across channels unless
 * the selection modifier is held. Track and pattern clipboard actions run inside
 * keepingCursorAndSelection, so the cursor and selection they move are put back afterwards.
 */
#include "app/views/PatternEditorControl.h"

#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"

#include <algorithm>

// What the pattern view's keys do: typing into the cursor's column and
// the handlers the key tables bind.

namespace
{
// Marker that handleDeleteKey stores for "erase". writeDigit recognises it and writes the caller's
// cleared value to both nibbles, while enterNote hands it to writeNote unchanged.
constexpr ux_int32 CLEAR = 255;

// Volume-column kinds typed on the high digit, as the column shows them.
struct VolumeKind
{
	char character;
	ux_int32 digit;
};

// The loop in enterVolume does not break, so the last matching entry wins. No character appears
// twice here, but '<' and 'l' share digit 12, and '>' and 'r' share digit 13.
const VolumeKind VOLUME_KINDS[] = {{'-', 5},  {'+', 6},  {'d', 7},  {'u', 8},  {'s', 9},  {'v', 10},
                                   {'p', 11}, {'<', 12}, {'l', 12}, {'>', 13}, {'r', 13}, {'m', 14}};
// A plain hex digit typed on the high volume nibble is accepted only up to 4, so '5'–'F' there are
// ignored and digits 5–14 come only from the letters above.
constexpr ux_int32 HIGHEST_PLAIN_VOLUME_DIGIT = 4;
// Effect letters continue after hex F, so 'G' gives 16 and 'Z' gives 35.
constexpr ux_int32 FIRST_LETTER_EFFECT = 16;
}

// Unmodified F1–F8 pick octaves 1–8 (F3 gives 3), and F9–F12 jump to row 0 or a quarter mark. Any
// other key goes to the column under the cursor, and keys on an unknown inner column are dropped.
void PatternEditorControl::handleKeyDown(ux_uint16 key, ux_uint16 scanCode, ux_uint16 character)
{
	if (getKeyModifier() == 0 && key >= VK_F1 && key <= VK_F12)
	{
		if (key <= VK_F8)
		{
			patternEditor->currentOctave = key - VK_F1 + 1;
			// Only the octave changes here, so the owner is asked to refresh without the cursor
			// being kept in view.
			keepCursorVisibleAfterKey = false;
			notifyOwner(NotificationRefresh);
			return;
		}
		if (key == VK_F9)
			eventKeyDownBinding_HOME();
		else if (key == VK_F10)
			eventKeyDownBinding_FIRSTQUARTER();
		else if (key == VK_F11)
			eventKeyDownBinding_SECONDQUARTER();
		else
			eventKeyDownBinding_THIRDQUARTER();
		return;
	}
	switch (patternEditor->cursor.inner)
	{
	case PatternEditorTools::INNER_NOTE:
		enterNote(key, scanCode);
		break;
	case PatternEditorTools::INNER_INSTRUMENT_HIGH:
	case PatternEditorTools::INNER_INSTRUMENT_LOW:
		enterInstrument(key, character);
		break;
	case PatternEditorTools::INNER_VOLUME_HIGH:
	case PatternEditorTools::INNER_VOLUME_LOW:
		enterVolume(key, character);
		break;
	case PatternEditorTools::INNER_EFFECT:
		enterEffect(key, character);
		break;
	case PatternEditorTools::INNER_OPERAND_HIGH:
	case PatternEditorTools::INNER_OPERAND_LOW:
		enterOperand(key, character);
		break;
	default:
		break;
	}
}

// Acts only while value is still -1 and the key is an unmodified Delete. With a valid selection it
// clears that selection and leaves value at -1, so the caller goes on to parse the key itself.
// Without a selection it turns value into CLEAR.
void PatternEditorControl::handleDeleteKey(ux_uint16 key, ux_int32& value)
{
	if (value != -1 || key != VK_DELETE || getKeyModifier() != 0)
		return;
	if (patternEditor->hasValidSelection())
		patternEditor->clearSelection();
	else
		value = CLEAR;
}

// Maps '0'–'9' and 'A'–'F' in either case to 0–15, so 'c' gives 12. Anything else gives -1, which
// callers treat as "no digit".
ux_int32 PatternEditorControl::asciiToHex(ux_uint16 character)
{
	if (character >= '0' && character <= '9')
		return character - '0';
	if (character >= 'A' && character <= 'F')
		return character - 'A' + 10;
	if (character >= 'a' && character <= 'f')
		return character - 'a' + 10;
	return -1;
}

// Delete gives CLEAR. Otherwise, with no modifier held, the key's scan code is turned into a note,
// and the result is written inside lazily.
void PatternEditorControl::enterNote(ux_uint16 key, ux_uint16 scanCode)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1 && getKeyModifier() == 0)
		value = ScanCodeToNote((ux_int16)scanCode);
	lazily([&] { patternEditor->writeNote(value, true, this); });
}

// The high or low nibble is chosen from the cursor column. Delete writes 0 to both instrument
// nibbles rather than CLEAR, unlike the volume and operand columns.
void PatternEditorControl::enterInstrument(ux_uint16 key, ux_uint16 character)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1)
		value = asciiToHex(character);
	const bool high = patternEditor->cursor.inner == PatternEditorTools::INNER_INSTRUMENT_HIGH;
	writeDigit(&PatternEditor::writeInstrument, high, value, 0);
}

// On the high nibble a volume-kind character is looked up first, so 'd' gives 7. Delete or a hex
// digit is tried only when no kind matched. On the high nibble '3' is written as 3 but '7' is
// ignored, while the low nibble takes any of 0–15.
void PatternEditorControl::enterVolume(ux_uint16 key, ux_uint16 character)
{
	const bool high = patternEditor->cursor.inner == PatternEditorTools::INNER_VOLUME_HIGH;
	ux_int32 value = -1;
	if (high)
	{
		for (const VolumeKind& kind : VOLUME_KINDS)
		{
			if (character == (ux_uint16)kind.character)
				value = kind.digit;
		}
	}
	if (value == -1)
	{
		handleDeleteKey(key, value);
		if (value == -1)
		{
			value = asciiToHex(character);
			if (high && value > HIGHEST_PLAIN_VOLUME_DIGIT)
				return;
		}
	}
	writeDigit(&PatternEditor::writeFT2Volume, high, value, CLEAR);
}

// Hex digits win first, so 'b' gives 11 and not a letter effect. 'G'–'Z' in either case then give
// 16–35, so 'k' gives 20, and any other key writes nothing. The whole effect number is written,
// not a nibble.
void PatternEditorControl::enterEffect(ux_uint16 key, ux_uint16 character)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1)
		value = asciiToHex(character);
	if (value == -1 && character >= 'G' && character <= 'Z')
		value = character - 'G' + FIRST_LETTER_EFFECT;
	if (value == -1 && character >= 'g' && character <= 'z')
		value = character - 'g' + FIRST_LETTER_EFFECT;
	if (value == -1)
		return;
	lazily([&] { patternEditor->writeEffectNumber(value, true, this); });
}

void PatternEditorControl::enterOperand(ux_uint16 key, ux_uint16 character)
{
	ux_int32 value = -1;
	handleDeleteKey(key, value);
	if (value == -1)
		value = asciiToHex(character);
	const bool high = patternEditor->cursor.inner == PatternEditorTools::INNER_OPERAND_HIGH;
	writeDigit(&PatternEditor::writeEffectOperand, high, value, CLEAR);
}

// Values outside 0–15 are dropped unless they are CLEAR. CLEAR writes `cleared` to both nibbles,
// and any other value goes to the high or low nibble alone: 10 typed on the low nibble writes 10
// with NibbleTypeLow. The member-function pointer is called on the editor inside lazily.
void PatternEditorControl::writeDigit(DigitWriter write, bool high, ux_int32 value, ux_int32 cleared)
{
	const bool clear = value == CLEAR;
	if (!clear && (value < 0 || value > 15))
		return;
	const PatternEditor::NibbleTypes nibble =
		clear ? PatternEditor::NibbleTypeBoth : high ? PatternEditor::NibbleTypeHigh : PatternEditor::NibbleTypeLow;
	const qb_sint32 written = clear ? cleared : value;
	PatternEditor& editor = *patternEditor;
	lazily([&] { (editor.*write)(nibble, written, true, this); });
}

bool PatternEditorControl::selectionModifierHeld() const
{
	return (getKeyModifier() & selectionModifier) != 0;
}

// Marks the key as needing only a repaint, without keeping the cursor in view.
void PatternEditorControl::repaintOnly()
{
	repaintAfterKey = true;
	keepCursorVisibleAfterKey = false;
}

// Steps one inner column left. From the note column it goes to the previous channel's last column.
// On channel 0 it wraps to the last channel unless the selection modifier is held, and the
// channelCount() check keeps the channel from becoming -1 when there are no channels.
void PatternEditorControl::eventKeyDownBinding_LEFT()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.inner > PatternEditorTools::INNER_NOTE)
		cursor.inner--;
	else if (cursor.channel > 0)
	{
		cursor.channel--;
		cursor.inner = PatternEditorTools::INNER_LAST;
	}
	else if (!selectionModifierHeld() && channelCount() > 0)
	{
		cursor.channel = channelCount() - 1;
		cursor.inner = PatternEditorTools::INNER_LAST;
	}
}

// Mirror of LEFT: past the last column it moves to the next channel's note column. On the last
// channel it wraps to channel 0 unless the selection modifier is held. With no channels,
// channelCount() - 1 is -1, so neither branch moves the cursor.
void PatternEditorControl::eventKeyDownBinding_RIGHT()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.inner < PatternEditorTools::INNER_LAST)
		cursor.inner++;
	else if (cursor.channel < channelCount() - 1)
	{
		cursor.channel++;
		cursor.inner = PatternEditorTools::INNER_NOTE;
	}
	else if (!selectionModifierHeld() && channelCount() > 0)
	{
		cursor.channel = 0;
		cursor.inner = PatternEditorTools::INNER_NOTE;
	}
}

void PatternEditorControl::eventKeyDownBinding_UP()
{
	moveUp();
}

void PatternEditorControl::eventKeyDownBinding_DOWN()
{
	moveDown();
}

// Moves the row by delta. Past either end, edge is row 0 or the last row, which is 0 when there
// are no rows: with 64 rows, row 60 and a delta of 16, the row reaches 76 and edge is 63. With
// clamping on, the row is set to the edge and afterVerticalMove is skipped. Otherwise the owner is
// told first; a non-zero reply returns with the row left out of range, and a zero reply clamps it
// to the edge.
void PatternEditorControl::movePage(ux_int32 delta)
{
	ux_int32& row = patternEditor->cursor.row;
	row += delta;
	if (row < 0 || row >= rows())
	{
		const ux_int32 edge = row < 0 ? 0 : std::max(rows() - 1, 0);
		if (clampsVerticalMoves())
		{
			row = edge;
			return;
		}
		if (notifyOwner(delta < 0 ? NotificationPageUpAbove : NotificationPageDownBelow) != 0)
			return;
		row = edge;
	}
	afterVerticalMove();
}

void PatternEditorControl::eventKeyDownBinding_PRIOR()
{
	movePage(-PAGE_ROWS);
}

void PatternEditorControl::eventKeyDownBinding_NEXT()
{
	movePage(PAGE_ROWS);
}

// Sets the row without a range check, so callers pass rows inside the pattern.
void PatternEditorControl::jumpToRow(ux_int32 row)
{
	patternEditor->cursor.row = row;
	afterVerticalMove();
}

void PatternEditorControl::eventKeyDownBinding_HOME()
{
	jumpToRow(0);
}

void PatternEditorControl::eventKeyDownBinding_END()
{
	// With no rows, std::max keeps the target at 0 instead of -1.
	jumpToRow(std::max(rows() - 1, 0));
}

void PatternEditorControl::eventKeyDownBinding_FIRSTQUARTER()
{
	// Integer division comes before the multiply in the quarter jumps: 64 rows give 16, 32 and 48,
	// and 10 rows give 2, 4 and 6.
	jumpToRow(rows() / 4);
}

void PatternEditorControl::eventKeyDownBinding_SECONDQUARTER()
{
	jumpToRow(rows() / 4 * 2);
}

void PatternEditorControl::eventKeyDownBinding_THIRDQUARTER()
{
	jumpToRow(rows() / 4 * 3);
}

// Does nothing without channels. On the last channel, holding the selection modifier moves to the
// last inner column instead of wrapping to channel 0. With tabToNote, a change of channel also
// resets the column to the note.
void PatternEditorControl::eventKeyDownBinding_NextChannel()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (channelCount() == 0)
		return;
	const ux_int32 old = cursor.channel;
	if (cursor.channel < channelCount() - 1)
		cursor.channel++;
	else if (selectionModifierHeld())
		cursor.inner = PatternEditorTools::INNER_LAST;
	else
		cursor.channel = 0;
	if (tabToNote && cursor.channel != old)
		cursor.inner = PatternEditorTools::INNER_NOTE;
}

// With tabToNote, a press inside a cell first returns to that channel's note column, and only a
// press on the note column changes channel. On channel 0 the selection modifier keeps the cursor
// there on the note column; without it the cursor wraps to the last channel.
void PatternEditorControl::eventKeyDownBinding_PreviousChannel()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (tabToNote && cursor.inner > PatternEditorTools::INNER_NOTE)
	{
		cursor.inner = PatternEditorTools::INNER_NOTE;
		return;
	}
	if (channelCount() == 0)
		return;
	const ux_int32 old = cursor.channel;
	if (cursor.channel > 0)
		cursor.channel--;
	else if (selectionModifierHeld())
		cursor.inner = PatternEditorTools::INNER_NOTE;
	else
		cursor.channel = channelCount() - 1;
	if (tabToNote && cursor.channel != old)
		cursor.inner = PatternEditorTools::INNER_NOTE;
}

void PatternEditorControl::eventKeyDownBinding_InsertNote()
{
	lazily([&] { patternEditor->insertNote(patternEditor->cursor.channel, patternEditor->cursor.row); });
}

void PatternEditorControl::eventKeyDownBinding_InsertLine()
{
	lazily([&] { patternEditor->insertLine(patternEditor->cursor.row); });
}

// Works like backspace: the cursor moves up one row and the slot on that new row is deleted. Row 0
// does nothing, and the lambda reads the cursor after the move.
void PatternEditorControl::eventKeyDownBinding_DeleteNoteSlot()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.row <= 0)
		return;
	cursor.row--;
	lazily([&] { patternEditor->deleteNote(cursor.channel, cursor.row); });
}

// Same as DeleteNoteSlot, but a whole line is deleted at the row above.
void PatternEditorControl::eventKeyDownBinding_DeleteLine()
{
	PatternEditor::Position& cursor = patternEditor->cursor;
	if (cursor.row <= 0)
		return;
	cursor.row--;
	lazily([&] { patternEditor->deleteLine(cursor.row); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteNote()
{
	lazily([&] { patternEditor->deleteCursorSlotData(this); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteNoteVolumeAndEffect()
{
	lazily([&] { patternEditor->deleteCursorSlotDataEntire(this); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteVolumeAndEffect()
{
	lazily([&] { patternEditor->deleteCursorSlotDataVolumeAndEffect(this); });
}

void PatternEditorControl::eventKeyDownBinding_DeleteEffect()
{
	lazily([&] { patternEditor->deleteCursorSlotDataEffect(this); });
}

// Stores the cursor position so that pasteSelection can tell a paste made at the same spot as this
// cut or copy.
void PatternEditorControl::takeSelected(PatternEditor::ClipBoardTypes type, bool cut)
{
	repaintOnly();
	lastCopyPosition = patternEditor->cursor;
	if (cut)
		patternEditor->cut(type);
	else
		patternEditor->copy(type);
}

void PatternEditorControl::eventKeyCharBinding_Cut()
{
	takeSelected(PatternEditor::ClipBoardTypeSelection, true);
}

void PatternEditorControl::eventKeyCharBinding_Copy()
{
	takeSelected(PatternEditor::ClipBoardTypeSelection, false);
}

void PatternEditorControl::pasteSelection(bool transparent)
{
	// When the cursor has not moved since the last cut or copy and a channel menu is open
	// (menuChannel >= 0), the paste goes to that channel; otherwise -1 is passed.
	const bool toMenuChannel = patternEditor->cursor == lastCopyPosition && menuChannel >= 0;
	patternEditor->paste(PatternEditor::ClipBoardTypeSelection, transparent, toMenuChannel ? menuChannel : -1);
}

void PatternEditorControl::eventKeyCharBinding_Paste()
{
	pasteSelection(false);
}

void PatternEditorControl::eventKeyCharBinding_TransparentPaste()
{
	pasteSelection(true);
}

// Snapshots the selection and cursor, runs action (which may move both), then writes the snapshots
// back.
template<class Action>
void PatternEditorControl::keepingCursorAndSelection(Action action)
{
	const PatternEditor::Selection selection = patternEditor->selection;
	const PatternEditor::Position cursor = patternEditor->cursor;
	action();
	// The editor may have gone with an undo that reloaded the document.
	if (!patternEditor)
		return;
	patternEditor->selection = selection;
	patternEditor->cursor = cursor;
}

// Selects the cursor's whole channel, because markChannel with toggle false always selects, then
// cuts or copies it as a track. The earlier selection comes back afterwards.
void PatternEditorControl::takeTrack(bool cut)
{
	keepingCursorAndSelection([&] {
		markChannel(patternEditor->cursor.channel, false);
		takeSelected(PatternEditor::ClipBoardTypeTrack, cut);
	});
}

// Pastes the track from row 0 on the note column of the cursor's channel, then puts the cursor
// back.
void PatternEditorControl::pasteTrack(bool transparent)
{
	keepingCursorAndSelection([&] {
		patternEditor->cursor.row = 0;
		patternEditor->cursor.inner = PatternEditorTools::INNER_NOTE;
		patternEditor->paste(PatternEditor::ClipBoardTypeTrack, transparent, -1);
	});
}

void PatternEditorControl::takePattern(bool cut)
{
	keepingCursorAndSelection([&] {
		patternEditor->selectAll();
		takeSelected(PatternEditor::ClipBoardTypePattern, cut);
	});
}

// The cursor goes to channel 0, row 0 and the note column for the paste, then is put back.
void PatternEditorControl::pastePattern(bool transparent)
{
	keepingCursorAndSelection([&] {
		patternEditor->cursor = PatternEditor::Position{0, 0, PatternEditorTools::INNER_NOTE};
		patternEditor->paste(PatternEditor::ClipBoardTypePattern, transparent, -1);
	});
}

void PatternEditorControl::eventKeyDownBinding_CutTrack()
{
	takeTrack(true);
}

void PatternEditorControl::eventKeyDownBinding_CopyTrack()
{
	takeTrack(false);
}

void PatternEditorControl::eventKeyDownBinding_PasteTrack()
{
	pasteTrack(false);
}

void PatternEditorControl::eventKeyDownBinding_TransparentPasteTrack()
{
	pasteTrack(true);
}

void PatternEditorControl::eventKeyDownBinding_CutPattern()
{
	takePattern(true);
}

void PatternEditorControl::eventKeyDownBinding_CopyPattern()
{
	takePattern(false);
}

void PatternEditorControl::eventKeyDownBinding_PastePattern()
{
	pastePattern(false);
}

void PatternEditorControl::eventKeyDownBinding_TransparentPastePattern()
{
	pastePattern(true);
}

// Works as a toggle. When the selection already spans channel 0 to the last channel and row 0 to
// the last row, it is unset; otherwise everything is selected. Inner columns are not compared.
void PatternEditorControl::eventKeyCharBinding_SelectAll()
{
	PatternEditor::Selection& selection = patternEditor->selection;
	const bool wholePattern = selection.start.channel == 0 && selection.start.row == 0 &&
	                          selection.end.channel == channelCount() - 1 && selection.end.row == rows() - 1;
	if (!wholePattern)
	{
		patternEditor->selectAll();
		return;
	}
	selection.unset();
}

// Does nothing without a pattern. With toggle set and the selection already equal to the whole
// channel (note column of row 0 to last column of the last row), the selection is unset. In every
// other case the channel is selected.
void PatternEditorControl::markChannel(ux_int32 channel, bool toggle)
{
	if (!pattern)
		return;
	const PatternEditor::Selection& selection = patternEditor->selection;
	const PatternEditor::Position first{channel, 0, PatternEditorTools::INNER_NOTE};
	const PatternEditor::Position last{channel, rows() - 1, PatternEditorTools::INNER_LAST};
	const bool exactlyThat = selection.start == first && selection.end == last;
	if (!toggle || !exactlyThat)
	{
		patternEditor->selectChannel(channel);
		return;
	}
	patternEditor->selection.unset();
}

void PatternEditorControl::eventKeyCharBinding_Undo()
{
	patternEditor->undo();
}

void PatternEditorControl::eventKeyCharBinding_Redo()
{
	patternEditor->redo();
}

void PatternEditorControl::eventKeyCharBinding_Interpolate()
{
	patternEditor->interpolateValuesInSelection();
}

void PatternEditorControl::eventKeyCharBinding_MuteChannel()
{
	toggleMute(patternEditor->cursor.channel);
}

void PatternEditorControl::eventKeyCharBinding_InvertMuting()
{
	// The count is capped at MAX_CHANNELS so the loop stays inside muteChannels. The flipped flags
	// are then sent on.
	const ux_int32 n = std::min(channelCount(), MAX_CHANNELS);
	for (ux_int32 i = 0; i < n; i++)
		muteChannels[i] = !muteChannels[i];
	sendMuteFlags();
}

void PatternEditorControl::eventKeyDownBinding_SC_IncreaseRowInsertAdd()
{
	// rowAdd cycles through 0 to ROW_ADD_LIMIT - 1, and the last value wraps to 0.
	rowAdd = (rowAdd + 1) % ROW_ADD_LIMIT;
	notifyOwner(NotificationRefresh);
}

void PatternEditorControl::eventKeyDownBinding_SC_DecreaseRowInsertAdd()
{
	// From 0, or from a negative value, the row step wraps to ROW_ADD_LIMIT - 1.
	rowAdd = rowAdd <= 0 ? ROW_ADD_LIMIT - 1 : rowAdd - 1;
	notifyOwner(NotificationRefresh);
}
