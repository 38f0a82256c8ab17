/*
 * Runs the whole program inside the test process. The constructor points SDL at its dummy video
 * and audio drivers, installs a fake input clock, and installs an observer that records every
 * delivered event. run calls appMain on the caller's thread and starts a feeder thread, which
 * waits for the first timer tick, runs the test's feeder and then asks the loop to quit. The push
 * helpers queue SDL events and wake the loop's event wait. The wait helpers poll a condition every
 * 2 ms for up to 5 s. The recorded list is shared by the loop thread and the feeder under
 * recordLock, and inspect and frame read the program's state under the global UI mutex.
 */
#include "AppHarness.h"

#include "app/sdl/AppMain.h"
#include "app/sdl/FrontEnd.h"
#include "app/sdl/SDLEventLoop.h"
#include "base/KeyModifiers.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "ui/sdl/SDL_EventWait.h"
#include "ui/support/SurfaceProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace
{
	// Every wait gives up after PATIENCE and checks its condition again every POLL.
	constexpr auto PATIENCE = std::chrono::seconds(5);
	constexpr auto POLL = std::chrono::milliseconds(2);

	// The input clock's time in milliseconds. It is atomic because the loop reads it while the
	// feeder sets it.
	std::atomic<Uint32> fakeNow { 1000 };

	Uint32 fakeClock()
	{
		return fakeNow;
	}

	// Returns true as soon as the condition holds, without sleeping if it already holds, and
	// returns false once PATIENCE has passed.
	template<class Condition>
	bool waitUntil(Condition condition)
	{
		const auto end = std::chrono::steady_clock::now() + PATIENCE;
		while (!condition())
		{
			if (std::chrono::steady_clock::now() > end)
				return false;
			std::this_thread::sleep_for(POLL);
		}
		return true;
	}
}

AppHarness::AppHarness()
{
	// Set before appMain starts SDL. The overwrite flag 1 makes these drivers replace any already
	// in the environment.
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	// fakeNow is shared by the whole process, so each harness resets it and earlier advances do
	// not carry over.
	fakeNow = 1000;
	setInputClock(fakeClock);
	setDeliveryObserver(record, this);
}

AppHarness::~AppHarness()
{
	// The hooks are removed here because record was installed with this harness as its context.
	setDeliveryObserver(nullptr, nullptr);
	setInputClock(nullptr);
}

void AppHarness::record(const UxEvent& event, void* context)
{
	AppHarness* harness = static_cast<AppHarness*>(context);
	// Read before the screen runs, as a listener would.
	const ux_uint32 modifiers = getKeyModifier();
	std::lock_guard<std::mutex> hold(harness->recordLock);
	// The copy is taken under the lock because the feeder thread reads recorded at the same time.
	harness->recorded.push_back(DeliveredEvent { event.getID(), event, modifiers });
}

int AppHarness::run(const std::vector<std::string>& arguments, const std::function<void(AppHarness&)>& feeder)
{
	// The program name and -nosplash come before the test's arguments. argv points into words, so
	// words must outlive appMain, and the final null ends the list as C expects.
	std::vector<std::string> words { "quibbtracker", "-nosplash" };
	words.insert(words.end(), arguments.begin(), arguments.end());
	std::vector<char*> argv;
	for (std::string& word : words)
		argv.push_back(&word[0]);
	argv.push_back(nullptr);

	std::atomic<bool> finished { false };
	// The feeder runs only after a timer tick is recorded, so the loop is already running before
	// events are pushed.
	std::thread feederThread([this, &feeder, &finished] {
		if (waitForEvent(EventTimerTick))
			feeder(*this);
		else
			ADD_FAILURE() << "the event loop never delivered a timer tick";
		// SDL_QUIT is pushed only if the loop was not already told to end.
		if (!done)
			pushQuit();
		// If appMain has not returned within 5 s of the quit request, _exit ends the process with
		// status 3, so a hung loop stops the test program instead of hanging it.
		if (!waitUntil([&finished] { return finished.load(); }))
		{
			fprintf(stderr, "The program did not end within 5 s of being asked to quit\n");
			_exit(3);
		}
	});
	// finished is set only after appMain returns; the feeder waits on it before it can end and be
	// joined.
	const int result = appMain(static_cast<int>(words.size()), argv.data());
	finished = true;
	feederThread.join();
	return result;
}

void AppHarness::push(SDL_Event event)
{
	ASSERT_EQ(0, SDL_PushEvent(&event)) << SDL_GetError();
	// Wakes the loop if it is blocked in its event wait.
	SDL_wakeEventWait();
}

SDL_Event AppHarness::keyEvent(bool down, SDLKey symbol, Uint8 scanCode, Uint16 unicode)
{
	SDL_Event event {};
	event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.sym = symbol;
	event.key.keysym.scancode = scanCode;
	event.key.keysym.unicode = unicode;
	return event;
}

