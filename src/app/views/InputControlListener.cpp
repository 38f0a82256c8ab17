/*
 * Turns presses on the on-screen keyboard buttons and the piano into the key event sequences a
 * physical keyboard produces, and raises each event on the host's screen. handleEvent passes
 * button actions to command, which sends digits, letters and punctuation through sendCharacterKey,
 * sends editing keys as bare down/up pairs, and flips the caps and shift toggles. The shared flags
 * capsLocked, lShiftPressed and rShiftPressed decide through isShifted which character a key sends
 * and which case refreshSIP writes on the key labels. After each character key, handleModifiers
 * releases a latched left Shift.
 */
#include "app/views/InputControlListener.h"

#include "editing/PatternEditor.h"

#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"
#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"

#include <cassert>

// Each keyLineIDs array runs parallel to the case strings of the same line: refreshSIP labels the
// i-th button id with the i-th character of the lower or upper string.
const ux_int32 InputControlListener::keyLineIDs_0[13] = {491, 401, 402, 403, 404, 405, 406,
                                                         407, 408, 409, 400, 457, 458};
const ux_int32 InputControlListener::keyLineIDs_1[12] = {426, 432, 414, 427, 429, 434,
                                                         430, 418, 424, 425, 460, 461};
const ux_int32 InputControlListener::keyLineIDs_2[12] = {410, 428, 413, 415, 416, 417,
                                                         419, 420, 421, 462, 463, 464};
const ux_int32 InputControlListener::keyLineIDs_3[11] = {465, 435, 433, 412, 431, 411, 423, 422, 466, 467, 468};
const char InputControlListener::keyLine_0_lowerCase[] = "`1234567890-=";
const char InputControlListener::keyLine_0_upperCase[] = "`!@#$%^&*()_+";
const char InputControlListener::keyLine_1_lowerCase[] = "qwertyuiop[]";
const char InputControlListener::keyLine_1_upperCase[] = "QWERTYUIOP{}";
const char InputControlListener::keyLine_2_lowerCase[] = "asdfghjkl;'\\";
const char InputControlListener::keyLine_2_upperCase[] = "ASDFGHJKL:\"|";
const char InputControlListener::keyLine_3_lowerCase[] = "~zxcvbnm,./";
const char InputControlListener::keyLine_3_upperCase[] = "|ZXCVBNM<>?";
// Indexed by digit, so index 0 holds the scan code of the 0 key and shiftNumbers[0] gives its
// shifted character.
const ux_uint16 InputControlListener::scanCodesNumbers[10] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const char InputControlListener::shiftNumbers[10] = {')', '!', '@', '#', '$', '%', '^', '&', '*', '('};
// Indexed by letter position from A, the same order command computes as id - BUTTON_A.
const ux_uint16 InputControlListener::scanCodesLetters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                              49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// noteKeys, noteKeyScancodes and noteKeyAscii are parallel and indexed by semitone 0 to 11, which
// is what sendNote derives as n % 12.
const ux_uint16 InputControlListener::noteKeys[12] = {'Z', 'S', 'X', 'D', 'C', 'V', 'G', 'B', 'H', 'N', 'J', 'M'};
const ux_uint16 InputControlListener::noteKeyScancodes[12] = {44, 31, 45, 32, 46, 47, 34, 48, 35, 49, 36, 50};
const char InputControlListener::noteKeyAscii[12] = {'z', 's', 'x', 'd', 'c', 'v', 'g', 'b', 'h', 'n', 'j', 'm'};

