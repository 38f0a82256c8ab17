/*
 * Checks that the on-screen keyboard's listener turns button commands into key press, character
 * and key release events raised on the screen, and that it handles the Caps Lock and Shift
 * toggles, the switches between keyboards, piano notes and the PC scan codes. ListenerStage acts
 * as both the screen's event listener and the listener's host. It builds a container with a button
 * for every id the tests press, and for each key event raised it records the words it carries, the
 * pattern editor's octave and whether Shift is held at that moment. Each test calls the listener's
 * handleEvent directly with a button as the sender, then compares what was recorded.
 */
#include "app/views/InputControlListener.h"
#include "app/views/PianoControl.h"
#include "editing/PatternEditor.h"

#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxScreen.h"
#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"
#include "ui/support/MemoryDisplayDevice.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <string>
#include <tuple>
#include <vector>

namespace
{
typedef InputControlListener Listener;

// One raised event: its id and its three words.
struct Raised
{
	EEventDescriptor id;
	// For key press and release these hold the virtual key, the scan code and the character; for a
	// character event they hold the character, the scan code and 0, as typed() lays them out.
	int a, b, c;

	// Compares all four fields as tuples, so EXPECT_EQ on vectors of these reports any mismatch;
	// the operator<< below lets gtest print each element.
	bool operator==(const Raised& other) const
	{
		return std::tie(id, a, b, c) == std::tie(other.id, other.a, other.b, other.c);
	}
};

std::ostream& operator<<(std::ostream& out, const Raised& r)
{
	return out << "(" << r.id << ": " << r.a << ", " << r.b << ", " << r.c << ")";
}

const EEventDescriptor DOWN = EventKeyPress, CHAR = EventCharacter, UP = EventKeyRelease;

// The application's side: the screen's listener writes down every key
// event with the octave and the Shift state it meets; the host hands out
// the extended container with every key and toggle button.
class ListenerStage : public EventListenerInterface, public Listener::Host
{
public:
	// Members are built in declaration order, so the screen already has this stage as its listener
	// and the editor exists before the listener is constructed from this host.
	ListenerStage() :
		device(320, 240, 32),
		screen(&device, this),
		container(new UxContainer(20000, &screen, nullptr, UxPoint(0, 0), UxSize(320, 60), false)),
		listener(this)
	{
		screen.addControl(container);
		std::vector<ux_int32> ids = {Listener::BUTTON_CAPSLOCK, Listener::BUTTON_LSHIFT, Listener::BUTTON_RSHIFT,
		                             Listener::BUTTON_DEL,      Listener::BUTTON_INS,    Listener::BUTTON_BACK,
		                             Listener::BUTTON_BACKLINE, Listener::BUTTON_INSLINE, Listener::BUTTON_OFF,
		                             Listener::BUTTON_TAB,      Listener::BUTTON_ENTER,  Listener::BUTTON_SPACE,
		                             Listener::BUTTON_SHRINK,   Listener::BUTTON_EXPAND};
		for (const ux_int32* line : {Listener::keyLineIDs_0, Listener::keyLineIDs_1, Listener::keyLineIDs_2})
			ids.insert(ids.end(), line, line + 12);
		ids.push_back(Listener::keyLineIDs_0[12]);
		ids.insert(ids.end(), Listener::keyLineIDs_3, Listener::keyLineIDs_3 + 11);
		for (ux_int32 id : ids)
			container->addControl(new UxButton(id, &screen, &listener, UxPoint(0, 0), UxSize(10, 10)));
		// A known start octave: the piano test expects a different octave while a note is raised
		// and this value again afterwards.
		editor.currentOctave = 5;
	}

	// Only key press, character and key release events are recorded; anything else is ignored. The
	// octave and Shift state are read at the moment the event arrives, which shows whether the
	// listener changed them around the key.
	int handleEvent(UxObject*, UxEvent* event) override
	{
		const EEventDescriptor id = event->getID();
		if (id == DOWN || id == CHAR || id == UP)
		{
			raised.push_back({id, event->getWord(0), event->getWord(1), event->getWord(2)});
			octaves.push_back(editor.currentOctave);
			shiftForced.push_back((getKeyModifier() & KeyModifierShift) != 0);
		}
		return 0;
	}

	// The host interface's getters are const but hand out non-const pointers, so the owned members
	// need const_cast.
	UxScreen* getScreen() const override { return const_cast<UxScreen*>(&screen); }
	UxContainer* getExtendedInputContainer() const override { return container; }
	PatternEditor* getPatternEditor() const override { return const_cast<PatternEditor*>(&editor); }
	// Tests set 0 or 1 here; the Off button raises scan code 41 in mode 0 and 86 in mode 1.
	ux_int32 getEditMode() const override { return editMode; }
	void setInputControl(bool extended) override { switches.push_back(extended); }

