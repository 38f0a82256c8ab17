// SDL input through the real event loop to the screen: keys with their
// character events, Alt+Return, turned cursor keys, mouse clicks and
// double clicks on a test clock, the wheel, the middle button, button
// repeat, coalesced motion and the queue that a stalled loop leaves.
#include "app/support/AppHarness.h"

#include "app/sdl/SDLEventLoop.h"

#include "base/KeyModifiers.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "base/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

namespace
{
	struct Key
	{
		ux_uint16 virtualKey, scanCode, character;
	};

	::testing::AssertionResult isKey(const DeliveredEvent& delivered, EEventDescriptor id, const Key& key)
	{
		const UxEvent& event = delivered.event;
		if (delivered.id == id && event.getDataSize() == 6 && event.getWord(0) == key.virtualKey &&
		    event.getWord(1) == key.scanCode && event.getWord(2) == key.character)
			return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure() << "event " << delivered.id << " size " << event.getDataSize() << ": ("
		                                     << event.getWord(0) << ", " << event.getWord(1) << ", "
		                                     << event.getWord(2) << ")";
	}

	// Pointer events: the ids and their points.
	std::vector<std::pair<EEventDescriptor, UxPoint>> pointerEvents(const std::vector<DeliveredEvent>& events)
	{
		std::vector<std::pair<EEventDescriptor, UxPoint>> result;
		for (const DeliveredEvent& event : events)
			result.emplace_back(event.id, event.event.getPoint());
		return result;
	}

	using Ids = std::vector<EEventDescriptor>;
	const EEventDescriptor DOWN = EventLeftButtonDown, UP = EventLeftButtonUp, DOUBLE = EventLeftDoubleClick;
}

TEST(InputDeliveryTest, KeysGiveKeyAndCharacterEventsAltReturnOnlyFullScreen)
{
	AppHarness app;
	std::vector<DeliveredEvent> seen;
	EXPECT_EQ(0, app.run({}, [&seen](AppHarness& h) {
		h.pushKey(true, SDLK_a, 30, 'a');
		h.pushKey(false, SDLK_a, 30, 0);
		h.pushKey(true, SDLK_RETURN, 28, 13, KMOD_LALT);
		h.pushKey(false, SDLK_RETURN, 28, 0, KMOD_LALT);
		h.pushKey(true, SDLK_RETURN, 28, 13, KMOD_RALT);
		h.pushKey(true, SDLK_LEFT, 113, 0, KMOD_LSHIFT);
		ASSERT_TRUE(h.waitForEvent(EventKeyPress, 3));
		seen = h.eventsWithoutTicks();
	}));
	ASSERT_EQ((Ids { EventKeyPress, EventCharacter, EventKeyRelease, EventToggleFullScreen, EventKeyRelease,
	                 EventKeyPress, EventKeyPress }),
	          idsOf(seen));
	EXPECT_TRUE(isKey(seen[0], EventKeyPress, { 65, 30, 'a' }));
	EXPECT_EQ(2u, seen[1].event.getDataSize());
	EXPECT_EQ('a', seen[1].event.getWord(0));
	EXPECT_TRUE(isKey(seen[2], EventKeyRelease, { 65, 30, 0 }));
	EXPECT_EQ(0u, seen[3].event.getDataSize());
	EXPECT_TRUE(isKey(seen[4], EventKeyRelease, { VK_RETURN, 28, 0 }));
	EXPECT_TRUE(isKey(seen[5], EventKeyPress, { VK_RETURN, 28, 13 }));
	EXPECT_EQ(static_cast<ux_uint32>(KeyModifierAlt), seen[5].modifiers);
	// Modifiers come from SDL's state, not from the event.
	EXPECT_TRUE(isKey(seen[6], EventKeyPress, { VK_LEFT, 113, 0 }));
	EXPECT_EQ(static_cast<ux_uint32>(KeyModifierShift), seen[6].modifiers);
}

TEST(InputDeliveryTest, CursorKeysTurnWithTheScreenOnPressAndRelease)
{
	AppHarness app;
	std::vector<DeliveredEvent> seen;
	EXPECT_EQ(0, app.run({ "-orientation", "ROTATE90CW" }, [&seen](AppHarness& h) {
		h.pushKey(true, SDLK_UP, 111, 0);
		h.pushKey(false, SDLK_UP, 111, 0);
		ASSERT_TRUE(h.waitForEvent(EventKeyRelease));
		seen = h.eventsWithoutTicks();
	}));
	ASSERT_EQ(2u, seen.size());
	EXPECT_TRUE(isKey(seen[0], EventKeyPress, { VK_LEFT, 111, 0 }));
	EXPECT_TRUE(isKey(seen[1], EventKeyRelease, { VK_LEFT, 111, 0 }));
}

