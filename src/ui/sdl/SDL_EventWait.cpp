#include "ui/sdl/SDL_EventWait.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

// SDL's own wait looks at the queue this often.
constexpr int POLL_PERIOD_MS = 10;

// The pipe lives as long as the process; -1 until the first wait.
std::atomic<int> wakeReader { -1 };
std::atomic<int> wakeWriter { -1 };
volatile sig_atomic_t ended = 0;
// The last sleep ended with bytes in the pipe. They stay there until read,
// so reading them only then loses no wake-up.
bool woken = false;
// The last sleep watched the connection and ran out with nothing arriving:
// nothing ran since SDL last took in what it had, so there is nothing to
// take in. Idle, this spares one of the two looks at the connection each
// tick costs.
bool connectionQuiet = false;

static_assert(std::atomic<int>::is_always_lock_free, "a signal handler reads the pipe's end");

struct Ticker
{
	Clock::duration period { 0 };
	void (*tick)() = nullptr;
	Clock::time_point due;
};
Ticker ticker;

void openWakePipe()
{
	if (wakeWriter >= 0)
		return;
	int ends[2];
	// Without a pipe the wait looks at the queue every period instead.
	if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
		return;
	wakeReader = ends[0];
	wakeWriter = ends[1];
}

void drainWakePipe()
{
	if (!woken)
		return;
	woken = false;
	char bytes[64];
	while (read(wakeReader, bytes, sizeof(bytes)) > 0)
	{
	}
}

void runDueTick()
{
	if (!ticker.tick)
		return;
	const Clock::time_point now = Clock::now();
	if (now < ticker.due)
		return;
	ticker.due += ticker.period;
	if (ticker.due <= now)
		ticker.due = now + ticker.period;
	ticker.tick();
}

// The X server's connection, -1 for any other video driver.
int displayConnection()
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
		return -1;
	return ConnectionNumber(info.info.x11.display);
}

// Until the tick is due, rounded up so that the sleep does not end just
// before it. Without a ticker, or without both the pipe and the
// connection to watch, no longer than SDL's own period: Xlib may also have
// taken in input while the thread drew, which the connection does not show.
int sleepMilliseconds(bool watchingAll)
{
	if (!ticker.tick)
		return POLL_PERIOD_MS;
	const auto left = std::chrono::ceil<std::chrono::milliseconds>(ticker.due - Clock::now()).count();
	const int untilTick = (int)std::max<decltype(left)>(left, 0);
	return watchingAll ? untilTick : std::min(untilTick, POLL_PERIOD_MS);
}

// Called right after SDL has taken in what the connection had: what
// arrives later makes it readable.
void sleepUntilWoken()
{
	pollfd watched[2];
	nfds_t count = 0;
	const int reader = wakeReader;
	if (reader >= 0)
		watched[count++] = pollfd { reader, POLLIN, 0 };
	const int connection = displayConnection();
	if (connection >= 0)
		watched[count++] = pollfd { connection, POLLIN, 0 };
	const int timeout = sleepMilliseconds(reader >= 0 && connection >= 0);
	const int ready = poll(watched, count, timeout);
	woken = ready > 0 && reader >= 0 && (watched[0].revents & POLLIN);
	connectionQuiet = ready == 0 && connection >= 0;
}

void takeInInput()
{
	if (connectionQuiet)
		connectionQuiet = false;
	else
		SDL_PumpEvents();
}
}

bool SDL_waitForEvent(SDL_Event& event)
{
	openWakePipe();
	for (;;)
	{
		// Drained before anything is looked at: a wake-up written after
		// this point stays in the pipe and ends the next sleep at once.
		drainWakePipe();
		if (ended)
			return false;
		runDueTick();
		takeInInput();
		const int taken = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS);
		if (taken != 0)
			return taken > 0;
		sleepUntilWoken();
	}
}

void SDL_setEventWaitTicker(Uint32 period, void (*tick)())
{
	ticker.period = std::chrono::milliseconds(period);
	ticker.tick = period > 0 ? tick : nullptr;
	ticker.due = Clock::now() + ticker.period;
}

void SDL_wakeEventWait()
{
	const int writer = wakeWriter;
	if (writer < 0)
		return;
	// A signal handler must leave errno as it found it.
	const int savedErrno = errno;
	const char byte = 0;
	// A full pipe already wakes the wait.
	const ssize_t written = write(writer, &byte, 1);
	(void)written;
	errno = savedErrno;
}

void SDL_endEventWaits()
{
	ended = 1;
	SDL_wakeEventWait();
}

void SDL_resumeEventWaits()
{
	ended = 0;
}
