#include "tracker/SectionAbstract.h"

#include "tracker/Tracker.h"
#include "ui/DialogResponder.h"
#include "ui/UxDialogBase.h"
#include "ui/UxScreen.h"

SectionAbstract::SectionAbstract(Tracker& tracker, UxDialogBase* messageBox, DialogResponder* responder) :
	tracker(tracker),
	initialised(false),
	lastFocusedControl(nullptr),
	messageBox(messageBox),
	responder(responder)
{
}

SectionAbstract::~SectionAbstract() = default;

void SectionAbstract::show(bool shown)
{
	UxScreen& screen = *tracker.getScreen();
	if (shown)
		lastFocusedControl = screen.getFocusedControl();
	else
		screen.setFocus(lastFocusedControl, true);
}

void SectionAbstract::showMessageBox(ux_int32 id, const UxString& text, bool yesNoCancel)
{
	// The new box replaces the old one, even one still shown; the old goes
	// only once the new has taken the modal place, which the screen leaves
	// by telling the old one.
	const std::unique_ptr<UxDialogBase> previous = std::move(messageBox);
	messageBox.reset(new UxDialogBase(tracker.getScreen(), responder.get(), id, text,
	                                  yesNoCancel ? UxDialogBase::MessageBox_YESNOCANCEL
	                                              : UxDialogBase::MessageBox_YESNO));
	messageBox->show(true);
}
