/*
 * Checks the event payload layout, a fixed-point colour scale, and the global keyboard-modifier
 * state and platform hooks. Payload sizes in bytes show how each factory packs its data: a point
 * is two 4-byte ints, and a key event is three 2-byte words. The modifier tests change SDL's
 * modifier state and the global hooks. They restore both, so later tests start with no modifiers
 * and the default hooks.
 */
#include "base/KeyModifiers.h"
#include "base/UxColor.h"
#include "base/UxEvent.h"
#include "base/UxPlatformHooks.h"
#include "base/UxString.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>

TEST(UxEvent, PayloadsHaveTheirSizesAndTypedReads)
{
	// A point takes 8 bytes; a wheel event adds a 4-byte direction, giving 12.
	UxEvent click(EventLeftButtonDown, UxPoint(-3, 240));
	EXPECT_EQ(8u, click.getDataSize());
	EXPECT_EQ(UxPoint(-3, 240), click.getPoint());

	UxEvent wheel = UxEvent::wheel(UxPoint(5, 6), -1);
	EXPECT_EQ(EventWheel, wheel.getID());
	EXPECT_EQ(12u, wheel.getDataSize());
	EXPECT_EQ(UxPoint(5, 6), wheel.getPoint());
	EXPECT_EQ(-1, wheel.getWheelDirection());

	UxEvent key = UxEvent::key(EventKeyPress, 65, 0x1E, 'a');
	EXPECT_EQ(6u, key.getDataSize());
	EXPECT_EQ(65, key.getWord(0));
	EXPECT_EQ(0x1E, key.getWord(1));
	EXPECT_EQ('a', key.getWord(2));
	// Reading a word past the payload yields 0 instead of reading beyond it.
	EXPECT_EQ(0, key.getWord(3)) << "beyond the payload";

	EXPECT_EQ(2u, UxEvent::character('z').getDataSize());
	EXPECT_EQ('z', UxEvent::character('z').getWord(0));
	UxEvent keypad = UxEvent::character('7', 0x08);
	EXPECT_EQ(4u, keypad.getDataSize());
	EXPECT_EQ('7', keypad.getWord(0));
	EXPECT_EQ(0x08, keypad.getWord(1));

	// The dismissing event's ID goes in as an int at byte 0 and the point at byte 4, 12 bytes in
	// all.
	UxEvent dismissed = UxEvent::menuDismissed(EventRightButtonDown, UxPoint(7, 8));
	EXPECT_EQ(12u, dismissed.getDataSize());
	EXPECT_EQ(EventRightButtonDown, dismissed.getInt(0));
	EXPECT_EQ(UxPoint(7, 8), dismissed.getPoint(4));

	UxEvent flags = UxEvent::withInt(EventValueEdited, 42, 1);
	EXPECT_EQ(42, flags.getInt());
	// The third argument of withInt is metadata. Events built without it read 0.
	EXPECT_EQ(1u, flags.getMetaData());
	EXPECT_EQ(0u, click.getMetaData());

	ux_uint8 tooMuch[300] = {};
	// A 300-byte payload is cut to MAX_DATA.
	EXPECT_EQ(UxEvent::MAX_DATA, UxEvent(EventViewNotice, tooMuch, sizeof(tooMuch)).getDataSize());
}

TEST(UxEvent, PointerPayloadsKeepTheWholeAddress)
{
	// An address above 4 GB loses its upper half in a 4-byte payload.
	UxString* path = reinterpret_cast<UxString*>(uintptr_t(0x00007F12345678A0ull));
	UxEvent open = UxEvent::withPointer(EventOpenFile, path);
	EXPECT_EQ(sizeof(void*), open.getDataSize());
	EXPECT_EQ(path, open.getPointer<UxString>());
	EXPECT_EQ(nullptr, UxEvent(EventOpenFile).getPointer<UxString>());
}

TEST(UxEvent, CancelMarksConsumed)
{
	UxEvent event(EventAction);
	event.cancel();
	// cancel turns the ID into EventInvalid, which is 0. The other lines pin the numbers of three
	// IDs.
	EXPECT_EQ(EventInvalid, event.getID());
	EXPECT_EQ(0, (int)event.getID());
	EXPECT_EQ(40, (int)EventQuitting);
	EXPECT_EQ(21, (int)EventOpenFile);
	EXPECT_EQ(33, (int)EventValueEdited);
}

