// The value question and the instrument quick chooser on a screen in
// memory: their frames' places, what typing, the "+" and "-" buttons, Tab
// and Ok make of the values, and the chooser's keypad digits that answer by
// themselves.
#include "app/dialogs/DialogQuickChooseInstrument.h"
#include "app/dialogs/DialogWithValues.h"
#include "ui/DialogResponder.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "base/VirtualKeys.h"
#include "app/support/DialogStage.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// IDs of the first and second value fields; text() and field() find the fields by them.
constexpr ux_int32 ONE = DialogWithValues::LISTBOX_VALUE_ONE;
constexpr ux_int32 TWO = DialogWithValues::LISTBOX_VALUE_TWO;
constexpr ux_int32 OK = UxDialogBase::MESSAGEBOX_BUTTON_YES;
constexpr ux_int32 CANCEL = UxDialogBase::MESSAGEBOX_BUTTON_CANCEL;

// Writes down the answers with the values the dialog holds at that moment.
class Answers : public DialogResponder
{
public:
	// The Stage sets these when it makes a dialog; Okay reads values only when that dialog is the
	// sender.
	const DialogWithValues* values = nullptr;
	const DialogQuickChooseInstrument* chooser = nullptr;
	std::vector<std::string> actions;
	// -1 marks a value never read, so a test can tell a missing Okay from a read 0.
	float one = -1.0f;
	float two = -1.0f;
	ux_int32 chosen = -1;

	ux_int32 ActionOkay(UxObject* sender) override
	{
		actions.push_back("Okay");
		// Values are read inside the answer, before anything done after Ok could change them.
		if (values && sender == values)
		{
			one = values->getValueOne();
			two = values->getValueTwo();
		}
		if (chooser && sender == chooser)
			chosen = chooser->getValue();
		return 0;
	}
	ux_int32 ActionCancel(UxObject*) override
	{
		actions.push_back("Cancel");
		return 0;
	}
};

// Holds one dialog at a time: making another deletes the previous one through the unique_ptr and
// points answers at the new one.
struct Stage : DialogStage
{
	Answers answers;
	std::unique_ptr<UxDialogBase> dialog;

	DialogWithValues& values(DialogWithValues::ValueStyles style, const char* message = "Scale")
	{
		// Every dialog here gets the same ID, and the first test checks that getID() returns it.
		DialogWithValues* made = new DialogWithValues(&stage.screen, &answers, 0x12345678, message, style);
		dialog.reset(made);
		answers.values = made;
		return *made;
	}
	DialogQuickChooseInstrument& chooser()
	{
		DialogQuickChooseInstrument* made = new DialogQuickChooseInstrument(&stage.screen, &answers, 0x12345678, "Choose");
		dialog.reset(made);
		answers.chooser = made;
		return *made;
	}
};

}

