// Turns the on-screen keyboards' buttons and pianos into the key events a
// physical keyboard makes (key down, character, key up), raised on the
// screen so that they take the normal road: the application's shortcuts
// and note entry first, then the focused control. Keeps the caps, shift
// and third toggles and relabels the character keys when they change.
#ifndef TRACKER_INPUTCONTROLLISTENER_H
#define TRACKER_INPUTCONTROLLISTENER_H

#include "base/EventListenerInterface.h"
#include "base/UxEvent.h"
#include "base/UxTypes.h"

class PatternEditor;
class UxContainer;
class UxScreen;

class InputControlListener : public EventListenerInterface
{
public:
	// What the listener needs of the application controller.
	class Host
	{
	public:
		virtual UxScreen* getScreen() const = 0;
		// The input container with the character keys and the toggles.
		virtual UxContainer* getExtendedInputContainer() const = 0;
		virtual PatternEditor* getPatternEditor() const = 0;
		// 0 or 1: which key of the pattern view enters a key-off.
		virtual ux_int32 getEditMode() const = 0;
		// Shows the extended (true) or the default input container.
		virtual void setInputControl(bool extended) = 0;

	protected:
		~Host() = default;
	};

	static constexpr ux_int32 KEY_LINES = 4;
	static constexpr ux_int32 RELEASE_FLAG = 0x10000;
	static constexpr ux_int32 PIANO_ID = 10001;

	enum ButtonIDs
	{
		BUTTON_0 = 400,
		BUTTON_9 = 409,
		BUTTON_A = 410,
		BUTTON_Z = 435,
		BUTTON_DEL = 450,
		BUTTON_INS = 451,
		BUTTON_BACK = 452,
		BUTTON_BACKLINE = 453,
		BUTTON_INSLINE = 454,
		BUTTON_OFF = 455,
		BUTTON_MINUS = 457,
		BUTTON_EQUALS = 458,
		BUTTON_BRACKET_OPEN = 460,
		BUTTON_BRACKET_CLOSE = 461,
		BUTTON_SEMICOLON = 462,
		BUTTON_TICK = 463,
		BUTTON_BACKSLASH = 464,
		BUTTON_TILDE = 465,
		BUTTON_COMMA = 466,
		BUTTON_PERIOD = 467,
		BUTTON_SLASH = 468,
		BUTTON_TAB = 470,
		BUTTON_CAPSLOCK = 471,
		BUTTON_LSHIFT = 472,
		BUTTON_RSHIFT = 473,
		BUTTON_ENTER = 474,
		BUTTON_SPACE = 475,
		BUTTON_SHRINK = 480,
		BUTTON_EXPAND = 481,
		BUTTON_GRAVE = 491
	};

	static const ux_int32 keyLineIDs_0[13];
	static const ux_int32 keyLineIDs_1[12];
	static const ux_int32 keyLineIDs_2[12];
	static const ux_int32 keyLineIDs_3[11];
	static const char keyLine_0_lowerCase[];
	static const char keyLine_0_upperCase[];
	static const char keyLine_1_lowerCase[];
	static const char keyLine_1_upperCase[];
	static const char keyLine_2_lowerCase[];
	static const char keyLine_2_upperCase[];
	static const char keyLine_3_lowerCase[];
	static const char keyLine_3_upperCase[];
	static const ux_uint16 scanCodesNumbers[10];
	static const char shiftNumbers[10];
	static const ux_uint16 scanCodesLetters[26];
	static const ux_uint16 noteKeys[12];
	static const ux_uint16 noteKeyScancodes[12];
	static const char noteKeyAscii[12];

	explicit InputControlListener(Host* host);

	int handleEvent(UxObject* sender, UxEvent* event) override;

	void sendKey(EEventDescriptor id, ux_uint16 a, ux_uint16 b, ux_uint16 c);
	// A piano note, 0-based; note + 0x10000 releases it. The velocity is
	// the recorder's to use, -1 its default.
	void sendNote(ux_int32 note, ux_int32 velocity = -1);
	void handleModifiers();
	void refreshSIP();

	bool isCapsLocked() const { return capsLocked; }
	bool isShiftPressed() const { return lShiftPressed; }
	bool isShifted() const { return capsLocked || lShiftPressed || rShiftPressed; }

private:
	Host* host;
	bool capsLocked;
	bool lShiftPressed;
	bool rShiftPressed;

	// Key down, the character (only a printable one), key up, then the
	// one-shot shift drops.
	void sendCharacterKey(ux_uint16 keyCode, ux_uint16 scanCode, ux_uint16 character);
	void sendDownUp(ux_uint16 keyCode, ux_uint16 scanCode);
	void sendShifted(ux_uint16 keyCode);
	void sendGrave();
	void sendPunctuation(ux_int32 id);
	void toggle(bool& flag, ux_int32 buttonID);
	void switchInputControl(bool extended);
	void command(ux_int32 id, bool repeat);
};

#endif
