// The builder and listener of every dialog: builds a draggable frame full
// of controls, shows it as the screen's modal layer and turns clicks on its
// standard buttons into calls of a responder. Builds the three standard
// message boxes itself; derived dialogs build their frames with the same
// operations. A frame may carry a keypad that types into its focused list.
// The dialog is also the sender its responder's actions get, so that a
// responder can tell its dialogs apart by id.
#ifndef UI_UXDIALOGBASE_H
#define UI_UXDIALOGBASE_H

#include "base/EventListenerInterface.h"
#include "base/UxObject.h"
#include "base/UxString.h"

#include <vector>

class DialogResponder;
class UxMessageBoxContainer;
class UxScreen;

class UxDialogBase : public EventListenerInterface, public UxObject
{
public:
	enum MessageBoxTypes
	{
		MessageBox_OKAY,
		MessageBox_YESNO,
		MessageBox_YESNOCANCEL
	};

	// The standard buttons, in the order of the responder's actions.
	enum
	{
		MESSAGEBOX_BUTTON_YES = 31000,
		MESSAGEBOX_BUTTON_NO,
		MESSAGEBOX_BUTTON_CANCEL,
		MESSAGEBOX_BUTTON_USER1,
		MESSAGEBOX_BUTTON_USER2,
		MESSAGEBOX_BUTTON_USER3,
		MESSAGEBOX_BUTTON_USER4
	};

	// The keypad: '1' to '9', '0', '+', '-', '.', Left, Right, Delete,
	// Backspace.
	static constexpr ux_int32 KEYPAD_FIRST = 1000;
	static constexpr ux_int32 KEYPAD_LAST_CHARACTER = 1012;
	static constexpr ux_int32 KEYPAD_LAST = 1016;

	// The id of the dialogs the toolkit itself builds and runs.
	static constexpr ux_int32 SYSTEM_DIALOG_ID = 0x12345678;

	static constexpr ux_int32 MESSAGEBOX_WIDTH = 290;
	static constexpr ux_int32 MESSAGEBOX_HEIGHT = 74;
	static constexpr ux_int32 BUTTON_Y_OFFSET = 26;
	static constexpr ux_int32 BUTTON_WIDTH = 60;
	static constexpr ux_int32 BUTTON_HEIGHT = 11;

	// The wrapped Okay box with its caption.
	UxDialogBase(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& caption,
	             const UxString& message);
	// A standard box of a type; other types build nothing.
	UxDialogBase(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
	             MessageBoxTypes type);
	~UxDialogBase() override;

	UxDialogBase(const UxDialogBase&) = delete;
	UxDialogBase& operator=(const UxDialogBase&) = delete;

	// The message cut into lines of at most wrapWidth pixels of the system
	// font, at blanks where it can be; at least a character a line.
	static std::vector<UxString> wrapLines(const UxString& message, ux_int32 wrapWidth);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	// Shows the frame as the modal layer, or ends the modal layer.
	virtual void show(bool visible);

	ux_int32 getID() const;
	UxMessageBoxContainer* getMessageBoxContainer() const { return frame; }
	// Deletes the current frame and takes this one.
	void setMessageBoxContainer(UxMessageBoxContainer* newFrame);
	void setUserButtonText(ux_int32 index, const UxString& text);
	DialogResponder* getResponder() const { return responder; }
	void setResponder(DialogResponder* newResponder) { responder = newResponder; }
	UxScreen* getScreen() const { return screen; }
	// Key-down and key-up of this key, and every character, are swallowed
	// until the key is released.
	void setKeyToSwallow(ux_int16 key) { keyToSwallow = key; }

	// Delivers a key event to the frame's focused child when it is a list.
	void sendKey(EEventDescriptor id, ux_uint16 virtualKey, ux_uint16 scanCode, ux_uint16 character);

protected:
	// For derived dialogs that build their frames themselves.
	UxDialogBase();

	// Stores screen and responder and builds the hidden, empty frame
	// centred on the screen, under the caption "System request" or the one
	// given; x and y return its corner.
	void initFrame(UxScreen* screen, DialogResponder* responder, ux_int32 id, ux_int32 width, ux_int32 height,
	               ux_int32& x, ux_int32& y);
	void initFrame(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& caption,
	               ux_int32 width, ux_int32 height, ux_int32& x, ux_int32& y);
	// The same frame with the message as one line.
	void initCommon(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
	                ux_int32 width, ux_int32 height, ux_int32& x, ux_int32& y);
	// The Okay box with the message wrapped into lines.
	void initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& caption,
	                const UxString& message, ux_int32 buttonYOffset, const UxString& buttonText);
	void initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
	                ux_int32 width, ux_int32 height, ux_int32 buttonYOffset, const UxString& okText);
	void initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
	                ux_int32 width, ux_int32 height, ux_int32 buttonYOffset, const UxString& yesText,
	                const UxString& noText);
	void initDialog(UxScreen* screen, DialogResponder* responder, ux_int32 id, const UxString& message,
	                ux_int32 width, ux_int32 height, ux_int32 buttonYOffset, const UxString& yesText,
	                const UxString& noText, const UxString& cancelText);

private:
	DialogResponder* responder;
	ux_int16 keyToSwallow;
	UxScreen* screen;
	UxMessageBoxContainer* frame;

	void addButton(ux_int32 id, ux_int32 x, ux_int32 y, const UxString& text);
	bool swallows(const UxEvent* event) const;
	void typeKeypad(ux_int32 id);
	void runAction(ux_int32 id);
};

#endif
