// What the value entry dialogs share in their frames: one-line edit fields
// of a value each with a "+" and a "-" button on their right and a caption
// above, and the on-screen keypad under a separator along the bottom. A
// field's buttons have the field's id plus 1 ("+") and plus 2 ("-").
// Places are measured from the message line (control 1) and the frame.
#ifndef TRACKER_VALUEDIALOGPARTS_H
#define TRACKER_VALUEDIALOGPARTS_H

#include "base/UxString.h"
#include "base/UxTypes.h"

#include <string>

class UxDialogBase;
class UxListBox;
class UxMessageBoxContainer;
class UxObject;

class ValueDialogParts
{
public:
	// A field and its buttons fit texts of this many pixels a character.
	static constexpr ux_int32 FIELD_CHAR_WIDTH = 8;
	static constexpr ux_int32 MAX_FIELD_CHARACTERS = 8;

	explicit ValueDialogParts(UxDialogBase& dialog);

	// The y of the message line.
	ux_int32 messageLine() const;
	// A field with its two buttons, belowMessage pixels under the message
	// line.
	void addField(ux_int32 id, ux_int32 belowMessage);
	// The same at x, the field this wide; the buttons follow its right
	// edge.
	void addField(ux_int32 id, ux_int32 x, ux_int32 belowMessage, ux_int32 width);
	// The caption text with this id, replaced by one centred in the frame.
	void setCaption(ux_int32 id, const UxString& text, ux_int32 belowMessage);
	// The separator and the keys 1000 to 1016 along the bottom.
	void addKeypad();
	// The field and its buttons centred in the frame for texts of up to
	// this many characters; a missing field is skipped.
	void fit(ux_int32 id, ux_int32 characters);
	// The field's only item; ends its in-place editing.
	void setText(ux_int32 id, const UxString& text);
	// The value printed with that many decimals as the field's only item
	// (the value itself is not rounded).
	void setNumber(ux_int32 id, float value, ux_int32 decimals);
	static std::string formatted(float value, ux_int32 decimals);
	// The field takes the frame's focus and edits with the cursor after
	// its text.
	void enterEditState(ux_int32 id);
	// Ends the field's in-place editing; a changed text is reported.
	void commit(ux_int32 id);
	bool isEditing(ux_int32 id) const;
	void repaintField(ux_int32 id);
	UxListBox* field(ux_int32 id) const;
	// The id of the control that sent an event, -1 for the screen's own
	// events (keys, ticks).
	ux_int32 senderID(UxObject* sender) const;

private:
	UxDialogBase& dialog;

	UxMessageBoxContainer& frame() const;
	ux_int32 frameCentre() const;
};

#endif
