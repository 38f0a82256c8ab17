/*
 * Drives dialogs on a test stage. Controls are found by id through the dialog's message box
 * container, clicks land at a control's centre, and each key is raised as press, character, then
 * release. expectPlaces checks each control's position, size and, where one is given, its text.
 * keypadPlaces builds the expected keypad row, measured up from the dialog's bottom edge.
 */
#include "DialogStage.h"

#include "ui/UxButton.h"
#include "ui/UxDialogBase.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"
#include "base/VirtualKeys.h"
#include "ui/support/EventBuilders.h"

#include <gtest/gtest.h>

namespace
{
	// More than a field holds.
	constexpr int EMPTYING_KEYS = 12;
}

UxControl* DialogStage::control(const UxDialogBase& dialog, ux_int32 id) const
{
	return dialog.getMessageBoxContainer()->getControlByID(id);
}

UxListBox* DialogStage::field(const UxDialogBase& dialog, ux_int32 id) const
{
	// The cast is not checked, so only ids of list-box fields may be passed.
	return static_cast<UxListBox*>(control(dialog, id));
}

std::string DialogStage::text(const UxDialogBase& dialog, ux_int32 id) const
{
	const UxString* item = field(dialog, id)->getItem(0);
	return item ? item->getStrBuffer() : "<none>";
}

bool DialogStage::isOpen(const UxDialogBase& dialog) const
{
	// A dialog counts as open while its container is the screen's modal control.
	return stage.screen.getModalControl() == dialog.getMessageBoxContainer();
}

void DialogStage::click(const UxDialogBase& dialog, ux_int32 id)
{
	const UxControl* button = control(dialog, id);
	ASSERT_NE(nullptr, button) << id;
	// Clicks the centre with integer halves: a button at (19, 200) sized 17 by 13 is hit at (27,
	// 206).
	stage.raise(leftClick(UxPoint(button->getLocation().x + button->getSize().width / 2,
	                              button->getLocation().y + button->getSize().height / 2)));
}

void DialogStage::key(ux_uint16 virtualKey, ux_uint16 character)
{
	stage.raise(UxEvent::key(EventKeyPress, virtualKey, 0, character));
	// The character event is raised only for a nonzero character, so a key with character 0 sends
	// just press and release.
	if (character)
		stage.raise(UxEvent::character(character));
	stage.raise(UxEvent::key(EventKeyRelease, virtualKey, 0, character));
}

void DialogStage::type(const std::string& text)
{
	for (char c : text)
		key((ux_uint16)c, (ux_uint16)c);
}

void DialogStage::retype(const std::string& text)
{
	// Backspaces first to empty the field, then types the new text.
	for (int i = 0; i < EMPTYING_KEYS; i++)
		key(VK_BACK);
	type(text);
}

std::string textOf(const UxControl* control)
{
	// Only buttons and static texts give text here; any other control yields an empty string.
	if (const UxButton* button = dynamic_cast<const UxButton*>(control))
		return button->getText().getStrBuffer();
	if (const UxStaticText* label = dynamic_cast<const UxStaticText*>(control))
		return label->getText().getStrBuffer();
	return "";
}

void expectPlaces(const DialogStage& stage, const UxDialogBase& dialog, const std::vector<ControlPlace>& places)
{
	for (const ControlPlace& p : places)
	{
		SCOPED_TRACE(p.id);
		const UxControl* control = stage.control(dialog, p.id);
		ASSERT_NE(nullptr, control);
		EXPECT_EQ(UxPoint(p.x, p.y), control->getLocation());
		EXPECT_EQ(UxSize(p.width, p.height), control->getSize());
		// An empty expected text skips the text check, which the keypad's text-free entry relies
		// on.
		if (!p.text.empty())
		{
			EXPECT_EQ(p.text, textOf(control));
		}
	}
}

std::vector<ControlPlace> keypadPlaces(ux_int32 bottom)
{
	std::vector<ControlPlace> keys;
	const std::string characters = "1234567890+-.<>";
	// Key i gets id 1000 + i at x = 19 + 16i: '1' sits at 19 and '>' (i = 14) at 243, each 17 wide
	// and 13 high, 17 above the bottom.
	for (int i = 0; i < 15; i++)
		keys.push_back({ 1000 + i, 19 + 16 * i, bottom - 17, 17, 13, characters.substr((size_t)i, 1) });
	keys.push_back({ 1015, 259, bottom - 17, 20, 13, "Del" });
	keys.push_back({ 1016, 278, bottom - 17, 23, 13, "Back" });
	// The entry with id 0 is 284 by 2, 20 above the bottom, and has no text to check.
	keys.push_back({ 0, 18, bottom - 20, 284, 2, "" });
	return keys;
}
