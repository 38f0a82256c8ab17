/*
 * Builds a list dialog on the standard frame with either two answer buttons or one. It also
 * supplies addList, which DialogChannelSelector uses to put the same kind of list under its
 * message line at its own offset and size.
 */
#include "app/dialogs/DialogListBox.h"

#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"

namespace
{
	constexpr ux_int32 MESSAGE_LINE_ID = 1;
	constexpr ux_int32 LIST_BELOW_MESSAGE = 18;
	constexpr ux_int32 LIST_LEFT_OF_CENTRE = 120;
	constexpr ux_int32 LIST_WIDTH = 240;
	constexpr ux_int32 LIST_HEIGHT = 60;
}

DialogListBox::DialogListBox(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
                             bool okCancel) :
	listBox(nullptr)
{
	if (okCancel)
		initDialog(screen, responder, id, message, WIDTH, HEIGHT, BUTTON_Y_OFFSET, "Ok", "Cancel");
	else
		initDialog(screen, responder, id, message, WIDTH, HEIGHT, BUTTON_Y_OFFSET, "Okay");
	listBox = addList(*this, LISTBOX, LIST_LEFT_OF_CENTRE, UxSize(LIST_WIDTH, LIST_HEIGHT));
}

UxListBox* DialogListBox::addList(UxDialogBase& dialog, ux_int32 id, ux_int32 leftOfCentre, const UxSize& size)
{
	UxMessageBoxContainer* frame = dialog.getMessageBoxContainer();
	// The list is centred on the frame's own width: with 290, a 240-wide list placed 120 left of
	// the centre runs from x + 25 to x + 265.
	const ux_int32 centre = frame->getLocation().x + frame->getSize().width / 2;
	const ux_int32 top = frame->getControlByID(MESSAGE_LINE_ID)->getLocation().y + LIST_BELOW_MESSAGE;
	UxListBox* list =
		new UxListBox(id, dialog.getScreen(), &dialog, UxPoint(centre - leftOfCentre, top), size, true, false, true, true);
	list->setShowIndex(true);
	frame->addControl(list);
	return list;
}
