/*
 * Builds and rearranges the controls inside a value dialog's message box frame: list boxes used as
 * one-line edit fields with step buttons, centred captions and a row of keypad keys. Every
 * position is computed from the frame's location and size and from the y of control 1, so that
 * control must exist before any field or caption is added. The controls are found again by id
 * through the frame. field returns null for an id that is missing or is not a list box, and the
 * setters that check for that skip the field.
 */
#include "app/dialogs/ValueDialogParts.h"

#include "ui/UxButton.h"
#include "ui/UxDialogBase.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxSeperator.h"
#include "ui/UxStaticText.h"

#include <algorithm>
#include <cstdio>

namespace
{
	constexpr ux_int32 MESSAGE_LINE_ID = 1;

	constexpr ux_int32 FIELD_LEFT_OF_CENTRE = 67;
	constexpr ux_int32 FIELD_WIDTH = 100;
	constexpr ux_int32 FIELD_HEIGHT = 12;
	// A field's text area is this much wider than its texts; field and
	// buttons together this much wider still.
	constexpr ux_int32 FIELD_PADDING = 10;
	constexpr ux_int32 FIELD_AND_BUTTONS_PADDING = 45;
	constexpr ux_int32 STEP_BUTTON_WIDTH = 16;
	constexpr ux_int32 STEP_BUTTON_HEIGHT = 11;
	constexpr ux_int32 PLUS_GAP = 2;
	constexpr ux_int32 MINUS_GAP = 1;

	constexpr ux_int32 SEPARATOR_INSET = 3;
	constexpr ux_int32 SEPARATOR_ABOVE_BOTTOM = 20;
	constexpr ux_int32 KEYPAD_ABOVE_BOTTOM = 17;
	constexpr ux_int32 KEYPAD_INSET = 4;
	constexpr ux_int32 KEYPAD_HEIGHT = 13;
	// The character keys share what the frame leaves beside the margins
	// and the two word keys.
	constexpr ux_int32 KEYPAD_RESERVED = 50;
	constexpr const char* KEYPAD_CHARACTERS = "1234567890+-.<>";
	constexpr ux_int32 KEYPAD_CHARACTER_KEYS = 15;
	constexpr ux_int32 DELETE_KEY_WIDTH = 20;
	constexpr ux_int32 BACK_KEY_WIDTH = 23;
	constexpr ux_int32 BACK_KEY_OFFSET = 19;

	UxFont* systemFont()
	{
		return UxFont::getFont(UxFont::FONT_SYSTEM);
	}
}

ValueDialogParts::ValueDialogParts(UxDialogBase& dialog) :
	dialog(dialog)
{
}

UxMessageBoxContainer& ValueDialogParts::frame() const
{
	return *dialog.getMessageBoxContainer();
}

ux_int32 ValueDialogParts::frameCentre() const
{
	return frame().getLocation().x + frame().getSize().width / 2;
}

ux_int32 ValueDialogParts::messageLine() const
{
	return frame().getControlByID(MESSAGE_LINE_ID)->getLocation().y;
}

UxListBox* ValueDialogParts::field(ux_int32 id) const
{
	UxControl* control = frame().getControlByID(id);
	// Null both for a missing id and for a control of another kind.
	return control && control->isListBox() ? static_cast<UxListBox*>(control) : nullptr;
}

ux_int32 ValueDialogParts::senderID(UxObject* sender) const
{
	// Any other sender is cast to a control without a check, so it must be one.
	if (sender == static_cast<UxObject*>(dialog.getScreen()))
		return -1;
	return static_cast<UxControl*>(sender)->getID();
}

void ValueDialogParts::addField(ux_int32 id, ux_int32 belowMessage)
{
	// With a frame centre at 160, the field spans 93 to 193, and its buttons start at 195 and 212.
	addField(id, frameCentre() - FIELD_LEFT_OF_CENTRE, belowMessage, FIELD_WIDTH);
}

void ValueDialogParts::addField(ux_int32 id, ux_int32 x, ux_int32 belowMessage, ux_int32 width)
{
	UxScreen* screen = dialog.getScreen();
	const UxPoint at(x, messageLine() + belowMessage);
	UxListBox* list = new UxListBox(id, screen, &dialog, at, UxSize(width, FIELD_HEIGHT), true, true, false, false);
	list->setShowSelection(false);
	list->setBackgroundColor(frame().getColor());
	list->setMaxEditSize(MAX_FIELD_CHARACTERS);
	frame().addControl(list);

	ux_int32 buttonX = at.x + width + PLUS_GAP;
	for (const char* text : { "+", "-" })
	{
		// '+' gets id+1 and '-' gets id+2, the ids fit looks up later.
		const ux_int32 buttonID = id + (text[0] == '+' ? 1 : 2);
		UxButton* button = new UxButton(buttonID, screen, &dialog, UxPoint(buttonX, at.y),
		                                UxSize(STEP_BUTTON_WIDTH, STEP_BUTTON_HEIGHT));
		button->setText(text);
		frame().addControl(button);
		buttonX += STEP_BUTTON_WIDTH + MINUS_GAP;
	}
}

void ValueDialogParts::setCaption(ux_int32 id, const UxString& text, ux_int32 belowMessage)
{
	// An earlier caption with this id is removed and deleted first, so a second call replaces the
	// text instead of stacking it.
	if (UxControl* old = frame().getControlByID(id))
	{
		frame().removeControl(old);
		delete old;
	}
	const ux_int32 width = (ux_int32)systemFont()->getStrWidth(text);
	// Centred by its measured width: a 60-pixel text at centre 160 starts at 130.
	const UxPoint at(frameCentre() - width / 2, messageLine() + belowMessage);
	frame().addControl(new UxStaticText(id, dialog.getScreen(), &dialog, at, text, true));
}