namespace
{
	struct Click
	{
		Uint32 pressAt, releaseAt;  // milliseconds on the test clock
		UxPoint press, release;
	};

	struct ClickCase
	{
		const char* what;
		std::vector<Click> clicks;
		Ids expected;  // as the left button gives them
	};

	const UxPoint HERE(100, 100), THERE(140, 100);

	const ClickCase CLICKS[] = {
		{ "two clicks 200 ms apart", { { 0, 50, HERE, HERE }, { 200, 250, HERE, HERE } }, { DOWN, UP, DOWN, DOUBLE, UP } },
		{ "second release 3 px away", { { 0, 50, HERE, HERE }, { 200, 250, HERE, UxPoint(103, 97) } },
		  { DOWN, UP, DOWN, DOUBLE, UP } },
		{ "second release 4 px away", { { 0, 50, HERE, HERE }, { 200, 250, HERE, UxPoint(104, 100) } },
		  { DOWN, UP, DOWN, UP } },
		{ "second press 600 ms later", { { 0, 50, HERE, HERE }, { 600, 650, HERE, HERE } }, { DOWN, UP, DOWN, UP } },
		// The late press started a new pair: a third click pairs with it.
		{ "late press, then a quick third click",
		  { { 0, 50, HERE, HERE }, { 600, 650, HERE, HERE }, { 700, 750, HERE, HERE } },
		  { DOWN, UP, DOWN, UP, DOWN, DOUBLE, UP } },
		{ "second release 500 ms after the first press", { { 0, 50, HERE, HERE }, { 300, 500, HERE, HERE } },
		  { DOWN, UP, DOWN, UP } },
		// A pair refused for its distance or its time leaves its second
		// press to start the next pair.
		{ "a click, then a double click elsewhere",
		  { { 0, 50, HERE, HERE }, { 200, 250, THERE, THERE }, { 300, 350, THERE, THERE } },
		  { DOWN, UP, DOWN, UP, DOWN, DOUBLE, UP } },
		{ "a long second press, then a quick click",
		  { { 0, 50, HERE, HERE }, { 300, 550, HERE, HERE }, { 700, 750, HERE, HERE } },
		  { DOWN, UP, DOWN, UP, DOWN, DOUBLE, UP } },
		{ "three quick clicks", { { 0, 50, HERE, HERE }, { 150, 200, HERE, HERE }, { 300, 350, HERE, HERE } },
		  { DOWN, UP, DOWN, DOUBLE, UP, DOWN, UP } },
	};

	// The left button's ids as the right button gives them.
	Ids ofRightButton(const Ids& left)
	{
		Ids right;
		for (EEventDescriptor id : left)
			right.push_back(id == DOWN ? EventRightButtonDown : id == UP ? EventRightButtonUp : EventRightDoubleClick);
		return right;
	}
}

// Every case on the same run, each 10 s after the one before on the test
// clock: what one case leaves behind is long out of time for the next.
TEST(InputDeliveryTest, ClicksAndDoubleClicksOnTheTestClock)
{
	for (Uint8 button : { SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT })
	{
		const bool left = button == SDL_BUTTON_LEFT;
		const EEventDescriptor down = left ? DOWN : EventRightButtonDown, up = left ? UP : EventRightButtonUp;
		AppHarness app;
		std::vector<std::vector<DeliveredEvent>> seen;
		EXPECT_EQ(0, app.run({}, [&](AppHarness& h) {
			Uint32 start = 5000;
			size_t ups = 0, before = 0;
			for (const ClickCase& c : CLICKS)
			{
				for (const Click& click : c.clicks)
				{
					h.setClock(start + click.pressAt);
					h.pushButton(true, button, click.press.x, click.press.y);
					ASSERT_TRUE(h.waitForEvent(down, ups + 1));
					h.setClock(start + click.releaseAt);
					h.pushButton(false, button, click.release.x, click.release.y);
					ASSERT_TRUE(h.waitForEvent(up, ++ups));
				}
				const std::vector<DeliveredEvent> all = h.eventsWithoutTicks();
				seen.emplace_back(all.begin() + (ptrdiff_t)before, all.end());
				before = all.size();
				start += 10000;
			}
		}));
		ASSERT_EQ(std::size(CLICKS), seen.size());
		for (size_t i = 0; i < seen.size(); i++)
		{
			const ClickCase& c = CLICKS[i];
			SCOPED_TRACE(std::string(c.what) + (left ? ", left" : ", right"));
			EXPECT_EQ(left ? c.expected : ofRightButton(c.expected), idsOf(seen[i]));
			if (seen[i].empty())
				continue;
			// A double click is at its release, as the release after it.
			EXPECT_EQ(c.clicks.back().release, seen[i].back().event.getPoint());
			for (size_t e = 0; e + 1 < seen[i].size(); e++)
			{
				if (seen[i][e].id != down && seen[i][e].id != up)
				{
					EXPECT_EQ(seen[i][e + 1].event.getPoint(), seen[i][e].event.getPoint());
				}
			}
		}
	}
}

