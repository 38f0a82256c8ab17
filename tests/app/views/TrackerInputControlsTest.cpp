// The on-screen keyboards of the main screen: every key's place, label and
// font, the pianos, which keyboard shows, hiding and moving them, and the
// listener they report to.
#include "app/support/TrackerFixture.h"

#include "app/views/InputControlListener.h"
#include "app/screen/MainScreenIDs.h"
#include "app/views/PatternEditorControl.h"
#include "app/views/PianoControl.h"
#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "editing/PatternEditor.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxFont.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr ux_int32 DEFAULT_ID = MainScreenIDs::CONTAINER_INPUTDEFAULT;
constexpr ux_int32 EXTENDED_ID = MainScreenIDs::CONTAINER_INPUTEXTENDED;
constexpr ux_int32 PIANO_ID = InputControlListener::PIANO_ID;

// A missing ID adds a non-fatal failure naming both IDs but still returns null, so callers that go
// on to dereference the result must assert first.
UxControl* control(UxContainer* container, ux_int32 id)
{
	UxControl* found = container->getControlByID(id);
	EXPECT_NE(found, nullptr) << "no control " << id << " in " << container->getID();
	return found;
}

// The cast is unchecked, so it is valid only for IDs that are buttons; a piano or container ID
// here would give a mistyped pointer.
UxButton* key(UxContainer* container, ux_int32 id)
{
	return static_cast<UxButton*>(control(container, id));
}

PianoControl* piano(UxContainer* container)
{
	return static_cast<PianoControl*>(control(container, PIANO_ID));
}

// One expected key: the keyboard container's ID, the button's ID, its label, its absolute screen
// bounds, and whether it uses the tiny font.
struct KeyPlace
{
	ux_int32 container;
	ux_int32 id;
	const char* label;
	ux_int32 x, y, width, height;
	bool tiny;
};

// At 320 x 240: the default keyboard's top is 121, the extended one's 108.
const KeyPlace KEYS_320[] = {
	{DEFAULT_ID, 400, "0", 2, 123, 11, 12, false},
	{DEFAULT_ID, 407, "7", 79, 123, 11, 12, false},
	{DEFAULT_ID, 408, "8", 2, 135, 11, 12, false},
	{DEFAULT_ID, 409, "9", 13, 135, 11, 12, false},
	{DEFAULT_ID, 410, "A", 24, 135, 11, 12, false},
	{DEFAULT_ID, 415, "F", 79, 135, 11, 12, false},
	{DEFAULT_ID, 450, "Del", 90, 123, 22, 12, true},
	{DEFAULT_ID, 451, "Ins", 90, 135, 22, 12, true},
	{DEFAULT_ID, 452, "Back", 90, 147, 22, 12, true},
	{DEFAULT_ID, 454, "Insline", 2, 147, 44, 12, true},
	{DEFAULT_ID, 453, "Backline", 46, 147, 44, 12, true},
	{DEFAULT_ID, 455, "Off", 296, 123, 22, 18, true},
	{DEFAULT_ID, 481, "Exp.", 296, 141, 22, 17, true},
	// Row 1: "`1234567890-=" from x 2, 11 apart.
	{EXTENDED_ID, 491, "`", 2, 110, 11, 12, false},
	{EXTENDED_ID, 401, "1", 13, 110, 11, 12, false},
	{EXTENDED_ID, 400, "0", 112, 110, 11, 12, false},
	{EXTENDED_ID, 457, "-", 123, 110, 11, 12, false},
	{EXTENDED_ID, 458, "=", 134, 110, 11, 12, false},
	// Row 2: "qwertyuiop[]" from x 17, each key as wide as the width table.
	{EXTENDED_ID, 426, "q", 17, 122, 11, 12, false},
	{EXTENDED_ID, 432, "w", 28, 122, 11, 12, false},
	{EXTENDED_ID, 414, "e", 39, 122, 11, 12, false},
	{EXTENDED_ID, 427, "r", 50, 122, 11, 12, false},
	{EXTENDED_ID, 429, "t", 61, 122, 11, 12, false},
	{EXTENDED_ID, 434, "y", 72, 122, 11, 12, false},
	{EXTENDED_ID, 430, "u", 83, 122, 12, 12, false},
	{EXTENDED_ID, 418, "i", 95, 122, 11, 12, false},
	{EXTENDED_ID, 424, "o", 106, 122, 11, 12, false},
	{EXTENDED_ID, 425, "p", 117, 122, 11, 12, false},
	{EXTENDED_ID, 460, "[", 128, 122, 12, 12, false},
	{EXTENDED_ID, 461, "]", 140, 122, 12, 12, false},
	// Row 3: "asdfghjkl;'\" from x 20, 13 high.
	{EXTENDED_ID, 410, "a", 20, 134, 11, 13, false},
	{EXTENDED_ID, 421, "l", 108, 134, 11, 13, false},
	{EXTENDED_ID, 464, "\\", 141, 134, 11, 13, false},
	// Row 4: "~zxcvbnm,./" from x 16.
	{EXTENDED_ID, 465, "~", 16, 147, 11, 12, false},
	{EXTENDED_ID, 435, "z", 27, 147, 11, 12, false},
	{EXTENDED_ID, 468, "/", 126, 147, 11, 12, false},
	{EXTENDED_ID, 470, "->", 2, 122, 15, 12, true},
	{EXTENDED_ID, 471, "Cap", 2, 134, 18, 13, true},
	{EXTENDED_ID, 472, "Sh", 2, 147, 14, 12, true},
	{EXTENDED_ID, 452, "Back", 145, 110, 23, 12, true},
	{EXTENDED_ID, 474, "Ret", 152, 122, 16, 25, true},
	{EXTENDED_ID, 475, "Space", 137, 147, 31, 12, true},
	{EXTENDED_ID, 450, "Del", 170, 147, 18, 12, true},
	{EXTENDED_ID, 451, "Ins", 188, 147, 18, 12, true},
	{EXTENDED_ID, 454, "Insline", 206, 147, 37, 12, true},
	{EXTENDED_ID, 453, "Backline", 243, 147, 41, 12, true},
	{EXTENDED_ID, 480, "Shrink", 285, 147, 33, 12, true},
};

