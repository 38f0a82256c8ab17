/*
 * Records each step a test gives the runner script and replays it on the same start in memory, so
 * click points come from controls laid out in memory and the test can check what each click did
 * there. Steps joins its steps as space-separated "kind:argument" words for STEPS. Clicks, drags,
 * typed letters and key strokes go both into that text and, through SameStart, onto the fixture's
 * screen; the other steps are only recorded.
 */
#include "XvfbSteps.h"

#include "ui/support/EventBuilders.h"
#include "ui/support/MemoryDisplayDevice.h"
#include "ui/support/TextProbe.h"

#include "ui/UxContainer.h"
#include "ui/UxFont.h"
#include "ui/UxListBox.h"
#include "ui/UxMessageBoxContainer.h"
#include "ui/UxStaticText.h"
#include "base/UxUIConfig.h"

#include <gtest/gtest.h>

#include <cctype>

namespace
{
	// The PC scan codes of the letters, a to z.
	const ux_uint16 LETTER_SCAN_CODES[] = { 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
	                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44 };

	// A window point as the runner's steps name it.
	std::string point(const UxPoint& at)
	{
		return std::to_string(at.x) + "," + std::to_string(at.y);
	}
}

SameStart::SameStart(const std::string& songPath) :
	fixture(UxScreen::DEFAULT_WIDTH, UxScreen::DEFAULT_HEIGHT, songPath)
{
}

UxPoint SameStart::centre(ux_int32 containerID, ux_int32 id)
{
	// The cast assumes the first ID names a container.
	const UxContainer* container = static_cast<UxContainer*>(fixture.screen().getControlByID(containerID));
	const UxControl* control = container ? container->getControlByID(id) : nullptr;
	// A hidden control fails the test and yields the origin rather than a point on nothing shown.
	if (!control || !control->isVisible())
	{
		ADD_FAILURE() << "control " << id << " of " << containerID << " is not shown";
		return UxPoint(0, 0);
	}
	return centre(*control);
}

UxPoint SameStart::centre(const UxControl& control)
{
	// Integer halves: a control at x 10 and width 5 gives x 12.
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
	// Counts from the first item in view: top 100, item height 8, start index 2 and index 4 give
	// 100 + 16 + 4 = 120.
	return UxPoint(shown.x1 + shown.width() / 2, shown.y1 + (index - list.getStartIndex()) * line + line / 2);
}

void SameStart::click(const UxPoint& at)
{
	for (EEventDescriptor id : { EventLeftButtonDown, EventLeftButtonUp })
	{
		UxEvent event(id, at);
		// Press before release, each raised as the event loop would raise it.
		fixture.screen().raiseEvent(&event);
	}
}

void SameStart::raise(const std::vector<UxEvent>& events)
{
	for (UxEvent event : events)
		fixture.screen().raiseEvent(&event);
}

UxMessageBoxContainer* SameStart::shownBox()
{
	UxControl* modal = fixture.screen().getModalControl();
	// The modal control is taken to be a message box.
	return modal ? static_cast<UxMessageBoxContainer*>(modal) : nullptr;
}

BoxMessage shownMessage(SameStart& same)
{
	const UxMessageBoxContainer* box = same.shownBox();
	const UxControl* line = box ? box->getControlByID(1) : nullptr;
	if (!line)
	{
		ADD_FAILURE() << "no box is shown in memory";
		// An origin and empty text let the caller go on after the failure.
		return {UxPoint(0, 0), ""};
	}
	return {line->getLocation(), static_cast<const UxStaticText*>(line)->getText().getStrBuffer()};
}

::testing::AssertionResult showsMessage(const RgbImage& window, const BoxMessage& message)
{
	MemoryDisplayDevice device(window.width, window.height, 32);
	// The window pixels go onto a 32 bpp memory device so textAt can look for the message in the
	// static text colour at the point the box in memory gives.
	copyToDevice(window, device);
	return textAt(device, message.at.x, message.at.y, UxFont::getFont(UxFont::FONT_SYSTEM), message.text,
	              UxUIConfig::getInstance()->getColor(UxUIConfig::ColorStaticText));
}

RgbImage SameStart::picture()
{
	// Painted first so the snapshot shows the current state.
	fixture.screen().paint(false, false);
	return fixture.device().snapshot();
}

void Steps::keyStroke(const std::string& name, ux_uint16 virtualKey, ux_uint16 scanCode)
{
	key(name);
	same.raise(::keyStroke(virtualKey, scanCode, 0));
}

void Steps::type(const std::string& letters)
{
	add("type:" + letters);
	for (char letter : letters)
	{
		// Anything else fails and is skipped in memory, but stays in the recorded step text.
		if (letter < 'a' || letter > 'z')
		{
			ADD_FAILURE() << "no lower-case letter: " << letter;
			continue;
		}
		// Upper-case letter as the virtual key, its scan code from the table, the lower-case
		// letter as the character.
		same.raise(::keyStroke((ux_uint16)toupper(letter), LETTER_SCAN_CODES[letter - 'a'], (ux_uint16)letter));
	}
}

void Steps::click(const UxPoint& at)
{
	clickWindowOnly(at);
	same.click(at);
}

void Steps::clickWindowOnly(const UxPoint& at)
{
	add("click:" + point(at));
}

void Steps::doubleClick(const UxPoint& at)
{
	add("dclick:" + point(at));
	// The second press is followed by the double-click event before its release.
	same.raise({UxEvent(EventLeftButtonDown, at), UxEvent(EventLeftButtonUp, at), UxEvent(EventLeftButtonDown, at),
	            UxEvent(EventLeftDoubleClick, at), UxEvent(EventLeftButtonUp, at)});
}

void Steps::down(const UxPoint& at)
{
	add("down:" + point(at));
	same.press(at);
	// Kept so that up releases where the drag last was.
	held = at;
}

void Steps::move(const UxPoint& at)
{
	add("move:" + point(at));
	same.drag(at);
	held = at;
}

void Steps::up()
{
	add("up");
	same.release(held);
}
