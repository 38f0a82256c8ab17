// A message over a list of texts to choose from, with "Ok" and "Cancel",
// or just to read, with a single "Okay". The opener fills the list (and
// may hide its item numbers) and reads its selection at Ok.
#ifndef TRACKER_DIALOGLISTBOX_H
#define TRACKER_DIALOGLISTBOX_H

#include "ui/UxDialogBase.h"
#include "base/UxSize.h"

class UxListBox;

class DialogListBox : public UxDialogBase
{
public:
	static constexpr ux_int32 LISTBOX = 400;
	static constexpr ux_int32 WIDTH = 290;
	static constexpr ux_int32 HEIGHT = 142;

	DialogListBox(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message, bool okCancel);

	UxListBox* getListBox() const { return listBox; }

	// The list of the choice dialogs under the message line: bordered, not
	// editable, scrolling as needed, always with a selection, its items
	// numbered; leftOfCentre pixels left of the frame's centre.
	static UxListBox* addList(UxDialogBase& dialog, ux_int32 id, ux_int32 leftOfCentre, const UxSize& size);

private:
	UxListBox* listBox;
};

#endif
