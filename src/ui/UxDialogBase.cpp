/*
 * Builds the standard message boxes and the frames of derived dialogs, and routes clicks on the
 * frame's buttons and keypad. Each init routine stores screen and responder and creates a hidden
 * container centred on the screen through setMessageBoxContainer. It then adds static text lines
 * and buttons whose listener is this dialog. handleEvent either types keypad ids into the frame's
 * focused list through typeKeypad and sendKey, or hands standard button ids to runAction.
 * runAction calls the responder and ends the modal layer when that returns 0. A key set with
 * setKeyToSwallow is cancelled from its press to its release.
 */
#include "ui/UxDialogBase.h"

#include "ui/DialogResponder.h"
#include "ui/UxButton.h"
#include "ui/UxFont.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/VirtualKeys.h"

#include <vector>

namespace
{
const char* const SYSTEM_REQUEST_OKAY = "System Request";
const char* const SYSTEM_REQUEST = "System request";

// The wrapped box: its width less this (less two characters) is the width
// of a line; lines are LINE_HEIGHT apart from MESSAGE_TOP, and the frame
// is LINES_PADDING higher than its lines.
constexpr ux_int32 WRAP_MARGIN = 286;
constexpr ux_int32 LINE_HEIGHT = 12;
constexpr ux_int32 MESSAGE_TOP = 28;
constexpr ux_int32 LINES_PADDING = 62;

struct KeypadKey
{
	ux_uint16 virtualKey;
	ux_uint16 scanCode;
	ux_uint16 character;
};

// By id - 1000. The '.' key goes down and up as the period key: as its
// character code 46 it would read as VK_DELETE to a list and remove the
// next character.
const KeypadKey KEYPAD[] = {
	{ '1', 2, '1' }, { '2', 3, '2' }, { '3', 4, '3' }, { '4', 5, '4' }, { '5', 6, '5' },
	{ '6', 7, '6' }, { '7', 8, '7' }, { '8', 9, '8' }, { '9', 10, '9' }, { '0', 11, '0' },
	{ '+', 27, '+' }, { '-', 53, '-' }, { VK_OEM_PERIOD, 52, '.' },
	{ VK_LEFT, 0, 0 }, { VK_RIGHT, 0, 0 }, { VK_DELETE, 0, 0 }, { VK_BACK, 0, 0 },
};

UxFont* systemFont()
{
	return UxFont::getFont(UxFont::FONT_SYSTEM);
}

ux_int32 textWidth(const UxString& text)
{
	return (ux_int32)systemFont()->getStrWidth(text);
}
}

// Each line ends at the last blank of the examined part (the fitting
// characters and the first one that no longer fits) when there is one.
std::vector<UxString> UxDialogBase::wrapLines(const UxString& message, ux_int32 wrapWidth)
{
	const ux_uint32 length = message.length();
	const ux_uint32 charWidth = systemFont()->getCharWidth();
	// Width is counted as length times the single character width; a message that fits comes back
	// as one line.
	if ((ux_int32)(length * charWidth) <= wrapWidth)
		return { message };
	// Keeps at least one character a line even when wrapWidth is narrower than a character.
	ux_uint32 fitting = wrapWidth < (ux_int32)charWidth ? 1 : (ux_uint32)wrapWidth / charWidth;
	const char* text = message.getStrBuffer();
	std::vector<UxString> lines;
	for (ux_uint32 start = 0; start < length;)
	{
		ux_uint32 take = length - start;
		if (take > fitting)
		{
			take = fitting;
			// Scans from the first character that no longer fits back to the line start, so a
			// blank right after a full line still ends it there. Example: "hello world foo" with
			// 8-pixel characters and wrapWidth 80 gives fitting 10. text[5] is the blank, so the
			// first line is "hello " (take 6) and the remaining nine characters form the second.
			// Without a blank, the line is cut after fitting characters.
			for (ux_uint32 i = fitting + 1; i-- > 0;)
			{
				if (text[start + i] == ' ')
				{
					// The blank stays at the end of its line, so the next line starts on the
					// character after it.
					take = i + 1;
					break;
				}
			}
		}
		lines.push_back(message.subString(start, take));
		start += take;
	}
	return lines;
}

