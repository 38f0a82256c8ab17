/*
 * Keeps a tracker in memory that starts as the windowed run starts and turns its controls and
 * order lines into window points. Steps records each step as text for the runner script and
 * replays clicks and keys on that tracker, so its state follows the window's.
 */
#include "ReplayedSteps.h"

#include "ui/UxContainer.h"
#include "ui/UxListBox.h"

#include <gtest/gtest.h>

SameStart::SameStart(const TempDirectory& home, const std::string& name, const std::vector<qb_ubyte>& song)
{
	// The home gets the song for the windowed program; the separate copy directory holds the one
	// loaded in memory.
	TempDirectory::writeFile(home.file(name), song);
	const std::string path = copy.file(name);
	TempDirectory::writeFile(path, song);
	EXPECT_TRUE(fixture.tracker().loadGenericFileType(path.c_str())) << path;
}

UxPoint SameStart::centre(ux_int32 containerID, ux_int32 id)
{
	const UxContainer* container = static_cast<UxContainer*>(fixture.screen().getControlByID(containerID));
	// A missing container leaves control null, which reports a failure and returns (0, 0).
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
	// Integer halves: a control at (10, 20) of 31 x 9 gives (25, 24).
	return UxPoint(control.getLocation().x + control.getSize().width / 2,
	               control.getLocation().y + control.getSize().height / 2);
}

UxPoint SameStart::order(ux_int32 index)
{
	const UxListBox& list = *tracker().getOrderListBox();
	const UxRect shown = list.getVisibleRect();
	const ux_int32 line = list.getItemHeight();
	// Lines count from the list's start index: start 2, index 5, height 8 and top 100 give y = 100
	// + 24 + 4 = 128.
	return UxPoint(shown.x1 + shown.width() / 2, shown.y1 + (index - list.getStartIndex()) * line + line / 2);
}

void SameStart::click(const UxPoint& at)
{
	// Down then up, so the screen sees one whole click.
	for (EEventDescriptor id : {EventLeftButtonDown, EventLeftButtonUp})
	{
		UxEvent event(id, at);
		fixture.screen().raiseEvent(&event);
	}
}

void SameStart::key(ux_uint16 virtualKey, ux_uint32 modifiers)
{
	fixture.key(virtualKey, modifiers);
}

void Steps::click(const UxPoint& at)
{
	add("click:" + std::to_string(at.x) + "," + std::to_string(at.y));
	same.click(at);
}

void Steps::key(const std::string& keys, ux_uint16 virtualKey, ux_uint32 modifiers)
{
	add("key:" + keys);
	same.key(virtualKey, modifiers);
}
