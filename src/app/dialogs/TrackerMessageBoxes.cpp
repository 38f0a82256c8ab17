// The Tracker's own message boxes: one modal box at a time, a caption, one
// centred line per line of the text and up to three buttons that answer
// to the Tracker.
#include "app/screen/Tracker.h"

#include "ui/UxButton.h"
#include "ui/UxControl.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/UxTools.h"

#include <memory>

namespace
{
	const char* const CAPTION = "System request";
	const char* const QUIT_QUESTION = "Quit QuibbTracker?";

	// For the width this stands for DEFAULT_WIDTH; for the height it means a height worked out
	// from the line count.
	constexpr ux_int32 AUTOMATIC = -1;
	constexpr ux_int32 DEFAULT_WIDTH = 290;
	// showMessageBox's height: room for one line above the buttons.
	constexpr ux_int32 ONE_LINE_HEIGHT = 74;
	constexpr ux_int32 LINE_HEIGHT = 12;
	// Room for the caption and the button row around the lines: one line gives 12 + 62 = 74,
	// matching ONE_LINE_HEIGHT.
	constexpr ux_int32 LINES_PADDING = 62;
	constexpr ux_int32 FIRST_LINE_TOP = 28;
	constexpr ux_int32 BUTTON_WIDTH = 60;
	constexpr ux_int32 BUTTON_HEIGHT = 11;
	constexpr ux_int32 BUTTONS_FROM_BOTTOM = 26;

	struct BoxButton
	{
		ux_int32 id;
		const char* text;
		// From the box's centre.
		ux_int32 offset;
	};

	struct ButtonRow
	{
		const BoxButton* buttons;
		size_t count;
	};

	// The buttons are 60 wide. Offset -30 centres Okay. Yes and No span -65..-5 and 5..65. The
	// three-button row spans -100..100 with 10-pixel gaps.
	const BoxButton OKAY_BUTTONS[] = { { Tracker::MESSAGEBOX_BUTTON_YES, "Okay", -30 } };
	const BoxButton YES_NO_BUTTONS[] = {
		{ Tracker::MESSAGEBOX_BUTTON_YES, "Yes", -65 },
		{ Tracker::MESSAGEBOX_BUTTON_NO, "No", 5 },
	};
	const BoxButton YES_NO_CANCEL_BUTTONS[] = {
		{ Tracker::MESSAGEBOX_BUTTON_YES, "Yes", -100 },
		{ Tracker::MESSAGEBOX_BUTTON_NO, "No", -30 },
		{ Tracker::MESSAGEBOX_BUTTON_CANCEL, "Cancel", 40 },
	};

	// An unknown type gives no buttons, so the box shows only its lines.
	ButtonRow buttonsOf(ux_int32 type)
	{
		switch (type)
		{
			case Tracker::MessageBox_OK:
				return { OKAY_BUTTONS, 1 };
			case Tracker::MessageBox_YESNO:
				return { YES_NO_BUTTONS, 2 };
			case Tracker::MessageBox_YESNOCANCEL:
				return { YES_NO_CANCEL_BUTTONS, 3 };
			default:
				return { nullptr, 0 };
		}
	}

	void setButtonText(UxContainer& box, ux_int32 id, const char* text)
	{
		// A null text keeps the button's default label.
		if (!text)
			return;
		if (UxButton* button = static_cast<UxButton*>(box.getControlByID(id)))
			button->setText(text);
	}
}

// An answer may show the next box while the answered box's button is still
// handling its click: the replaced box stays until the box after next (or
// the Tracker) goes, and forgets itself at the screen as it goes.
void Tracker::deleteMessageBox()
{
	// The modal place is cleared only if this box holds it, so another modal control is left
	// alone.
	if (messageBoxContainer && trackerScreen->getModalControl() == messageBoxContainer.get())
		trackerScreen->setModalControl(nullptr, false);
	// Assigning here destroys any box kept from the time before, so at most one replaced box stays
	// alive.
	replacedMessageBox = std::move(messageBoxContainer);
}

void Tracker::showMessageBoxSized(ux_int32 id, const UxString& text, ux_int32 type, ux_int32 width, ux_int32 height,
                                  bool repaint)
{
	deleteMessageBox();
	// The list is owned here and freed when the function returns.
	std::unique_ptr<UxSimpleVector<UxString>> lines(UxTools::extractStringList(text));
	const ux_int32 numLines = lines->size();
	// With AUTOMATIC and three lines: 12 * 3 + 62 = 98 pixels.
	const ux_int32 h = height == AUTOMATIC ? LINE_HEIGHT * numLines + LINES_PADDING : height;
	const ux_int32 w = width == AUTOMATIC ? DEFAULT_WIDTH : width;
	const ux_int32 centreX = trackerScreen->getWidth() / 2;
	// The box is centred on the screen with halves rounded down: a 290 x 74 box on a 320 x 240
	// screen starts at (15, 83).
	const UxPoint box(centreX - w / 2, trackerScreen->getHeight() / 2 - h / 2);
	UxMessageBoxContainer* frame = new UxMessageBoxContainer(id, trackerScreen, this, box, UxSize(w, h), CAPTION);
	messageBoxContainer.reset(frame);
	UxFont* font = UxFont::getFont(UxFont::FONT_SYSTEM);
	const ux_int32 boxCentre = box.x + w / 2;
	for (ux_int32 k = 0; k < numLines; k++)
	{
		const UxString& line = *lines->get(k);
		// Each line is centred on the box; line k sits 12 * k pixels below the first line, which
		// is 28 pixels from the top.
		const UxPoint at(boxCentre - (ux_int32)font->getStrWidth(line) / 2, box.y + FIRST_LINE_TOP + LINE_HEIGHT * k);
		frame->addControl(new UxStaticText(k + 1, trackerScreen, this, at, line, true));
	}
	addMessageBoxButtons(type, box, UxSize(w, h));
	// The frame is made modal last, after all its controls are in place.
	trackerScreen->setModalControl(frame, repaint);
}

