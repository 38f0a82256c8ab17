// Dialog frames: the standard boxes and their responder calls, the wrapped
// Okay box, the keypad, swallowed keys, dragging and the frame's painting.
#include "ui/DialogResponder.h"
#include "ui/UxButton.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"
#include "base/UxUIConfig.h"
#include "ui/support/EventBuilders.h"
#include "ui/support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
	// Writes down which actions ran, with the dialog they got, and answers
	// with a chosen result.
	class RecordingResponder : public DialogResponder
	{
	public:
		// Action names in call order; senders holds the matching dialog for each entry at the same
		// index.
		std::vector<std::string> actions;
		std::vector<UxObject*> senders;
		// Returned by every action; the tests expect 0 to close the dialog and any other value to
		// keep it open.
		ux_int32 result = 0;

		ux_int32 ActionOkay(UxObject* sender) override { return record("Okay", sender); }
		ux_int32 ActionCancel(UxObject* sender) override { return record("Cancel", sender); }
		ux_int32 ActionNo(UxObject* sender) override { return record("No", sender); }

	private:
		ux_int32 record(const char* action, UxObject* sender)
		{
			actions.push_back(action);
			senders.push_back(sender);
			return result;
		}
	};

	// Stands for a list box: takes the focus and writes down the key
	// events it gets with their three words.
	class FakeListBox : public UxControl
	{
	public:
		// A copy of one key event's three words and its data size; the keypad test expects size 6
		// on the key press and 4 on the character.
		struct Key
		{
			EEventDescriptor id;
			ux_uint16 virtualKey, scanCode, character;
			ux_uint32 size;
		};
		std::vector<Key> keys;
		// The answer to isListBox; a test clears it to check that the keypad types only into a
		// focused list.
		bool listBox = true;

		FakeListBox(UxScreen* screen, const UxPoint& at) : UxControl(900, screen, nullptr, at, UxSize(40, 12)) {}

		// Records only key press, character and key release events and answers 0 to everything.
		int dispatchEvent(UxEvent* event) override
		{
			EEventDescriptor id = event->getID();
			if (id == EventKeyPress || id == EventCharacter || id == EventKeyRelease)
				keys.push_back({ id, event->getWord(0), event->getWord(1), event->getWord(2), event->getDataSize() });
			return 0;
		}
		void paint(UxGraphicsAbstract*) override {}
		// Taking focus lets the dialog hand focus to this control when shown, which the keypad
		// tests assert.
		bool gainsFocus() const override { return true; }
		bool isListBox() const override { return listBox; }

		// Rebuilds the typed text from the first word of each character event, so three '5'
		// characters give "555".
		std::string typed() const
		{
			std::string text;
			for (const Key& key : keys)
			{
				if (key.id == EventCharacter)
					text += (char)key.virtualKey;
			}
			return text;
		}
	};

	// Uses integer halves: a 60 × 11 button at (95, 131) gives (125, 136).
	UxPoint centreOf(const UxControl* control)
	{
		return UxPoint(control->getLocation().x + control->getSize().width / 2,
		               control->getLocation().y + control->getSize().height / 2);
	}

	class DialogTest : public ::testing::Test
	{
	protected:
		ScreenFixture stage;
		RecordingResponder responder;

		// Looks the button up in the frame by id; a missing id fails the ASSERT, which returns
		// from this helper without clicking.
		void click(UxDialogBase& dialog, ux_int32 buttonID)
		{
			UxControl* button = dialog.getMessageBoxContainer()->getControlByID(buttonID);
			ASSERT_NE(nullptr, button) << buttonID;
			stage.raise(leftClick(centreOf(button)));
		}

		// A dialog counts as open exactly while its frame is the screen's modal control.
		bool isOpen(const UxDialogBase& dialog) const
		{
			return stage.screen.getModalControl() == dialog.getMessageBoxContainer();
		}
	};

	// A dialog with a keypad: the keys for '5' and '.' and a list (the fake
	// unless another is made) 20 pixels into the frame.
	class KeypadDialog : public UxDialogBase
	{
	public:
		// Set only when no makeList is given; with a real list it stays null.
		FakeListBox* list = nullptr;

		// makeList lets a test put a real list in place of the fake one at the same spot, 20
		// pixels right and down from the frame's corner.
		explicit KeypadDialog(UxScreen* screen, std::function<UxControl*(const UxPoint&)> makeList = nullptr) :
			UxDialogBase(screen, nullptr, 7, "Keys", "Type")
		{
			UxMessageBoxContainer* frame = getMessageBoxContainer();
			const UxPoint at = frame->getLocation();
			const UxPoint listAt(at.x + 20, at.y + 20);
			if (makeList)
				frame->addControl(makeList(listAt));
			else
				frame->addControl(list = new FakeListBox(screen, listAt));
			// The tests show id 1004 typing '5' and id 1012 typing the period into the focused
			// list.
			addKey(1004, "5", UxPoint(at.x + 200, at.y + 40));
			addKey(1012, ".", UxPoint(at.x + 220, at.y + 40));
		}

	private:
		void addKey(ux_int32 id, const char* text, const UxPoint& at)
		{
			// The button's listener is the dialog itself, so its clicks reach UxDialogBase, which
			// turns them into key events.
			UxButton* key = new UxButton(id, getScreen(), this, at, UxSize(16, 12));
			key->setText(text);
			getMessageBoxContainer()->addControl(key);
		}
	};
}

