/*
 * Builds the pattern view's key tables and sends key presses through them. initKeyBindings fills a
 * default key table, an FT2 key table and an FT2 scan-code table. switchEditMode picks which of
 * them keyDown consults, so it must run after initKeyBindings, or the tables are null and every
 * key falls through to handleKeyDown. keyDown tries the scan-code table, then the key table, then
 * handleKeyDown, and afterwards grows the selection and scrolls or repaints according to the flags
 * the handler left. ScanCodeToNote turns the piano layout into notes.
 */
#include "app/views/PatternEditorControl.h"

#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"

// The pattern view's key tables for both layouts, the piano layout, and
// key presses and releases sent through them.

namespace
{
constexpr ux_uint16 SCAN_GRAVE = 41;
constexpr ux_uint16 SCAN_102ND = 86;
constexpr ux_uint16 SCAN_KEY_OFF_EXTRA = 256;
constexpr ux_uint16 SCAN_ONE = 2;
// Marks a binding that matches whatever modifiers are held, so the arrows and paging keys still
// move while Shift or Alt extends a selection.
constexpr ux_uint32 ANY = PatternEditorControl::KeyBindings::ANY_MODIFIERS;
constexpr ux_uint32 NONE = 0;
constexpr ux_uint32 ALT = KeyModifierAlt;
constexpr ux_uint32 SHIFT = KeyModifierShift;
constexpr ux_uint32 CTRL = KeyModifierCtrl;
// With semitones 1..12, the octaves 0..7 keep notes within 1..96; for example 7 * 12 + 12 = 96.
constexpr ux_int32 MAX_OCTAVE = 7;

bool isNavigationKey(ux_uint16 key)
{
	// Relies on the virtual-key codes from VK_PRIOR to VK_DOWN forming one range: Page Up, Page
	// Down, End, Home and the four arrows.
	return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_TAB;
}

bool isArrowKey(ux_uint16 key)
{
	return key >= VK_LEFT && key <= VK_DOWN;
}

// The modifier bit a modifier key stands for, 0 for other keys.
ux_uint32 modifierBitOf(ux_uint16 key)
{
	// Alt is recognised only through VK_LMENU.
	return key == VK_SHIFT ? SHIFT : key == VK_CONTROL ? CTRL : key == VK_LMENU ? ALT : 0;
}

// The piano layout: scan code to semitone (1 = C) and octave offset from
// the editor's octave.
struct PianoKey
{
	ux_uint16 scanCode;
	ux_int32 semitone;
	ux_int32 octaveOffset;
};

const PianoKey PIANO_KEYS[] = {
	{44, 1, -1}, {31, 2, -1}, {45, 3, -1}, {32, 4, -1}, {46, 5, -1}, {47, 6, -1}, {34, 7, -1}, {48, 8, -1},
	{35, 9, -1}, {49, 10, -1}, {36, 11, -1}, {50, 12, -1},
	{51, 1, 0}, {38, 2, 0}, {52, 3, 0}, {39, 4, 0}, {53, 5, 0},
	{16, 1, 0}, {3, 2, 0}, {17, 3, 0}, {4, 4, 0}, {18, 5, 0}, {19, 6, 0}, {6, 7, 0}, {43, 7, 0}, {20, 8, 0},
	{7, 9, 0}, {21, 10, 0}, {8, 11, 0}, {22, 12, 0},
	{23, 1, 1}, {10, 2, 1}, {24, 3, 1}, {11, 4, 1}, {25, 5, 1}, {26, 6, 1}, {13, 7, 1}, {27, 8, 1}};
}

