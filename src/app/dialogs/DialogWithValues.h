// The modal question for one number or a pair of numbers: a message, one or
// two captioned fields each with "+" and "-", the on-screen keypad, "Ok" and
// "Cancel". The values are floats kept within a range each and shown with a
// number of decimals each; the stored values are never rounded, only their
// texts. The dialog does nothing with them: at Ok its responder reads them
// back.
#ifndef TRACKER_DIALOGWITHVALUES_H
#define TRACKER_DIALOGWITHVALUES_H

#include "app/dialogs/ValueDialogParts.h"
#include "ui/UxDialogBase.h"

class DialogWithValues : public UxDialogBase
{
public:
	enum ValueStyles
	{
		ValueStyleEnterOneValue = 0,
		ValueStyleEnterTwoValues = 1
	};

	static constexpr ux_int32 STATICTEXT_VALUE_ONE_CAPTION = 2;
	static constexpr ux_int32 STATICTEXT_VALUE_TWO_CAPTION = 3;
	static constexpr ux_int32 LISTBOX_VALUE_ONE = 100;
	static constexpr ux_int32 BUTTON_VALUE_ONE_PLUS = 101;
	static constexpr ux_int32 BUTTON_VALUE_ONE_MINUS = 102;
	static constexpr ux_int32 LISTBOX_VALUE_TWO = 200;
	static constexpr ux_int32 BUTTON_VALUE_TWO_PLUS = 201;
	static constexpr ux_int32 BUTTON_VALUE_TWO_MINUS = 202;

	static constexpr ux_int32 WIDTH = 290;
	static constexpr ux_int32 HEIGHT_ONE_VALUE = 125;
	static constexpr ux_int32 HEIGHT_TWO_VALUES = 157;

	DialogWithValues(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
	                 ValueStyles style);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void show(bool visible) override;

	void setValueOneCaption(const UxString& caption);
	void setValueTwoCaption(const UxString& caption);
	void setValueOneRange(float minimum, float maximum, ux_int32 decimals);
	void setValueTwoRange(float minimum, float maximum, ux_int32 decimals);
	void setValueOneIncreaseStep(float step) { values[0].step = step; }
	void setValueTwoIncreaseStep(float step) { values[1].step = step; }
	float getValueOneRangeMin() const { return values[0].minimum; }
	float getValueOneRangeMax() const { return values[0].maximum; }
	float getValueTwoRangeMin() const { return values[1].minimum; }
	float getValueTwoRangeMax() const { return values[1].maximum; }
	void setValueOne(float value);
	void setValueTwo(float value);
	float getValueOne() const { return values[0].value; }
	float getValueTwo() const { return values[1].value; }

	// Both fields show their stored values; an edit in progress is dropped.
	void updateListBoxes();

private:
	struct Value
	{
		float value;
		float minimum;
		float maximum;
		float step;
		ux_int32 decimals;
	};

	ValueDialogParts parts;
	Value values[2];

	static ux_int32 fieldOf(int which) { return which == 0 ? LISTBOX_VALUE_ONE : LISTBOX_VALUE_TWO; }
	void setRange(int which, float minimum, float maximum, ux_int32 decimals);
	void setValue(int which, float value);
	float clamped(int which, float value) const;
	// The value's step added (+1) or taken away (-1), then shown.
	void step(int which, int direction);
	void commitChanges();
	void switchListBox();
	void fitListBoxes();
	void readField(ux_int32 id, const char* text);
};

#endif