UxDialogBase::UxDialogBase() :
	responder(nullptr),
	keyToSwallow(-1),
	screen(nullptr),
	frame(nullptr)
{
}

UxDialogBase::UxDialogBase(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& caption,
                           const UxString& message) :
	UxDialogBase()
{
	initDialog(screen, responder, id, caption, message, BUTTON_Y_OFFSET, "Okay");
}

UxDialogBase::UxDialogBase(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
                           MessageBoxTypes type) :
	UxDialogBase()
{
	switch (type)
	{
	case MessageBox_OKAY:
		initDialog(screen, responder, id, SYSTEM_REQUEST_OKAY, message, BUTTON_Y_OFFSET, "Okay");
		break;
	case MessageBox_YESNO:
		initDialog(screen, responder, id, message, MESSAGEBOX_WIDTH, MESSAGEBOX_HEIGHT, BUTTON_Y_OFFSET, "Yes", "No");
		break;
	case MessageBox_YESNOCANCEL:
		initDialog(screen, responder, id, message, MESSAGEBOX_WIDTH, MESSAGEBOX_HEIGHT, BUTTON_Y_OFFSET, "Yes", "No",
		           "Cancel");
		break;
	}
}

UxDialogBase::~UxDialogBase()
{
	delete frame;
}

void UxDialogBase::addButton(ux_int32 id, ux_int32 x, ux_int32 y, const UxString& text)
{
	// Each button reports to this dialog, whose handleEvent turns the button's id into an action.
	UxButton* button = new UxButton(id, screen, this, UxPoint(x, y), UxSize(BUTTON_WIDTH, BUTTON_HEIGHT));
	button->setText(text);
	frame->addControl(button);
}

void UxDialogBase::initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& caption,
                              const UxString& message, ux_int32 buttonYOffset, const UxString& buttonText)
{
	this->screen = screen;
	this->responder = responder;
	// Lines are wrapped two characters narrower than WRAP_MARGIN. With three lines the frame is 3
	// * 12 + 62 = 98 pixels high and its top lies 49 pixels above the screen's centre.
	const std::vector<UxString> lines =
		wrapLines(message, WRAP_MARGIN - 2 * (ux_int32)systemFont()->getCharWidth());
	const ux_int32 height = (ux_int32)lines.size() * LINE_HEIGHT + LINES_PADDING;
	const ux_int32 centreX = screen->getWidth() / 2;
	const ux_int32 top = screen->getHeight() / 2 - height / 2;
	setMessageBoxContainer(new UxMessageBoxContainer(id, screen, this,
	                                                 UxPoint(centreX - MESSAGEBOX_WIDTH / 2, top),
	                                                 UxSize(MESSAGEBOX_WIDTH, height), caption));
	frame->show(false);
	for (ux_uint32 i = 0; i < lines.size(); i++)
	{
		// Each line is centred on its own width; the static texts take ids 1 upward in line order.
		UxPoint at(centreX - textWidth(lines[i]) / 2, top + (ux_int32)i * LINE_HEIGHT + MESSAGE_TOP);
		frame->addControl(new UxStaticText((ux_int32)i + 1, screen, this, at, lines[i], true));
	}
	// The single button takes the Yes id, so a click runs ActionOkay. It sits buttonYOffset above
	// the frame's bottom edge.
	addButton(MESSAGEBOX_BUTTON_YES, centreX - BUTTON_WIDTH / 2, top + height - buttonYOffset, buttonText);
}

void UxDialogBase::initFrame(UxScreen* screen, DialogResponder* responder, ux_int32 id, ux_int32 width,
                             ux_int32 height, ux_int32& x, ux_int32& y)
{
	initFrame(screen, responder, id, SYSTEM_REQUEST, width, height, x, y);
}

