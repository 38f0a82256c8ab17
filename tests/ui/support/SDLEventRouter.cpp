/*
 * Translates SDL events into toolkit events and raises them on one screen, keeping its state in
 * file-level variables that every call shares. install sets the screen, the device and the hooks,
 * and uninstall clears them. Buttons, wheel, motion and keys map to toolkit ids, and each left
 * press gets a double-click check. The push helpers queue SDL events for whichever loop drains
 * SDL's queue.
 */
#include "SDLEventRouter.h"

#include "ui/UxScreen.h"
#include "base/UxMutex.h"
#include "base/UxPlatformHooks.h"
#include "ui/sdl/UxDisplayDevice.h"

#include <cctype>

namespace
{
// This is null until install, and raiseLocked drops events while it is null.
UxScreen* routedScreen = nullptr;
const UxDisplayDevice* routedDevice = nullptr;
// The last left press that did not end a double click.
bool pressed = false;
// The position and tick of the latest left press, updated on every press.
UxPoint lastPress;
Uint32 lastPressTicks = 0;

// Holds the UI lock, when there is one, only around the raise. The event is a local copy, so
// handlers may change or cancel it.
void raiseLocked(UxEvent event)
{
	if (!routedScreen)
		return;
	if (globalMutex)
		globalMutex->lock();
	routedScreen->raiseEvent(&event);
	if (globalMutex)
		globalMutex->unlock();
}

UxEvent pointerEvent(EEventDescriptor id, ux_int32 x, ux_int32 y, const UxDisplayDevice* device)
{
	if (device)
		device->transform(x, y);
	return UxEvent(id, UxPoint(x, y));
}

// Left takes precedence, and right and middle both report as a right drag.
EEventDescriptor motionID(Uint8 state)
{
	if (state & SDL_BUTTON(SDL_BUTTON_LEFT))
		return EventLeftButtonDrag;
	if (state & (SDL_BUTTON(SDL_BUTTON_RIGHT) | SDL_BUTTON(SDL_BUTTON_MIDDLE)))
		return EventRightButtonDrag;
	return EventPointerMove;
}

// Letters go by their upper-case codes; the other keys below 128 (digits,
// Return, Escape, Backspace, blank) have the same codes in both numberings.
ux_uint16 virtualKey(SDLKey key)
{
	// For example, 'a' (97) gives 65, the code of 'A'; keys from 128 up pass through unchanged.
	return key < 128 ? (ux_uint16)toupper(key) : (ux_uint16)key;
}

void pushKeyEvent(Uint8 type, SDLKey key, ux_uint16 character)
{
	// Zeroed so that fields not set here, such as the scancode, read 0.
	SDL_Event event = {};
	event.type = type;
	event.key.type = type;
	event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.sym = key;
	event.key.keysym.unicode = character;
	SDL_PushEvent(&event);
}
}

void SDLEventRouter::install(UxScreen* screen, const UxDisplayDevice* device)
{
	routedScreen = screen;
	routedDevice = device;
	// Resetting pressed stops a press from an earlier install from pairing with the first press
	// after this one.
	pressed = false;
	uxPlatformHooks.processSDLEvents = processSDLEvents;
	uxPlatformHooks.processSDLUserEvents = processSDLUserEvents;
}

void SDLEventRouter::uninstall()
{
	routedScreen = nullptr;
	routedDevice = nullptr;
	// The whole hook table goes back to its defaults, not only the two hooks that install set.
	uxPlatformHooks = UX_DEFAULT_PLATFORM_HOOKS;
}