void AppHarness::pushKey(bool down, SDLKey symbol, Uint8 scanCode, Uint16 unicode, SDLMod modifiers)
{
	// Non-tick events are counted before the push, so the wait ends on a new non-tick delivery and
	// ticks arriving meanwhile do not count.
	const size_t before = eventsWithoutTicks().size();
	SDL_SetModState(modifiers);
	push(keyEvent(down, symbol, scanCode, unicode));
	EXPECT_TRUE(waitUntil([this, before] { return eventsWithoutTicks().size() > before; }))
		<< "key " << symbol << " was not delivered";
}

void AppHarness::pushButton(bool down, Uint8 button, int x, int y)
{
	SDL_Event event {};
	event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	event.button.button = button;
	event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
	event.button.x = static_cast<Uint16>(x);
	event.button.y = static_cast<Uint16>(y);
	push(event);
}

void AppHarness::pushMotion(int x, int y, Uint8 state)
{
	SDL_Event event {};
	event.type = SDL_MOUSEMOTION;
	event.motion.state = state;
	event.motion.x = static_cast<Uint16>(x);
	event.motion.y = static_cast<Uint16>(y);
	push(event);
}

void AppHarness::pushQuit()
{
	SDL_Event event {};
	event.type = SDL_QUIT;
	SDL_PushEvent(&event);
	SDL_wakeEventWait();
}

bool AppHarness::waitUntilDone()
{
	return waitUntil([] { return done.load(); });
}

bool AppHarness::waitUntilTaken(Uint32 mask)
{
	// SDL_PEEKEVENT looks at a matching event without removing it, so a result of 0 means the loop
	// has taken them all.
	return waitUntil([mask] {
		SDL_Event queued;
		return SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, mask) == 0;
	});
}

void AppHarness::waitTicks(Uint32 ticks)
{
	// The target comes from the current count, so waitTicks(3) at tick 10 waits for tick 13. A
	// timeout only records a failure.
	const Uint32 until = timerTicks() + ticks;
	EXPECT_TRUE(waitUntil([until] { return timerTicks() >= until; })) << "the timer stopped";
}

bool AppHarness::waitForEvent(EEventDescriptor id, size_t count)
{
	// Counts recorded events with this id under the lock, so count 2 needs two of them since the
	// start or the last clearEvents.
	return waitUntil([this, id, count] {
		std::lock_guard<std::mutex> hold(recordLock);
		size_t seen = 0;
		for (const DeliveredEvent& event : recorded)
			seen += event.id == id;
		return seen >= count;
	});
}

std::vector<DeliveredEvent> AppHarness::events() const
{
	std::lock_guard<std::mutex> hold(recordLock);
	// Returns a copy, so callers can walk the list without holding the lock.
	return recorded;
}

std::vector<DeliveredEvent> AppHarness::eventsWithoutTicks() const
{
	std::vector<DeliveredEvent> result;
	for (const DeliveredEvent& event : events())
	{
		if (event.id != EventTimerTick)
			result.push_back(event);
	}
	return result;
}

void AppHarness::clearEvents()
{
	std::lock_guard<std::mutex> hold(recordLock);
	recorded.clear();
}

// setClock sets an absolute time and advanceClock adds to it: 1000 followed by advanceClock(300)
// makes the input clock read 1300.
void AppHarness::setClock(Uint32 milliseconds)
{
	fakeNow = milliseconds;
}

void AppHarness::advanceClock(Uint32 milliseconds)
{
	fakeNow += milliseconds;
}

void AppHarness::inspect(const std::function<void()>& look)
{
	globalMutex->lock();
	look();
	globalMutex->unlock();
}

// Without a video surface the image stays empty. Otherwise each pixel is converted to RGB through
// the surface's format while the surface is locked.
RgbImage AppHarness::frame()
{
	RgbImage image;
	inspect([&image] {
		SDL_Surface* surface = SDL_GetVideoSurface();
		if (!surface)
			return;
		image = RgbImage(surface->w, surface->h);
		SDL_LockSurface(surface);
		for (int y = 0; y < surface->h; y++)
			for (int x = 0; x < surface->w; x++)
			{
				Uint8 r, g, b;
				SDL_GetRGB(surfacePixel(surface, x, y), surface->format, &r, &g, &b);
				image.set(x, y, UxColor(r, g, b));
			}
		SDL_UnlockSurface(surface);
	});
	return image;
}

std::vector<EEventDescriptor> idsOf(const std::vector<DeliveredEvent>& events)
{
	std::vector<EEventDescriptor> ids;
	for (const DeliveredEvent& event : events)
		ids.push_back(event.id);
	return ids;
}
