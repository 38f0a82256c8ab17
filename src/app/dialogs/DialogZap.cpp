/*
 * Puts up a frame with a centred question and five buttons: four choices in one row and "Cancel"
 * below the last one. Every position is measured from the screen's centre, not from the frame. The
 * buttons carry the IDs MESSAGEBOX_BUTTON_USER1 to USER4 and MESSAGEBOX_BUTTON_CANCEL.
 */
#include "app/dialogs/DialogZap.h"

#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"

namespace
{
	const char* const QUESTION = "Total devastation of the\xef";
	// From the screen's centre.
	constexpr ux_int32 QUESTION_ABOVE_CENTRE = 17;
	constexpr ux_int32 CHOICES_ABOVE_CENTRE = 2;
	constexpr ux_int32 CANCEL_BELOW_CENTRE = 17;
	constexpr ux_int32 ALL_X = -135;
	constexpr ux_int32 SONG_X = -65;
	// On a screen 320 wide the choices start at x 25, 95, 165 and 235, 70 pixels apart.
	constexpr ux_int32 PATTERN_X = 5;
	constexpr ux_int32 INSTRUMENTS_X = 75;
}

DialogZap::DialogZap(UxScreen* screen, DialogResponder* responder, ux_int32 id)
{
	ux_int32 x, y;
	initFrame(screen, responder, id, WIDTH, HEIGHT, x, y);
	const ux_int32 centreX = screen->getWidth() / 2;
	const ux_int32 centreY = screen->getHeight() / 2;
	// The question is measured in the system font so that its middle sits on the screen's centre.
	const ux_int32 width = (ux_int32)UxFont::getFont(UxFont::FONT_SYSTEM)->getStrWidth(QUESTION);
	getMessageBoxContainer()->addControl(
		new UxStaticText(0, screen, this, UxPoint(centreX - width / 2, centreY - QUESTION_ABOVE_CENTRE), QUESTION, true));
	const ux_int32 choices = centreY - CHOICES_ABOVE_CENTRE;
	addButton(MESSAGEBOX_BUTTON_USER1, UxPoint(centreX + ALL_X, choices), "All");
	addButton(MESSAGEBOX_BUTTON_USER2, UxPoint(centreX + SONG_X, choices), "Song");
	addButton(MESSAGEBOX_BUTTON_USER3, UxPoint(centreX + PATTERN_X, choices), "Pattern");
	addButton(MESSAGEBOX_BUTTON_USER4, UxPoint(centreX + INSTRUMENTS_X, choices), "Instr.");
	// "Cancel" shares the x of "Instr." and sits below the row of choices.
	addButton(MESSAGEBOX_BUTTON_CANCEL, UxPoint(centreX + INSTRUMENTS_X, centreY + CANCEL_BELOW_CENTRE), "Cancel");
}

void DialogZap::addButton(ux_int32 id, const UxPoint& at, const char* text)
{
	UxButton* button = new UxButton(id, getScreen(), this, at, UxSize(BUTTON_WIDTH, BUTTON_HEIGHT));
	button->setText(text);
	getMessageBoxContainer()->addControl(button);
}
