// What the runner script's "steps" mode does, written down as it is
// replayed on the same start in memory: the program as it starts (with
// no song or with the song named), where each control is, and the clicks
// raised on it there too, so that a test can ask what each click did.
#ifndef QUIBBTEST_TRACKER_XVFB_XVFBSTEPS_H
#define QUIBBTEST_TRACKER_XVFB_XVFBSTEPS_H

#include "app/support/TrackerFixture.h"

#include "base/UxRect.h"

class UxListBox;

#include <string>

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

	UxRect bounds(ux_int32 id) { return fixture.screen().getControlByID(id)->getBounds(); }
	Tracker& tracker() { return fixture.tracker(); }
	TrackerFixture& app() { return fixture; }

private:
	TrackerFixture fixture;
};

class Steps
{
public:
	explicit Steps(SameStart& same) : same(same) {}

	// Clicked in the window, and on the same start in memory.
	void click(const UxPoint& at);
	// The rest act in the window only: a click on what the window shows
	// alone (a question of the program's nested loop, which the start in
	// memory answers from its script), keys, shots, captions, waits.
	void clickWindowOnly(const UxPoint& at);
	void key(const std::string& keys) { add("key:" + keys); }
	void type(const std::string& text) { add("type:" + text); }
	void shot(const std::string& name) { add("shot:" + name); }
	void caption(int n) { add("caption:" + std::to_string(n)); }
	void wait(const std::string& seconds) { add("wait:" + seconds); }
	// The audio capture's size, or a copy of the capture as name.raw.
	void size(int n) { add("size:" + std::to_string(n)); }
	void copyCapture(const std::string& name) { add("copy:" + name); }
	// Ctrl+Q and Return, or the window manager's close: the last step.
	void quit() { add("quit"); }
	void close() { add("close"); }

	// For the script's STEPS.
	std::string text() const { return text_; }

private:
	SameStart& same;
	std::string text_;

	void add(const std::string& step) { text_ += (text_.empty() ? "" : " ") + step; }
};

#endif
