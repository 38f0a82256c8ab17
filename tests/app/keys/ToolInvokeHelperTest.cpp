// The tool dialogs the keys open, on the real value question and chooser:
// the remembered volume-scale values shared by the three scale tools, the
// chooser's first digit from the keypad key, the answers, no dialog while
// a box is up, and the whole road from the Tracker's keys.
#include "app/support/TrackerFixture.h"

#include "editing/PatternGrid.h"

#include "app/dialogs/DialogQuickChooseInstrument.h"
#include "app/dialogs/DialogWithValues.h"
#include "app/keys/ToolInvokeHelper.h"
#include "app/screen/Tracker.h"
#include "editing/PatternEditor.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/KeyModifiers.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr ux_int32 FIELD_ONE = DialogWithValues::LISTBOX_VALUE_ONE;
constexpr ux_int32 FIELD_TWO = DialogWithValues::LISTBOX_VALUE_TWO;

struct ToolFixture
{
	TrackerFixture app;
	ToolInvokeHelper& helper;

	ToolFixture() : helper(*app.tracker().getToolInvokeHelper()) {}

	DialogWithValues& values() const
	{
		DialogWithValues* dialog = dynamic_cast<DialogWithValues*>(helper.getDialog());
		EXPECT_NE(nullptr, dialog);
		return *dialog;
	}
	DialogQuickChooseInstrument& chooser() const
	{
		DialogQuickChooseInstrument* dialog = dynamic_cast<DialogQuickChooseInstrument*>(helper.getDialog());
		EXPECT_NE(nullptr, dialog);
		return *dialog;
	}
	UxControl* control(ux_int32 id) const { return helper.getDialog()->getMessageBoxContainer()->getControlByID(id); }
	std::string text(ux_int32 id) const
	{
		UxControl* shown = control(id);
		if (UxListBox* field = dynamic_cast<UxListBox*>(shown))
			return field->getItem(0)->getStrBuffer();
		return static_cast<UxStaticText*>(shown)->getText().getStrBuffer();
	}
	bool dialogOpen()
	{
		return helper.getDialog() && app.screen().getModalControl() == helper.getDialog()->getMessageBoxContainer();
	}

	// A key-down through the screen, as the keyboard delivers it; true
	// when it was consumed.
	bool press(ux_uint16 key, ux_uint32 modifiers = 0)
	{
		setForceKeyModifier(modifiers);
		UxEvent event = UxEvent::key(EventKeyPress, key, 0, 0);
		app.screen().raiseEvent(&event);
		clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
		return event.getID() == EventInvalid;
	}
	// Down, the character of a printable key, up.
	void stroke(ux_uint16 key, ux_uint32 modifiers = 0, char character = 0)
	{
		press(key, modifiers);
		if (character)
		{
			UxEvent typed = UxEvent::character((ux_uint16)character);
			app.screen().raiseEvent(&typed);
		}
		UxEvent up = UxEvent::key(EventKeyRelease, key, 0, 0);
		app.screen().raiseEvent(&up);
	}
	// The focused field emptied, then the text typed.
	void retype(const std::string& text)
	{
		for (int i = 0; i < 10; i++)
			stroke(VK_BACK);
		for (char c : text)
			stroke((ux_uint16)c, 0, c);
	}
	void click(ux_int32 id)
	{
		const UxControl* button = control(id);
		const UxPoint centre(button->getLocation().x + button->getSize().width / 2,
		                     button->getLocation().y + button->getSize().height / 2);
		for (EEventDescriptor id : { EventLeftButtonDown, EventLeftButtonUp })
		{
			UxEvent event(id, centre);
			app.screen().raiseEvent(&event);
		}
	}
};
}