namespace
{
constexpr ux_uint16 SCAN_GRAVE = 41;
constexpr ux_uint16 SCAN_GRAVE_CHARACTER = 53;
constexpr ux_uint16 SCAN_LESS_GREATER = 86;
// Scan codes of no PC key: these never match a binding or a note.
constexpr ux_uint16 SCAN_SPACE = 666;
constexpr ux_uint16 SCAN_RETURN = 777;
constexpr ux_uint16 SCAN_TAB = 888;
// sendCharacterKey raises an EventCharacter only for codes in this inclusive range, so Enter (10)
// goes out as a key down and key up with no character.
constexpr ux_uint16 FIRST_PRINTABLE = 32;
constexpr ux_uint16 LAST_PRINTABLE = 126;

// One row of character keys; ids, lowerCase and upperCase each supply count entries.
struct KeyLine
{
	const ux_int32* ids;
	ux_int32 count;
	const char* lowerCase;
	const char* upperCase;
};

// The keys of the punctuation buttons as a US keyboard has them.
struct Punctuation
{
	ux_int32 id;
	ux_uint16 keyCode;
	ux_uint16 scanCode;
	char lower;
	char upper;
};

// sendPunctuation searches this table linearly by button id; an id with no entry produces no
// events.
const Punctuation PUNCTUATION[] = {
	{InputControlListener::BUTTON_MINUS, 189, 12, '-', '_'},
	{InputControlListener::BUTTON_EQUALS, 187, 13, '=', '+'},
	{InputControlListener::BUTTON_BRACKET_OPEN, 219, 26, '[', '{'},
	{InputControlListener::BUTTON_BRACKET_CLOSE, 221, 27, ']', '}'},
	{InputControlListener::BUTTON_SEMICOLON, 186, 39, ';', ':'},
	{InputControlListener::BUTTON_TICK, 222, 40, '\'', '"'},
	{InputControlListener::BUTTON_BACKSLASH, 220, 43, '\\', '|'},
	{InputControlListener::BUTTON_TILDE, 226, 86, '~', '|'},
	{InputControlListener::BUTTON_COMMA, 188, 51, ',', '<'},
	{InputControlListener::BUTTON_PERIOD, 190, 52, '.', '>'},
	{InputControlListener::BUTTON_SLASH, 191, 53, '/', '?'},
};
}

// All three toggles start off, so isShifted is false until a toggle button is pressed.
InputControlListener::InputControlListener(Host* host) :
	host(host), capsLocked(false), lShiftPressed(false), rShiftPressed(false)
{
}

void InputControlListener::sendKey(EEventDescriptor id, ux_uint16 a, ux_uint16 b, ux_uint16 c)
{
	// Every synthetic event goes through the screen, so it is handled the same way as a real key.
	UxEvent event = UxEvent::key(id, a, b, c);
	host->getScreen()->raiseEvent(&event);
}

void InputControlListener::sendCharacterKey(ux_uint16 keyCode, ux_uint16 scanCode, ux_uint16 character)
{
	sendKey(EventKeyPress, keyCode, scanCode, character);
	if (character >= FIRST_PRINTABLE && character <= LAST_PRINTABLE)
		sendKey(EventCharacter, character, scanCode, 0);
	sendKey(EventKeyRelease, keyCode, scanCode, character);
	// Runs after the key up so that a latched Shift still applies to the key it was latched for.
	handleModifiers();
}

void InputControlListener::sendDownUp(ux_uint16 keyCode, ux_uint16 scanCode)
{
	sendKey(EventKeyPress, keyCode, scanCode, 0);
	sendKey(EventKeyRelease, keyCode, scanCode, 0);
}

// Backline and Insline: the key with Shift held.
void InputControlListener::sendShifted(ux_uint16 keyCode)
{
	// Shift is pressed as a real key event and also forced as a modifier, so handlers that read
	// either one see Shift during the down/up; both are undone in reverse order.
	sendKey(EventKeyPress, VK_SHIFT, 0, 0);
	setForceKeyModifier(KeyModifierShift);
	sendDownUp(keyCode, 0);
	clearForceKeyModifier(KeyModifierShift);
	sendKey(EventKeyRelease, VK_SHIFT, 0, 0);
}

