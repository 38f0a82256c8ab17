// The question which channel of a multi-channel sample file to load: the
// channel names in a list, with "Mix", "Ok" and "Cancel" (Mix answers as
// the first user button).
#ifndef TRACKER_DIALOGCHANNELSELECTOR_H
#define TRACKER_DIALOGCHANNELSELECTOR_H

#include "ui/UxDialogBase.h"

class UxListBox;

class DialogChannelSelector : public UxDialogBase
{
public:
	static constexpr ux_int32 LISTBOX_CHANNELS = 400;
	static constexpr ux_int32 WIDTH = 290;
	static constexpr ux_int32 HEIGHT = 142;

	DialogChannelSelector(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message);

	UxListBox* getListBox() const { return listBox; }

private:
	UxListBox* listBox;

	void placeButton(ux_int32 id, ux_int32 x, ux_int32 y);
};

#endif
