// The whole program in the test's process: appMain runs on the test's
// thread (dummy video and audio, a fresh HOME, "-nosplash") while a feeder
// thread pushes SDL events, waits on timer ticks, looks at the program's
// objects under the UI lock and dumps the frame. Every event the front end
// hands to the screen is recorded; click timing runs on a clock the test
// sets, so no test sleeps for it.
#ifndef QUIBBTEST_TRACKER_APPHARNESS_H
#define QUIBBTEST_TRACKER_APPHARNESS_H

#include "support/files/TempDirectory.h"
#include "TemporaryHome.h"
#include "TrackerFixture.h"
#include "ui/support/RgbImage.h"
#include "base/UxEvent.h"

#include <SDL.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct DeliveredEvent
{
	EEventDescriptor id;
	UxEvent event;
	// The key modifiers the toolkit saw as the event was delivered.
	ux_uint32 modifiers;
};

class AppHarness
{
public:
	AppHarness();
	~AppHarness();

	AppHarness(const AppHarness&) = delete;
	AppHarness& operator=(const AppHarness&) = delete;

	// Runs the program with "-nosplash" and the arguments; the feeder runs
	// on its own thread once the loop delivers timer ticks, and the program
	// is asked to quit (SDL_QUIT) when the feeder returns unless its loop
	// has ended. appMain's result; a program that does not end within 5 s
	// of that fails the test and ends the test program.
	int run(const std::vector<std::string>& arguments, const std::function<void(AppHarness&)>& feeder);

	// Feeder side.
	void push(SDL_Event event);
	// Sets SDL's modifier state, pushes the key and waits until the loop
	// has delivered it (the loop reads the modifiers from SDL's state).
	void pushKey(bool down, SDLKey symbol, Uint8 scanCode, Uint16 unicode, SDLMod modifiers = KMOD_NONE);
	static SDL_Event keyEvent(bool down, SDLKey symbol, Uint8 scanCode, Uint16 unicode);
	void pushButton(bool down, Uint8 button, int x, int y);
	void pushMotion(int x, int y, Uint8 state = 0);
	void pushQuit();
	// Waits until the event loop is told to end; false after 5 s.
	bool waitUntilDone();
	// Waits until the loop has taken every queued event of the mask (an
	// SDL event mask) from SDL's queue; false after 5 s.
	bool waitUntilTaken(Uint32 mask);
	// Waits until the timer has ticked that many more times.
	void waitTicks(Uint32 ticks);
	// Waits until an event with the id has been recorded (counting from
	// the start or the last clear); false after 5 s.
	bool waitForEvent(EEventDescriptor id, size_t count = 1);
	// The recorded events, and the same without timer ticks.
	std::vector<DeliveredEvent> events() const;
	std::vector<DeliveredEvent> eventsWithoutTicks() const;
	void clearEvents();
	void setClock(Uint32 milliseconds);
	void advanceClock(Uint32 milliseconds);
	// Runs the function while holding the UI lock.
	void inspect(const std::function<void()>& look);
	// The picture on the video surface.
	RgbImage frame();

	const TempDirectory& home() const { return temporaryHome.directory(); }

private:
	// Start-up applies the stored colours, fonts and channel counts, which
	// the whole process shares: they come back when the harness goes.
	TrackerFixture::SharedLook sharedLook;
	TemporaryHome temporaryHome;
	mutable std::mutex recordLock;
	std::vector<DeliveredEvent> recorded;

	static void record(const UxEvent& event, void* context);
};

// The ids of the events, in order.
std::vector<EEventDescriptor> idsOf(const std::vector<DeliveredEvent>& events);

#endif