TEST_F(DialogTest, StandardButtonsRunTheirActionsAndCloseOnZero)
{
	const struct
	{
		UxDialogBase::MessageBoxTypes type;
		ux_int32 button;
		const char* action;
	} cases[] = {
		{ UxDialogBase::MessageBox_OKAY, 31000, "Okay" },
		{ UxDialogBase::MessageBox_YESNO, 31000, "Okay" },
		// The two-button box's No is the Cancel button.
		{ UxDialogBase::MessageBox_YESNO, 31002, "Cancel" },
		{ UxDialogBase::MessageBox_YESNOCANCEL, 31000, "Okay" },
		{ UxDialogBase::MessageBox_YESNOCANCEL, 31001, "No" },
		{ UxDialogBase::MessageBox_YESNOCANCEL, 31002, "Cancel" },
	};
	for (const auto& c : cases)
	{
		// Each case runs with result 0 and 1 to check that only a zero answer closes the frame.
		for (ux_int32 result : { 0, 1 })
		{
			SCOPED_TRACE(std::to_string(c.type) + " button " + std::to_string(c.button) + " result " +
			             std::to_string(result));
			// The responder is shared across iterations, so its records are reset before each new
			// dialog.
			responder.actions.clear();
			responder.senders.clear();
			responder.result = result;
			UxDialogBase dialog(&stage.screen, &responder, 42, "Question?", c.type);
			EXPECT_EQ(42, dialog.getID());
			dialog.show(true);
			ASSERT_TRUE(isOpen(dialog));
			click(dialog, c.button);
			EXPECT_EQ(std::vector<std::string>{ c.action }, responder.actions);
			ASSERT_EQ(1u, responder.senders.size());
			// The sender is the dialog object, not the button or the frame.
			EXPECT_EQ(static_cast<UxObject*>(&dialog), responder.senders[0]);
			EXPECT_EQ(result != 0, isOpen(dialog));
			// Hides the frame that a nonzero result left modal before the dialog goes out of
			// scope.
			dialog.show(false);
		}
	}
}

TEST_F(DialogTest, HoldingAStandardButtonRepeatsNothing)
{
	UxDialogBase dialog(&stage.screen, &responder, 1, "Question?", UxDialogBase::MessageBox_YESNO);
	dialog.show(true);
	const UxPoint yes = centreOf(dialog.getMessageBoxContainer()->getControlByID(31000));
	// The down and repeat events alone must run no action; only the release on the button acts.
	stage.raise({ UxEvent(EventLeftButtonDown, yes), UxEvent(EventLeftButtonRepeat, yes),
	              UxEvent(EventLeftButtonRepeat, yes) });
	EXPECT_TRUE(responder.actions.empty());
	EXPECT_TRUE(isOpen(dialog));
	stage.raise(UxEvent(EventLeftButtonUp, yes));
	EXPECT_EQ(std::vector<std::string>{ "Okay" }, responder.actions);
}