TEST(InputDeliveryTest, WheelOnReleaseMiddleButtonIsTheRightOne)
{
	AppHarness app;
	std::vector<DeliveredEvent> seen;
	EXPECT_EQ(0, app.run({}, [&seen](AppHarness& h) {
		h.pushButton(true, SDL_BUTTON_WHEELUP, 10, 20);
		h.pushButton(false, SDL_BUTTON_WHEELUP, 10, 20);
		h.pushButton(true, SDL_BUTTON_WHEELDOWN, 11, 21);
		h.pushButton(false, SDL_BUTTON_WHEELDOWN, 11, 21);
		h.pushButton(true, SDL_BUTTON_MIDDLE, 30, 40);
		h.pushButton(false, SDL_BUTTON_MIDDLE, 30, 40);
		h.pushButton(true, SDL_BUTTON_MIDDLE, 30, 40);
		h.pushButton(false, SDL_BUTTON_MIDDLE, 30, 40);
		ASSERT_TRUE(h.waitForEvent(EventRightButtonUp, 2));
		seen = h.eventsWithoutTicks();
	}));
	ASSERT_EQ((Ids { EventWheel, EventWheel, EventRightButtonDown, EventRightButtonUp, EventRightButtonDown,
	                 EventRightDoubleClick, EventRightButtonUp }),
	          idsOf(seen));
	EXPECT_EQ(12u, seen[0].event.getDataSize());
	EXPECT_EQ(UxPoint(10, 20), seen[0].event.getPoint());
	EXPECT_EQ(1, seen[0].event.getWheelDirection());
	EXPECT_EQ(UxPoint(11, 21), seen[1].event.getPoint());
	EXPECT_EQ(-1, seen[1].event.getWheelDirection());
	EXPECT_EQ(8u, seen[2].event.getDataSize());
	EXPECT_EQ(UxPoint(30, 40), seen[2].event.getPoint());
}

// Before joystick button 0 has been used, motion is a move, but a drag
// while a mouse button is held (else a mouse could drag nothing);
// afterwards it is a drag while a button is held and nothing otherwise.
TEST(InputDeliveryTest, MotionModeChangesOnceJoystickButtonZeroWasUsed)
{
	AppHarness app;
	std::vector<DeliveredEvent> before, after;
	EXPECT_EQ(0, app.run({}, [&before, &after](AppHarness& h) {
		h.pushButton(true, SDL_BUTTON_LEFT, 50, 50);
		ASSERT_TRUE(h.waitForEvent(DOWN));
		h.pushMotion(60, 50, SDL_BUTTON(1));
		ASSERT_TRUE(h.waitForEvent(EventLeftButtonDrag));
		h.pushButton(false, SDL_BUTTON_LEFT, 60, 50);
		ASSERT_TRUE(h.waitForEvent(UP));
		h.pushMotion(65, 50);
		ASSERT_TRUE(h.waitForEvent(EventPointerMove));
		before = h.eventsWithoutTicks();
		h.clearEvents();

		SDL_Event joystick {};
		joystick.type = SDL_JOYBUTTONDOWN;
		joystick.jbutton.button = 0;
		joystick.jbutton.state = SDL_PRESSED;
		h.push(joystick);
		ASSERT_TRUE(h.waitForEvent(DOWN));
		h.pushMotion(70, 55);
		joystick.type = SDL_JOYBUTTONUP;
		joystick.jbutton.state = SDL_RELEASED;
		h.push(joystick);
		ASSERT_TRUE(h.waitForEvent(UP));
		// A queued motion overtakes button events: wait for each.
		h.pushMotion(80, 50);
		h.pushButton(true, SDL_BUTTON_RIGHT, 80, 50);
		ASSERT_TRUE(h.waitForEvent(EventRightButtonDown));
		h.pushMotion(90, 60);
		ASSERT_TRUE(h.waitForEvent(EventRightButtonDrag));
		h.pushButton(false, SDL_BUTTON_RIGHT, 90, 60);
		ASSERT_TRUE(h.waitForEvent(EventRightButtonUp));
		after = h.eventsWithoutTicks();
	}));
	EXPECT_EQ((std::vector<std::pair<EEventDescriptor, UxPoint>> {
		          { DOWN, UxPoint(50, 50) }, { EventLeftButtonDrag, UxPoint(60, 50) }, { UP, UxPoint(60, 50) },
		          { EventPointerMove, UxPoint(65, 50) } }),
	          pointerEvents(before));
	// The joystick clicks at its pointer, (0, 0) as nothing moved it.
	EXPECT_EQ((std::vector<std::pair<EEventDescriptor, UxPoint>> { { DOWN, UxPoint(0, 0) },
	                                                                { EventLeftButtonDrag, UxPoint(70, 55) },
	                                                                { UP, UxPoint(0, 0) },
	                                                                { EventRightButtonDown, UxPoint(80, 50) },
	                                                                { EventRightButtonDrag, UxPoint(90, 60) },
	                                                                { EventRightButtonUp, UxPoint(90, 60) } }),
	          pointerEvents(after));
}