// The bounds are returned as one vector so a mismatch prints x, y, width and height together.
std::vector<ux_int32> bounds(const UxControl* c)
{
	return {c->getLocation().x, c->getLocation().y, c->getSize().width, c->getSize().height};
}

// Every control's place, for comparing whole keyboards.
std::vector<std::vector<ux_int32>> places(const UxContainer* container)
{
	// The container's own bounds come first, then each child's in the container's order, so two
	// snapshots match only if the container and every control are back in the same place.
	std::vector<std::vector<ux_int32>> all{bounds(container)};
	const UxSimpleVector<UxControl>& controls = container->getControls();
	for (ux_int32 i = 0; i < controls.size(); i++)
		all.push_back(bounds(controls.get(i)));
	return all;
}

// The program's screen at 320 x 240 with both keyboards.
class OnScreenKeyboards : public ::testing::Test
{
protected:
	// fixture is declared before tracker, so it is constructed first; the reference would dangle
	// if the declaration order of the two members were swapped.
	OnScreenKeyboards() : tracker(fixture.tracker())
	{
		keyboard = tracker.getInputControlDefault();
		extended = tracker.getInputControlExtended();
	}

	// A left click in the middle of a control, through the screen.
	void click(const UxControl* control)
	{
		const UxPoint middle(control->getLocation().x + control->getSize().width / 2,
		                     control->getLocation().y + control->getSize().height / 2);
		// Down and then up at the same point, raised on the screen, so hit testing rather than a
		// direct call decides which control gets the click.
		for (EEventDescriptor id : {EventLeftButtonDown, EventLeftButtonUp})
		{
			UxEvent event(id, middle);
			fixture.screen().raiseEvent(&event);
		}
	}