// Two values at 320x240: the frame at (15, 42), 157 high; message line at
// y 70. Fields first fit the unbounded range (98 wide), then the opener's.
TEST(DialogWithValues, TwoValueFramePlacesEveryControl)
{
	Stage s;
	DialogWithValues& dialog = s.values(DialogWithValues::ValueStyleEnterTwoValues);
	dialog.setValueOneCaption("Enter start scale:");
	dialog.setValueTwoCaption("Enter end scale:");
	const UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
	EXPECT_EQ(0x12345678, dialog.getID());
	// Centred with integer halving: 120 − 157 / 2 = 120 − 78 = 42. The message line is 28 below,
	// at 70.
	EXPECT_EQ(UxPoint(15, 42), frame->getLocation());
	EXPECT_EQ(UxSize(290, 157), frame->getSize());
	EXPECT_EQ("System request", std::string(frame->getCaption().getStrBuffer()));
	// Each text is 8 px per character plus the shadow pixel, so "Scale" is 5 × 8 + 1 = 41 wide, at
	// 160 − 20.
	std::vector<ControlPlace> rects = {
		// Texts with their shadow one pixel wider and higher.
		{ 1, 160 - 20, 70, 41, 9, "Scale" },
		{ 2, 160 - 72, 90, 145, 9, "Enter start scale:" },
		{ 3, 160 - 64, 122, 129, 9, "Enter end scale:" },
		{ ONE, 94, 102, 98, 12, "" },
		{ 101, 194, 102, 16, 11, "+" },
		{ 102, 211, 102, 16, 11, "-" },
		{ TWO, 94, 134, 98, 12, "" },
		{ 201, 194, 134, 16, 11, "+" },
		{ 202, 211, 134, 16, 11, "-" },
		{ OK, 95, 158, 60, 11, "Ok" },
		{ CANCEL, 165, 158, 60, 11, "Cancel" },
	};
	// The keypad is placed from the frame's bottom edge, 42 + 157 = 199.
	const std::vector<ControlPlace> keys = keypadPlaces(42 + 157);
	rects.insert(rects.end(), keys.begin(), keys.end());
	expectPlaces(s, dialog, rects);
	EXPECT_EQ("0", s.text(dialog, ONE));
	EXPECT_EQ("0", s.text(dialog, TWO));

	// 0 to 100 with 2 decimals: "100.00" is 6 characters, 48 px; -1 to 1
	// with 1: "-1.0", 32 px.
	dialog.setValueOneRange(0.0f, 100.0f, 2);
	dialog.setValueTwoRange(-1.0f, 1.0f, 1);
	// Each field is its text width plus 10, followed by a 2 px gap, "+" 16 wide, a 1 px gap and
	// "-" 16 wide, with the group centred on 160. For value one: 114 + 58 + 2 = 174, then 174 + 17
	// = 191, ending at 207.
	expectPlaces(s, dialog,
	             { { ONE, 114, 102, 58, 12, "" }, { 101, 174, 102, 16, 11, "" },
	               { 102, 191, 102, 16, 11, "" }, { TWO, 122, 134, 42, 12, "" },
	               { 201, 166, 134, 16, 11, "" }, { 202, 183, 134, 16, 11, "" } });
	// The stored 0 is redrawn with each field's own number of decimals.
	EXPECT_EQ("0.00", s.text(dialog, ONE));
	EXPECT_EQ("0.0", s.text(dialog, TWO));
}

TEST(DialogWithValues, OneValueFrameHasNoSecondFieldAndTabDoesNothing)
{
	Stage s;
	DialogWithValues& dialog = s.values(DialogWithValues::ValueStyleEnterOneValue, "Size");
	// One value row fewer: 157 − 32 = 125, and the frame moves down to 120 − 62 = 58.
	EXPECT_EQ(UxSize(290, 125), dialog.getMessageBoxContainer()->getSize());
	for (ux_int32 id : { 3, TWO, 201, 202 })
		EXPECT_EQ(nullptr, s.control(dialog, id)) << id;
	std::vector<ControlPlace> rects = { { OK, 95, 142, 60, 11, "Ok" }, { CANCEL, 165, 142, 60, 11, "Cancel" } };
	const std::vector<ControlPlace> keys = keypadPlaces(58 + 125);
	rects.insert(rects.end(), keys.begin(), keys.end());
	expectPlaces(s, dialog, rects);

	dialog.setValueOne(3.0f);
	dialog.show(true);
	ASSERT_TRUE(s.field(dialog, ONE)->isEditing());
	UxEvent tab = UxEvent::key(EventKeyPress, VK_TAB, 15, 0);
	s.stage.screen.raiseEvent(&tab);
	// The dialog consumes Tab by clearing the event's ID, even with no second field to move to.
	EXPECT_EQ(EventInvalid, tab.getID());
	EXPECT_TRUE(s.field(dialog, ONE)->isEditing());
	// Typing appends to the shown "3", so Ok reads 35; value two was never set and reads 0.
	s.type("5");
	s.click(dialog, OK);
	EXPECT_EQ(35.0f, s.answers.one);
	EXPECT_EQ(0.0f, s.answers.two);
	EXPECT_FALSE(s.isOpen(dialog));
}

