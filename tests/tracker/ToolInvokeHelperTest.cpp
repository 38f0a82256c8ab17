// The tool dialogs the keys open, against small stand-in dialogs that
// record what the helper sets: the remembered volume-scale values shared
// by the three scale tools, the chooser's first digit from the keypad key,
// the answers, and no dialog while a box is up.
#include "tracker/support/TrackerFixture.h"

#include "tracker/editing/PatternGrid.h"

#include "tracker/ToolInvokeHelper.h"
#include "tracker/Tracker.h"
#include "tracker/editing/ModuleEditor.h"
#include "tracker/editing/PatternEditor.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/base/KeyModifiers.h"

#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{
// What the open stand-in shows; kept by the test after the helper deletes
// the dialog.
struct Shown
{
	std::string caption;
	ux_int32 id = 0;
	// Stays -1 unless a values dialog is made, because the chooser passes no style.
	ux_int32 style = -1;
	std::string valueOneCaption;
	std::string valueTwoCaption;
	float minimum[2] = {};
	float maximum[2] = {};
	ux_int32 decimals[2] = {};
	float step[2] = {};
	float value[2] = {};
	// Stays -1 until the helper sets a chooser value.
	ux_int32 chooserValue = -1;
	ux_int16 swallowed = 0;
	bool visible = false;
	int dialogsAlive = 0;
};

class FakeValuesDialog : public ToolInvokeHelper::ValuesDialog
{
public:
	// Counting in the constructor and destructor lets the tests see whether the helper deletes the
	// dialog it replaces.
	explicit FakeValuesDialog(Shown& shown) : shown(shown) { shown.dialogsAlive++; }
	~FakeValuesDialog() override { shown.dialogsAlive--; }

	void setKeyToSwallow(ux_int16 key) override { shown.swallowed = key; }
	void show(bool visible) override { shown.visible = visible; }
	void setValueOneCaption(const UxString& caption) override { shown.valueOneCaption = caption.getStrBuffer(); }
	void setValueTwoCaption(const UxString& caption) override { shown.valueTwoCaption = caption.getStrBuffer(); }
	void setValueOneRange(float minimum, float maximum, ux_int32 decimals) override { range(0, minimum, maximum, decimals); }
	void setValueTwoRange(float minimum, float maximum, ux_int32 decimals) override { range(1, minimum, maximum, decimals); }
	void setValueOneIncreaseStep(float step) override { shown.step[0] = step; }
	void setValueTwoIncreaseStep(float step) override { shown.step[1] = step; }
	// The range getters return what the setters stored, so the helper reads back the range it set.
	float getValueOneRangeMin() const override { return shown.minimum[0]; }
	float getValueOneRangeMax() const override { return shown.maximum[0]; }
	float getValueTwoRangeMin() const override { return shown.minimum[1]; }
	float getValueTwoRangeMax() const override { return shown.maximum[1]; }
	void setValueOne(float value) override { shown.value[0] = value; }
	void setValueTwo(float value) override { shown.value[1] = value; }
	// The values read on okay are those in shown.value. A test writes there to stand for what a
	// user typed.
	float getValueOne() const override { return shown.value[0]; }
	float getValueTwo() const override { return shown.value[1]; }
	void updateListBoxes() override {}

private:
	Shown& shown;

	void range(int which, float minimum, float maximum, ux_int32 decimals)
	{
		shown.minimum[which] = minimum;
		shown.maximum[which] = maximum;
		shown.decimals[which] = decimals;
	}
};

class FakeChooserDialog : public ToolInvokeHelper::ChooserDialog
{
public:
	explicit FakeChooserDialog(Shown& shown) : shown(shown) { shown.dialogsAlive++; }
	~FakeChooserDialog() override { shown.dialogsAlive--; }

	void setKeyToSwallow(ux_int16 key) override { shown.swallowed = key; }
	void show(bool visible) override { shown.visible = visible; }
	void setValueCaption(const UxString& caption) override { shown.valueOneCaption = caption.getStrBuffer(); }
	ux_int32 getValueRangeMin() const override { return 0; }
	// A fixed range of 0 to 255 for the chooser value.
	ux_int32 getValueRangeMax() const override { return 255; }
	// The real chooser clamps as well; the stand-in shows what it is given.
	void setValue(ux_int32 value) override { shown.chooserValue = value; }
	ux_int32 getValue() const override { return shown.chooserValue; }
	void updateListBoxes() override {}

private:
	Shown& shown;
};

class FakeMaker : public ToolInvokeHelper::DialogMaker
{
public:
	explicit FakeMaker(Shown& shown) : shown(shown) {}

	std::unique_ptr<ToolInvokeHelper::ValuesDialog> makeValuesDialog(UxScreen*, DialogResponder*, ux_int32 id,
	                                                                 const UxString& caption, ux_int32 style) override
	{
		opened(id, caption);
		shown.style = style;
		return std::unique_ptr<ToolInvokeHelper::ValuesDialog>(new FakeValuesDialog(shown));
	}