	// A click on the piano's key of a note, on its lower, white-key row
	// (above the scrollbar).
	void clickNote(const PianoControl* keys, ux_int32 note)
	{
		const UxPoint origin = keys->getLocation();
		// 16 px above the piano's bottom edge lies on the white keys' lower row and clears the
		// scrollbar. Columns are scanned from the left and the first one mapping to the note is
		// clicked.
		const ux_int32 y = origin.y + keys->getSize().height - 16;
		for (ux_int32 x = origin.x; x < origin.x + keys->getSize().width; x++)
			if (keys->positionToNote(UxPoint(x, y)) == note)
			{
				UxEvent down(EventLeftButtonDown, UxPoint(x, y)), up(EventLeftButtonUp, UxPoint(x, y));
				fixture.screen().raiseEvent(&down);
				fixture.screen().raiseEvent(&up);
				return;
			}
		// Reached only when no column of that row maps to the note, meaning the piano is scrolled
		// away from it.
		ADD_FAILURE() << "note " << note << " is not in sight";
	}

	TrackerFixture fixture;
	Tracker& tracker;
	UxContainer* keyboard = nullptr;
	UxContainer* extended = nullptr;
};

TEST_F(OnScreenKeyboards, KeysSitWhereTheLayoutPutsThemAt320x240)
{
	// Fonts are compared by pointer, so a key counts as tiny only if it holds the same font object
	// as FONT_TINY.
	UxFont* tinyFont = UxFont::getFont(UxFont::FONT_TINY);
	for (const KeyPlace& place : KEYS_320)
	{
		UxButton* button = key(place.container == DEFAULT_ID ? keyboard : extended, place.id);
		// The assertion ends the test at the first missing key, since the checks below would
		// dereference null.
		ASSERT_NE(button, nullptr);
		SCOPED_TRACE(testing::Message() << place.container << "/" << place.id);
		EXPECT_EQ(bounds(button), (std::vector<ux_int32>{place.x, place.y, place.width, place.height}));
		EXPECT_EQ(std::string(button->getText().getStrBuffer()), place.label);
		EXPECT_EQ(button->getFont() == tinyFont, place.tiny);
		EXPECT_EQ(button->getListener(), tracker.getInputControlListener());
		EXPECT_TRUE(button->isClickable());
	}
	// Every key of both tables and rows is there: 16 digits, 5 editing
	// keys, Off and Exp.; 48 character keys and 11 others; and a piano each.
	EXPECT_EQ(keyboard->getControls().size(), 16 + 5 + 2 + 1);
	// 48 character keys, 11 others (Tab, Caps, Shift, Back, Ret, Space, Del, Ins, Insline,
	// Backline, Shrink) and one piano make 60.
	EXPECT_EQ(extended->getControls().size(), 48 + 11 + 1);
}

TEST(TrackerInputControls, ContainersAndPianosAt320x240And640x480)
{
	struct Case
	{
		ux_int32 width, height;
		std::vector<ux_int32> defaultBox, defaultPiano, offX, extendedBox, extendedPiano;
	};
	// Both boxes end 80 px above the screen's bottom: 121 + 39 and 108 + 52 are 160 at 240, and
	// 361 + 39 is 400 at 480. The boxes and pianos widen by 320 with the screen, and Off and Exp.
	// sit 24 px from the right edge (296 and 616).
	const Case cases[] = {
		{320, 240, {0, 121, 320, 39}, {113, 122, 182, 37}, {296}, {0, 108, 320, 52}, {170, 109, 149, 37}},
		{640, 480, {0, 361, 640, 39}, {113, 362, 502, 37}, {616}, {0, 348, 640, 52}, {170, 349, 469, 37}},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
		TrackerFixture fixture(c.width, c.height);
		Tracker& tracker = fixture.tracker();
		UxContainer* keyboard = tracker.getInputControlDefault();
		UxContainer* extended = tracker.getInputControlExtended();
		EXPECT_EQ(bounds(keyboard), c.defaultBox);
		EXPECT_EQ(bounds(piano(keyboard)), c.defaultPiano);
		// Off and Exp. share their x, Exp. being stacked under Off.
		EXPECT_EQ(key(keyboard, InputControlListener::BUTTON_OFF)->getLocation().x, c.offX[0]);
		EXPECT_EQ(key(keyboard, InputControlListener::BUTTON_EXPAND)->getLocation().x, c.offX[0]);
		EXPECT_EQ(bounds(extended), c.extendedBox);
		EXPECT_EQ(bounds(piano(extended)), c.extendedPiano);
	}
}