// Each case: a fresh two-value dialog, value one in the case's range
// with 2 decimals, started at 1 and shown; what the user does; what the
// responder reads at Ok and what the field shows after.
TEST(DialogWithValues, ValuesAreClampedStepsStayInRangeAndTypedTextsAreRead)
{
	struct Case
	{
		const char* what;
		float minimum, maximum;
		// Runs after show and before Ok, on the case's own stage and dialog.
		std::function<void(Stage&, DialogWithValues&)> act;
		float read;
		const char* shown;
	};
	// With a step of 0.01 from 1, "+" gives 1.01 and "-" gives 0.99. Text is read as its leading
	// number, or 0 if there is none, and then clamped to the range. A typed value within the range
	// is stored unrounded and only shown with 2 decimals.
	const Case cases[] = {
		{ "opener's value above the range", 0, 100, [](Stage&, DialogWithValues& d) { d.setValueOne(250.0f); }, 100.0f,
		  "100.00" },
		{ "opener's value below the range", 0, 100, [](Stage&, DialogWithValues& d) { d.setValueOne(-3.0f); }, 0.0f,
		  "0.00" },
		{ "+ adds the step", 0, 100, [](Stage& s, DialogWithValues& d) { s.click(d, 101); }, 1.01f, "1.01" },
		{ "- takes the step", 0, 100, [](Stage& s, DialogWithValues& d) { s.click(d, 102); }, 0.99f, "0.99" },
		{ "+ at the maximum stays",
		  0, 1, [](Stage& s, DialogWithValues& d) { s.click(d, 101); }, 1.0f, "1.00" },
		{ "- at the minimum stays", 1, 5, [](Stage& s, DialogWithValues& d) { s.click(d, 102); }, 1.0f, "1.00" },
		{ "typed 12abc", 0, 100, [](Stage& s, DialogWithValues&) { s.retype("12abc"); }, 12.0f, "12.00" },
		{ "typed abc is 0, raised to the minimum", 5, 10, [](Stage& s, DialogWithValues&) { s.retype("abc"); }, 5.0f,
		  "5.00" },
		{ "typed beyond the range", 0, 100, [](Stage& s, DialogWithValues&) { s.retype("1000"); }, 100.0f, "100.00" },
		{ "typed nan counts as 0", -10, 10, [](Stage& s, DialogWithValues&) { s.retype("nan"); }, 0.0f, "0.00" },
		{ "typed 1.234 stays 1.234, shows 1.23", 0, 100, [](Stage& s, DialogWithValues&) { s.retype("1.234"); },
		  1.234f, "1.23" },
		{ "a ninth character is not typed", 0, 1e9f, [](Stage& s, DialogWithValues&) { s.retype("1234567890"); },
		  12345678.0f, "12345678.00" },
		{ "an unchanged text keeps the stored value", 0, 100,
		  [](Stage&, DialogWithValues& d) { d.setValueOne(2.345f); },
		  2.345f, "2.35" },
		{ "keypad keys type into the field", 0, 100,
		  [](Stage& s, DialogWithValues& d) {
			  // Four clicks on 1016 clear the four characters of "1.00", as two clear "42" in the
			  // chooser test below; the next three on-screen keys type the text read as 2.5.
			  for (int i = 0; i < 4; i++)
				  s.click(d, 1016);
			  for (ux_int32 id : { 1001, 1012, 1004 })
				  s.click(d, id);
		  },
		  2.5f, "2.50" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Stage s;
		DialogWithValues& dialog = s.values(DialogWithValues::ValueStyleEnterTwoValues);
		// The range is set before the start value, so 1 is clamped by it: for 0 to 1 it is the
		// maximum, for 1 to 5 the minimum.
		dialog.setValueOneRange(c.minimum, c.maximum, 2);
		dialog.setValueOneIncreaseStep(0.01f);
		dialog.setValueOne(1.0f);
		dialog.show(true);
		c.act(s, dialog);
		s.click(dialog, OK);
		EXPECT_EQ(std::vector<std::string>{ "Okay" }, s.answers.actions);
		// EXPECT_FLOAT_EQ allows for the few units in the last place that 1.01 and 0.99 may lose
		// when stepped in float.
		EXPECT_FLOAT_EQ(c.read, s.answers.one);
		EXPECT_EQ(c.shown, s.text(dialog, ONE));
		EXPECT_FALSE(s.isOpen(dialog));
	}
}

TEST(DialogWithValues, HoldingPlusRepeatsTheStep)
{
	Stage s;
	DialogWithValues& dialog = s.values(DialogWithValues::ValueStyleEnterTwoValues);
	dialog.setValueTwoRange(0.0f, 10.0f, 1);
	dialog.setValueTwoIncreaseStep(0.5f);
	dialog.show(true);
	const UxControl* plus = s.control(dialog, 201);
	const UxPoint at(plus->getLocation().x + 4, plus->getLocation().y + 4);
	// The press and each repeat add a step, and the release adds none: 3 × 0.5 = 1.5, shown with
	// the range's one decimal.
	s.stage.raise({ UxEvent(EventLeftButtonDown, at), UxEvent(EventLeftButtonRepeat, at),
	                UxEvent(EventLeftButtonRepeat, at), UxEvent(EventLeftButtonUp, at) });
	EXPECT_EQ(1.5f, dialog.getValueTwo());
	EXPECT_EQ("1.5", s.text(dialog, TWO));
}

// Tab moves the edit between the two fields, committing the one left; a
// button's change rewrites both fields, dropping an edit in progress.
TEST(DialogWithValues, TabSwitchesFieldsAndButtonsDropAnEditInProgress)
{
	Stage s;
	DialogWithValues& dialog = s.values(DialogWithValues::ValueStyleEnterTwoValues);
	dialog.setValueOneRange(0.0f, 100.0f, 2);
	dialog.setValueTwoRange(0.0f, 100.0f, 2);
	dialog.show(true);
	s.retype("7");
	s.key(VK_TAB);
	// Tab commits the text of the field it leaves, so 7 is stored before the edit moves to field
	// two.
	EXPECT_EQ(7.0f, dialog.getValueOne());
	EXPECT_FALSE(s.field(dialog, ONE)->isEditing());
	ASSERT_TRUE(s.field(dialog, TWO)->isEditing());
	EXPECT_EQ(s.field(dialog, TWO), dialog.getMessageBoxContainer()->getFocusedControl());
	s.retype("55");
	EXPECT_EQ("55", s.text(dialog, TWO));
	// Value one's unset step moves it from 7 to 8. Rewriting both fields discards the uncommitted
	// "55", leaving the stored 0.
	s.click(dialog, 101);
	EXPECT_EQ(8.0f, dialog.getValueOne());
	EXPECT_EQ("0.00", s.text(dialog, TWO));
	EXPECT_EQ(0.0f, dialog.getValueTwo());

	s.key(VK_TAB);
	EXPECT_TRUE(s.field(dialog, ONE)->isEditing());
	s.retype("9");
	s.key(VK_TAB);
	EXPECT_TRUE(s.field(dialog, TWO)->isEditing());
	s.retype("3");
	s.click(dialog, OK);
	EXPECT_EQ(9.0f, s.answers.one);
	EXPECT_EQ(3.0f, s.answers.two);
}

TEST(DialogWithValues, CancelLeavesTheStoredValuesAndCloses)
{
	Stage s;
	DialogWithValues& dialog = s.values(DialogWithValues::ValueStyleEnterTwoValues);
	dialog.setValueOneRange(0.0f, 100.0f, 2);
	dialog.setValueOne(4.0f);
	dialog.show(true);
	ASSERT_TRUE(s.isOpen(dialog));
	s.click(dialog, CANCEL);
	// Cancel reads no value, because Answers reads the values only at Okay.
	EXPECT_EQ(std::vector<std::string>{ "Cancel" }, s.answers.actions);
	EXPECT_FALSE(s.isOpen(dialog));
}

TEST(DialogQuickChooseInstrument, FrameHasOneHexFieldWithTheKeypad)
{
	Stage s;
	DialogQuickChooseInstrument& dialog = s.chooser();
	dialog.setValueCaption("Enter hex value:");
	EXPECT_EQ(UxSize(290, 125), dialog.getMessageBoxContainer()->getSize());
	// 0 to 255: "ff" and one more character, 24 px; the field 34 wide.
	std::vector<ControlPlace> rects = {
		{ 2, 160 - 64, 58 + 28 + 20, 129, 9, "Enter hex value:" },
		{ 100, 160 - 34, 58 + 28 + 32, 34, 12, "" },
		{ 101, 162, 118, 16, 11, "+" },
		{ 102, 179, 118, 16, 11, "-" },
		{ OK, 95, 142, 60, 11, "Ok" },
		{ CANCEL, 165, 142, 60, 11, "Cancel" },
	};
	// The keypad sits below the frame's bottom at 58 + 125 = 183. The field, 24 + 10 = 34 wide,
	// starts at 126, "+" at 126 + 34 + 2 = 162 and "-" 17 further.
	const std::vector<ControlPlace> keys = keypadPlaces(58 + 125);
	rects.insert(rects.end(), keys.begin(), keys.end());
	expectPlaces(s, dialog, rects);
	// There is no second field, so no control has ID 200.
	EXPECT_EQ(nullptr, s.control(dialog, 200));

	dialog.setValue(5);
	EXPECT_EQ("5", s.text(dialog, 100));
	// Values are clamped to 0 through 255 and shown in lowercase hex without a leading zero: 300
	// shows "ff", and -1 reads 0.
	dialog.setValue(300);
	EXPECT_EQ("ff", s.text(dialog, 100));
	dialog.setValue(-1);
	EXPECT_EQ(0, dialog.getValue());
}

TEST(DialogQuickChooseInstrument, KeypadKeysAndNibbles)
{
	const struct
	{
		ux_uint16 key;
		ux_uint32 digit;
	} keys[] = { { 96, 0 }, { 101, 5 }, { 105, 9 }, { 111, 0xA }, { 106, 0xB }, { 109, 0xC },
		         { 107, 0xD }, { 108, 0xE }, { 110, 0xF }, { '5', 0xFFFF }, { 112, 0xFFFF }, { 95, 0xFFFF } };
	// Keys with no digit give 0xFFFF.
	for (const auto& k : keys)
		EXPECT_EQ(k.digit, DialogQuickChooseInstrument::numPadKeyToValue(k.key)) << k.key;
	const struct
	{
		const char* text;
		ux_int32 nibble;
	} nibbles[] = { { "0", 0 }, { "9x", 9 }, { "a", 10 }, { "F", 15 }, { "g", 0 }, { "", 0 }, { " 1", 0 } };
	// Only the first character counts: "9x" is 9, and a non-hex first character, a space or an
	// empty text gives 0.
	for (const auto& n : nibbles)
		EXPECT_EQ(n.nibble, DialogQuickChooseInstrument::getNibble(n.text)) << n.text;
}

// Opened as the keypad opens it: the opening key's digit entered and the
// key swallowed until it is released.
TEST(DialogQuickChooseInstrument, SecondKeypadDigitAnswersOkay)
{
	struct Case
	{
		const char* what;
		ux_uint16 openingKey;
		ux_int32 start;
		std::vector<ux_uint16> keypadKeys;
		bool okClicked;
		ux_int32 chosen;
		const char* shown;
	};
	const Case cases[] = {
		{ "5 then 3", VK_NUMPAD5, 5, { VK_NUMPAD3 }, false, 0x53, "53" },
		{ "/ then *", 111, 0xA, { 106 }, false, 0xAB, "ab" },
		{ "- then +", 109, 0xC, { 107 }, false, 0xCD, "cd" },
		{ "Enter then .", 108, 0xE, { 110 }, false, 0xEF, "ef" },
		{ "0 then 0 chooses 0", VK_NUMPAD0, 0, { VK_NUMPAD0 }, false, 0, "0" },
		{ "no digit: ff, a third digit answers nothing", 'V', 255, { VK_NUMPAD3 }, true, 255, "ff" },
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		Stage s;
		DialogQuickChooseInstrument& dialog = s.chooser();
		// The opening key's digit becomes the start value; a key with no digit gives 0xFFFF, which
		// is clamped to 255.
		dialog.setValue((ux_int32)DialogQuickChooseInstrument::numPadKeyToValue(c.openingKey));
		EXPECT_EQ(c.start, dialog.getValue());
		// The swallowed key's character and its release, raised next, must not type into the
		// field.
		dialog.setKeyToSwallow((ux_int16)c.openingKey);
		dialog.show(true);
		// The opening key's own character and release.
		s.stage.raise(UxEvent::character('5'));
		s.stage.raise(UxEvent::key(EventKeyRelease, c.openingKey, 0, 0));
		for (ux_uint16 key : c.keypadKeys)
			s.key(key);
		// A second keypad digit completes start × 16 + digit, so 5 then 3 gives 0x53, and then
		// answers Okay and closes at once. In the 'V' case the key answers nothing, and Ok must be
		// clicked.
		EXPECT_EQ(c.okClicked, s.isOpen(dialog));
		EXPECT_EQ(c.okClicked ? 0u : 1u, s.answers.actions.size());
		if (c.okClicked)
			s.click(dialog, OK);
		EXPECT_EQ(std::vector<std::string>{ "Okay" }, s.answers.actions);
		EXPECT_EQ(c.chosen, s.answers.chosen);
		EXPECT_EQ(c.shown, s.text(dialog, 100));
		EXPECT_FALSE(s.isOpen(dialog));
	}
}

TEST(DialogQuickChooseInstrument, MainKeyboardTypesNothingButTheOnScreenKeypadDoes)
{
	Stage s;
	DialogQuickChooseInstrument& dialog = s.chooser();
	dialog.setValue(4);
	dialog.show(true);
	// Main keyboard keys, digits or letters, leave the field as it was and answer nothing.
	s.key('3', '3');
	s.key('A', 'a');
	EXPECT_EQ("4", s.text(dialog, 100));
	EXPECT_TRUE(s.isOpen(dialog));
	// The on-screen keys type but answer nothing by themselves.
	s.click(dialog, 1001);
	EXPECT_EQ("42", s.text(dialog, 100));
	EXPECT_TRUE(s.answers.actions.empty());
	// Two clicks on 1016 empty "42", and Ok then reads the empty text as 0.
	s.click(dialog, 1016);
	s.click(dialog, 1016);
	s.click(dialog, OK);
	EXPECT_EQ(0, s.answers.chosen) << "an empty text reads as 0";

	// The same dialog is shown again after closing; clearing the record keeps the second read
	// apart from the first.
	s.answers.actions.clear();
	dialog.setValue(0x7);
	dialog.show(true);
	s.click(dialog, OK);
	EXPECT_EQ(7, s.answers.chosen) << "a single digit reads as itself";
}

TEST(DialogQuickChooseInstrument, PlusAndMinusStayWithinTheRange)
{
	Stage s;
	DialogQuickChooseInstrument& dialog = s.chooser();
	dialog.setValue(255);
	dialog.show(true);
	// With a step of 1 in the range 0 to 255, a step past either end is refused, and 254 shows as
	// "fe".
	s.click(dialog, 101);
	EXPECT_EQ(255, dialog.getValue());
	s.click(dialog, 102);
	EXPECT_EQ(254, dialog.getValue());
	EXPECT_EQ("fe", s.text(dialog, 100));
	// setValue works while the dialog is shown: "-" at 0 stays at 0, and "+" then shows "1".
	dialog.setValue(0);
	s.click(dialog, 102);
	EXPECT_EQ(0, dialog.getValue());
	s.click(dialog, 101);
	EXPECT_EQ("1", s.text(dialog, 100));
}