TEST(ToolInvokeHelper, VolumeScaleValuesAreRememberedAcrossTheThreeTools)
{
	ToolFixture f;
	EXPECT_EQ(ToolInvokeHelper::NO_VALUE, f.helper.getLastStartValue());
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	ASSERT_TRUE(f.dialogOpen());
	DialogWithValues& first = f.values();
	EXPECT_EQ(0x12345678, first.getID());
	EXPECT_EQ("Volume scale pattern\xEF", f.text(1));
	EXPECT_EQ("Enter start scale:", f.text(DialogWithValues::STATICTEXT_VALUE_ONE_CAPTION));
	EXPECT_EQ("Enter end scale:", f.text(DialogWithValues::STATICTEXT_VALUE_TWO_CAPTION));
	EXPECT_EQ(0.0f, first.getValueOneRangeMin());
	EXPECT_EQ(100.0f, first.getValueOneRangeMax());
	EXPECT_EQ(0.0f, first.getValueTwoRangeMin());
	EXPECT_EQ(100.0f, first.getValueTwoRangeMax());
	EXPECT_EQ("1.00", f.text(FIELD_ONE));
	EXPECT_EQ("1.00", f.text(FIELD_TWO));
	// Both steps are 0.01.
	f.click(DialogWithValues::BUTTON_VALUE_ONE_PLUS);
	f.click(DialogWithValues::BUTTON_VALUE_TWO_MINUS);
	EXPECT_EQ("1.01", f.text(FIELD_ONE));
	EXPECT_EQ("0.99", f.text(FIELD_TWO));

	first.setValueOne(0.5f);
	first.setValueTwo(2.0f);
	f.click(UxDialogBase::MESSAGEBOX_BUTTON_YES);
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_EQ(0.5f, f.helper.getLastStartValue());
	EXPECT_EQ(2.0f, f.helper.getLastEndValue());

	for (ToolInvokeHelper::ToolTypes tool :
	     { ToolInvokeHelper::ToolTypeTrackVolumeScale, ToolInvokeHelper::ToolTypeSelectionVolumeScale })
	{
		ASSERT_TRUE(f.helper.invokeTool(tool, 'V'));
		EXPECT_EQ("0.50", f.text(FIELD_ONE));
		EXPECT_EQ("2.00", f.text(FIELD_TWO));
		if (tool == ToolInvokeHelper::ToolTypeTrackVolumeScale)
			f.click(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
	}
	EXPECT_EQ("Volume scale block\xEF", f.text(1));
	f.values().setValueOne(7.0f);
	f.click(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_EQ(0.5f, f.helper.getLastStartValue());
	EXPECT_EQ(2.0f, f.helper.getLastEndValue());
}

// What is typed outside the range comes back inside it the next time.
TEST(ToolInvokeHelper, RememberedValuesAreFittedIntoTheRange)
{
	ToolFixture f;
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	f.stroke('V');
	f.retype("-3");
	f.stroke(VK_TAB);
	f.retype("250");
	f.stroke(VK_RETURN);
	f.stroke(VK_RETURN);
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_EQ(0.0f, f.helper.getLastStartValue());
	EXPECT_EQ(100.0f, f.helper.getLastEndValue());
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	EXPECT_EQ("0.00", f.text(FIELD_ONE));
	EXPECT_EQ("100.00", f.text(FIELD_TWO));
}

TEST(ToolInvokeHelper, OkayScalesThePatternVolumes)
{
	ToolFixture f;
	PatternEditor& editor = *f.app.tracker().getPatternEditor();
	setGrid(*editor.getPattern(), { "C-4 01 40 ...", "D-4 01 20 ..." });
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	f.values().setValueOne(0.5f);
	f.values().setValueTwo(0.5f);
	f.click(UxDialogBase::MESSAGEBOX_BUTTON_YES);
	const std::vector<std::string> grid = formatGrid(*editor.getPattern());
	EXPECT_EQ(0u, grid[0].find("C-4 01 20 ...")) << grid[0];
	EXPECT_EQ(0u, grid[1].find("D-4 01 10 ...")) << grid[1];
}

TEST(ToolInvokeHelper, ChooserStartsFromTheKeypadKey)
{
	struct Case
	{
		ux_uint16 key;
		ux_int32 value;
		const char* shown;
	};
	const Case cases[] = {
		{ VK_NUMPAD7, 7, "7" }, { VK_DIVIDE, 0xA, "a" }, { 106, 0xB, "b" }, { 109, 0xC, "c" }, { 107, 0xD, "d" },
		{ 108, 0xE, "e" },      { 110, 0xF, "f" },      { 96, 0, "0" },     { 'V', 255, "ff" },
	};
	ToolFixture f;
	for (const Case& c : cases)
	{
		ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, (ux_int16)c.key));
		EXPECT_EQ(c.value, f.chooser().getValue()) << c.key;
		EXPECT_EQ(c.shown, f.text(DialogQuickChooseInstrument::LISTBOX_VALUE));
		EXPECT_EQ("Choose instrument\xEF", f.text(1));
		EXPECT_EQ("Enter hex value:", f.text(DialogQuickChooseInstrument::STATICTEXT_VALUE_CAPTION));
		// The opening key is swallowed: its repeat types nothing.
		f.press(c.key);
		EXPECT_EQ(c.shown, f.text(DialogQuickChooseInstrument::LISTBOX_VALUE));
		f.click(UxDialogBase::MESSAGEBOX_BUTTON_CANCEL);
	}
}