void ValueDialogParts::addKeypad()
{
	UxScreen* screen = dialog.getScreen();
	const ux_int32 left = frame().getLocation().x;
	const ux_int32 width = frame().getSize().width;
	const ux_int32 bottom = frame().getLocation().y + frame().getSize().height;
	frame().addControl(new UxSeperator(0, screen, UxPoint(left + SEPARATOR_INSET, bottom - SEPARATOR_ABOVE_BOTTOM),
	                                   (ux_uint32)(width - 2 * SEPARATOR_INSET), *frame().getColor(), true));

	const ux_int32 y = bottom - KEYPAD_ABOVE_BOTTOM;
	// The character keys share the width left after KEYPAD_RESERVED evenly: a 320-wide frame gives
	// (320-50)/15 = 18 pixels a key.
	const ux_int32 keyWidth = (ux_int32)((ux_uint32)(width - KEYPAD_RESERVED) / KEYPAD_CHARACTER_KEYS);
	const auto addKey = [&](ux_int32 id, ux_int32 x, ux_int32 keyWidthHere, const UxString& text, bool tiny) {
		UxButton* key = new UxButton(id, screen, &dialog, UxPoint(x, y), UxSize(keyWidthHere, KEYPAD_HEIGHT));
		if (tiny)
			key->setFont(UxFont::getFont(UxFont::FONT_TINY));
		key->setText(text);
		frame().addControl(key);
	};
	for (ux_int32 i = 0; i < KEYPAD_CHARACTER_KEYS; i++)
	{
		const char text[2] = { KEYPAD_CHARACTERS[i], 0 };
		// Each key is one pixel wider than its step, so neighbours overlap by a pixel instead of
		// leaving a gap; key ids follow the string's order from KEYPAD_FIRST.
		addKey(UxDialogBase::KEYPAD_FIRST + i, left + KEYPAD_INSET + i * keyWidth, keyWidth + 1, text, false);
	}
	// Del starts right after the last character key. Back starts 19 further on, so it overlaps the
	// 20-wide Del by a pixel.
	const ux_int32 deleteX = left + KEYPAD_INSET + KEYPAD_CHARACTER_KEYS * keyWidth;
	addKey(UxDialogBase::KEYPAD_FIRST + KEYPAD_CHARACTER_KEYS, deleteX, DELETE_KEY_WIDTH, "Del", true);
	addKey(UxDialogBase::KEYPAD_LAST, deleteX + BACK_KEY_OFFSET, BACK_KEY_WIDTH, "Back", true);
}

void ValueDialogParts::fit(ux_int32 id, ux_int32 characters)
{
	UxListBox* list = field(id);
	if (!list)
		return;
	const ux_int32 textWidth = FIELD_CHAR_WIDTH * characters;
	// Field and buttons are centred as one block. For 5 characters the text is 40 wide and the
	// block 85, so at centre 160 the field starts at 118 and is 50 wide, '+' sits at 170 and '-'
	// at 187.
	const UxPoint at(frameCentre() - (textWidth + FIELD_AND_BUTTONS_PADDING) / 2, list->getLocation().y);
	list->setLocation(at);
	list->setSize(UxSize(textWidth + FIELD_PADDING, list->getSize().height));
	// The buttons are looked up by the ids addField gave them; only their x moves, their y is
	// kept.
	UxControl* plus = frame().getControlByID(id + 1);
	UxControl* minus = frame().getControlByID(id + 2);
	plus->setLocation(UxPoint(at.x + list->getSize().width + PLUS_GAP, plus->getLocation().y));
	minus->setLocation(
		UxPoint(plus->getLocation().x + plus->getSize().width + MINUS_GAP, minus->getLocation().y));
}

void ValueDialogParts::setText(ux_int32 id, const UxString& text)
{
	if (UxListBox* list = field(id))
	{
		list->clear();
		list->addItem(text);
	}
}

void ValueDialogParts::setNumber(ux_int32 id, float value, ux_int32 decimals)
{
	setText(id, formatted(value, decimals).c_str());
}

std::string ValueDialogParts::formatted(float value, ux_int32 decimals)
{
	// The first call only measures the length. The string is sized to that, and the second call
	// writes into it, its terminator landing in the string's own end slot. A negative length gives
	// an empty string. For example, 2.5 with 2 decimals gives "2.50", 4 characters.
	const int length = std::snprintf(nullptr, 0, "%.*f", (int)decimals, (double)value);
	std::string text((size_t)std::max(length, 0), '\0');
	std::snprintf(&text[0], text.size() + 1, "%.*f", (int)decimals, (double)value);
	return text;
}

void ValueDialogParts::enterEditState(ux_int32 id)
{
	UxListBox* list = field(id);
	frame().setFocus(list, false);
	list->placeCursorAtEnd();
}

void ValueDialogParts::commit(ux_int32 id)
{
	if (UxListBox* list = field(id))
		list->commitChanges();
}

bool ValueDialogParts::isEditing(ux_int32 id) const
{
	const UxListBox* list = field(id);
	return list && list->isEditing();
}

void ValueDialogParts::repaintField(ux_int32 id)
{
	// Only this control is repainted, not the whole screen.
	if (UxListBox* list = field(id))
		dialog.getScreen()->paintControl(list);
}
