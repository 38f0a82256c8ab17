// The application controller with a screen on a display device in memory
// (320 x 240 or 640 x 480), audio not started, a fresh HOME, and
// optionally a song opened into the document. The colours and font faces
// that every part of the program shares are put back as they were when
// the fixture goes, so no test leaves them changed for the next.
#ifndef QUIBBTEST_TRACKER_TRACKERFIXTURE_H
#define QUIBBTEST_TRACKER_TRACKERFIXTURE_H

#include "ScriptedQuestions.h"
#include "TemporaryHome.h"
#include "ui/support/MemoryDisplayDevice.h"

#include "app/screen/TabManager.h"
#include "app/screen/Tracker.h"
#include "ui/UxScreen.h"
#include "base/UxColor.h"

#include <memory>
#include <string>
#include <vector>

class AudioDriverInterface;
class UxContainer;
class UxControl;
class UxListBox;

class TrackerFixture
{
public:
	// The process-wide look: the user-editable colours and the selected
	// font faces; and the player channel counts, which the start-up's
	// mixer settings set.
	class SharedLook
	{
	public:
		SharedLook();
		~SharedLook();

		SharedLook(const SharedLook&) = delete;
		SharedLook& operator=(const SharedLook&) = delete;

	private:
		std::vector<UxColor> colors;
		std::vector<std::string> fontFaces;
		int numPlayerChannels;
		int numVirtualChannels;
		int totalPlayerChannels;
		bool useVirtualChannels;
	};

	// songPath empty: the new empty song the Tracker starts with. A given
	// audio driver (a deterministic one) stays the caller's and must
	// outlive the fixture.
	explicit TrackerFixture(ux_int32 width = UxScreen::DEFAULT_WIDTH, ux_int32 height = UxScreen::DEFAULT_HEIGHT,
	                        const std::string& songPath = std::string(), ux_int32 bpp = 32,
	                        AudioDriverInterface* audioDriver = nullptr);
	~TrackerFixture();

	TrackerFixture(const TrackerFixture&) = delete;
	TrackerFixture& operator=(const TrackerFixture&) = delete;

	Tracker& tracker() { return *application; }
	UxScreen& screen() { return *trackerScreen; }
	MemoryDisplayDevice& device() { return display; }
	// The nested-loop questions answer from here, so no test waits on a
	// loop.
	ScriptedQuestions& questions() { return *scripted; }

	// The control of that id on the screen (a failure when there is none).
	UxControl* control(ux_int32 id);
	// A click on a control (event 28), or one repeat of a held button
	// (event 30), reported to the control's own listener: the Tracker for
	// the main screen's buttons, the panel for a panel's.
	void press(ux_int32 id, bool repeat = false);
	// The same for a control found otherwise (one of two with an id).
	void press(UxControl* control, bool repeat = false);
	// A key pressed and released with these modifiers held (Alt 1, Shift
	// 2, Ctrl 4), through the screen: true when the press was consumed.
	bool key(ux_uint16 virtualKey, ux_uint32 modifiers = 0);
	// The message of the box the screen shows, which is then answered
	// with its first button ("Okay" or "Yes"); empty when none is shown.
	std::string answerBox();

private:
	SharedLook sharedLook;
	TemporaryHome home;
	MemoryDisplayDevice display;
	std::unique_ptr<Tracker> application;
	ScriptedQuestions* scripted;
	std::unique_ptr<UxScreen> trackerScreen;
};

// The control of that id in one of the containers a panel's outer
// container holds (a failure when there is none): panels reuse ids of the
// main screen, which the screen's own lookup finds first.
UxControl& panelChild(const UxContainer& outer, ux_int32 id);
// The texts of a list box's items, in order.
std::vector<std::string> listItems(const UxListBox& list);
// A message box's lines (its static texts 1, 2, ...) joined by line breaks.
std::string messageLines(const UxContainer& box);

#endif