TEST_F(OnScreenKeyboards, DefaultKeyboardIsInUseAndTheExtendedOneHidden)
{
	EXPECT_EQ(tracker.getInputControl(), keyboard);
	EXPECT_TRUE(keyboard->isVisible());
	EXPECT_FALSE(extended->isVisible());
	// Both containers must be on the screen by their own IDs, report to the Tracker, and use the
	// main theme colour.
	for (UxContainer* container : {keyboard, extended})
	{
		EXPECT_EQ(fixture.screen().getControlByID(container->getID()), container);
		EXPECT_EQ(container->getListener(), &tracker);
		EXPECT_EQ(container->getColor(), &TrackerConfig::colorThemeMain);
	}
}

TEST_F(OnScreenKeyboards, KeyboardSwitchesWearTheThemeFace)
{
	for (UxButton* button :
	     {key(keyboard, InputControlListener::BUTTON_EXPAND), key(extended, InputControlListener::BUTTON_SHRINK)})
	{
		EXPECT_EQ(button->getColor(), &TrackerConfig::colorThemeMain) << button->getID();
		// The switch keys must differ in colour from digit key 0, which keeps the ordinary face.
		EXPECT_NE(button->getColor(), key(keyboard, 400)->getColor());
	}
}

// Both pianos play (a key sends its note to the listener), show 96 keys
// with the middle C octave in sight, and report to the keyboards' listener.
TEST_F(OnScreenKeyboards, PianosPlayIntoTheListenerWithNote48InSight)
{
	for (UxContainer* container : {keyboard, extended})
	{
		PianoControl* keys = piano(container);
		SCOPED_TRACE(container->getID());
		EXPECT_EQ(keys->getMode(), PianoControl::ModePlay);
		EXPECT_EQ(keys->getListener(), tracker.getInputControlListener());
		// A positive scroll offset means the piano does not start at its lowest key.
		EXPECT_GT(keys->getScrollOffset(), 0);
		// A point on the white keys' lower row across the piano: note 48 is
		// among the keys in sight.
		std::vector<ux_int32> seen;
		const UxPoint origin = keys->getLocation();
		// Every column inside a 1-px margin is mapped to a note at 20 px below the top, on the
		// white-key row. Note 48 must turn up among them.
		for (ux_int32 x = origin.x + 1; x < origin.x + keys->getSize().width - 1; x++)
			seen.push_back(keys->positionToNote(UxPoint(x, origin.y + 20)));
		EXPECT_NE(std::find(seen.begin(), seen.end(), 48), seen.end());
	}
}

TEST_F(OnScreenKeyboards, HidingAndShowingLeavesTheSameKeyboard)
{
	UxContainer* inUse = tracker.getInputControl();
	tracker.hideInputControl(true);
	// Hiding covers both keyboards, whichever one is in use.
	EXPECT_FALSE(inUse->isVisible());
	EXPECT_FALSE(extended->isVisible());
	tracker.hideInputControl(false);
	// Showing again brings back only the keyboard in use, and the extended one stays hidden.
	EXPECT_EQ(tracker.getInputControl(), inUse);
	EXPECT_TRUE(inUse->isVisible());
	EXPECT_FALSE(extended->isVisible());
}

TEST_F(OnScreenKeyboards, ExpAndShrinkSwitchTheKeyboardInUse)
{
	// Clicks go through the screen, so they reach the buttons as real input would.
	click(key(keyboard, InputControlListener::BUTTON_EXPAND));
	EXPECT_EQ(tracker.getInputControl(), extended);
	EXPECT_TRUE(extended->isVisible());
	EXPECT_FALSE(keyboard->isVisible());
	click(key(extended, InputControlListener::BUTTON_SHRINK));
	EXPECT_EQ(tracker.getInputControl(), keyboard);
	EXPECT_TRUE(keyboard->isVisible());
	EXPECT_FALSE(extended->isVisible());
}

