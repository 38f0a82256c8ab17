/*
 * Builds the channel question on the standard Ok/Cancel dialog and adds the shared numbered list
 * and a "Mix" button. It then moves the dialog's own Ok and Cancel buttons into one row with Mix.
 */
#include "app/dialogs/DialogChannelSelector.h"

#include "app/dialogs/DialogListBox.h"
#include "ui/UxButton.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"

namespace
{
	constexpr ux_int32 LIST_LEFT_OF_CENTRE = 50;
	constexpr ux_int32 LIST_WIDTH = 100;
	constexpr ux_int32 LIST_HEIGHT = 60;
	constexpr ux_int32 MIX_LEFT_OF_CENTRE = 110;
	constexpr ux_int32 OK_LEFT_OF_CENTRE = 25;
	constexpr ux_int32 CANCEL_RIGHT_OF_CENTRE = 45;
}

DialogChannelSelector::DialogChannelSelector(UxScreen* screen, DialogResponder* responder, ux_int32 id,
                                             const UxString& message) :
	listBox(nullptr)
{
	initDialog(screen, responder, id, message, WIDTH, HEIGHT, BUTTON_Y_OFFSET, "Ok", "Cancel");
	UxMessageBoxContainer* frame = getMessageBoxContainer();
	const ux_int32 left = frame->getLocation().x;
	const ux_int32 top = frame->getLocation().y;
	// With WIDTH 290 the centre is 145 right of the frame's left edge, so the 100-wide list runs
	// from centre - 50 to centre + 50.
	const ux_int32 centre = left + WIDTH / 2;
	listBox = DialogListBox::addList(*this, LISTBOX_CHANNELS, LIST_LEFT_OF_CENTRE, UxSize(LIST_WIDTH, LIST_HEIGHT));

	const ux_int32 buttonsTop = top + HEIGHT - BUTTON_Y_OFFSET;
	// Mix, Ok and Cancel start 110 left of, 25 left of and 45 right of the centre, all on one row
	// HEIGHT - BUTTON_Y_OFFSET below the frame's top.
	UxButton* mix = new UxButton(MESSAGEBOX_BUTTON_USER1, screen, this, UxPoint(centre - MIX_LEFT_OF_CENTRE, buttonsTop),
	                             UxSize(BUTTON_WIDTH, BUTTON_HEIGHT));
	mix->setText("Mix");
	frame->addControl(mix);
	placeButton(MESSAGEBOX_BUTTON_YES, centre - OK_LEFT_OF_CENTRE, buttonsTop);
	placeButton(MESSAGEBOX_BUTTON_CANCEL, centre + CANCEL_RIGHT_OF_CENTRE, buttonsTop);
}

void DialogChannelSelector::placeButton(ux_int32 id, ux_int32 x, ux_int32 y)
{
	// A button the dialog lacks is skipped, not treated as an error.
	if (UxControl* button = getMessageBoxContainer()->getControlByID(id))
		button->setLocation(UxPoint(x, y));
}