	std::unique_ptr<ToolInvokeHelper::ChooserDialog> makeChooserDialog(UxScreen*, DialogResponder*, ux_int32 id,
	                                                                   const UxString& caption) override
	{
		opened(id, caption);
		return std::unique_ptr<ToolInvokeHelper::ChooserDialog>(new FakeChooserDialog(shown));
	}

private:
	Shown& shown;

	// Each new dialog starts from an empty Shown. The live count is carried over, because the
	// dialog being replaced may still exist when the new one is made.
	void opened(ux_int32 id, const UxString& caption)
	{
		const int alive = shown.dialogsAlive;
		shown = Shown();
		shown.dialogsAlive = alive;
		shown.id = id;
		shown.caption = caption.getStrBuffer();
	}
};

constexpr ux_uint16 VK_NUMPAD5 = 101;
constexpr ux_uint16 VK_NUMPAD7 = 103;
constexpr ux_uint16 VK_DIVIDE = 111;

struct ToolFixture
{
	TrackerFixture app;
	Shown shown;
	ToolInvokeHelper& helper;

	ToolFixture() : helper(*app.tracker().getToolInvokeHelper())
	{
		helper.setDialogMaker(std::unique_ptr<ToolInvokeHelper::DialogMaker>(new FakeMaker(shown)));
	}

	// A key-down through the screen, as the keyboard delivers it.
	bool press(ux_uint16 key, ux_uint32 modifiers = 0)
	{
		// The modifiers are forced only for this event. All three are cleared afterwards, so a
		// later press carries none.
		setForceKeyModifier(modifiers);
		UxEvent event = UxEvent::key(EventKeyPress, key, 0, 0);
		app.screen().raiseEvent(&event);
		clearForceKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
		return event.getID() == EventInvalid;
	}
};
}

TEST(ToolInvokeHelper, VolumeScaleValuesAreRememberedAcrossTheThreeTools)
{
	ToolFixture f;
	// NO_VALUE means no volume-scale values have been accepted yet; the first dialog then shows
	// 1.0 in both fields.
	EXPECT_EQ(ToolInvokeHelper::NO_VALUE, f.helper.getLastStartValue());
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	EXPECT_EQ("Volume scale pattern\xEF", f.shown.caption);
	EXPECT_EQ(0x12345678, f.shown.id);
	EXPECT_EQ(1, f.shown.style);
	EXPECT_EQ("Enter start scale:", f.shown.valueOneCaption);
	EXPECT_EQ("Enter end scale:", f.shown.valueTwoCaption);
	for (int i = 0; i < 2; i++)
	{
		EXPECT_EQ(0.0f, f.shown.minimum[i]);
		EXPECT_EQ(100.0f, f.shown.maximum[i]);
		EXPECT_EQ(2, f.shown.decimals[i]);
		EXPECT_FLOAT_EQ(0.01f, f.shown.step[i]);
		EXPECT_EQ(1.0f, f.shown.value[i]);
	}
	EXPECT_EQ('V', f.shown.swallowed);
	EXPECT_TRUE(f.shown.visible);

	f.shown.value[0] = 0.5f;
	f.shown.value[1] = 2.0f;
	// Okay returns 0 and stores both values as the shared start and end values.
	EXPECT_EQ(0, f.helper.ActionOkay(nullptr));
	EXPECT_EQ(0.5f, f.helper.getLastStartValue());
	EXPECT_EQ(2.0f, f.helper.getLastEndValue());

	for (ToolInvokeHelper::ToolTypes tool :
	     { ToolInvokeHelper::ToolTypeTrackVolumeScale, ToolInvokeHelper::ToolTypeSelectionVolumeScale })
	{
		ASSERT_TRUE(f.helper.invokeTool(tool, 'V'));
		// A count of 1 on each reopening shows that the previous dialog was deleted before or
		// after the new one was made.
		EXPECT_EQ(1, f.shown.dialogsAlive) << "the previous dialog is deleted";
		EXPECT_EQ(0.5f, f.shown.value[0]);
		EXPECT_EQ(2.0f, f.shown.value[1]);
	}
	EXPECT_EQ("Volume scale block\xEF", f.shown.caption);
	f.shown.value[0] = 7.0f;
	// Cancel keeps the stored values: the 7.0 typed into the dialog is not saved.
	EXPECT_EQ(0, f.helper.ActionCancel(nullptr));
	EXPECT_EQ(0.5f, f.helper.getLastStartValue());
	EXPECT_EQ(2.0f, f.helper.getLastEndValue());
}

TEST(ToolInvokeHelper, RememberedValuesAreFittedIntoTheRange)
{
	ToolFixture f;
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	// Values outside 0..100 are accepted on okay. When the dialog next opens they appear as 0 and
	// 100.
	f.shown.value[0] = -3.0f;
	f.shown.value[1] = 250.0f;
	f.helper.ActionOkay(nullptr);
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	EXPECT_EQ(0.0f, f.shown.value[0]);
	EXPECT_EQ(100.0f, f.shown.value[1]);
}