TEST_F(DialogTest, WithoutResponderEveryButtonCloses)
{
	for (ux_int32 button : { 31000, 31001, 31002 })
	{
		// With no responder there is no answer to keep the frame open, so each of Yes, No and
		// Cancel closes it.
		UxDialogBase dialog(&stage.screen, nullptr, 1, "Question?", UxDialogBase::MessageBox_YESNOCANCEL);
		dialog.show(true);
		click(dialog, button);
		EXPECT_FALSE(isOpen(dialog)) << button;
		EXPECT_EQ(nullptr, stage.screen.getModalControl());
	}
}

TEST_F(DialogTest, StandardBoxesPlaceTheirButtonsUnderTheCentre)
{
	// 290 x 74, centred on 320 x 240: the frame at (15, 83), the buttons
	// 26 above its bottom.
	const struct
	{
		UxDialogBase::MessageBoxTypes type;
		std::vector<std::pair<ux_int32, ux_int32>> buttons;  // id, x
		std::vector<const char*> texts;
	} cases[] = {
		{ UxDialogBase::MessageBox_YESNO, { { 31000, 95 }, { 31002, 165 } }, { "Yes", "No" } },
		{ UxDialogBase::MessageBox_YESNOCANCEL,
		  { { 31000, 60 }, { 31001, 130 }, { 31002, 200 } },
		  { "Yes", "No", "Cancel" } },
	};
	for (const auto& c : cases)
	{
		UxDialogBase dialog(&stage.screen, nullptr, 1, "Sure?", c.type);
		UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
		// (320 - 290) / 2 = 15 and (240 - 74) / 2 = 83; the buttons' y is 83 + 74 - 26 = 131.
		EXPECT_EQ(UxPoint(15, 83), frame->getLocation());
		EXPECT_EQ(UxSize(290, 74), frame->getSize());
		EXPECT_STREQ("System request", frame->getCaption());
		// Building the dialog does not show its frame; show(true) does.
		EXPECT_FALSE(frame->isVisible());
		for (size_t i = 0; i < c.buttons.size(); i++)
		{
			const auto* button = static_cast<UxButton*>(frame->getControlByID(c.buttons[i].first));
			ASSERT_NE(nullptr, button);
			// The button row is centred on x 160 with a 70-pixel pitch: 95..225 for two buttons
			// and 60..260 for three.
			EXPECT_EQ(UxPoint(c.buttons[i].second, 131), button->getLocation()) << c.buttons[i].first;
			EXPECT_EQ(UxSize(60, 11), button->getSize());
			EXPECT_STREQ(c.texts[i], button->getText());
		}
		const auto* text = static_cast<UxStaticText*>(frame->getControlByID(1));
		ASSERT_NE(nullptr, text);
		// The message is centred by 8-pixel characters: "Sure?" is 5 × 8 = 40 wide, giving x 140,
		// with y 28 below the frame's top.
		EXPECT_EQ(UxPoint(160 - 5 * 8 / 2, 83 + 28), text->getLocation());
	}
}