	// EventAction is a click; EventActionRepeat is what a held button sends, and tests use it to
	// check which buttons react to repeats.
	void press(ux_int32 buttonID, EEventDescriptor id = EventAction)
	{
		UxEvent event(id);
		listener.handleEvent(button(buttonID), &event);
	}

	// static_cast is sound because the constructor creates every id in the container as a
	// UxButton.
	UxButton* button(ux_int32 id) const { return static_cast<UxButton*>(container->getControlByID(id)); }
	std::string label(ux_int32 id) const { return button(id)->getText().getStrBuffer(); }

	MemoryDisplayDevice device;
	UxScreen screen;
	UxContainer* container;
	PatternEditor editor;
	ux_int32 editMode = 0;
	Listener listener;
	std::vector<Raised> raised;
	std::vector<qb_sint32> octaves;
	std::vector<bool> shiftForced;
	std::vector<bool> switches;
};

// A printable key raises three events: press, character, release.
std::vector<Raised> typed(int key, int scan, int character)
{
	return {{DOWN, key, scan, character}, {CHAR, character, scan, 0}, {UP, key, scan, character}};
}

// A key without a character raises only press and release, each with character 0.
std::vector<Raised> downUp(int key, int scan)
{
	return {{DOWN, key, scan, 0}, {UP, key, scan, 0}};
}

TEST(InputControlListener, ButtonsRaiseTheKeysOfAKeyboard)
{
	// The toggle pressed before the key under test: CAPS presses Caps Lock, SHIFT presses left
	// Shift.
	enum Toggle
	{
		NONE,
		CAPS,
		SHIFT
	};
	struct Case
	{
		ux_int32 button;
		Toggle toggle;
		ux_int32 editMode;
		std::vector<Raised> expected;
	};
	const Case cases[] = {
		{Listener::BUTTON_A, NONE, 0, typed('A', 30, 'a')},
		{Listener::BUTTON_A, CAPS, 0, typed('A', 30, 'A')},
		{Listener::BUTTON_Z, SHIFT, 0, typed('Z', 44, 'Z')},
		{401, NONE, 0, typed('1', 2, '1')},
		{401, SHIFT, 0, typed('1', 2, '!')},
		{Listener::BUTTON_0, CAPS, 0, typed('0', 11, ')')},  // caps shifts digits too
		{Listener::BUTTON_MINUS, NONE, 0, typed(189, 12, '-')},
		{Listener::BUTTON_MINUS, SHIFT, 0, typed(189, 12, '_')},
		{Listener::BUTTON_TICK, SHIFT, 0, typed(222, 40, '"')},
		{Listener::BUTTON_TILDE, NONE, 0, typed(226, 86, '~')},
		{Listener::BUTTON_SLASH, CAPS, 0, typed(191, 53, '?')},
		{Listener::BUTTON_GRAVE, NONE, 0, {{DOWN, VK_OEM_3, 41, 96}, {CHAR, 96, 53, 0}, {UP, VK_OEM_3, 41, 96}}},
		{Listener::BUTTON_GRAVE,
		 SHIFT,
		 0,
		 {{DOWN, VK_SHIFT, 0, 0},
		  {DOWN, VK_OEM_3, 41, 96},
		  {CHAR, 96, 53, 0},
		  {UP, VK_OEM_3, 41, 96},
		  {UP, VK_SHIFT, 0, 0}}},
		// Control characters go out as key down and up only.
		{Listener::BUTTON_TAB, NONE, 0, {{DOWN, VK_TAB, 888, 8}, {UP, VK_TAB, 888, 8}}},
		{Listener::BUTTON_ENTER, NONE, 0, {{DOWN, VK_RETURN, 777, 10}, {UP, VK_RETURN, 777, 10}}},
		{Listener::BUTTON_SPACE, NONE, 0, typed(VK_SPACE, 666, 32)},
		{Listener::BUTTON_DEL, SHIFT, 0, downUp(VK_DELETE, 0)},
		{Listener::BUTTON_INS, NONE, 0, downUp(VK_INSERT, 0)},
		{Listener::BUTTON_BACK, NONE, 0, downUp(VK_BACK, 0)},
		{Listener::BUTTON_BACKLINE,
		 NONE,
		 0,
		 {{DOWN, VK_SHIFT, 0, 0}, {DOWN, VK_BACK, 0, 0}, {UP, VK_BACK, 0, 0}, {UP, VK_SHIFT, 0, 0}}},
		{Listener::BUTTON_INSLINE,
		 NONE,
		 0,
		 {{DOWN, VK_SHIFT, 0, 0}, {DOWN, VK_INSERT, 0, 0}, {UP, VK_INSERT, 0, 0}, {UP, VK_SHIFT, 0, 0}}},
		{Listener::BUTTON_OFF, NONE, 0, downUp(VK_OEM_3, 41)},
		{Listener::BUTTON_OFF, NONE, 1, downUp(VK_OEM_3, 86)},
	};
	// A fresh stage for each case, so a toggle left on by one case cannot reach the next.
	for (const Case& c : cases)
	{
		ListenerStage stage;
		stage.editMode = c.editMode;
		if (c.toggle != NONE)
			stage.press(c.toggle == CAPS ? Listener::BUTTON_CAPSLOCK : Listener::BUTTON_LSHIFT);
		stage.press(c.button);
		EXPECT_EQ(stage.raised, c.expected) << c.button << " toggle " << c.toggle;
		// The key modifier is global state, so a Shift forced for one key must be released again
		// or it would leak into later presses.
		EXPECT_EQ(getKeyModifier() & KeyModifierShift, 0u) << c.button;
	}
}

TEST(InputControlListener, ShiftIsForcedAroundTheShiftedKeys)
{
	ListenerStage stage;
	stage.press(Listener::BUTTON_BACKLINE);
	// Backspace-line raises four events: Shift's press is recorded before the modifier is set and
	// its release after it is cleared, so only the two middle events see Shift.
	EXPECT_EQ(stage.shiftForced, (std::vector<bool>{false, true, true, false}));
	stage.shiftForced.clear();
	stage.press(Listener::BUTTON_LSHIFT);
	stage.press(Listener::BUTTON_GRAVE);
	// With the Shift toggle on, the grave key is wrapped in a forced Shift, and the three inner
	// events see it.
	EXPECT_EQ(stage.shiftForced, (std::vector<bool>{false, true, true, true, false}));
}

TEST(InputControlListener, ShiftLastsOneKeyAndRelabelsTheKeys)
{
	ListenerStage stage;
	stage.press(Listener::BUTTON_LSHIFT);
	EXPECT_TRUE(stage.button(Listener::BUTTON_LSHIFT)->isPressed());
	EXPECT_EQ(stage.label(401), "!");
	EXPECT_EQ(stage.label(Listener::BUTTON_A), "A");
	EXPECT_EQ(stage.label(Listener::BUTTON_TILDE), "|");
	// Shift is one-shot: a single key uses it, then the toggle and the shifted labels go back.
	stage.press(401);
	EXPECT_EQ(stage.raised[1], (Raised{CHAR, '!', 2, 0}));
	EXPECT_FALSE(stage.listener.isShiftPressed());
	EXPECT_FALSE(stage.button(Listener::BUTTON_LSHIFT)->isPressed());
	EXPECT_EQ(stage.label(401), "1");
	EXPECT_EQ(stage.label(Listener::BUTTON_GRAVE), "`");
	EXPECT_EQ(stage.label(Listener::BUTTON_BACKSLASH), "\\");
}

TEST(InputControlListener, TogglesAndSwitchesActOnTheCommandOnly)
{
	ListenerStage stage;
	// A held button repeats: the toggles must not flip at the repeat rate.
	stage.press(Listener::BUTTON_CAPSLOCK, EventActionRepeat);
	EXPECT_FALSE(stage.listener.isCapsLocked());
	stage.press(Listener::BUTTON_CAPSLOCK);
	EXPECT_TRUE(stage.listener.isCapsLocked());
	EXPECT_TRUE(stage.button(Listener::BUTTON_CAPSLOCK)->isPressed());
	stage.press(Listener::BUTTON_A);
	stage.press(Listener::BUTTON_A);
	EXPECT_TRUE(stage.listener.isCapsLocked());  // caps stays
	stage.press(Listener::BUTTON_CAPSLOCK);
	// After Caps Lock is pressed a second time, neither Caps Lock nor Shift is on.
	EXPECT_FALSE(stage.listener.isShifted());

	stage.press(Listener::BUTTON_EXPAND, EventActionRepeat);
	stage.press(Listener::BUTTON_EXPAND);
	stage.press(Listener::BUTTON_SHRINK);
	// Only the two commands switch the keyboard; the repeat before them is ignored.
	EXPECT_EQ(stage.switches, (std::vector<bool>{true, false}));

	// Character keys repeat.
	stage.raised.clear();
	stage.press(Listener::BUTTON_A, EventActionRepeat);
	EXPECT_EQ(stage.raised, typed('A', 30, 'a'));
}

TEST(InputControlListener, PianoNotesBecomeKeysOfTheNoteRowInTheirOctave)
{
	ListenerStage stage;
	// Both notes match key index note % 12 and octave note / 12 + 1: 60 gives Z in octave 6, and
	// 11 below gives M in octave 1. RELEASE_FLAG turns the same note into a key release.
	stage.listener.sendNote(60);
	stage.listener.sendNote(60 + Listener::RELEASE_FLAG);
	EXPECT_EQ(stage.raised, (std::vector<Raised>{{DOWN, 'Z', 44, 'z'}, {UP, 'Z', 44, 'z'}}));
	EXPECT_EQ(stage.octaves, (std::vector<qb_sint32>{6, 6}));
	// The octave is set only while the key is raised, then restored.
	EXPECT_EQ(stage.editor.currentOctave, 5);

	// From the piano's own event, by its id.
	stage.raised.clear();
	PianoControl piano(Listener::PIANO_ID, &stage.screen, nullptr, UxPoint(0, 0), UxSize(100, 40), 96);
	UxEvent note = UxEvent::withInt(EventSelectionMade, 11);
	stage.listener.handleEvent(&piano, &note);
	// The piano's selection raises only the key press.
	EXPECT_EQ(stage.raised, (std::vector<Raised>{{DOWN, 'M', 50, 'm'}}));
	EXPECT_EQ(stage.octaves.back(), 1);
	PianoControl other(10000, &stage.screen, nullptr, UxPoint(0, 0), UxSize(100, 40), 96);
	// A piano whose id is not PIANO_ID is ignored.
	stage.listener.handleEvent(&other, &note);
	EXPECT_EQ(stage.raised.size(), 1u);
}

// The scan codes are those of the PC keyboard, as the kernel numbers them.
TEST(InputControlListener, ScanCodesAreThePcKeyboards)
{
	// The listener's tables are compared with the kernel's KEY_ constants from
	// input-event-codes.h.
	const int digits[] = {KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9};
	for (int d = 0; d < 10; d++)
		EXPECT_EQ(Listener::scanCodesNumbers[d], digits[d]) << d;
	const int letters[] = {KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
	                       KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z};
	for (int l = 0; l < 26; l++)
		EXPECT_EQ(Listener::scanCodesLetters[l], letters[l]) << (char)('A' + l);
	const int notes[] = {KEY_Z, KEY_S, KEY_X, KEY_D, KEY_C, KEY_V, KEY_G, KEY_B, KEY_H, KEY_N, KEY_J, KEY_M};
	for (int s = 0; s < 12; s++)
	{
		EXPECT_EQ(Listener::noteKeyScancodes[s], notes[s]) << s;
		// Each note key is the upper case form of its ASCII entry.
		EXPECT_EQ(Listener::noteKeys[s], Listener::noteKeyAscii[s] - 'a' + 'A') << s;
	}
	struct Punctuation
	{
		ux_int32 button;
		int scan;
	};
	const Punctuation keys[] = {{Listener::BUTTON_MINUS, KEY_MINUS},          {Listener::BUTTON_EQUALS, KEY_EQUAL},
	                            {Listener::BUTTON_BRACKET_OPEN, KEY_LEFTBRACE}, {Listener::BUTTON_BRACKET_CLOSE, KEY_RIGHTBRACE},
	                            {Listener::BUTTON_SEMICOLON, KEY_SEMICOLON},  {Listener::BUTTON_TICK, KEY_APOSTROPHE},
	                            {Listener::BUTTON_BACKSLASH, KEY_BACKSLASH},  {Listener::BUTTON_TILDE, KEY_102ND},
	                            {Listener::BUTTON_COMMA, KEY_COMMA},          {Listener::BUTTON_PERIOD, KEY_DOT},
	                            {Listener::BUTTON_SLASH, KEY_SLASH},          {Listener::BUTTON_GRAVE, KEY_GRAVE}};
	for (const Punctuation& key : keys)
	{
		ListenerStage stage;
		stage.press(key.button);
		ASSERT_FALSE(stage.raised.empty()) << key.button;
		// The scan code is the second word of the first event raised.
		EXPECT_EQ(stage.raised[0].b, key.scan) << key.button;
	}
	ListenerStage offStage;
	offStage.editMode = 1;
	offStage.press(Listener::BUTTON_OFF);
	ASSERT_FALSE(offStage.raised.empty());
	EXPECT_EQ(offStage.raised[0].b, KEY_102ND);
}
}
