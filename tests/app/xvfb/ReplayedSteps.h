// A run in a real window told where to click: the program as it starts,
// in memory, gives the controls' places, and every click and key of the
// run is replayed on it, so that the test can also ask what each step did.
#ifndef QUIBBTEST_TRACKER_XVFB_REPLAYEDSTEPS_H
#define QUIBBTEST_TRACKER_XVFB_REPLAYEDSTEPS_H

#include "app/support/TrackerFixture.h"

#include "support/files/TempDirectory.h"

#include "base/UxPoint.h"
#include "base/UxRect.h"

#include <string>
#include <vector>

class SameStart
{
public:
	// The new song the program starts with.
	SameStart() {}
	// The song written into the run's home under its name, and a copy of
	// it loaded in memory by its kind, as the command line loads it (the
	// memory's saves do not reach the home).
	SameStart(const TempDirectory& home, const std::string& name, const std::vector<qb_ubyte>& song);

	// The middle of a shown control of a container (a failure when it is
	// not shown), or of any control.
	UxPoint centre(ux_int32 containerID, ux_int32 id);
	static UxPoint centre(const UxControl& control);
	// The middle of the order list's line of the order.
	UxPoint order(ux_int32 index);
	void click(const UxPoint& at);
	void key(ux_uint16 virtualKey, ux_uint32 modifiers);

	UxRect bounds(ux_int32 id) { return fixture.screen().getControlByID(id)->getBounds(); }
	Tracker& tracker() { return fixture.tracker(); }
	TrackerFixture& app() { return fixture; }

private:
	TempDirectory copy;
	TrackerFixture fixture;
};

// The steps for the runner script's "steps" mode.
class Steps
{
public:
	explicit Steps(SameStart& same) : same(same) {}

	// Clicked in the window and in memory.
	void click(const UxPoint& at);
	// Held as xdotool names the keys, and pressed in memory.
	void key(const std::string& keys, ux_uint16 virtualKey, ux_uint32 modifiers);
	// Held in the window only: what it does there is asked of the files.
	void windowKey(const std::string& keys) { add("key:" + keys); }
	void shot(const std::string& name) { add("shot:" + name); }
	void caption(int n) { add("caption:" + std::to_string(n)); }
	void size(int n) { add("size:" + std::to_string(n)); }
	void wait(const std::string& seconds) { add("wait:" + seconds); }
	void quit() { add("quit"); }

	std::string text() const { return text_; }

private:
	SameStart& same;
	std::string text_;

	void add(const std::string& step) { text_ += (text_.empty() ? "" : " ") + step; }
};

#endif
