#include "app/sdl/SDLEventLoop.h"

#include "app/sdl/CrashHandler.h"
#include "app/sdl/FrontEnd.h"
#include "ui/UxScreen.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "base/VirtualKeys.h"
#include "ui/sdl/SDL_EventWait.h"
#include "ui/sdl/UxDisplayDeviceFB.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace
{
	// The timer's user-event codes.
	enum UserEventCodes
	{
		USER_TIMER = 0,
		USER_LEFT_REPEAT = 1,
		USER_RIGHT_REPEAT = 2
	};

	constexpr Uint32 DOUBLE_CLICK_MILLIS = 500;
	constexpr int DOUBLE_CLICK_DISTANCE = 3;
	// A held button repeats from this many ticks after its press on.
	constexpr Uint32 REPEAT_DELAY_TICKS = 25;

	constexpr int JOYSTICK_THRESHOLD = 20;
	constexpr int JOYSTICK_MAX_X = 320;
	constexpr int JOYSTICK_MAX_Y = 240;
	constexpr int JOYSTICK_MAX_MOVES = 125;
	// Steps of 1, 2 and 3 pixels a tick while the pointer has moved fewer
	// than 25, 75 and 125 ticks in a row; the last step stays past that.
	constexpr int JOYSTICK_STEP_LIMITS[] = { 25, 75, 125 };

	struct ButtonJoystickKey
	{
		int button;
		ux_uint16 virtualKey;
	};
	// Joystick buttons that act as keys, on release.
	const ButtonJoystickKey JOYSTICK_KEYS[] = {
		{ 1, VK_DELETE }, { 2, VK_TAB }, { 3, VK_BACK }, { 6, VK_ESCAPE }, { 8, VK_RETURN }, { 9, VK_SPACE },
	};

	// One mouse button's state. The held flag, the press tick and the
	// queued-repeat flag are read by the timer's work, one word each, so
	// that it may run on a thread of its own.
	struct ButtonState
	{
		std::atomic<bool> down { false };
		std::atomic<Uint32> downStartTime { 0 };
		std::atomic<bool> repeatQueued { false };
		ux_uint16 clickCount = 0;
		Uint32 firstPressTime = 0;
		UxPoint lastClickPosition { 0, 0 };
		// The latest press, which starts the next pair when the pair it
		// closed was too slow or too far apart.
		Uint32 lastPressTime = 0;
		UxPoint lastPressPosition { 0, 0 };

		void reset()
		{
			down = false;
			downStartTime = 0;
			repeatQueued = false;
			clickCount = 0;
			firstPressTime = 0;
			lastClickPosition = UxPoint(0, 0);
			lastPressTime = 0;
			lastPressPosition = UxPoint(0, 0);
		}

		// One press and release of a new pair, begun by the latest press.
		void restartAtLastPress()
		{
			clickCount = 2;
			firstPressTime = lastPressTime;
			lastClickPosition = lastPressPosition;
		}
	};

	enum Directions
	{
		UP, DOWN, LEFT, RIGHT, UP_LEFT, UP_RIGHT, DOWN_LEFT, DOWN_RIGHT, NUM_DIRECTIONS
	};

	// The joystick pointer: the stick's direction flags, the position, the
	// ticks it moved in a row and the motion mode passed as the button of
	// every mouse motion (1 once joystick button 0 has been used).
	struct JoystickMouse
	{
		std::atomic<bool> directions[NUM_DIRECTIONS];
		std::atomic<int> x { 0 };
		std::atomic<int> y { 0 };
		std::atomic<int> moveCount { 0 };
		std::atomic<int> motionMode { 0 };
		// The position computed on the previous move, before clamping
		// (the timer's work only).
		int lastX = 0;
		int lastY = 0;

		void reset()
		{
			for (std::atomic<bool>& direction : directions)
				direction = false;
			x = y = moveCount = motionMode = 0;
			lastX = lastY = 0;
		}
	};

	ButtonState left, right;
	std::atomic<int> pointerX { 0 };
	std::atomic<int> pointerY { 0 };
	std::atomic<Uint32> timerTicker { 0 };
	std::atomic<bool> tickQueued { false };
	JoystickMouse mouse;
	KeyTranslator translator;

	DeliveryObserver deliveryObserver = nullptr;
	void* deliveryContext = nullptr;
	Uint32 (*inputClock)() = nullptr;

	ButtonState& buttonState(int button)
	{
		return button == 1 ? left : right;
	}

	UxPoint pointer()
	{
		return UxPoint(pointerX, pointerY);
	}

	void setPointer(int x, int y)
	{
		pointerX = x;
		pointerY = y;
	}

	void deliver(EEventDescriptor id)
	{
		UxEvent event(id);
		RaiseEventSerialized(&event);
	}

	void deliverAtPointer(EEventDescriptor id)
	{
		UxEvent event(id, pointer());
		RaiseEventSerialized(&event);
	}

	bool toScreen(int& x, int& y)
	{
		if (!myDisplayDevice)
			return false;
		myDisplayDevice->transform(x, y);
		return true;
	}

	// Posts a user event unless one of its kind still waits in the queue:
	// a stalled loop must not fill SDL's queue with ticks and lose keys.
	void postUserEvent(UserEventCodes code, std::atomic<bool>& queued, int x = 0, int y = 0)
	{
		if (queued.exchange(true))
			return;
		SDL_Event event;
		event.type = SDL_USEREVENT;
		event.user.code = code;
		event.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(x));
		event.user.data2 = reinterpret_cast<void*>(static_cast<intptr_t>(y));
		if (SDL_PushEvent(&event) != 0)
			queued = false;
	}

	void postRepeatIfHeld(ButtonState& button, UserEventCodes code)
	{
		if (button.down && timerTicker - button.downStartTime > REPEAT_DELAY_TICKS)
			postUserEvent(code, button.repeatQueued, pointerX, pointerY);
	}

	void deliverKey(EEventDescriptor id, const SDL_Event& event)
	{
		ux_uint16 virtualKey, scanCode, character;
		translator.translate(event.key.keysym, virtualKey, scanCode, character);
		UxEvent key = UxEvent::key(id, virtualKey, scanCode, character);
		RaiseEventSerialized(&key);
	}

	void postJoystickClick(Uint8 type, Uint8 state)
	{
		SDL_Event event;
		event.type = type;
		event.button.which = 0;
		event.button.button = SDL_BUTTON_LEFT;
		event.button.state = state;
		event.button.x = static_cast<Uint16>(mouse.x.load());
		event.button.y = static_cast<Uint16>(mouse.y.load());
		SDL_PushEvent(&event);
		mouse.motionMode = 1;
	}

	void setAxis(Directions less, Directions more, Sint16 value)
	{
		mouse.directions[less] = value < -JOYSTICK_THRESHOLD;
		mouse.directions[more] = value > JOYSTICK_THRESHOLD;
	}

	int joystickStep()
	{
		int step = 1;
		for (int limit : JOYSTICK_STEP_LIMITS)
		{
			if (mouse.moveCount < limit)
				return step;
			step++;
		}
		return step - 1;
	}

	bool anyDirection(Directions a, Directions b, Directions c)
	{
		return mouse.directions[a] || mouse.directions[b] || mouse.directions[c];
	}

	int clamp(int value, int maximum)
	{
		return value < 0 ? 0 : (value > maximum ? maximum : value);
	}

	// The newest of the motions waiting in the queue, starting with this one.
	SDL_Event newestMotion(const SDL_Event& first)
	{
		SDL_Event newest = first, queued;
		while (SDL_PeepEvents(&queued, 1, SDL_GETEVENT, SDL_MOUSEMOTIONMASK) > 0)
			newest = queued;
		return newest;
	}

	// The joystick's motion mode, which makes its pointer's moves drags once
	// its button was used; a mouse moved with a button held drags as well,
	// or nothing could be dragged with a mouse before the joystick was used.
	int motionButton(Uint8 state)
	{
		const Uint8 held = SDL_BUTTON(SDL_BUTTON_LEFT) | SDL_BUTTON(SDL_BUTTON_MIDDLE) | SDL_BUTTON(SDL_BUTTON_RIGHT);
		return mouse.motionMode == 0 && (state & held) ? 1 : mouse.motionMode.load();
	}
}