// The keys reach the focused pattern view as a keyboard's keys would, and
// it keeps the focus: notes from both pianos, key-off, hex digits, Del,
// Ins, Back and Tab; Exp. and Shrink re-fit the view above the keyboard.
TEST_F(OnScreenKeyboards, KeysAndPianosTypeIntoTheFocusedPatternView)
{
	typedef PatternEditorTools::Position Position;
	PatternEditorControl* view = tracker.getPatternEditorControl();
	PatternEditor* editor = tracker.getPatternEditor();
	// Start-up's edit mode 0 gives the focus to the instrument list.
	fixture.screen().setFocus(view, false);
	// The cursor is set by assigning editor->cursor directly, so the focus must already be on the
	// view for keys to reach it.
	ASSERT_EQ(fixture.screen().getFocusedControl(), view);
	const auto cell = [&](int row, int channel) { return editor->getPattern()->cell(row, channel); };
	const auto at = [&](int row, int channel, int inner) {
		Position position;
		position.row = row;
		position.channel = channel;
		position.inner = inner;
		editor->cursor = position;
	};

	// The piano's note goes out in its own octave; the view's octave stays.
	editor->currentOctave = 2;
	// With piano note 48 the cell stores 49, and with note 50 it stores 51: one more than the
	// piano's note number.
	at(0, 0, PatternEditorTools::INNER_NOTE);
	clickNote(piano(keyboard), 48);
	EXPECT_EQ(editor->currentOctave, 2);
	at(1, 0, PatternEditorTools::INNER_NOTE);
	click(key(keyboard, InputControlListener::BUTTON_OFF));
	at(2, 0, PatternEditorTools::INNER_NOTE);
	clickNote(piano(keyboard), 50);
	EXPECT_EQ(cell(0, 0)[0], 49);
	EXPECT_EQ(cell(1, 0)[0], XModule::NOTE_OFF);
	EXPECT_EQ(cell(2, 0)[0], 51);

	at(0, 0, PatternEditorTools::INNER_INSTRUMENT_HIGH);
	// On the default keyboard IDs 400 to 415 are the digits 0 to F, so 401 types 1 into the high
	// instrument nibble and 414 types E into the low one, giving 0x1E.
	click(key(keyboard, 401));
	at(0, 0, PatternEditorTools::INNER_INSTRUMENT_LOW);
	click(key(keyboard, 414));
	EXPECT_EQ(cell(0, 0)[1], 0x1E);

	at(2, 0, PatternEditorTools::INNER_NOTE);
	click(key(keyboard, InputControlListener::BUTTON_DEL));
	EXPECT_EQ(cell(2, 0)[0], 0);
	at(0, 0, PatternEditorTools::INNER_NOTE);
	// Ins at row 0 pushes the column down: the empty row 0 appears, row 0's 49 moves to row 1 and
	// row 1's key-off moves to row 2.
	click(key(keyboard, InputControlListener::BUTTON_INS));
	EXPECT_EQ(cell(0, 0)[0], 0);
	EXPECT_EQ(cell(1, 0)[0], 49);
	EXPECT_EQ(cell(2, 0)[0], XModule::NOTE_OFF);
	at(1, 0, PatternEditorTools::INNER_NOTE);
	// Back at row 1 pulls the column up: row 1's 49 moves to row 0 and row 2's key-off moves to
	// row 1.
	click(key(keyboard, InputControlListener::BUTTON_BACK));
	EXPECT_EQ(cell(0, 0)[0], 49);
	EXPECT_EQ(cell(1, 0)[0], XModule::NOTE_OFF);
	EXPECT_EQ(fixture.screen().getFocusedControl(), view);

	const ux_int32 height = view->getSize().height;
	click(key(keyboard, InputControlListener::BUTTON_EXPAND));
	// 13 is the difference between the keyboard tops, 121 and 108, so the view ends just above the
	// taller extended keyboard.
	EXPECT_EQ(view->getSize().height, height - 13);
	at(4, 0, PatternEditorTools::INNER_NOTE);
	click(key(extended, InputControlListener::BUTTON_TAB));
	// Tab moves the cursor from channel 0 to channel 1, so the next note lands in cell (4, 1).
	EXPECT_EQ(editor->cursor.channel, 1);
	clickNote(piano(extended), 48);
	EXPECT_EQ(cell(4, 1)[0], 49);
	click(key(extended, InputControlListener::BUTTON_SHRINK));
	EXPECT_EQ(view->getSize().height, height);
	EXPECT_EQ(fixture.screen().getFocusedControl(), view);
}