void PatternEditorControl::initKeyBindings()
{
	typedef PatternEditorControl V;
	keyBindingsDefault.reset(new KeyBindings);
	keyBindingsFastTracker2.reset(new KeyBindings);
	scanCodeBindingsFastTracker2.reset(new KeyBindings);
	KeyBindings& own = *keyBindingsDefault;
	KeyBindings& ft2 = *keyBindingsFastTracker2;
	KeyBindings& scan = *scanCodeBindingsFastTracker2;

	// The bindings both layouts share.
	const struct
	{
		ux_uint16 key;
		ux_uint32 modifiers;
		KeyHandler handler;
	} shared[] = {{VK_LEFT, ANY, &V::eventKeyDownBinding_LEFT},
	              {VK_RIGHT, ANY, &V::eventKeyDownBinding_RIGHT},
	              {VK_UP, ANY, &V::eventKeyDownBinding_UP},
	              {VK_DOWN, ANY, &V::eventKeyDownBinding_DOWN},
	              {VK_PRIOR, ANY, &V::eventKeyDownBinding_PRIOR},
	              {VK_NEXT, ANY, &V::eventKeyDownBinding_NEXT},
	              {VK_HOME, ANY, &V::eventKeyDownBinding_HOME},
	              {VK_END, ANY, &V::eventKeyDownBinding_END},
	              {VK_DELETE, SHIFT, &V::eventKeyDownBinding_DeleteNoteVolumeAndEffect},
	              {VK_DELETE, CTRL, &V::eventKeyDownBinding_DeleteVolumeAndEffect},
	              {VK_DELETE, ALT, &V::eventKeyDownBinding_DeleteEffect},
	              {VK_INSERT, NONE, &V::eventKeyDownBinding_InsertNote},
	              {VK_INSERT, SHIFT, &V::eventKeyDownBinding_InsertLine},
	              {VK_BACK, NONE, &V::eventKeyDownBinding_DeleteNoteSlot},
	              {VK_BACK, SHIFT, &V::eventKeyDownBinding_DeleteLine},
	              {'M', SHIFT, &V::eventKeyCharBinding_MuteChannel},
	              {'M', SHIFT | CTRL, &V::eventKeyCharBinding_InvertMuting}};
	// Each shared binding goes into both tables, so the two layouts agree on movement, Delete with
	// modifiers, Insert, Backspace and muting.
	for (const auto& binding : shared)
	{
		own.addBinding(binding.key, binding.modifiers, binding.handler);
		ft2.addBinding(binding.key, binding.modifiers, binding.handler);
	}

	// In the default layout Tab moves forward with or without Shift, and Alt moves back.
	own.addBinding(VK_TAB, NONE, &V::eventKeyDownBinding_NextChannel);
	own.addBinding(VK_TAB, SHIFT, &V::eventKeyDownBinding_NextChannel);
	own.addBinding(VK_TAB, ALT, &V::eventKeyDownBinding_PreviousChannel);
	own.addBinding(VK_TAB, ALT | SHIFT, &V::eventKeyDownBinding_PreviousChannel);
	own.addBinding('Z', CTRL, &V::eventKeyCharBinding_Undo);
	own.addBinding('Y', CTRL, &V::eventKeyCharBinding_Redo);
	own.addBinding('X', CTRL, &V::eventKeyCharBinding_Cut);
	own.addBinding('C', CTRL, &V::eventKeyCharBinding_Copy);
	own.addBinding('V', SHIFT | CTRL, &V::eventKeyCharBinding_TransparentPaste);
	own.addBinding('V', CTRL, &V::eventKeyCharBinding_Paste);
	own.addBinding('A', CTRL, &V::eventKeyCharBinding_SelectAll);
	own.addBinding('I', CTRL, &V::eventKeyCharBinding_Interpolate);

	// In the FT2 layout Shift decides the direction of Tab, and Alt makes no difference.
	ft2.addBinding(VK_TAB, NONE, &V::eventKeyDownBinding_NextChannel);
	ft2.addBinding(VK_TAB, SHIFT, &V::eventKeyDownBinding_PreviousChannel);
	ft2.addBinding(VK_TAB, ALT, &V::eventKeyDownBinding_NextChannel);
	ft2.addBinding(VK_TAB, ALT | SHIFT, &V::eventKeyDownBinding_PreviousChannel);
	// Plain Delete is bound only here; in the default layout it finds no binding and reaches
	// handleKeyDown.
	ft2.addBinding(VK_DELETE, NONE, &V::eventKeyDownBinding_DeleteNote);
	// F3 to F6 are cut, copy, paste and porous paste: with Shift on the cursor's track, with Ctrl
	// on the pattern, and with Alt on the selection.
	ft2.addBinding(VK_F3, SHIFT, &V::eventKeyDownBinding_CutTrack);
	ft2.addBinding(VK_F4, SHIFT, &V::eventKeyDownBinding_CopyTrack);
	ft2.addBinding(VK_F5, SHIFT, &V::eventKeyDownBinding_PasteTrack);
	ft2.addBinding(VK_F6, SHIFT, &V::eventKeyDownBinding_TransparentPasteTrack);
	ft2.addBinding(VK_F3, CTRL, &V::eventKeyDownBinding_CutPattern);
	ft2.addBinding(VK_F4, CTRL, &V::eventKeyDownBinding_CopyPattern);
	ft2.addBinding(VK_F5, CTRL, &V::eventKeyDownBinding_PastePattern);
	ft2.addBinding(VK_F6, CTRL, &V::eventKeyDownBinding_TransparentPastePattern);
	ft2.addBinding(VK_F3, ALT, &V::eventKeyCharBinding_Cut);
	ft2.addBinding(VK_F4, ALT, &V::eventKeyCharBinding_Copy);
	ft2.addBinding(VK_F5, ALT, &V::eventKeyCharBinding_Paste);
	ft2.addBinding(VK_F6, ALT, &V::eventKeyCharBinding_TransparentPaste);
	ft2.addBinding('Z', ALT | CTRL, &V::eventKeyCharBinding_Undo);
	ft2.addBinding('Y', ALT | CTRL, &V::eventKeyCharBinding_Redo);
	ft2.addBinding('X', ALT | CTRL, &V::eventKeyCharBinding_Cut);
	ft2.addBinding('C', ALT | CTRL, &V::eventKeyCharBinding_Copy);
	ft2.addBinding('V', ALT | CTRL, &V::eventKeyCharBinding_Paste);
	ft2.addBinding('A', ALT | CTRL, &V::eventKeyCharBinding_SelectAll);
	ft2.addBinding('I', SHIFT, &V::eventKeyCharBinding_Interpolate);

	// The digit row '1'..'9', '0': macros 1..9, 0.
	const KeyHandler readMacros[] = {
		&V::eventKeyDownBinding_ReadMacro<1>, &V::eventKeyDownBinding_ReadMacro<2>,
		&V::eventKeyDownBinding_ReadMacro<3>, &V::eventKeyDownBinding_ReadMacro<4>,
		&V::eventKeyDownBinding_ReadMacro<5>, &V::eventKeyDownBinding_ReadMacro<6>,
		&V::eventKeyDownBinding_ReadMacro<7>, &V::eventKeyDownBinding_ReadMacro<8>,
		&V::eventKeyDownBinding_ReadMacro<9>, &V::eventKeyDownBinding_ReadMacro<0>};
	const KeyHandler writeMacros[] = {
		&V::eventKeyDownBinding_WriteMacro<1>, &V::eventKeyDownBinding_WriteMacro<2>,
		&V::eventKeyDownBinding_WriteMacro<3>, &V::eventKeyDownBinding_WriteMacro<4>,
		&V::eventKeyDownBinding_WriteMacro<5>, &V::eventKeyDownBinding_WriteMacro<6>,
		&V::eventKeyDownBinding_WriteMacro<7>, &V::eventKeyDownBinding_WriteMacro<8>,
		&V::eventKeyDownBinding_WriteMacro<9>, &V::eventKeyDownBinding_WriteMacro<0>};
	// The digit row runs from SCAN_ONE to SCAN_ONE + 9, so i = 9 gives macro 0. Alt+Shift runs
	// ReadMacro, which calls storeMacroFromCursor, and plain Alt runs WriteMacro, which writes
	// into the cursor.
	for (ux_uint16 i = 0; i < 10; i++)
		scan.addBinding((ux_uint16)(SCAN_ONE + i), ALT | SHIFT, readMacros[i]);
	for (ux_uint16 i = 0; i < 10; i++)
		scan.addBinding((ux_uint16)(SCAN_ONE + i), ALT, writeMacros[i]);
	// Q W E R T Y U I (scan 16..23), then A S D F G H J K (30..37).
	const KeyHandler channels[] = {
		&V::eventKeyDownBinding_SC_Channel<0>,  &V::eventKeyDownBinding_SC_Channel<1>,
		&V::eventKeyDownBinding_SC_Channel<2>,  &V::eventKeyDownBinding_SC_Channel<3>,
		&V::eventKeyDownBinding_SC_Channel<4>,  &V::eventKeyDownBinding_SC_Channel<5>,
		&V::eventKeyDownBinding_SC_Channel<6>,  &V::eventKeyDownBinding_SC_Channel<7>,
		&V::eventKeyDownBinding_SC_Channel<8>,  &V::eventKeyDownBinding_SC_Channel<9>,
		&V::eventKeyDownBinding_SC_Channel<10>, &V::eventKeyDownBinding_SC_Channel<11>,
		&V::eventKeyDownBinding_SC_Channel<12>, &V::eventKeyDownBinding_SC_Channel<13>,
		&V::eventKeyDownBinding_SC_Channel<14>, &V::eventKeyDownBinding_SC_Channel<15>};
	// Indices 0..7 map to scan codes 16..23 and indices 8..15 to 30..37; for example, i = 10 gives
	// scan 32 and channel 10.
	for (ux_uint16 i = 0; i < 16; i++)
		scan.addBinding((ux_uint16)(i < 8 ? 16 + i : 30 + i - 8), ALT, channels[i]);
	// Only the FT2 layout binds this key to the row add, which is why ScanCodeToNote treats it as
	// key-off only in the default layout.
	scan.addBinding(SCAN_GRAVE, NONE, &V::eventKeyDownBinding_SC_IncreaseRowInsertAdd);
	scan.addBinding(SCAN_GRAVE, SHIFT, &V::eventKeyDownBinding_SC_DecreaseRowInsertAdd);
}

