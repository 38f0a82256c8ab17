#include "XvfbSteps.h"

#include "ui/UxContainer.h"
#include "ui/UxListBox.h"

#include <gtest/gtest.h>

SameStart::SameStart(const std::string& songPath) :
	fixture(UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, songPath)
{
}

UxPoint SameStart::centre(ux_int32 containerID, ux_int32 id)
{
	const UxContainer* container = static_cast<UxContainer*>(fixture.screen().getControlByID(containerID));
	const UxControl* control = container ? container->getControlByID(id) : nullptr;
	if (!control || !control->isVisible())
	{
		ADD_FAILURE() << "control " << id << " of " << containerID << " is not shown";
		return UxPoint(0, 0);
	}
	return centre(*control);
}

UxPoint SameStart::centre(const UxControl& control)
{
	return UxPoint(control.getLocation().x + control.getSize().width / 2,
	               control.getLocation().y + control.getSize().height / 2);
}

UxPoint SameStart::order(ux_int32 index)
{
	return listRow(*tracker().getOrderListBox(), index);
}

UxPoint SameStart::listRow(const UxListBox& list, ux_int32 index)
{
	const UxRect shown = list.getVisibleRect();
	const ux_int32 line = list.getItemHeight();
	return UxPoint(shown.x1 + shown.width() / 2, shown.y1 + (index - list.getStartIndex()) * line + line / 2);
}

void SameStart::click(const UxPoint& at)
{
	for (EEventDescriptor id : { EventLeftButtonDown, EventLeftButtonUp })
	{
		UxEvent event(id, at);
		fixture.screen().raiseEvent(&event);
	}
}

void Steps::click(const UxPoint& at)
{
	clickWindowOnly(at);
	same.click(at);
}

void Steps::clickWindowOnly(const UxPoint& at)
{
	add("click:" + std::to_string(at.x) + "," + std::to_string(at.y));
}