TEST_F(DialogTest, OkayBoxWrapsItsMessageIntoLines)
{
	// Blanks at index 30 and 35: the line ends after the one at 30.
	const std::string forty = std::string(30, 'a') + " bbbb cccc";
	ASSERT_EQ(40u, forty.size());
	const std::string noBlanks(70, 'x');
	// A blank right on the first character that no longer fits (index 33).
	const std::string blankAt33 = std::string(33, 'y') + " tail";
	const struct
	{
		std::string message;
		std::vector<std::string> lines;
	} cases[] = {
		{ "Short", { "Short" } },
		{ forty, { std::string(30, 'a') + " ", "bbbb cccc" } },
		{ noBlanks, { std::string(33, 'x'), std::string(33, 'x'), "xxxx" } },
		{ blankAt33, { std::string(33, 'y') + " ", "tail" } },
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.message);
		UxDialogBase dialog(&stage.screen, nullptr, 3, "Caption", c.message.c_str());
		UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
		// Each line adds 12 pixels to a 62-pixel base, so one line gives the standard 74 and two
		// lines give 86 with top 120 - 43 = 77.
		const ux_int32 height = (ux_int32)c.lines.size() * 12 + 62;
		const ux_int32 top = 120 - height / 2;
		EXPECT_EQ(UxPoint(15, top), frame->getLocation());
		EXPECT_EQ(UxSize(290, height), frame->getSize());
		EXPECT_STREQ("Caption", frame->getCaption());
		for (size_t i = 0; i < c.lines.size(); i++)
		{
			// The static texts take ids 1, 2, … in line order.
			const auto* line = static_cast<UxStaticText*>(frame->getControlByID((ux_int32)i + 1));
			ASSERT_NE(nullptr, line) << i;
			EXPECT_STREQ(c.lines[i].c_str(), line->getText());
			EXPECT_EQ(UxPoint(160 - (ux_int32)c.lines[i].size() * 8 / 2, top + (ux_int32)i * 12 + 28),
			          line->getLocation());
		}
		// No static text follows the last line's id.
		EXPECT_EQ(nullptr, frame->getControlByID((ux_int32)c.lines.size() + 1));
		const auto* okay = static_cast<UxButton*>(frame->getControlByID(31000));
		ASSERT_NE(nullptr, okay);
		EXPECT_STREQ("Okay", okay->getText());
		// The Okay button is centred (160 - 30 = 130) and 26 pixels above the frame's bottom.
		EXPECT_EQ(UxPoint(130, top + height - 26), okay->getLocation());
	}
	// With a box type instead of a message, the fourth string is the message and the caption is
	// fixed.
	UxDialogBase typed(&stage.screen, nullptr, 3, "Message", UxDialogBase::MessageBox_OKAY);
	EXPECT_STREQ("System Request", typed.getMessageBoxContainer()->getCaption());
	EXPECT_EQ(UxSize(290, 74), typed.getMessageBoxContainer()->getSize());
}

TEST_F(DialogTest, HeldKeypadKeyTypesIntoTheFocusedListOnly)
{
	KeypadDialog dialog(&stage.screen);
	dialog.show(true);
	// Showing the dialog puts focus on the fake list, the frame's first focusable control.
	ASSERT_TRUE(dialog.getMessageBoxContainer()->hasFocus(dialog.list));
	UxControl* five = dialog.getMessageBoxContainer()->getControlByID(1004);
	const UxPoint at = centreOf(five);
	stage.raise(UxEvent(EventLeftButtonDown, at));
	stage.raise(UxEvent(EventLeftButtonRepeat, at));
	stage.raise(UxEvent(EventLeftButtonRepeat, at));
	stage.raise(UxEvent(EventLeftButtonUp, at));
	EXPECT_EQ("555", dialog.list->typed());
	// Three presses, three characters and three releases: one of each per down or repeat.
	ASSERT_EQ(9u, dialog.list->keys.size());
	const FakeListBox::Key& down = dialog.list->keys[0];
	EXPECT_EQ(EventKeyPress, down.id);
	EXPECT_EQ('5', down.virtualKey);
	EXPECT_EQ(6, down.scanCode);
	EXPECT_EQ('5', down.character);
	EXPECT_EQ(6u, down.size);
	EXPECT_EQ(4u, dialog.list->keys[1].size);
	EXPECT_EQ(6, dialog.list->keys[1].scanCode);

	// The focus on a control that is no list: the keypad types nothing.
	dialog.list->keys.clear();
	// The focus stays on the same control, but it no longer reports itself as a list.
	dialog.list->listBox = false;
	stage.raise(leftClick(at));
	EXPECT_TRUE(dialog.list->keys.empty());
}

TEST_F(DialogTest, KeypadPointGoesDownAsThePeriodKeyNotAsDelete)
{
	KeypadDialog dialog(&stage.screen);
	dialog.show(true);
	stage.raise(leftClick(centreOf(dialog.getMessageBoxContainer()->getControlByID(1012))));
	ASSERT_EQ(3u, dialog.list->keys.size());
	for (const FakeListBox::Key& key : dialog.list->keys)
		EXPECT_EQ(52, key.scanCode);
	EXPECT_EQ(190, dialog.list->keys[0].virtualKey);
	EXPECT_EQ('.', dialog.list->keys[1].virtualKey);
	EXPECT_EQ(190, dialog.list->keys[2].virtualKey);
}