// The grave key's character stays '`' even shifted; shifted, it goes out
// with Shift held.
void InputControlListener::sendGrave()
{
	// Read once before the key goes out, so that the press and the release of Shift always come in
	// pairs.
	const bool shifted = isShifted();
	if (shifted)
	{
		sendKey(EventKeyPress, VK_SHIFT, 0, 0);
		setForceKeyModifier(KeyModifierShift);
	}
	// The key events and the character event carry different scan codes, SCAN_GRAVE and
	// SCAN_GRAVE_CHARACTER.
	sendKey(EventKeyPress, VK_OEM_3, SCAN_GRAVE, '`');
	sendKey(EventCharacter, '`', SCAN_GRAVE_CHARACTER, 0);
	sendKey(EventKeyRelease, VK_OEM_3, SCAN_GRAVE, '`');
	if (shifted)
	{
		clearForceKeyModifier(KeyModifierShift);
		sendKey(EventKeyRelease, VK_SHIFT, 0, 0);
	}
	handleModifiers();
}

void InputControlListener::sendPunctuation(ux_int32 id)
{
	for (const Punctuation& key : PUNCTUATION)
		if (key.id == id)
			sendCharacterKey(key.keyCode, key.scanCode, (ux_uint8)(isShifted() ? key.upper : key.lower));
}

void InputControlListener::toggle(bool& flag, ux_int32 buttonID)
{
	// Flips the state first, then shows it on the matching button when the container has one, then
	// relabels the keys for the new shift state.
	flag = !flag;
	UxButton* button = static_cast<UxButton*>(host->getExtendedInputContainer()->getControlByID(buttonID));
	if (button)
		button->setPressed(flag);
	refreshSIP();
}

void InputControlListener::switchInputControl(bool extended)
{
	host->setInputControl(extended);
	// Repaints the whole screen, because the shown container has changed.
	host->getScreen()->paint();
}

void InputControlListener::command(ux_int32 id, bool repeat)
{
	if (id >= BUTTON_0 && id <= BUTTON_9)
	{
		// Example: id 403 gives digit 3, key code '3', scan code scanCodesNumbers[3] = 4, and the
		// character '3', or '#' when shifted.
		const ux_int32 digit = id - BUTTON_0;
		sendCharacterKey((ux_uint16)('0' + digit), scanCodesNumbers[digit],
		                 (ux_uint16)(isShifted() ? shiftNumbers[digit] : '0' + digit));
		return;
	}
	if (id >= BUTTON_A && id <= BUTTON_Z)
	{
		// Example: id 412 gives letter 2, key code 'C', scan code 46, and the character 'c', or
		// 'C' when any toggle is on; caps lock therefore shifts digits and punctuation as well.
		const ux_int32 letter = id - BUTTON_A;
		sendCharacterKey((ux_uint16)('A' + letter), scanCodesLetters[letter],
		                 (ux_uint16)((isShifted() ? 'A' : 'a') + letter));
		return;
	}
	switch (id)
	{
	case BUTTON_GRAVE:
		sendGrave();
		break;
	case BUTTON_TAB:
		sendCharacterKey(VK_TAB, SCAN_TAB, '\b');
		break;
	case BUTTON_ENTER:
		sendCharacterKey(VK_RETURN, SCAN_RETURN, 10);
		break;
	case BUTTON_SPACE:
		sendCharacterKey(VK_SPACE, SCAN_SPACE, ' ');
		break;
	case BUTTON_DEL:
		sendDownUp(VK_DELETE, 0);
		break;
	case BUTTON_INS:
		sendDownUp(VK_INSERT, 0);
		break;
	case BUTTON_BACK:
		sendDownUp(VK_BACK, 0);
		break;
	case BUTTON_BACKLINE:
		sendShifted(VK_BACK);
		break;
	case BUTTON_INSLINE:
		sendShifted(VK_INSERT);
		break;
	case BUTTON_OFF:
		// The key-off key goes out with a scan code that depends on the host's edit mode: mode 1
		// uses SCAN_LESS_GREATER and any other value uses SCAN_GRAVE.
		sendDownUp(VK_OEM_3, host->getEditMode() == 1 ? SCAN_LESS_GREATER : SCAN_GRAVE);
		break;
	case BUTTON_CAPSLOCK:
		// Auto-repeat of a held toggle button is ignored, so holding it flips the state only once.
		if (!repeat)
			toggle(capsLocked, id);
		break;
	case BUTTON_LSHIFT:
		if (!repeat)
			toggle(lShiftPressed, id);
		break;
	case BUTTON_RSHIFT:
		if (!repeat)
			toggle(rShiftPressed, id);
		break;
	case BUTTON_SHRINK:
	case BUTTON_EXPAND:
		if (!repeat)
			switchInputControl(id == BUTTON_EXPAND);
		break;
	default:
		// Any id not handled above, including an unknown one, goes to the punctuation table
		// lookup.
		sendPunctuation(id);
		break;
	}
}

