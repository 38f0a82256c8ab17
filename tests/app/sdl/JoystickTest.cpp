// The handheld's joystick through SDL's own Linux driver: a FIFO, held
// open by the test, stands in for the device and carries js_event records.
// The stick moves the pointer 1 px a tick, 2 px after 25 ticks, and stops
// at 320; button 0 clicks at the pointer; other buttons act as keys on
// release.
#include "app/support/AppHarness.h"

#include "app/sdl/SDLEventLoop.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>
#include <linux/joystick.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
	class JoystickDevice
	{
	public:
		explicit JoystickDevice(const std::string& path)
		{
			EXPECT_EQ(0, mkfifo(path.c_str(), 0600));
			// Read-write: SDL's read-only open does not wait for a writer.
			fd = open(path.c_str(), O_RDWR);
			EXPECT_GE(fd, 0);
			setenv("SDL_JOYSTICK_DEVICE", path.c_str(), 1);
		}
		~JoystickDevice()
		{
			unsetenv("SDL_JOYSTICK_DEVICE");
			close(fd);
		}

		void send(Uint8 type, Uint8 number, Sint16 value)
		{
			js_event event {};
			event.type = type;
			event.number = number;
			event.value = value;
			EXPECT_EQ(static_cast<ssize_t>(sizeof(event)), write(fd, &event, sizeof(event)));
		}

	private:
		int fd;
	};

	JoystickPointer pointerNow()
	{
		timerMutex->lock();
		const JoystickPointer now = joystickPointer();
		timerMutex->unlock();
		return now;
	}

	// Where the pointer is after n moves from 0: steps of 1, then 2, then 3.
	int distanceAfter(int moves)
	{
		if (moves <= 25)
			return moves;
		if (moves <= 75)
			return 25 + 2 * (moves - 25);
		return 125 + 3 * (moves - 75);
	}

	// Waits (on ticks) until the pointer has moved that many ticks in a row.
	JoystickPointer pointerAfterMoves(AppHarness& h, int moves)
	{
		JoystickPointer now = pointerNow();
		for (int tick = 0; tick < 400 && now.moveCount < moves; tick++)
		{
			h.waitTicks(1);
			now = pointerNow();
		}
		return now;
	}
}

TEST(JoystickTest, StickMovesThePointerFasterThenStopsAtTheEdge)
{
	AppHarness app;
	JoystickDevice device(app.home().file("js0"));
	JoystickPointer after25 {}, after30 {}, atEdge {};
	::testing::internal::CaptureStderr();
	EXPECT_EQ(0, app.run({}, [&](AppHarness& h) {
		device.send(JS_EVENT_AXIS, 0, 32767);
		after25 = pointerAfterMoves(h, 25);
		after30 = pointerAfterMoves(h, 30);
		h.waitTicks(150);
		atEdge = pointerNow();
		device.send(JS_EVENT_AXIS, 0, 0);
	}));
	const std::string error = ::testing::internal::GetCapturedStderr();
	EXPECT_EQ(std::string::npos, error.find("No joystick")) << error;
	// The count and the position are read together under the timer lock.
	EXPECT_GE(after25.moveCount, 25);
	EXPECT_EQ(distanceAfter(after25.moveCount), after25.x);
	EXPECT_GE(after30.moveCount, 30);
	EXPECT_EQ(distanceAfter(after30.moveCount), after30.x);
	EXPECT_EQ(0, after30.y);
	EXPECT_EQ(320, atEdge.x);
}

TEST(JoystickTest, ButtonZeroClicksOtherButtonsAreKeysOnRelease)
{
	AppHarness app;
	JoystickDevice device(app.home().file("js0"));
	std::vector<DeliveredEvent> clicks, keys;
	EXPECT_EQ(0, app.run({}, [&](AppHarness& h) {
		device.send(JS_EVENT_AXIS, 1, 32767);
		const JoystickPointer moved = pointerAfterMoves(h, 3);
		device.send(JS_EVENT_AXIS, 1, 0);
		h.waitTicks(2);
		h.clearEvents();
		device.send(JS_EVENT_BUTTON, 0, 1);
		device.send(JS_EVENT_BUTTON, 0, 0);
		ASSERT_TRUE(h.waitForEvent(EventLeftButtonUp));
		clicks = h.eventsWithoutTicks();
		EXPECT_EQ(0, moved.x);
		EXPECT_GE(moved.y, 3);

		// SDL's driver knows of two buttons on a device it cannot ask; the
		// others come as SDL events.
		h.clearEvents();
		SDL_Event button {};
		button.type = SDL_JOYBUTTONDOWN;
		button.jbutton.button = 8;
		h.push(button);
		button.type = SDL_JOYBUTTONUP;
		h.push(button);
		button.jbutton.button = 4;
		h.push(button);
		button.jbutton.button = 2;
		h.push(button);
		ASSERT_TRUE(h.waitForEvent(EventKeyPress, 2));
		h.waitTicks(2);
		keys = h.eventsWithoutTicks();
	}));
	ASSERT_EQ((std::vector<EEventDescriptor> { EventLeftButtonDown, EventLeftButtonUp }), idsOf(clicks));
	EXPECT_EQ(clicks[0].event.getPoint(), clicks[1].event.getPoint());
	EXPECT_GE(clicks[0].event.getPoint().y, 3);
	ASSERT_EQ((std::vector<EEventDescriptor> { EventKeyPress, EventKeyPress }), idsOf(keys));
	EXPECT_EQ(VK_RETURN, keys[0].event.getWord(0));
	EXPECT_EQ(0, keys[0].event.getWord(1));
	EXPECT_EQ(0, keys[0].event.getWord(2));
	EXPECT_EQ(VK_TAB, keys[1].event.getWord(0));
}