void RaiseEventSerialized(UxEvent* event)
{
	if (!myTrackerScreen || !myTracker)
		return;
	globalMutex->lock();
	if (deliveryObserver)
		deliveryObserver(*event, deliveryContext);
	myTrackerScreen->raiseEvent(event);
	globalMutex->unlock();
}

void runSDLEventLoop()
{
	SDL_Event event;
	while (!done)
	{
		if (!SDL_waitForEvent(event) || CrashHandler::termReceived())
			return;
		switch (event.type)
		{
			case SDL_QUIT:
				exitSDLEventLoop(false);
				break;
			case SDL_USEREVENT:
				processSDLUserEvents(event.user);
				break;
			case SDL_MOUSEMOTION:
				processSDLEvents(newestMotion(event));
				break;
			default:
				processSDLEvents(event);
				break;
		}
		if (CrashHandler::termReceived())
			return;
	}
}

void translateSDLEvent(const SDL_Event& event)
{
	switch (event.type)
	{
		case SDL_KEYDOWN:
			translateKeyDownEvent(event);
			break;
		case SDL_KEYUP:
			translateKeyUpEvent(event);
			break;
		case SDL_MOUSEMOTION:
			translateMouseMoveEvent(motionButton(event.motion.state), event.motion.x, event.motion.y);
			break;
		case SDL_MOUSEBUTTONDOWN:
		case SDL_MOUSEBUTTONUP:
		{
			// The middle button acts as the right one (2); the left one and
			// the wheel pass unchanged.
			int button = event.button.button;
			if (button == SDL_BUTTON_MIDDLE || button == SDL_BUTTON_RIGHT)
				button = 2;
			if (event.type == SDL_MOUSEBUTTONDOWN)
				translateMouseDownEvent(button, event.button.x, event.button.y);
			else
				translateMouseUpEvent(button, event.button.x, event.button.y);
			break;
		}
		case SDL_JOYAXISMOTION:
		case SDL_JOYBUTTONDOWN:
		case SDL_JOYBUTTONUP:
			caanooMouseEvent(event);
			break;
		default:
			break;
	}
}

