// What the runner script's "steps" mode does, written down as it is
// replayed on the same start in memory: the program as it starts (with
// no song or with the song named), where each control is, and the clicks
// raised on it there too, so that a test can ask what each click did.
#ifndef QUIBBTEST_TRACKER_XVFB_XVFBSTEPS_H
#define QUIBBTEST_TRACKER_XVFB_XVFBSTEPS_H

#include "app/support/TrackerFixture.h"
#include "ui/support/RgbImage.h"

#include "base/UxEvent.h"
#include "base/UxRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class UxListBox;
class UxMessageBoxContainer;

// The slowest start an XM song can have, 31 ticks a row at 32 BPM: 2.4 s a
// row, for a song that must not have moved on before the steps stop it.
constexpr int SLOWEST_SPEED = 31;
constexpr int SLOWEST_TEMPO = 32;

class SameStart
{
public:
	// Empty: the new song the program starts with.
	explicit SameStart(const std::string& songPath = std::string());

	// The middle of a shown control of a container (a failure when it is
	// not shown), or of any control.
	UxPoint centre(ux_int32 containerID, ux_int32 id);
	static UxPoint centre(const UxControl& control);
	// The middle of the order list's line of the order.
	UxPoint order(ux_int32 index);
	// The middle of a list's line of an item in view.
	static UxPoint listRow(const UxListBox& list, ux_int32 index);
	// A left press and release at the point.
	void click(const UxPoint& at);
	// A left press, a drag to a point while it is held, its release.
	void press(const UxPoint& at) { raise({ UxEvent(EventLeftButtonDown, at) }); }
	void drag(const UxPoint& at) { raise({ UxEvent(EventLeftButtonDrag, at) }); }
	void release(const UxPoint& at) { raise({ UxEvent(EventLeftButtonUp, at) }); }
	// Events raised on the screen in turn, as the event loop raises them.
	void raise(const std::vector<UxEvent>& events);
	// The whole screen repainted.
	RgbImage picture();

	UxRect bounds(ux_int32 id) { return fixture.screen().getControlByID(id)->getBounds(); }
	// The box the screen shows; null when it shows none.
	UxMessageBoxContainer* shownBox();
	Tracker& tracker() { return fixture.tracker(); }
	TrackerFixture& app() { return fixture; }

private:
	TrackerFixture fixture;
};

// The message line of the box shown in memory, and where it is.
struct BoxMessage
{
	UxPoint at;
	std::string text;
};
// A failure when no box is shown in memory.
BoxMessage shownMessage(SameStart& same);
// The message as the window shows it, where the box in memory has it.
::testing::AssertionResult showsMessage(const RgbImage& window, const BoxMessage& message);

class Steps
{
public:
	explicit Steps(SameStart& same) : same(same) {}

	// Clicked in the window, and on the same start in memory.
	void click(const UxPoint& at);
	// A drag with the left button, in the window and in memory: pressed
	// at a point, moved to others while held, released where it is.
	void down(const UxPoint& at);
	void move(const UxPoint& at);
	void up();
	// The rest act in the window only: a click on what the window shows
	// alone (a question of the program's nested loop, which the start in
	// memory answers from its script), keys, shots, captions, waits.
	void clickWindowOnly(const UxPoint& at);
	// A double click, in the window and as the event loop raises it in
	// memory.
	void doubleClick(const UxPoint& at);
	void key(const std::string& keys) { add("key:" + keys); }
	// A key held in the window (its xdotool name) and struck in memory.
	void keyStroke(const std::string& name, ux_uint16 virtualKey, ux_uint16 scanCode);
	// Lower-case letters typed in the window and in memory.
	void type(const std::string& letters);
	// For what the window alone shows (a nested loop's panel): a key
	// without modifiers pressed count times (its xdotool name), any text
	// typed.
	void pressWindowOnly(const std::string& name, int count = 1)
	{
		add("press:" + name + (count > 1 ? "*" + std::to_string(count) : std::string()));
	}
	void typeWindowOnly(const std::string& text) { add("type:" + text); }
	void shot(const std::string& name) { add("shot:" + name); }
	// Once the window differs from the shot before: a shot after.
	void changed(const std::string& before, const std::string& after) { add("changed:" + before + "," + after); }
	void caption(int n) { add("caption:" + std::to_string(n)); }
	// The audio capture's size into size-n.txt.
	void size(int n) { add("size:" + std::to_string(n)); }
	void wait(const std::string& seconds) { add("wait:" + seconds); }
	// A copy of the audio capture as it is now into name.raw.
	void copyCapture(const std::string& name) { add("copy:" + name); }
	// Ctrl+Q and Return, or the window manager's close: the last step.
	void quit() { add("quit"); }
	void close() { add("close"); }

	// For the script's STEPS.
	std::string text() const { return text_; }

private:
	SameStart& same;
	std::string text_;
	UxPoint held;

	void add(const std::string& step) { text_ += (text_.empty() ? "" : " ") + step; }
};

#endif