int InputControlListener::handleEvent(UxObject* sender, UxEvent* event)
{
	// Only controls report to this listener: buttons and the pianos.
	const UxControl* control = static_cast<UxControl*>(sender);
	if (!control)
		return 0;
	switch (event->getID())
	{
	case EventAction:
	case EventActionRepeat:
		// A repeat action is passed on with repeat set, which the toggle and view-switch buttons
		// ignore.
		command(control->getID(), event->getID() == EventActionRepeat);
		break;
	case EventSelectionMade:
		// Only the piano reports selections; its value is the note, which carries RELEASE_FLAG
		// when the key is released.
		if (control->getID() == PIANO_ID)
			sendNote(event->getInt());
		break;
	default:
		break;
	}
	// Always returns 0, whatever the event.
	return 0;
}

// The note goes out as its key of the note row with the octave set for
// the call, so that the normal note entry writes note + 1.
void InputControlListener::sendNote(ux_int32 note, ux_int32 /*velocity*/)
{
	// Example: note 26 gives octave 26 / 12 + 1 = 3 and semitone 2, sent as 'X'; note 26 + 0x10000
	// gives the same key as a release, because note is then not below RELEASE_FLAG.
	const ux_int32 n = note & 0xFFFF;
	PatternEditor* editor = host->getPatternEditor();
	const qb_sint32 octave = editor ? editor->currentOctave : 0;
	if (editor)
		editor->currentOctave = n / 12 + 1;
	const ux_int32 semitone = n % 12;
	sendKey(note < RELEASE_FLAG ? EventKeyPress : EventKeyRelease, noteKeys[semitone], noteKeyScancodes[semitone],
	        (ux_uint16)noteKeyAscii[semitone]);
	// Restores the octave the user had, so the piano never changes it for later keyboard entry.
	if (editor)
		editor->currentOctave = octave;
}

void InputControlListener::handleModifiers()
{
	UxButton* shift =
		static_cast<UxButton*>(host->getExtendedInputContainer()->getControlByID(BUTTON_LSHIFT));
	assert(shift && "the extended input container has no Sh button (472)");
	// Only the left Shift is a one-shot: it drops after a key when both the flag and the button
	// show it pressed, while caps lock and the right Shift stay latched.
	if (shift && lShiftPressed && shift->isPressed())
	{
		shift->setPressed(false);
		lShiftPressed = false;
	}
	refreshSIP();
}

void InputControlListener::refreshSIP()
{
	UxContainer* container = host->getExtendedInputContainer();
	const KeyLine lines[KEY_LINES] = {{keyLineIDs_0, 13, keyLine_0_lowerCase, keyLine_0_upperCase},
	                                  {keyLineIDs_1, 12, keyLine_1_lowerCase, keyLine_1_upperCase},
	                                  {keyLineIDs_2, 12, keyLine_2_lowerCase, keyLine_2_upperCase},
	                                  {keyLineIDs_3, 11, keyLine_3_lowerCase, keyLine_3_upperCase}};
	const bool shifted = isShifted();
	for (const KeyLine& line : lines)
		for (ux_int32 i = 0; i < line.count; i++)
		{
			UxButton* key = static_cast<UxButton*>(container->getControlByID(line.ids[i]));
			if (!key)
				continue;
			// Builds a one-character, null-terminated label from the line string chosen by the
			// current shift state.
			const char label[2] = {(shifted ? line.upperCase : line.lowerCase)[i], 0};
			key->setText(UxString(label));
		}
	// Repaints only the container, not the whole screen.
	host->getScreen()->paintControl(container);
}