// Shift lasts one key and Caps until it is clicked again; both relabel the
// real character keys with the shifted rows.
TEST_F(OnScreenKeyboards, ShiftAndCapsRelabelTheCharacterKeys)
{
	// The extended keyboard is put in use directly rather than through Exp.
	tracker.setInputControl(Tracker::SIPExtended);
	const auto labels = [&](std::initializer_list<ux_int32> ids) {
		std::string text;
		for (ux_int32 id : ids)
			text += key(extended, id)->getText().getStrBuffer();
		return text;
	};
	// A sample of keys across all four rows, shown before and after each toggle.
	const std::initializer_list<ux_int32> sample = {491, 401, 400, 458, 426, 461, 410, 462, 463, 464, 465, 435, 468};
	EXPECT_EQ(labels(sample), "`10=q]a;'\\~z/");
	click(key(extended, InputControlListener::BUTTON_LSHIFT));
	EXPECT_TRUE(key(extended, InputControlListener::BUTTON_LSHIFT)->isPressed());
	EXPECT_EQ(labels(sample), "`!)+Q}A:\"||Z?");
	click(key(extended, 401));
	// The click on "1" both types its key and releases Shift.
	EXPECT_FALSE(key(extended, InputControlListener::BUTTON_LSHIFT)->isPressed());
	EXPECT_EQ(labels(sample), "`10=q]a;'\\~z/");
	click(key(extended, InputControlListener::BUTTON_CAPSLOCK));
	// Unlike Shift, Caps stays on through a key click and goes off only when it is clicked again.
	click(key(extended, 401));
	EXPECT_EQ(labels(sample), "`!)+Q}A:\"||Z?");
	click(key(extended, InputControlListener::BUTTON_CAPSLOCK));
	EXPECT_EQ(labels(sample), "`10=q]a;'\\~z/");
}

// The amount is signed in an unsigned word: a move up and its undoing.
TEST_F(OnScreenKeyboards, MovingByAnAmountAndItsNegationReturnsBothKeyboards)
{
	const auto keyboardBefore = places(keyboard);
	const auto extendedBefore = places(extended);
	const ux_int32 dy = -37;
	// The amount is cast to the unsigned parameter; -37 must move both keyboards up 37 px, for
	// example the default one from 121 to 84.
	tracker.moveInputControls((ux_uint32)dy);
	EXPECT_EQ(keyboard->getLocation().y, 121 + dy);
	EXPECT_EQ(extended->getLocation().y, 108 + dy);
	EXPECT_EQ(piano(keyboard)->getLocation().y, 122 + dy);
	EXPECT_EQ(key(extended, InputControlListener::BUTTON_SHRINK)->getLocation().y, 147 + dy);
	// Casting the negated amount must undo the move exactly, for the containers and for every
	// control in them.
	tracker.moveInputControls((ux_uint32)-dy);
	EXPECT_EQ(places(keyboard), keyboardBefore);
	EXPECT_EQ(places(extended), extendedBefore);
}

// The jam page's piano and its editing keys play through the keyboards'
// listener too.
TEST_F(OnScreenKeyboards, JamPageKeysReportToTheListener)
{
	// The jam page's container is looked up on the screen by its ID and cast without a check.
	UxContainer* jam = static_cast<UxContainer*>(fixture.screen().getControlByID(MainScreenIDs::CONTAINER_JAM));
	ASSERT_NE(jam, nullptr);
	const std::vector<ux_int32> ids = {InputControlListener::BUTTON_DEL, InputControlListener::BUTTON_INS,
	                                   InputControlListener::BUTTON_BACK, InputControlListener::BUTTON_OFF, PIANO_ID};
	for (ux_int32 id : ids)
		EXPECT_EQ(control(jam, id)->getListener(), tracker.getInputControlListener()) << id;
}

TEST(TrackerInputControls, ListenerExistsFromConstructionWithItsTogglesOff)
{
	// A bare Tracker, built without the fixture, is enough for the listener to exist.
	Tracker tracker;
	InputControlListener* listener = tracker.getInputControlListener();
	ASSERT_NE(listener, nullptr);
	EXPECT_FALSE(listener->isCapsLocked());
	EXPECT_FALSE(listener->isShifted());
}
}
