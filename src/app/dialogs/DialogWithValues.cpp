/*
 * Asks for one or two floats, each with its own range, "+"/"-" step and number of decimals shown.
 * Every path that changes a value goes through clamped() and then updateListBoxes(), which
 * rewrites the field texts through ValueDialogParts. Text edited in a field comes back as
 * EventValueEdited and is read by readField. Tab moves editing between the two fields and commits
 * the one it leaves. Ok commits both fields, so the values the responder reads include any typed
 * text.
 */
#include "app/dialogs/DialogWithValues.h"

#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "base/UxEvent.h"
#include "base/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
	constexpr ux_int32 BUTTONS_ABOVE_BOTTOM = 41;
	constexpr ux_int32 CAPTION_BELOW_MESSAGE[2] = { 20, 52 };
	constexpr ux_int32 FIELD_BELOW_MESSAGE[2] = { 32, 64 };

	// Until a range is set, each value may lie within plus or minus 2^31.
	constexpr float UNBOUNDED = 2147483648.0f;
}

DialogWithValues::DialogWithValues(UxScreen* screen, DialogResponder* responder, ux_int32 id,
                                   const UxString& message, ValueStyles style) :
	parts(*this),
	values{ { 0.0f, -UNBOUNDED, UNBOUNDED, 1.0f, 0 }, { 0.0f, -UNBOUNDED, UNBOUNDED, 1.0f, 0 } }
{
	// The style chooses both the frame height and whether the second field exists.
	const bool two = style == ValueStyleEnterTwoValues;
	initDialog(screen, responder, id, message, WIDTH, two ? HEIGHT_TWO_VALUES : HEIGHT_ONE_VALUE,
	           BUTTONS_ABOVE_BOTTOM, "Ok", "Cancel");
	parts.addField(LISTBOX_VALUE_ONE, FIELD_BELOW_MESSAGE[0]);
	if (two)
		parts.addField(LISTBOX_VALUE_TWO, FIELD_BELOW_MESSAGE[1]);
	parts.addKeypad();
	fitListBoxes();
	updateListBoxes();
}

void DialogWithValues::setValueOneCaption(const UxString& caption)
{
	parts.setCaption(STATICTEXT_VALUE_ONE_CAPTION, caption, CAPTION_BELOW_MESSAGE[0]);
}

void DialogWithValues::setValueTwoCaption(const UxString& caption)
{
	parts.setCaption(STATICTEXT_VALUE_TWO_CAPTION, caption, CAPTION_BELOW_MESSAGE[1]);
}

void DialogWithValues::setValueOneRange(float minimum, float maximum, ux_int32 decimals)
{
	setRange(0, minimum, maximum, decimals);
}

void DialogWithValues::setValueTwoRange(float minimum, float maximum, ux_int32 decimals)
{
	setRange(1, minimum, maximum, decimals);
}

// The field is fitted to the new bounds and the stored value is pulled into them. For example, 50
// becomes 10 when the range is set to 0 to 10.
void DialogWithValues::setRange(int which, float minimum, float maximum, ux_int32 decimals)
{
	Value& value = values[which];
	value.minimum = minimum;
	value.maximum = maximum;
	value.decimals = decimals;
	fitListBoxes();
	value.value = clamped(which, value.value);
	updateListBoxes();
}

void DialogWithValues::setValueOne(float value)
{
	setValue(0, value);
}

void DialogWithValues::setValueTwo(float value)
{
	setValue(1, value);
}

void DialogWithValues::setValue(int which, float value)
{
	values[which].value = clamped(which, value);
	updateListBoxes();
}

// A value that is no number at all counts as 0, as a text without one does.
float DialogWithValues::clamped(int which, float value) const
{
	if (std::isnan(value))
		value = 0.0f;
	return std::min(std::max(value, values[which].minimum), values[which].maximum);
}

void DialogWithValues::fitListBoxes()
{
	for (int which = 0; which < 2; which++)
	{
		const Value& value = values[which];
		// Each field gets as many characters as the longer formatted text of its two bounds.
		const size_t characters = std::max(ValueDialogParts::formatted(value.minimum, value.decimals).size(),
		                                   ValueDialogParts::formatted(value.maximum, value.decimals).size());
		parts.fit(fieldOf(which), (ux_int32)characters);
	}
}

void DialogWithValues::updateListBoxes()
{
	for (int which = 0; which < 2; which++)
		parts.setNumber(fieldOf(which), values[which].value, values[which].decimals);
}

void DialogWithValues::show(bool visible)
{
	if (visible)
		parts.enterEditState(LISTBOX_VALUE_ONE);
	UxDialogBase::show(visible);
}

void DialogWithValues::commitChanges()
{
	// Both fields are committed whether or not they are in edit, so the text typed into either one
	// is read before the responder sees the values.
	parts.commit(LISTBOX_VALUE_ONE);
	parts.commit(LISTBOX_VALUE_TWO);
}

// A commit before the other field edits: its reported text would rewrite
// both fields and end the new edit.
void DialogWithValues::switchListBox()
{
	// In a one-value dialog there is no second field, so Tab does nothing.
	if (!parts.field(LISTBOX_VALUE_TWO))
		return;
	if (!parts.isEditing(LISTBOX_VALUE_ONE))
	{
		parts.commit(LISTBOX_VALUE_TWO);
		parts.enterEditState(LISTBOX_VALUE_ONE);
	}
	else
	{
		parts.commit(LISTBOX_VALUE_ONE);
		parts.enterEditState(LISTBOX_VALUE_TWO);
	}
	// The whole frame is repainted, because both fields change their edit state.
	getScreen()->paintControl(getMessageBoxContainer());
}

void DialogWithValues::step(int which, int direction)
{
	// For example, 9.5 with step 1 and maximum 10 becomes 10.
	values[which].value = clamped(which, values[which].value + (float)direction * values[which].step);
	updateListBoxes();
	parts.repaintField(fieldOf(which));
}

void DialogWithValues::readField(ux_int32 id, const char* text)
{
	// Any ID other than the first field's counts as the second. handleEvent passes only these two
	// IDs.
	const int which = id == LISTBOX_VALUE_ONE ? 0 : 1;
	// A text without a number reads as 0 from atof, and it is then clamped.
	values[which].value = clamped(which, (float)std::atof(text));
	updateListBoxes();
}

int DialogWithValues::handleEvent(UxObject* sender, UxEvent* event)
{
	const ux_int32 senderID = parts.senderID(sender);
	switch (event->getID())
	{
	case EventKeyPress:
		if (event->getWord(0) == VK_TAB)
		{
			switchListBox();
			event->cancel();
		}
		break;
	case EventAction:
	case EventActionRepeat:
		switch (senderID)
		{
		case BUTTON_VALUE_ONE_PLUS: step(0, 1); break;
		case BUTTON_VALUE_ONE_MINUS: step(0, -1); break;
		case BUTTON_VALUE_TWO_PLUS: step(1, 1); break;
		case BUTTON_VALUE_TWO_MINUS: step(1, -1); break;
		case MESSAGEBOX_BUTTON_YES: commitChanges(); break;
		default: break;
		}
		break;
	case EventValueEdited:
		if (senderID == LISTBOX_VALUE_ONE || senderID == LISTBOX_VALUE_TWO)
			readField(senderID, *event->getPointer<UxString>());
		break;
	default:
		break;
	}
	return UxDialogBase::handleEvent(sender, event);
}