void UxDialogBase::initFrame(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& caption,
                             ux_int32 width, ux_int32 height, ux_int32& x, ux_int32& y)
{
	this->screen = screen;
	this->responder = responder;
	// x and y go back to the caller, so that it can place further controls relative to the frame's
	// corner.
	x = screen->getWidth() / 2 - width / 2;
	y = screen->getHeight() / 2 - height / 2;
	setMessageBoxContainer(new UxMessageBoxContainer(id, screen, this, UxPoint(x, y), UxSize(width, height), caption));
	frame->show(false);
}

void UxDialogBase::initCommon(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
                              ux_int32 width, ux_int32 height, ux_int32& x, ux_int32& y)
{
	initFrame(screen, responder, id, width, height, x, y);
	// The message stays unwrapped, centred on the frame and MESSAGE_TOP below its top.
	UxPoint at(x + width / 2 - textWidth(message) / 2, y + MESSAGE_TOP);
	frame->addControl(new UxStaticText(1, screen, this, at, message, true));
}

void UxDialogBase::initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
                              ux_int32 width, ux_int32 height, ux_int32 buttonYOffset, const UxString& okText)
{
	ux_int32 x, y;
	initCommon(screen, responder, id, message, width, height, x, y);
	// A 60-pixel button starting at width/2 - 30 is centred on the frame.
	addButton(MESSAGEBOX_BUTTON_YES, x + width / 2 - 30, y + height - buttonYOffset, okText);
}

void UxDialogBase::initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
                              ux_int32 width, ux_int32 height, ux_int32 buttonYOffset, const UxString& yesText,
                              const UxString& noText)
{
	ux_int32 x, y;
	initCommon(screen, responder, id, message, width, height, x, y);
	// Places two buttons with a 10-pixel gap, spanning width/2 - 65 to width/2 + 65. The second
	// carries the Cancel id, so clicking it runs the responder's ActionCancel.
	addButton(MESSAGEBOX_BUTTON_YES, x + width / 2 - 65, y + height - buttonYOffset, yesText);
	addButton(MESSAGEBOX_BUTTON_CANCEL, x + width / 2 + 5, y + height - buttonYOffset, noText);
}

void UxDialogBase::initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
                              ux_int32 width, ux_int32 height, ux_int32 buttonYOffset, const UxString& yesText,
                              const UxString& noText, const UxString& cancelText)
{
	ux_int32 x, y;
	initCommon(screen, responder, id, message, width, height, x, y);
	// Places three buttons 10 pixels apart, spanning width/2 - 100 to width/2 + 100.
	addButton(MESSAGEBOX_BUTTON_YES, x + width / 2 - 100, y + height - buttonYOffset, yesText);
	addButton(MESSAGEBOX_BUTTON_NO, x + width / 2 - 30, y + height - buttonYOffset, noText);
	addButton(MESSAGEBOX_BUTTON_CANCEL, x + width / 2 + 40, y + height - buttonYOffset, cancelText);
}

void UxDialogBase::show(bool visible)
{
	// Hiding ends the screen's modal layer rather than changing the frame's own visible flag.
	screen->setModalControl(visible ? frame : nullptr, true);
}

ux_int32 UxDialogBase::getID() const
{
	return frame ? frame->getID() : 0;
}

void UxDialogBase::setMessageBoxContainer(UxMessageBoxContainer* newFrame)
{
	// The dialog holds one frame at a time; the destructor deletes the last one taken.
	delete frame;
	frame = newFrame;
}

void UxDialogBase::setUserButtonText(ux_int32 index, const UxString& text)
{
	// User buttons are found by MESSAGEBOX_BUTTON_USER1 + index, so index 0 names the first. A
	// missing id, or a control that is not a button, changes nothing.
	UxControl* control = frame ? frame->getControlByID(MESSAGEBOX_BUTTON_USER1 + index) : nullptr;
	UxButton* button = dynamic_cast<UxButton*>(control);
	if (button)
		button->setText(text);
}

