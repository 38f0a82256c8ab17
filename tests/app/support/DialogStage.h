// A dialog on a screen in memory: its controls by id, clicks on them
// through the screen, keys typed into its focused field, and the places of
// its controls checked against a table.
#ifndef QUIBBTEST_TRACKER_DIALOGSTAGE_H
#define QUIBBTEST_TRACKER_DIALOGSTAGE_H

#include "ui/support/ScreenFixture.h"

#include "base/UxTypes.h"

#include <string>
#include <vector>

class UxControl;
class UxDialogBase;
class UxListBox;

class DialogStage
{
public:
	explicit DialogStage(ux_int32 bpp = 32) : stage(bpp) {}

	ScreenFixture stage;

	UxControl* control(const UxDialogBase& dialog, ux_int32 id) const;
	UxListBox* field(const UxDialogBase& dialog, ux_int32 id) const;
	// The field's only item, "<none>" without one.
	std::string text(const UxDialogBase& dialog, ux_int32 id) const;
	bool isOpen(const UxDialogBase& dialog) const;
	// A left click on the middle of the control.
	void click(const UxDialogBase& dialog, ux_int32 id);
	// Press, character (when one is given) and release.
	void key(ux_uint16 virtualKey, ux_uint16 character = 0);
	void type(const std::string& text);
	// The focused field emptied, then the text typed.
	void retype(const std::string& text);
};

// A control's place and size, and its text unless empty.
struct ControlPlace
{
	ux_int32 id;
	ux_int32 x, y, width, height;
	std::string text;
};

// A button's or a label's text; empty for other controls.
std::string textOf(const UxControl* control);
void expectPlaces(const DialogStage& stage, const UxDialogBase& dialog, const std::vector<ControlPlace>& places);
// The on-screen keypad of the value dialogs in a 290-wide frame at x 15
// whose bottom is at y: the character keys 16 apart and 17 wide, then
// "Del" and "Back", and the separator above them.
std::vector<ControlPlace> keypadPlaces(ux_int32 bottom);

#endif