bool PatternEditorControl::executeBinding(const KeyBindings* table, ux_uint16 key)
{
	if (!table)
		return false;
	// The lookup uses the modifiers held at this moment.
	const KeyHandler handler = table->find(key, getKeyModifier());
	if (!handler)
		return false;
	(this->*handler)();
	return true;
}

void PatternEditorControl::switchEditMode(EditModes mode)
{
	editMode = mode;
	const bool ft2 = mode == EditModeFastTracker2;
	keyDownBindings = ft2 ? keyBindingsFastTracker2.get() : keyBindingsDefault.get();
	// The default layout has no scan-code table, and executeBinding returns false for a null
	// table, so only the key table applies there.
	scanCodeBindings = ft2 ? scanCodeBindingsFastTracker2.get() : nullptr;
	selectionModifier = ft2 ? KeyModifierAlt : KeyModifierShift;
}

void PatternEditorControl::keyDown(ux_uint16 key, ux_uint16 scanCode, ux_uint16 character)
{
	// By default the cursor is kept visible after a key; a handler or a modifier key may clear
	// this, or ask only for a repaint.
	keepCursorVisibleAfterKey = true;
	repaintAfterKey = false;
	PatternEditor::Selection& selection = patternEditor->selection;
	const bool navigation = isNavigationKey(key);
	bool justStarted = false;
	// A navigation key pressed while exactly the selection modifier is held, after that modifier
	// was freshly pressed, anchors a new selection at the cursor and disarms. For the arrows the
	// end stays at the anchor on this press: Shift+Down on row 4 selects row 4 only, and the next
	// Shift+Down sets the end to row 6.
	if (navigation && getKeyModifier() == selectionModifier && selectionKeyArmed)
	{
		selection.start = selection.end = patternEditor->cursor;
		selectionKeyArmed = false;
		justStarted = isArrowKey(key);
	}
	// A modifier key alone moves nothing, so no scroll follows. Pressing the selection modifier
	// arms the start of a new selection.
	if (const ux_uint32 bit = modifierBitOf(key))
	{
		keepCursorVisibleAfterKey = false;
		if (bit & selectionModifier)
			selectionKeyArmed = true;
	}
	else if (!executeBinding(scanCodeBindings, scanCode) && !executeBinding(keyDownBindings, key))
		handleKeyDown(key, scanCode, character);
	// A handler may have left the pattern (owner answers, undo).
	if (!patternEditor)
		return;
	if (navigation)
	{
		const ux_uint32 modifiers = getKeyModifier();
		// Alt+Shift extends an existing selection in either layout, even where it is not the
		// selection modifier.
		if (modifiers == selectionModifier && !selectionKeyArmed && !justStarted)
			selection.end = patternEditor->cursor;
		else if (modifiers == (ALT | SHIFT) && selection.start.isSet())
			selection.end = patternEditor->cursor;
	}
	if (keepCursorVisibleAfterKey)
	{
		assureCursorVisible(true, true);
		repaint();
	}
	else if (repaintAfterKey)
		repaint();
}