// Keypad 5 in the own layout opens the chooser with 5; its character
// and release are the opener's; keypad 3 then chooses 0x53 at once.
TEST(ToolInvokeHelper, KeypadDigitsChooseTheInstrumentThroughTheKeys)
{
	ToolFixture f;
	Tracker& tracker = f.app.tracker();
	f.stroke(VK_NUMPAD5, 0, '5');
	ASSERT_TRUE(f.dialogOpen());
	EXPECT_EQ(ToolInvokeHelper::ToolTypeQuickChooseInstrument, f.helper.getTool());
	EXPECT_EQ("5", f.text(DialogQuickChooseInstrument::LISTBOX_VALUE));
	f.stroke(VK_NUMPAD3, 0, '3');
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_TRUE(tracker.getPatternEditor()->instrumentEnabled);
	EXPECT_EQ(0x52, tracker.getInstrumentListBox()->getSelectedIndex());
	EXPECT_EQ(0x53, tracker.getPatternEditor()->currentInstrument);

	// Keypad 0 twice chooses 0: instrument entry goes off, the list stays.
	f.stroke(VK_NUMPAD0, 0, '0');
	f.stroke(VK_NUMPAD0, 0, '0');
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_FALSE(tracker.getPatternEditor()->instrumentEnabled);
	EXPECT_EQ(0x52, tracker.getInstrumentListBox()->getSelectedIndex());

	// The edited field takes the first Escape; the second one answers
	// Cancel.
	f.stroke(VK_DIVIDE, 0, '/');
	ASSERT_TRUE(f.dialogOpen());
	f.stroke(VK_ESCAPE);
	EXPECT_TRUE(f.dialogOpen());
	f.stroke(VK_ESCAPE);
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_FALSE(tracker.getPatternEditor()->instrumentEnabled);
}

// The Fasttracker II layout's Ctrl+V: the values typed into the question
// scale the pattern at Return; Escape cancels and keeps the last values.
TEST(ToolInvokeHelper, CtrlVScalesThePatternThroughTheKeys)
{
	ToolFixture f;
	Tracker& tracker = f.app.tracker();
	tracker.switchEditMode(EditModeFastTracker2);
	PatternEditor& editor = *tracker.getPatternEditor();
	setGrid(*editor.getPattern(), { "C-4 01 40 ...", "D-4 01 40 ...", "E-4 01 40 ..." });
	f.press('V', KeyModifierCtrl);
	ASSERT_TRUE(f.dialogOpen());
	// The opening key's character and release do not reach the field.
	UxEvent typed = UxEvent::character('v');
	f.app.screen().raiseEvent(&typed);
	EXPECT_EQ("1.00", f.text(FIELD_ONE));
	f.stroke('V');
	f.retype("0.5");
	f.stroke(VK_TAB);
	f.retype("2");
	// The first Return ends the edit, the second answers Ok.
	f.stroke(VK_RETURN);
	EXPECT_TRUE(f.dialogOpen());
	f.stroke(VK_RETURN);
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_EQ(0.5f, f.helper.getLastStartValue());
	EXPECT_EQ(2.0f, f.helper.getLastEndValue());
	const std::vector<std::string> grid = formatGrid(*editor.getPattern());
	EXPECT_EQ(0u, grid[0].find("C-4 01 20 ...")) << grid[0];
	EXPECT_NE(0u, grid[1].find("D-4 01 40 ...")) << grid[1];

	f.press('V', KeyModifierShift);
	ASSERT_TRUE(f.dialogOpen());
	EXPECT_EQ("0.50", f.text(FIELD_ONE));
	f.stroke('V');
	f.retype("9");
	f.stroke(VK_ESCAPE);
	f.stroke(VK_ESCAPE);
	EXPECT_FALSE(f.dialogOpen());
	EXPECT_EQ(0.5f, f.helper.getLastStartValue());
	EXPECT_EQ(formatGrid(*editor.getPattern()), grid);
}

TEST(ToolInvokeHelper, NoDialogWhileABoxIsOpenOrForAnUnknownTool)
{
	ToolFixture f;
	EXPECT_FALSE(f.helper.invokeTool(ToolInvokeHelper::ToolTypeNone, 'V'));
	EXPECT_FALSE(f.helper.invokeTool((ToolInvokeHelper::ToolTypes)5, 'V'));
	f.app.tracker().showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Busy", Tracker::MessageBox_OK, false);
	UxControl* box = f.app.screen().getModalControl();
	EXPECT_FALSE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	f.press(VK_NUMPAD7);
	EXPECT_EQ(nullptr, f.helper.getDialog());
	EXPECT_EQ(ToolInvokeHelper::ToolTypeNone, f.helper.getTool());
	EXPECT_EQ(box, f.app.screen().getModalControl());
}

// The open dialog goes with the Tracker: the sanitizer build sees a leak
// or a use after it went.
TEST(ToolInvokeHelper, DestructionDeletesTheOpenDialog)
{
	TrackerFixture app;
	ToolInvokeHelper& helper = *app.tracker().getToolInvokeHelper();
	ASSERT_TRUE(helper.invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, 96));
	EXPECT_FALSE(helper.invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, 96)) << "one dialog at a time";
}
