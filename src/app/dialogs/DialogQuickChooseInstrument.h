// The instrument number as two hexadecimal digits from the numeric keypad:
// the key that opens the dialog gives the first digit, the second keypad
// digit answers Ok at once. The value question's one-value frame with an
// integer shown in hexadecimal; typed characters of the main keyboard do
// not reach its field.
#ifndef TRACKER_DIALOGQUICKCHOOSEINSTRUMENT_H
#define TRACKER_DIALOGQUICKCHOOSEINSTRUMENT_H

#include "app/dialogs/ValueDialogParts.h"
#include "ui/UxDialogBase.h"

class DialogQuickChooseInstrument : public UxDialogBase
{
public:
	static constexpr ux_int32 STATICTEXT_VALUE_CAPTION = 2;
	static constexpr ux_int32 LISTBOX_VALUE = 100;
	static constexpr ux_int32 BUTTON_VALUE_PLUS = 101;
	static constexpr ux_int32 BUTTON_VALUE_MINUS = 102;

	static constexpr ux_int32 WIDTH = 290;
	static constexpr ux_int32 HEIGHT = 125;

	// What numPadKeyToValue gives for a key that is no keypad digit.
	static constexpr ux_uint32 NO_DIGIT = 0xFFFF;

	DialogQuickChooseInstrument(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void show(bool visible) override;

	void setValueCaption(const UxString& caption);
	void setValue(ux_int32 newValue);
	ux_int32 getValue() const { return value; }
	ux_int32 getValueRangeMin() const { return minimum; }
	ux_int32 getValueRangeMax() const { return maximum; }
	// The field shows the value.
	void updateListBoxes();

	// The hexadecimal digit of a numeric keypad key: 0 to 9, then / A,
	// * B, - C, + D, Enter E, . F; NO_DIGIT for any other key.
	static ux_uint32 numPadKeyToValue(ux_uint16 virtualKey);
	// The text's first character as a hexadecimal digit, 0 for any other.
	static ux_int32 getNibble(const char* text);

private:
	ValueDialogParts parts;
	ux_int32 value;
	ux_int32 minimum;
	ux_int32 maximum;
	ux_int32 step;

	ux_int32 clamped(ux_int32 number) const;
	void fitListBoxes();
	void stepValue(int direction);
	void readField(const char* text);
	// A keypad digit typed into the field; the second one answers Ok.
	void typeDigit(UxEvent* keyDown, ux_uint32 digit);
};

#endif