void PatternEditorControl::keyUp(ux_uint16 key)
{
	// Releasing the selection modifier disarms it, so a navigation key pressed afterwards starts
	// no selection.
	if (modifierBitOf(key) & selectionModifier)
		selectionKeyArmed = false;
}

ux_int32 PatternEditorControl::ScanCodeToNote(ux_int16 scanCode) const
{
	// These keys give key-off regardless of octave. The grave key counts only in the default
	// layout, because FT2 binds it to the row add.
	if (scanCode == SCAN_ONE || scanCode == SCAN_102ND || scanCode == (ux_int16)SCAN_KEY_OFF_EXTRA ||
	    (scanCode == SCAN_GRAVE && editMode == EditModeDefault))
		return PatternTools::getNoteOffNote();
	const ux_int32 octave = patternEditor ? (ux_uint8)patternEditor->currentOctave : 0;
	for (const PianoKey& key : PIANO_KEYS)
	{
		if (key.scanCode != scanCode)
			continue;
		const ux_int32 keyOctave = octave + key.octaveOffset;
		// For example, at octave 4 the key {16, 1, 0} gives 4 * 12 + 1 = 49. An offset of -1 at
		// octave 0, or +1 at octave 7, leaves 0..MAX_OCTAVE and gives -1.
		return keyOctave >= 0 && keyOctave <= MAX_OCTAVE ? keyOctave * 12 + key.semitone : -1;
	}
	return -1;
}

template<ux_int32 N>
void PatternEditorControl::eventKeyDownBinding_SC_Channel()
{
	// The check skips the modulo when there are no channels, since a modulo by zero is undefined.
	// With 8 working channels, N = 9 picks channel 1.
	if (channelCount() > 0)
		patternEditor->cursor.channel = N % channelCount();
}

template<ux_int32 N>
void PatternEditorControl::eventKeyDownBinding_WriteMacro()
{
	// The write runs with lazy notifications and passes this control as the advance interface, so
	// advance() can move the cursor after the write.
	lazily([&] { patternEditor->writeMacroToCursor(N, this); });
}

template<ux_int32 N>
void PatternEditorControl::eventKeyDownBinding_ReadMacro()
{
	// Unlike the write, this passes no advance interface and does not set lazy notifications.
	patternEditor->storeMacroFromCursor(N);
}
