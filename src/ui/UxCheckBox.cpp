/*
 * Implements a check box as an owned inner button whose text holds the state. The box is the inner
 * button's listener, so the button's reports pass through handleEvent to the box's own listener.
 * Size, location and enabling are forwarded to the inner button, and painting is done by it alone.
 */
#include "ui/UxCheckBox.h"

#include "ui/UxButton.h"
#include "ui/UxScreen.h"

namespace
{
const char CHECKED[] = "\xff";
const char NOT_CHECKED[] = " ";
}

UxCheckBox::UxCheckBox(ux_int32 id, UxScreen* screen, EventListenerInterface* listener, const UxPoint& location,
                       bool checked) :
	UxControl(id, screen, listener, location, UxSize(BOX_SIZE, BOX_SIZE)),
	button(new UxButton(id, screen, this, location, UxSize(BOX_SIZE, BOX_SIZE), true, true, true))
{
	checkIt(checked);
}

UxCheckBox::~UxCheckBox()
{
	delete button;
}

void UxCheckBox::checkIt(bool checked)
{
	button->setText(checked ? CHECKED : NOT_CHECKED);
}

bool UxCheckBox::isChecked() const
{
	// Any text other than the check glyph reads as unchecked.
	return button->getText() == CHECKED;
}

int UxCheckBox::dispatchEvent(UxEvent* event)
{
	// The state is toggled before the release reaches the inner button. Only left presses and
	// releases are forwarded, so the button can turn a release inside into EventAction. Every
	// event repaints, and 0 is always returned.
	if (event->getID() == EventLeftButtonUp)
		checkIt(!isChecked());
	if (event->getID() == EventLeftButtonDown || event->getID() == EventLeftButtonUp)
		button->dispatchEvent(event);
	repaint();
	return 0;
}

int UxCheckBox::handleEvent(UxObject*, UxEvent* event)
{
	// Whatever the inner button reports, raw events and commands alike, goes on to this box's
	// listener.
	return report(event);
}

void UxCheckBox::paint(UxGraphicsAbstract* graphics)
{
	if (isVisible())
		button->paint(graphics);
}

void UxCheckBox::enable(bool enabled)
{
	UxControl::enable(enabled);
	button->enable(enabled);
}

void UxCheckBox::setSize(const UxSize& newSize)
{
	UxControl::setSize(newSize);
	button->setSize(newSize);
}

void UxCheckBox::setLocation(const UxPoint& newLocation)
{
	UxControl::setLocation(newLocation);
	button->setLocation(newLocation);
}
