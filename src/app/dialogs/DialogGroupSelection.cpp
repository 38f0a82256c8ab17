/*
 * Sizes the dialog to its choices before building it. The frame grows by one row per text, and the
 * radio group is as wide as the longest text and centred under the message line. The chosen index
 * is kept in selection and updated whenever the group reports a selection, so getSelection answers
 * with the last click.
 */
#include "app/dialogs/DialogGroupSelection.h"

#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxRadioGroup.h"
#include "ui/UxScreen.h"
#include "base/UxEvent.h"

#include <algorithm>

namespace
{
	constexpr ux_int32 MESSAGE_LINE_ID = 1;
	constexpr ux_int32 GROUP_BELOW_MESSAGE = 12;
	// Extra pixels between the rows of choices; a row and its gap take
	// this much more than the font's height.
	constexpr ux_uint32 ROW_SPACING = 5;
	constexpr ux_int32 ROW_EXTRA = 6;
	// The frame beside its rows: caption, message and buttons.
	constexpr ux_int32 FRAME_BESIDE_ROWS = 74;
}

DialogGroupSelection::DialogGroupSelection(UxScreen* screen, DialogResponder* responder, ux_int32 id,
                                           const UxString& message, const UxSimpleVector<UxString>& texts) :
	selection(0)
{
	const UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	const ux_int32 rows = texts.size();
	// For example, three texts in a font 8 high give 3 × (8 + 6) + 74 = 116.
	const ux_int32 height = rows * ((ux_int32)font->getCharHeight() + ROW_EXTRA) + FRAME_BESIDE_ROWS;
	initDialog(screen, responder, id, message, WIDTH, height, BUTTON_Y_OFFSET, "Ok", "Cancel");

	ux_int32 widest = 0;
	for (ux_int32 i = 0; i < rows; i++)
		widest = std::max(widest, (ux_int32)(font->getCharWidth() * texts.get(i)->length()) + UxRadioGroup::ITEM_EXTRA);
	UxMessageBoxContainer* frame = getMessageBoxContainer();
	const ux_int32 centre = frame->getLocation().x + WIDTH / 2;
	const ux_int32 top = frame->getControlByID(MESSAGE_LINE_ID)->getLocation().y + GROUP_BELOW_MESSAGE;
	UxRadioGroup* group =
		new UxRadioGroup(RADIOGROUP, screen, this, UxPoint(centre - widest / 2, top), UxSize(widest, 0), ROW_SPACING);
	group->setColor(frame->getColor());
	for (ux_int32 i = 0; i < rows; i++)
		group->addItem(*texts.get(i));
	group->fitSize();
	frame->addControl(group);
}

int DialogGroupSelection::handleEvent(UxObject* sender, UxEvent* event)
{
	// Screen events are excluded before sender is cast to a control.
	if (event->getID() == EventSelectionMade && sender != static_cast<UxObject*>(getScreen()) &&
	    static_cast<UxControl*>(sender)->getID() == RADIOGROUP)
		selection = static_cast<UxRadioGroup*>(sender)->getChoice();
	return UxDialogBase::handleEvent(sender, event);
}