std::vector<UxEvent> SDLEventRouter::translate(const SDL_Event& event, const UxDisplayDevice* device)
{
	switch (event.type)
	{
	case SDL_MOUSEMOTION:
		return { pointerEvent(motionID(event.motion.state), event.motion.x, event.motion.y, device) };
	case SDL_MOUSEBUTTONDOWN:
	case SDL_MOUSEBUTTONUP:
	{
		const bool down = event.type == SDL_MOUSEBUTTONDOWN;
		// The wheel's buttons turn at their release, as in the program.
		if (event.button.button == SDL_BUTTON_WHEELUP || event.button.button == SDL_BUTTON_WHEELDOWN)
		{
			// SDL reports a wheel turn as a press and a release. Only the release gives an event:
			// one wheel event, +1 up and -1 down.
			if (down)
				return {};
			const UxPoint point = pointerEvent(EventWheel, event.button.x, event.button.y, device).getPoint();
			return { UxEvent::wheel(point, event.button.button == SDL_BUTTON_WHEELUP ? 1 : -1) };
		}
		EEventDescriptor id;
		if (event.button.button == SDL_BUTTON_LEFT)
			id = down ? EventLeftButtonDown : EventLeftButtonUp;
		else if (event.button.button == SDL_BUTTON_RIGHT || event.button.button == SDL_BUTTON_MIDDLE)
			id = down ? EventRightButtonDown : EventRightButtonUp;
		else
			return {};
		const UxEvent translated = pointerEvent(id, event.button.x, event.button.y, device);
		// Only left presses feed the double-click check, and the double click follows the down
		// event in the same batch.
		if (id == EventLeftButtonDown && isDoubleClick(translated.getPoint()))
			return { translated, UxEvent(EventLeftDoubleClick, translated.getPoint()) };
		return { translated };
	}
	case SDL_KEYDOWN:
	{
		const SDL_keysym& key = event.key.keysym;
		std::vector<UxEvent> events = { UxEvent::key(EventKeyPress, virtualKey(key.sym), key.scancode, key.unicode) };
		// Character events are added only for printable ASCII, 32 to 126, the same range keyStroke
		// uses.
		if (key.unicode >= 32 && key.unicode < 127)
			events.push_back(UxEvent::character(key.unicode));
		return events;
	}
	case SDL_KEYUP:
		// Releases carry the character but never add a character event.
		return { UxEvent::key(EventKeyRelease, virtualKey(event.key.keysym.sym), event.key.keysym.scancode,
		                      event.key.keysym.unicode) };
	default:
		return {};
	}
}

bool SDLEventRouter::isDoubleClick(const UxPoint& point)
{
	const Uint32 now = SDL_GetTicks();
	// For example, presses on (5, 5) at 1000 and 1300 ms: the first finds pressed false, and the
	// second makes a double click and clears pressed, so a third press at 1400 ms starts a new
	// pair. Unsigned subtraction stays correct when the tick count wraps.
	const bool twice = pressed && point == lastPress && now - lastPressTicks < DOUBLE_CLICK_TICKS;
	pressed = !twice;
	lastPress = point;
	lastPressTicks = now;
	return twice;
}

void SDLEventRouter::processSDLEvents(const SDL_Event& event)
{
	for (const UxEvent& translated : translate(event, routedDevice))
		raiseLocked(translated);
}

void SDLEventRouter::processSDLUserEvents(const SDL_UserEvent& event)
{
	// Other user event codes are ignored.
	if (event.code == 0)
		raiseLocked(UxEvent(EventTimerTick));
}

SDL_Event SDLEventRouter::buttonEvent(Uint8 type, Uint8 button, const UxPoint& point)
{
	SDL_Event event = {};
	event.type = type;
	event.button.type = type;
	event.button.button = button;
	event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
	event.button.x = (Uint16)point.x;
	event.button.y = (Uint16)point.y;
	return event;
}

SDL_Event SDLEventRouter::motionEvent(const UxPoint& point, Uint8 buttons)
{
	SDL_Event event = {};
	event.type = SDL_MOUSEMOTION;
	event.motion.type = SDL_MOUSEMOTION;
	event.motion.state = buttons;
	event.motion.x = (Uint16)point.x;
	event.motion.y = (Uint16)point.y;
	return event;
}

void SDLEventRouter::pushClick(const UxPoint& point)
{
	// Down and then up at the same point, as a real click would be.
	for (Uint8 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
	{
		SDL_Event event = buttonEvent(type, SDL_BUTTON_LEFT, point);
		SDL_PushEvent(&event);
	}
}

void SDLEventRouter::pushDoubleClick(const UxPoint& point)
{
	// The second press becomes a double click only if the two presses are processed within 500 ms
	// of each other.
	pushClick(point);
	pushClick(point);
}

void SDLEventRouter::pushMotion(const UxPoint& point)
{
	SDL_Event event = motionEvent(point);
	SDL_PushEvent(&event);
}

void SDLEventRouter::pushKey(SDLKey key, ux_uint16 character)
{
	pushKeyEvent(SDL_KEYDOWN, key, character);
	pushKeyEvent(SDL_KEYUP, key, character);
}

void SDLEventRouter::pushTimerTick()
{
	SDL_Event event = {};
	event.type = SDL_USEREVENT;
	event.user.type = SDL_USEREVENT;
	// Code 0 is the only user event that processSDLUserEvents turns into a tick.
	event.user.code = 0;
	SDL_PushEvent(&event);
}
