/*
 * Asks for a number of up to two hexadecimal digits that the numeric keypad can type. The value is
 * an integer kept within minimum and maximum, 0 to 255 unless changed. Each change goes through
 * clamped() and then updateListBoxes(), which writes the value as lower-case hex into the one
 * field. handleEvent sends keypad digits to typeDigit, and "+" and "-" to stepValue. Edited field
 * text comes back through readField. Once the field holds two characters, typeDigit commits the
 * field and answers Ok by itself.
 */
#include "app/dialogs/DialogQuickChooseInstrument.h"

#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "base/UxEvent.h"
#include "base/UxTools.h"
#include "base/VirtualKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
	constexpr ux_int32 BUTTONS_ABOVE_BOTTOM = 41;
	constexpr ux_int32 CAPTION_BELOW_MESSAGE = 20;
	constexpr ux_int32 FIELD_BELOW_MESSAGE = 32;
	constexpr ux_int32 DEFAULT_MAXIMUM = 255;
	constexpr ux_uint32 LAST_DIGIT = 0xF;
	constexpr const char* DIGITS = "0123456789abcdef";

	// Long enough for "%x" of any int.
	constexpr size_t HEX_TEXT_SIZE = 16;

	// The cast to unsigned prints a negative number as its two's-complement bits, so -1 gives
	// "ffffffff", which still fits the buffer.
	void hexText(ux_int32 number, char (&text)[HEX_TEXT_SIZE])
	{
		std::snprintf(text, sizeof text, "%x", (unsigned)number);
	}

	ux_int32 hexLength(ux_int32 number)
	{
		char text[HEX_TEXT_SIZE];
		hexText(number, text);
		return (ux_int32)std::strlen(text);
	}
}

// For example, VK_NUMPAD7 gives 7 and VK_ADD gives 0xD. NO_DIGIT is larger than LAST_DIGIT, so
// handleEvent's digit test turns it away.
ux_uint32 DialogQuickChooseInstrument::numPadKeyToValue(ux_uint16 virtualKey)
{
	if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD9)
		return virtualKey - VK_NUMPAD0;
	switch (virtualKey)
	{
	case VK_DIVIDE: return 0xA;
	case VK_MULTIPLY: return 0xB;
	case VK_SUBTRACT: return 0xC;
	case VK_ADD: return 0xD;
	case VK_SEPARATOR: return 0xE;
	case VK_DECIMAL: return 0xF;
	default: return NO_DIGIT;
	}
}

ux_int32 DialogQuickChooseInstrument::getNibble(const char* text)
{
	return (ux_int32)UxTools::getNibble(text);
}

DialogQuickChooseInstrument::DialogQuickChooseInstrument(UxScreen* screen, DialogResponder* responder, ux_int32 id,
                                                         const UxString& message) :
	parts(*this),
	value(0),
	minimum(0),
	maximum(DEFAULT_MAXIMUM),
	step(1)
{
	initDialog(screen, responder, id, message, WIDTH, HEIGHT, BUTTONS_ABOVE_BOTTOM, "Ok", "Cancel");
	parts.addField(LISTBOX_VALUE, FIELD_BELOW_MESSAGE);
	parts.addKeypad();
	// The field is sized from the bounds before updateListBoxes writes the value's text into it.
	fitListBoxes();
	updateListBoxes();
}

void DialogQuickChooseInstrument::setValueCaption(const UxString& caption)
{
	parts.setCaption(STATICTEXT_VALUE_CAPTION, caption, CAPTION_BELOW_MESSAGE);
}

ux_int32 DialogQuickChooseInstrument::clamped(ux_int32 number) const
{
	return std::min(std::max(number, minimum), maximum);
}

void DialogQuickChooseInstrument::setValue(ux_int32 newValue)
{
	value = clamped(newValue);
	updateListBoxes();
}

// Each bound's text and one character more.
void DialogQuickChooseInstrument::fitListBoxes()
{
	// With the default bounds, "0" has 1 character and "ff" has 2, so the field is fitted to 3.
	parts.fit(LISTBOX_VALUE, std::max(hexLength(minimum), hexLength(maximum)) + 1);
}

void DialogQuickChooseInstrument::updateListBoxes()
{
	char text[HEX_TEXT_SIZE];
	hexText(value, text);
	parts.setText(LISTBOX_VALUE, text);
}

void DialogQuickChooseInstrument::show(bool visible)
{
	if (visible)
		parts.enterEditState(LISTBOX_VALUE);
	UxDialogBase::show(visible);
}

void DialogQuickChooseInstrument::stepValue(int direction)
{
	// The result is clamped, so stepping up from 255 with step 1 stays at 255.
	value = clamped(value + direction * step);
	updateListBoxes();
	parts.repaintField(LISTBOX_VALUE);
}

// The first two characters are the high and the low digit; characters
// beyond them do not count.
void DialogQuickChooseInstrument::readField(const char* text)
{
	ux_int32 number = 0;
	// For "3f" the number is 3 * 16 + 15 = 63, and "a" alone gives 10. An empty text leaves 0.
	if (text[0] != 0)
		number = text[1] == 0 ? getNibble(text) : getNibble(text) * 16 + getNibble(text + 1);
	// The mask keeps the low byte before clamping, so the result never exceeds 255 and never
	// exceeds maximum.
	value = clamped(number & 0xFF);
	updateListBoxes();
}

void DialogQuickChooseInstrument::typeDigit(UxEvent* keyDown, ux_uint32 digit)
{
	UxListBox* field = parts.field(LISTBOX_VALUE);
	field->dispatchEvent(keyDown);
	// The index is at most LAST_DIGIT, because handleEvent checks it before calling, so it stays
	// within DIGITS.
	UxEvent character = UxEvent::character((ux_uint16)DIGITS[digit]);
	field->dispatchEvent(&character);
	// The key was the field's alone.
	keyDown->cancel();
	const UxString* text = field->getItem(0);
	// After only one digit the field holds one character, and the dialog stays open.
	if (!text || text->length() != 2)
		return;
	parts.commit(LISTBOX_VALUE);
	UxEvent okay(EventAction);
	// This calls the base handler directly, which skips this class's own Ok case, so the commit on
	// the line above is required here.
	UxDialogBase::handleEvent(getMessageBoxContainer()->getControlByID(MESSAGEBOX_BUTTON_YES), &okay);
}

int DialogQuickChooseInstrument::handleEvent(UxObject* sender, UxEvent* event)
{
	const ux_int32 senderID = parts.senderID(sender);
	switch (event->getID())
	{
	case EventCharacter:
		// Character events are cancelled before they reach the base handler.
		event->cancel();
		break;
	case EventKeyPress:
	{
		UxDialogBase::handleEvent(sender, event);
		const ux_uint32 digit = numPadKeyToValue(event->getWord(0));
		// The base handler may have cancelled the key. Only a key that is still valid and maps to
		// a digit from 0 to F is typed.
		if (event->getID() != EventInvalid && digit <= LAST_DIGIT)
			typeDigit(event, digit);
		return 0;
	}
	case EventAction:
	case EventActionRepeat:
		if (senderID == BUTTON_VALUE_PLUS)
			stepValue(1);
		else if (senderID == BUTTON_VALUE_MINUS)
			stepValue(-1);
		else if (senderID == MESSAGEBOX_BUTTON_YES)
			parts.commit(LISTBOX_VALUE);
		break;
	case EventValueEdited:
		if (senderID == LISTBOX_VALUE)
			readField(*event->getPointer<UxString>());
		break;
	default:
		break;
	}
	return UxDialogBase::handleEvent(sender, event);
}