// A real list being edited mid-text: the held '5' types three times, the
// '.' goes in where the cursor is and deletes nothing.
TEST_F(DialogTest, KeypadTypesIntoAListBeingEdited)
{
	UxListBox* list = nullptr;
	KeypadDialog dialog(&stage.screen, [&](const UxPoint& at) {
		// The list is made inside the dialog's constructor, so its listener is set after
		// construction.
		list = new UxListBox(900, &stage.screen, nullptr, at, UxSize(100, 12), true, true, false, false);
		list->addItem("1234");
		list->setSingleClickEdit(true);
		return list;
	});
	list->setListener(&dialog);
	dialog.show(true);
	// A press on the third character starts editing there.
	const UxPoint atThird(list->getLocation().x + 2 + 2 * 8 + 3, list->getLocation().y + 5);
	stage.raise(leftClick(atThird));
	ASSERT_TRUE(list->isEditing());
	ASSERT_EQ(2, list->getCursor());

	stage.raise(leftClick(centreOf(dialog.getMessageBoxContainer()->getControlByID(1012))));
	// The period goes in at index 2, leaving the cursor at 3, where the three held '5's land to
	// give "12.55534" and cursor 6.
	EXPECT_STREQ("12.34", *list->getItem(0));
	const UxPoint five = centreOf(dialog.getMessageBoxContainer()->getControlByID(1004));
	stage.raise({ UxEvent(EventLeftButtonDown, five), UxEvent(EventLeftButtonRepeat, five),
	              UxEvent(EventLeftButtonRepeat, five), UxEvent(EventLeftButtonUp, five) });
	EXPECT_STREQ("12.55534", *list->getItem(0));
	EXPECT_EQ(6, list->getCursor());
}

TEST_F(DialogTest, TheKeyThatOpenedTheDialogIsSwallowedUntilReleased)
{
	KeypadDialog dialog(&stage.screen);
	// The swallowed key is chosen before showing, for the key press that opened the dialog.
	dialog.setKeyToSwallow('A');
	dialog.show(true);
	stage.raise(UxEvent::key(EventKeyPress, 'A', 30, 'a'));
	stage.raise(UxEvent::character('a'));
	stage.raise(UxEvent::key(EventKeyPress, 'B', 48, 'b'));
	stage.raise(UxEvent::character('b'));
	// Character events never reach the fake list here, so B's press is the only record.
	ASSERT_EQ(1u, dialog.list->keys.size()) << "only B's key-down passes";
	EXPECT_EQ('B', dialog.list->keys[0].virtualKey);
	// The release of the swallowed key is dropped too, and it ends the swallowing.
	stage.raise(UxEvent::key(EventKeyRelease, 'A', 30, 'a'));
	EXPECT_EQ(1u, dialog.list->keys.size());
	// keyStroke gives press, character and release; three records arrive, so the character reaches
	// the list this time.
	stage.raise(keyStroke('A', 30, 'a'));
	EXPECT_EQ(4u, dialog.list->keys.size()) << "after the release A is a key like any";
}