TEST(ToolInvokeHelper, OkayScalesThePatternVolumes)
{
	ToolFixture f;
	PatternEditor& editor = *f.app.tracker().getPatternEditor();
	// A scale of 0.5 at both ends halves each volume: 0x40 becomes 0x20 and 0x20 becomes 0x10.
	// find returning 0 checks that each row starts with the expected cell.
	setGrid(*editor.getPattern(), { "C-4 01 40 ...", "D-4 01 20 ..." });
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	f.shown.value[0] = 0.5f;
	f.shown.value[1] = 0.5f;
	f.helper.ActionOkay(nullptr);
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
	};
	// Each keypad key gives the chooser its first hex digit. A key that is not on the keypad, such
	// as 'V', opens with 255.
	const Case cases[] = {
		{ VK_NUMPAD7, 7 }, { VK_DIVIDE, 0xA }, { 106, 0xB }, { 109, 0xC }, { 107, 0xD }, { 108, 0xE }, { 110, 0xF },
		{ 96, 0 }, { 'V', 255 },
	};
	ToolFixture f;
	for (const Case& c : cases)
	{
		ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, (ux_int16)c.key));
		EXPECT_EQ(c.value, f.shown.chooserValue) << c.key;
		EXPECT_EQ("Choose instrument\xEF", f.shown.caption);
		EXPECT_EQ("Enter hex value:", f.shown.valueOneCaption);
		EXPECT_EQ((ux_int16)c.key, f.shown.swallowed);
	}
}

TEST(ToolInvokeHelper, KeypadKeyOpensTheChooserThroughTheBindings)
{
	ToolFixture f;
	// The key goes through the screen's key bindings rather than straight to the helper. The press
	// is consumed, and the chooser is the open tool.
	EXPECT_TRUE(f.press(VK_NUMPAD7));
	EXPECT_EQ(ToolInvokeHelper::ToolTypeQuickChooseInstrument, f.helper.getTool());
	EXPECT_EQ(7, f.shown.chooserValue);
	EXPECT_EQ(VK_NUMPAD7, f.shown.swallowed);
}

TEST(ToolInvokeHelper, ChooserOkaySelectsTheInstrumentOrSwitchesEntryOff)
{
	ToolFixture f;
	Tracker& tracker = f.app.tracker();
	// Keypad 5 opens with 5; the second digit 3 makes 0x53.
	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, (ux_int16)VK_NUMPAD5));
	EXPECT_EQ(5, f.shown.chooserValue);
	f.shown.chooserValue = 0x53;
	EXPECT_EQ(0, f.helper.ActionOkay(nullptr));
	EXPECT_TRUE(tracker.getPatternEditor()->instrumentEnabled);
	// The list box is indexed from 0, so instrument 0x53 is selected at index 0x52.
	EXPECT_EQ(0x52, tracker.getInstrumentListBox()->getSelectedIndex());
	EXPECT_EQ(0x53, tracker.getPatternEditor()->currentInstrument);

	ASSERT_TRUE(f.helper.invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, (ux_int16)VK_NUMPAD5));
	// A value of 0 switches instrument entry off and leaves the list box where it was.
	f.shown.chooserValue = 0;
	f.helper.ActionOkay(nullptr);
	EXPECT_FALSE(tracker.getPatternEditor()->instrumentEnabled);
	EXPECT_EQ(0x52, tracker.getInstrumentListBox()->getSelectedIndex());
}

TEST(ToolInvokeHelper, NoDialogWhileABoxIsOpenOrForAnUnknownTool)
{
	ToolFixture f;
	// ToolTypeNone and the unknown value 5 open nothing.
	EXPECT_FALSE(f.helper.invokeTool(ToolInvokeHelper::ToolTypeNone, 'V'));
	EXPECT_FALSE(f.helper.invokeTool((ToolInvokeHelper::ToolTypes)5, 'V'));
	f.app.tracker().showMessageBox(Tracker::MESSAGEBOX_NOTICE, "Busy", Tracker::MessageBox_OK, false);
	EXPECT_FALSE(f.helper.invokeTool(ToolInvokeHelper::ToolTypePatternVolumeScale, 'V'));
	// While the message box is up, the keypad key opens no chooser either: no dialog lives and no
	// tool is set.
	f.press(VK_NUMPAD7);
	EXPECT_EQ(0, f.shown.dialogsAlive);
	EXPECT_EQ(ToolInvokeHelper::ToolTypeNone, f.helper.getTool());
}

TEST(ToolInvokeHelper, DestructionDeletesTheOpenDialog)
{
	// Shown outlives the tracker, so the count can still be read once the helper is destroyed.
	Shown shown;
	{
		TrackerFixture app;
		app.tracker().getToolInvokeHelper()->setDialogMaker(
			std::unique_ptr<ToolInvokeHelper::DialogMaker>(new FakeMaker(shown)));
		ASSERT_TRUE(app.tracker().getToolInvokeHelper()->invokeTool(ToolInvokeHelper::ToolTypeQuickChooseInstrument, 96));
		EXPECT_EQ(1, shown.dialogsAlive);
	}
	EXPECT_EQ(0, shown.dialogsAlive);
}