TEST(UxColor, ScalesBySixteenDotSixteenFactors)
{
	// The factor is 16.16 fixed point: 32768 is 0.5, so 255 becomes 127 after truncation. 65536 is
	// 1.0 and leaves the colour unchanged.
	EXPECT_EQ(UxColor(64, 0, 127), UxColor(128, 0, 255).scaled(32768));
	// 192 * 87163 >> 16 = 255.36 -> 255; 120 * 87163 >> 16 = 159
	EXPECT_EQ(UxColor(255, 159, 255), UxColor(192, 120, 255).scaled(87163));
	UxColor c(10, 20, 30);
	c.scale(65536);
	EXPECT_EQ(UxColor(10, 20, 30), c);
}

TEST(KeyModifiers, HeldKeysComeFromSDLAndForcedKeysAreAdded)
{
	struct Case
	{
		int held;
		ux_uint32 forced;
		ux_uint32 expected;
	};
	// Left and right keys give the same flag, and forced flags are OR'd in. Forcing a key that is
	// already held adds nothing new. Num Lock and Caps Lock are ignored.
	const Case cases[] = {
		{ KMOD_NONE, 0, 0 },
		{ KMOD_LSHIFT, 0, KeyModifierShift },
		{ KMOD_RSHIFT | KMOD_LCTRL, 0, KeyModifierShift | KeyModifierCtrl },
		{ KMOD_RCTRL | KMOD_LALT, 0, KeyModifierCtrl | KeyModifierAlt },
		{ KMOD_RALT, 0, KeyModifierAlt },
		{ KMOD_NONE, KeyModifierShift, KeyModifierShift },
		{ KMOD_LSHIFT, KeyModifierShift, KeyModifierShift },
		{ KMOD_LCTRL, KeyModifierAlt, KeyModifierCtrl | KeyModifierAlt },
		{ KMOD_NUM | KMOD_CAPS, 0, 0 },
	};
	for (const Case& c : cases)
	{
		SDL_SetModState((SDLMod)c.held);
		setForceKeyModifier(c.forced);
		EXPECT_EQ(c.expected, getKeyModifier()) << "held " << c.held << " forced " << c.forced;
		// Each case clears its forced flag, so it cannot leak into the next case.
		clearForceKeyModifier(c.forced);
	}
	SDL_SetModState(KMOD_NONE);
	EXPECT_EQ(0u, getKeyModifier());
}

namespace
{
	int queries = 0;

	// On every query, the hook replaces the modifier state with Ctrl alone and counts the call.
	void countingQuery()
	{
		queries++;
		clearKeyModifier(KeyModifierAlt | KeyModifierShift | KeyModifierCtrl);
		setKeyModifier(KeyModifierCtrl);
	}
}

TEST(KeyModifiers, EveryReadAsksTheHookFirst)
{
	uxPlatformHooks.queryKeyModifiers = countingQuery;
	setKeyModifier(KeyModifierShift);  // stale: the hook clears it
	EXPECT_EQ((ux_uint32)KeyModifierCtrl, getKeyModifier());
	EXPECT_EQ((ux_uint32)KeyModifierCtrl, getKeyModifier());
	// Two reads made two hook calls, so no result is cached.
	EXPECT_EQ(2, queries);
	uxPlatformHooks = UX_DEFAULT_PLATFORM_HOOKS;
	SDL_SetModState(KMOD_NONE);
	EXPECT_EQ(0u, getKeyModifier());
}

TEST(UxPlatformHooks, DefaultsAreHarmlessUntilTheApplicationFillsThem)
{
	// Before the application fills them, both mutex pointers are null. The default event hooks can
	// each be called with a zeroed event, and the tick count never goes backwards.
	EXPECT_EQ(nullptr, globalMutex);
	EXPECT_EQ(nullptr, timerMutex);
	SDL_Event event = {};
	processSDLEvents(event);
	processSDLUserEvents(event.user);
	exitSDLEventLoop(true);
	ux_uint32 before = UxGetTickCount();
	EXPECT_GE(UxGetTickCount(), before);
}