void Tracker::addMessageBoxButtons(ux_int32 type, const UxPoint& box, const UxSize& size)
{
	const ButtonRow row = buttonsOf(type);
	const ux_int32 centre = box.x + size.width / 2;
	// The button row sits 26 pixels above the box's bottom edge.
	const ux_int32 top = box.y + size.height - BUTTONS_FROM_BOTTOM;
	for (size_t i = 0; i < row.count; i++)
	{
		const BoxButton& spec = row.buttons[i];
		UxButton* button = new UxButton(spec.id, trackerScreen, this, UxPoint(centre + spec.offset, top),
		                                UxSize(BUTTON_WIDTH, BUTTON_HEIGHT));
		button->setText(spec.text);
		messageBoxContainer->addControl(button);
	}
}

void Tracker::showMessageBox(ux_int32 id, const UxString& text, ux_int32 type, bool repaint)
{
	showMessageBoxSized(id, text, type, DEFAULT_WIDTH, ONE_LINE_HEIGHT, repaint);
}

void Tracker::showQuitMessageBox(const char* text, const char* yesText, const char* noText)
{
	// The quit box sizes itself from its text and is not repainted here, because the button labels
	// may still change; the paint below shows them.
	showMessageBoxSized(MESSAGEBOX_QUIT, text, MessageBox_YESNO, AUTOMATIC, AUTOMATIC, false);
	setButtonText(*messageBoxContainer, MESSAGEBOX_BUTTON_YES, yesText);
	setButtonText(*messageBoxContainer, MESSAGEBOX_BUTTON_NO, noText);
	trackerScreen->paint(true, false);
}

bool Tracker::messageBoxEventListener(ux_int32 messageBoxID, ux_int32 buttonID)
{
	// The chooser and remapper frames answer through the same listener as the message boxes.
	if (messageBoxID == CHOOSER_COPY || messageBoxID == CHOOSER_SWAP || messageBoxID == CHOOSER_REMAP)
		return chooserEventListener(messageBoxID, buttonID);
	// Only Yes on the quit box acts. Every other answer returns true, which closes the box.
	if (messageBoxID == MESSAGEBOX_QUIT && buttonID == MESSAGEBOX_BUTTON_YES)
		handleQuit();
	return true;
}

bool Tracker::handleMessageBoxEvent(ux_int32 buttonID, const UxEvent& event)
{
	// Only message-box button ids are handled. Ids up to MESSAGEBOX_LAST_RELEASE_BUTTON answer
	// only to EventAction, while ids above it also answer to EventActionRepeat.
	if (buttonID < MESSAGEBOX_BUTTON_YES || buttonID > MESSAGEBOX_LAST_BUTTON)
		return false;
	const bool onRepeat = buttonID > MESSAGEBOX_LAST_RELEASE_BUTTON;
	if (event.getID() != EventAction && !(onRepeat && event.getID() == EventActionRepeat))
		return false;
	UxControl* modal = trackerScreen->getModalControl();
	if (!modal)
		return false;
	// The answer may quit or show the next box: the box to close is the
	// one that was answered.
	if (messageBoxEventListener(modal->getID(), buttonID) && trackerScreen->getModalControl() == modal)
		trackerScreen->setModalControl(nullptr, true);
	// true even when the box stays open, since the event has been used.
	return true;
}

bool Tracker::handleMessageBoxAndQuitEvent(UxObject* sender, UxEvent* event)
{
	switch (event->getID())
	{
		case EventToggleFullScreen:
			// Full screen toggles even while a box is open.
			toggleFullScreen();
			return true;
		case EventAction:
		case EventActionRepeat:
		{
			if (!sender)
				return false;
			const ux_int32 id = static_cast<UxControl*>(sender)->getID();
			// Exit answers a plain action only, never a repeat.
			if (id == BUTTON_EXIT && event->getID() == EventAction)
			{
				eventKeyDownBinding_ExitApplication();
				return true;
			}
			return handleMessageBoxEvent(id, *event);
		}
		default:
			return false;
	}
}

void Tracker::eventKeyDownBinding_ExitApplication()
{
	// No quit question is shown while any modal control is open.
	if (trackerScreen->getModalControl())
		return;
	showQuitMessageBox(QUIT_QUESTION, nullptr, nullptr);
}