TEST_F(DialogTest, DraggingKeepsEightPixelsOfTheFrameOnScreen)
{
	UxDialogBase dialog(&stage.screen, nullptr, 1, "Drag me", UxDialogBase::MessageBox_YESNO);
	UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
	dialog.show(true);
	UxControl* yes = frame->getControlByID(31000);
	const UxPoint yesAt = yes->getLocation();

	// A press on a button starts no drag.
	stage.raise(UxEvent(EventLeftButtonDown, centreOf(yes)));
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(10, 10)));
	stage.raise(UxEvent(EventLeftButtonUp, UxPoint(10, 10)));
	// A press that starts on a button leaves the frame where it was.
	EXPECT_EQ(UxPoint(15, 83), frame->getLocation());

	// Any free part of the frame starts one, in steps: beyond the limit
	// the frame stops with 8 pixels left; a point far off moves nothing.
	stage.raise(UxEvent(EventLeftButtonDown, UxPoint(20, 120)));
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(-250, 120)));
	// The drag is measured from the press point: 20 → -250 is -270, so x goes from 15 to -255.
	EXPECT_EQ(UxPoint(-255, 83), frame->getLocation());
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(-280, 120)));
	// -300 would put x at -285, but the frame must keep 8 of its 290 pixels on screen, so it stops
	// at -282.
	EXPECT_EQ(UxPoint(8 - 290, 83), frame->getLocation());
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(-1000, 120)));
	EXPECT_EQ(UxPoint(8 - 290, 83), frame->getLocation());
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(-280, 300)));
	// 120 → 300 is +180, so y would be 263, but it stops at 240 - 8 = 232.
	EXPECT_EQ(UxPoint(8 - 290, 240 - 8), frame->getLocation());
	stage.raise(UxEvent(EventLeftButtonUp, UxPoint(-280, 300)));
	// The frame's controls move by the frame's shift on release: -282 - 15 = -297 and 232 - 83 =
	// 149.
	EXPECT_EQ(UxPoint(yesAt.x - 297, yesAt.y + 149), yes->getLocation());

	// And back to the other corner: right and top keep 8 pixels as well.
	stage.raise(UxEvent(EventLeftButtonDown, UxPoint(0, 235)));
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(500, 0)));
	// A new press at (0, 235) starts from the shifted frame: x -282 + 500 = 218 and y 232 - 235 =
	// -3.
	EXPECT_EQ(UxPoint(218, -3), frame->getLocation());
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(600, -60)));
	// -282 + 600 = 318 is held to 320 - 8 = 312; y 232 - 295 = -63 is still within bounds.
	EXPECT_EQ(UxPoint(320 - 8, -63), frame->getLocation());
	stage.raise(UxEvent(EventLeftButtonDrag, UxPoint(600, -65)));
	// y -68 is held to 8 - 74 = -66, leaving 8 rows of the frame visible at the top.
	EXPECT_EQ(UxPoint(320 - 8, 8 - 74), frame->getLocation());
	stage.raise(UxEvent(EventLeftButtonUp, UxPoint(600, -65)));
	EXPECT_TRUE(isOpen(dialog));
}

TEST_F(DialogTest, FramePaintsBevelCaptionBarAndCentredCaption)
{
	UxDialogBase dialog(&stage.screen, nullptr, 1, "Paint", UxDialogBase::MessageBox_YESNO);
	dialog.show(true);
	const UxColor c = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorMessageBoxContainer);
	// The bevel colours are the frame colour scaled up and down.
	const UxColor light = c.scaled(87163), dark = c.scaled(32768);
	const ux_int32 x = 15, y = 83, w = 290, h = 74, caption = 8 + 7;
	const struct
	{
		ux_int32 x, y;
		UxColor color;
	} probes[] = {
		{ x + 10, y, light }, { x, y + 40, light },
		{ x + 10, y + 2, dark }, { x + 2, y + 40, dark },
		{ x + 10, y + h - 3, light }, { x + w - 3, y + 40, light },
		{ x + 10, y + h - 1, dark }, { x + w - 1, y + 40, dark },
		{ x + 10, y + caption - 1, dark }, { x + 10, y + caption, light },
		{ x + 10, y + 5, c },
	};
	for (const auto& probe : probes)
		EXPECT_EQ(probe.color, stage.device.pixel(probe.x, probe.y)) << probe.x << "," << probe.y;

	// "System request" centred: the first glyph in the static-text colour
	// over its black shadow one pixel right and down.
	const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	// "System request" is 14 characters of 8 pixels: 15 + 145 - 56 = 104.
	const ux_int32 textX = x + w / 2 - 14 * 8 / 2;
	const UxColor text = UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText);
	for (ux_uint32 row = 0; row < 8; row++)
	{
		for (ux_uint32 column = 0; column < 8; column++)
		{
			const bool ink = font->getGlyphBit('S', column, row);
			// A pixel whose up-left neighbour is ink but which has no ink itself must show the
			// black shadow.
			const bool shadow = column > 0 && row > 0 && font->getGlyphBit('S', column - 1, row - 1);
			if (ink || shadow)
			{
				EXPECT_EQ(ink ? text : UxColor(0, 0, 0), stage.device.pixel(textX + column, y + 4 + row))
					<< column << "," << row;
			}
		}
	}
}