void UxDialogBase::sendKey(EEventDescriptor id, ux_uint16 virtualKey, ux_uint16 scanCode, ux_uint16 character)
{
	UxControl* focused = frame ? frame->getFocusedControl() : nullptr;
	// Only a focused list box receives the key; any other focused control, or none, drops it.
	if (!focused || !focused->isListBox())
		return;
	// A character event is built from the code passed as virtualKey together with the scan code.
	UxEvent event = id == EventCharacter ? UxEvent::character(virtualKey, scanCode)
	                                     : UxEvent::key(id, virtualKey, scanCode, character);
	focused->dispatchEvent(&event);
}

void UxDialogBase::typeKeypad(ux_int32 id)
{
	// The table index is valid only for ids from KEYPAD_FIRST to KEYPAD_LAST, the range
	// handleEvent checks before calling.
	const KeypadKey& key = KEYPAD[id - KEYPAD_FIRST];
	sendKey(EventKeyPress, key.virtualKey, key.scanCode, key.character);
	// Only ids up to KEYPAD_LAST_CHARACTER type a character between press and release. The four
	// editing keys send press and release alone.
	if (id <= KEYPAD_LAST_CHARACTER)
		sendKey(EventCharacter, key.character, key.scanCode, 0);
	sendKey(EventKeyRelease, key.virtualKey, key.scanCode, key.character);
}

void UxDialogBase::runAction(ux_int32 id)
{
	UxObject* sender = this;
	ux_int32 result = 0;
	// Without a responder, result stays 0, so any button just closes the dialog.
	if (responder)
	{
		switch (id)
		{
		case MESSAGEBOX_BUTTON_YES: result = responder->ActionOkay(sender); break;
		case MESSAGEBOX_BUTTON_NO: result = responder->ActionNo(sender); break;
		case MESSAGEBOX_BUTTON_CANCEL: result = responder->ActionCancel(sender); break;
		case MESSAGEBOX_BUTTON_USER1: result = responder->ActionUser1(sender); break;
		case MESSAGEBOX_BUTTON_USER2: result = responder->ActionUser2(sender); break;
		case MESSAGEBOX_BUTTON_USER3: result = responder->ActionUser3(sender); break;
		// handleEvent passes only ids from Yes to User4, so this default case is User4.
		default: result = responder->ActionUser4(sender); break;
		}
	}
	// A nonzero result from the responder keeps the dialog open.
	if (result == 0)
		show(false);
}

bool UxDialogBase::swallows(const UxEvent* event) const
{
	// Keys are compared by word 0 of the event; a key of 0 or below swallows nothing.
	return keyToSwallow > 0 && event->getWord(0) == (ux_uint16)keyToSwallow;
}

int UxDialogBase::handleEvent(UxObject* sender, UxEvent* event)
{
	const EEventDescriptor id = event->getID();
	switch (id)
	{
	case EventKeyPress:
		if (swallows(event))
			event->cancel();
		return 0;
	case EventCharacter:
		// Every character event is cancelled while a key is being swallowed, whatever its code.
		if (keyToSwallow > 0)
			event->cancel();
		return 0;
	case EventKeyRelease:
		if (swallows(event))
		{
			event->cancel();
			// Releasing the key ends swallowing, so later presses of it pass again.
			keyToSwallow = -1;
		}
		return 0;
	case EventAction:
	// EventActionRepeat reaches the keypad too; standard buttons act on EventAction alone.
	case EventActionRepeat:
		break;
	default:
		return 0;
	}
	// Commands come from the frame's controls; the screen raises none.
	if (sender == static_cast<UxObject*>(screen))
		return 0;
	// Any other sender is taken to be one of the frame's controls.
	const ux_int32 senderID = static_cast<UxControl*>(sender)->getID();
	if (senderID >= KEYPAD_FIRST && senderID <= KEYPAD_LAST)
		typeKeypad(senderID);
	else if (id == EventAction && senderID >= MESSAGEBOX_BUTTON_YES && senderID <= MESSAGEBOX_BUTTON_USER4)
		runAction(senderID);
	// Returns 0 for every event; swallowing works through cancel on the event itself.
	return 0;
}