// Five motions queued while the loop waits for the UI lock arrive as one
// move at the last point.
TEST(InputDeliveryTest, QueuedMotionCollapsesToTheNewest)
{
	AppHarness app;
	std::vector<DeliveredEvent> seen;
	EXPECT_EQ(0, app.run({}, [&seen](AppHarness& h) {
		h.clearEvents();
		globalMutex->lock();
		h.push(AppHarness::keyEvent(true, SDLK_SPACE, 57, ' '));
		// The loop then waits for the lock with the key.
		ASSERT_TRUE(h.waitUntilTaken(SDL_KEYDOWNMASK));
		for (int i = 1; i <= 5; i++)
			h.pushMotion(10 * i, i);
		globalMutex->unlock();
		ASSERT_TRUE(h.waitForEvent(EventPointerMove));
		h.waitTicks(2);
		seen = h.eventsWithoutTicks();
	}));
	ASSERT_EQ((Ids { EventKeyPress, EventCharacter, EventPointerMove }), idsOf(seen));
	EXPECT_EQ(UxPoint(50, 5), seen[2].event.getPoint());
}

// The timer's work, run many times while the loop takes no events, leaves
// only one tick (and one repeat per held button) waiting, so keys are not
// crowded out of SDL's queue.
TEST(InputDeliveryTest, AStalledLoopFindsOneTickQueued)
{
	AppHarness app;
	int queuedTicks = -1, queuedRepeats = -1;
	EXPECT_EQ(0, app.run({}, [&](AppHarness& h) {
		h.pushButton(true, SDL_BUTTON_LEFT, 20, 20);
		ASSERT_TRUE(h.waitForEvent(DOWN));
		globalMutex->lock();
		h.push(AppHarness::keyEvent(true, SDLK_LCTRL, 37, 0));
		ASSERT_TRUE(h.waitUntilTaken(SDL_KEYDOWNMASK));
		for (int tick = 0; tick < 60; tick++)
			timerCallback(20, nullptr);
		SDL_Event queued[128];
		const int count = SDL_PeepEvents(queued, 128, SDL_PEEKEVENT, SDL_EVENTMASK(SDL_USEREVENT));
		queuedTicks = queuedRepeats = 0;
		for (int i = 0; i < count; i++)
		{
			queuedTicks += queued[i].user.code == 0;
			queuedRepeats += queued[i].user.code == 1;
		}
		globalMutex->unlock();
		h.pushButton(false, SDL_BUTTON_LEFT, 20, 20);
		ASSERT_TRUE(h.waitForEvent(UP));
	}));
	EXPECT_EQ(1, queuedTicks);
	EXPECT_EQ(1, queuedRepeats);
}

// A held button repeats at every tick from its 26th tick after the press
// on, at the pointer's position.
TEST(InputDeliveryTest, HeldButtonRepeatsFromTheTwentySixthTick)
{
	AppHarness app;
	std::vector<DeliveredEvent> seen;
	EXPECT_EQ(0, app.run({}, [&seen](AppHarness& h) {
		h.clearEvents();
		h.pushButton(true, SDL_BUTTON_LEFT, 40, 30);
		ASSERT_TRUE(h.waitForEvent(EventLeftButtonRepeat, 3));
		h.pushButton(false, SDL_BUTTON_LEFT, 40, 30);
		ASSERT_TRUE(h.waitForEvent(UP));
		seen = h.events();
	}));
	size_t at = 0;
	while (at < seen.size() && seen[at].id != DOWN)
		at++;
	size_t ticksBeforeRepeat = 0;
	for (at++; at < seen.size() && seen[at].id == EventTimerTick; at++)
		ticksBeforeRepeat++;
	ASSERT_LT(at, seen.size());
	EXPECT_EQ(EventLeftButtonRepeat, seen[at].id);
	EXPECT_EQ(UxPoint(40, 30), seen[at].event.getPoint());
	// The timer's work runs on the loop's thread, so the 26th tick after
	// the press posts the first repeat right behind its own tick; a tick
	// posted before the press was handled may still wait behind it.
	EXPECT_GE(ticksBeforeRepeat, 26u);
	EXPECT_LE(ticksBeforeRepeat, 27u);
}