void translateSDLUserEvent(const SDL_UserEvent& event)
{
	const UxPoint at(static_cast<ux_int32>(reinterpret_cast<intptr_t>(event.data1)),
	                 static_cast<ux_int32>(reinterpret_cast<intptr_t>(event.data2)));
	switch (event.code)
	{
		case USER_TIMER:
			tickQueued = false;
			deliver(EventTimerTick);
			break;
		case USER_LEFT_REPEAT:
		case USER_RIGHT_REPEAT:
		{
			const bool isLeft = event.code == USER_LEFT_REPEAT;
			(isLeft ? left : right).repeatQueued = false;
			UxEvent repeat(isLeft ? EventLeftButtonRepeat : EventRightButtonRepeat, at);
			RaiseEventSerialized(&repeat);
			break;
		}
		default:
			break;
	}
}

Uint32 inputTicks()
{
	return inputClock ? inputClock() : SDL_GetTicks();
}

void resetInputState()
{
	left.reset();
	right.reset();
	setPointer(0, 0);
	timerTicker = 0;
	tickQueued = false;
	mouse.reset();
}

KeyTranslator& keyTranslator()
{
	return translator;
}

void translateKeyDownEvent(const SDL_Event& event)
{
	if (event.key.keysym.sym == SDLK_RETURN && (SDL_GetModState() & KMOD_LALT))
	{
		deliver(EventToggleFullScreen);
		return;
	}
	deliverKey(EventKeyPress, event);
	const ux_uint16 character = event.key.keysym.unicode;
	if (character >= 32 && character <= 126)
	{
		UxEvent typed = UxEvent::character(character);
		RaiseEventSerialized(&typed);
	}
}

void translateKeyUpEvent(const SDL_Event& event)
{
	deliverKey(EventKeyRelease, event);
}

void translateMouseDownEvent(int button, int x, int y)
{
	if ((button != 1 && button != 2) || !toScreen(x, y))
		return;
	setPointer(x, y);
	deliverAtPointer(button == 1 ? EventLeftButtonDown : EventRightButtonDown);
	ButtonState& state = buttonState(button);
	state.down = true;
	state.downStartTime = timerTicker.load();
	const Uint32 now = inputTicks();
	if (state.clickCount == 0 || (state.clickCount == 2 && now - state.firstPressTime > DOUBLE_CLICK_MILLIS))
	{
		state.clickCount = 0;
		state.firstPressTime = now;
		state.lastClickPosition = UxPoint(x, y);
	}
	state.lastPressTime = now;
	state.lastPressPosition = UxPoint(x, y);
	state.clickCount++;
}

void translateMouseUpEvent(int button, int x, int y)
{
	if (!toScreen(x, y))
		return;
	if (button == 4 || button == 5)
	{
		UxEvent wheel = UxEvent::wheel(UxPoint(x, y), button == 4 ? 1 : -1);
		RaiseEventSerialized(&wheel);
		return;
	}
	if (button != 1 && button != 2)
		return;
	ButtonState& state = buttonState(button);
	state.clickCount++;
	if (state.clickCount > 3)
	{
		if (inputTicks() - state.firstPressTime < DOUBLE_CLICK_MILLIS &&
		    abs(x - state.lastClickPosition.x) <= DOUBLE_CLICK_DISTANCE &&
		    abs(y - state.lastClickPosition.y) <= DOUBLE_CLICK_DISTANCE)
		{
			setPointer(x, y);
			deliverAtPointer(button == 1 ? EventLeftDoubleClick : EventRightDoubleClick);
			state.clickCount = 0;
		}
		else
		{
			// A click elsewhere just before a double click must not take
			// the double click's first press for its own second one.
			state.restartAtLastPress();
		}
	}
	setPointer(x, y);
	deliverAtPointer(button == 1 ? EventLeftButtonUp : EventRightButtonUp);
	state.down = false;
}

void translateMouseMoveEvent(int button, int x, int y)
{
	if (button > 2 || !toScreen(x, y))
		return;
	setPointer(x, y);
	if (button == 0)
		deliverAtPointer(EventPointerMove);
	else if (button == 1 && left.down)
		deliverAtPointer(EventLeftButtonDrag);
	else if (right.down)
		deliverAtPointer(EventRightButtonDrag);
}

void caanooMouseEvent(const SDL_Event& event)
{
	if (event.type == SDL_JOYAXISMOTION)
	{
		if (event.jaxis.axis == 0)
			setAxis(LEFT, RIGHT, event.jaxis.value);
		else if (event.jaxis.axis == 1)
			setAxis(UP, DOWN, event.jaxis.value);
		return;
	}
	const bool pressed = event.type == SDL_JOYBUTTONDOWN;
	if (event.jbutton.button == 0)
	{
		postJoystickClick(pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, pressed ? SDL_PRESSED : SDL_RELEASED);
		return;
	}
	if (pressed)
		return;
	for (const ButtonJoystickKey& key : JOYSTICK_KEYS)
	{
		if (key.button == event.jbutton.button)
		{
			UxEvent keyDown = UxEvent::key(EventKeyPress, key.virtualKey, 0, 0);
			RaiseEventSerialized(&keyDown);
			return;
		}
	}
}

void caanooMouseMove()
{
	const int step = joystickStep();
	int x = mouse.x, y = mouse.y;
	if (anyDirection(UP, UP_LEFT, UP_RIGHT))
		y -= step;
	if (anyDirection(DOWN, DOWN_LEFT, DOWN_RIGHT))
		y += step;
	if (anyDirection(LEFT, UP_LEFT, DOWN_LEFT))
		x -= step;
	if (anyDirection(RIGHT, DOWN_RIGHT, UP_RIGHT))
		x += step;
	if (x == mouse.lastX && y == mouse.lastY)
	{
		mouse.moveCount = 0;
		return;
	}
	mouse.lastX = x;
	mouse.lastY = y;
	mouse.x = clamp(x, JOYSTICK_MAX_X);
	mouse.y = clamp(y, JOYSTICK_MAX_Y);
	SDL_WarpMouse(static_cast<Uint16>(mouse.x.load()), static_cast<Uint16>(mouse.y.load()));
	if (mouse.moveCount < JOYSTICK_MAX_MOVES)
		mouse.moveCount++;
}

Uint32 timerCallback(Uint32 interval, void*)
{
	timerMutex->lock();
	if (myTrackerScreen && myTracker && ticking)
	{
		postUserEvent(USER_TIMER, tickQueued);
		timerTicker++;
		caanooMouseMove();
		postRepeatIfHeld(left, USER_LEFT_REPEAT);
		postRepeatIfHeld(right, USER_RIGHT_REPEAT);
	}
	timerMutex->unlock();
	return interval;
}

JoystickPointer joystickPointer()
{
	return JoystickPointer { mouse.x, mouse.y, mouse.moveCount, mouse.motionMode };
}

Uint32 timerTicks()
{
	return timerTicker;
}

void setDeliveryObserver(DeliveryObserver observer, void* context)
{
	deliveryObserver = observer;
	deliveryContext = context;
}

void setInputClock(Uint32 (*clock)())
{
	inputClock = clock;
}
