/*
 * Turns an SDL key event into a virtual key, a scan code and a character. translate first turns
 * the cursor keys for the screen's orientation on a copy of the key. It then maps the symbol to a
 * virtual key, letters and digits by range and the rest through the pair table. The scan code
 * comes from the hardware, from the X keycode minus 8, or from the symbol table, depending on
 * stdKb and x11Keycodes. While stdKb is set, the digit row's virtual key is finally fixed from the
 * scan code. The tables are static and shared; the instance's three fields are the only
 * per-translator state.
 */
#include "app/sdl/KeyTranslator.h"

#include "base/VirtualKeys.h"

namespace
{
	struct VirtualKeyPair
	{
		ux_uint16 symbol;
		ux_uint16 virtualKey;
	};

	// toVK searches this list linearly, so for a symbol listed twice the first pair wins.
	const VirtualKeyPair VIRTUAL_KEYS[] = {
		{ SDLK_CARET, VK_OEM_3 },
		// Punctuation: OEM codes kept as numbers; several are not the US
		// code of the same symbol (minus gives 190, period 191).
		{ SDLK_WORLD_0, 187 }, { SDLK_WORLD_1, 189 }, { SDLK_WORLD_2, 219 }, { SDLK_WORLD_3, 222 },
		{ SDLK_WORLD_4, 186 },
		{ SDLK_PLUS, 221 }, { SDLK_HASH, 220 }, { SDLK_COMMA, 188 }, { SDLK_PERIOD, 191 }, { SDLK_MINUS, 190 },
		{ SDLK_LESS, 226 },
		{ SDLK_RETURN, VK_RETURN }, { SDLK_TAB, VK_TAB }, { SDLK_SPACE, VK_SPACE }, { SDLK_BACKSPACE, VK_BACK },
		{ SDLK_ESCAPE, VK_ESCAPE },
		{ SDLK_F1, VK_F1 }, { SDLK_F2, VK_F2 }, { SDLK_F3, VK_F3 }, { SDLK_F4, VK_F4 }, { SDLK_F5, VK_F5 },
		{ SDLK_F6, VK_F6 }, { SDLK_F7, VK_F7 }, { SDLK_F8, VK_F8 }, { SDLK_F9, VK_F9 }, { SDLK_F10, VK_F10 },
		{ SDLK_F11, VK_F11 }, { SDLK_F12, VK_F12 },
		{ SDLK_INSERT, VK_INSERT }, { SDLK_HOME, VK_HOME }, { SDLK_PAGEUP, VK_PRIOR }, { SDLK_DELETE, VK_DELETE },
		{ SDLK_END, VK_END }, { SDLK_PAGEDOWN, VK_NEXT },
		{ SDLK_LEFT, VK_LEFT }, { SDLK_RIGHT, VK_RIGHT }, { SDLK_DOWN, VK_DOWN }, { SDLK_UP, VK_UP },
		{ SDLK_LALT, VK_LMENU },
		{ SDLK_LSHIFT, VK_SHIFT }, { SDLK_RSHIFT, VK_SHIFT },
		{ SDLK_LCTRL, VK_LCONTROL }, { SDLK_RCTRL, VK_RCONTROL },
		{ SDLK_MODE, VK_RMENU },
		{ SDLK_KP0, VK_NUMPAD0 }, { SDLK_KP1, VK_NUMPAD1 }, { SDLK_KP2, VK_NUMPAD2 }, { SDLK_KP3, VK_NUMPAD3 },
		{ SDLK_KP4, VK_NUMPAD4 }, { SDLK_KP5, VK_NUMPAD5 }, { SDLK_KP6, VK_NUMPAD6 }, { SDLK_KP7, VK_NUMPAD7 },
		{ SDLK_KP8, VK_NUMPAD8 }, { SDLK_KP9, VK_NUMPAD9 },
		{ SDLK_KP_PERIOD, VK_DECIMAL }, { SDLK_KP_DIVIDE, VK_DIVIDE }, { SDLK_KP_MULTIPLY, VK_MULTIPLY },
		{ SDLK_KP_MINUS, VK_SUBTRACT }, { SDLK_KP_PLUS, VK_ADD }, { SDLK_KP_ENTER, VK_SEPARATOR },
	};
	// The count is fixed here, so adding or removing a pair needs this number changed too.
	static_assert(sizeof(VIRTUAL_KEYS) / sizeof(VIRTUAL_KEYS[0]) == 61, "the virtual-key table has 61 pairs");

	// Packs an extended key: E0(0x48) is 0xE0 + 0x4800 = 0x48E0. The result fits in 16 bits for
	// every code up to 0xFF, which the mask in toSC keeps.
	constexpr ux_uint32 E0(ux_uint32 code)
	{
		return 0xE0 + 256 * code;
	}

	struct ScanCodeEntry
	{
		SDLKey symbol;
		ux_uint32 scanCode;
	};

	// Set-1 codes of the key that carries the symbol on a US keyboard;
	// shifted symbols give their key's code.
	const ScanCodeEntry SCAN_CODES[] = {
		{ SDLK_a, 30 }, { SDLK_b, 48 }, { SDLK_c, 46 }, { SDLK_d, 32 }, { SDLK_e, 18 }, { SDLK_f, 33 },
		{ SDLK_g, 34 }, { SDLK_h, 35 }, { SDLK_i, 23 }, { SDLK_j, 36 }, { SDLK_k, 37 }, { SDLK_l, 38 },
		{ SDLK_m, 50 }, { SDLK_n, 49 }, { SDLK_o, 24 }, { SDLK_p, 25 }, { SDLK_q, 16 }, { SDLK_r, 19 },
		{ SDLK_s, 31 }, { SDLK_t, 20 }, { SDLK_u, 22 }, { SDLK_v, 47 }, { SDLK_w, 17 }, { SDLK_x, 45 },
		{ SDLK_y, 21 }, { SDLK_z, 44 },
		{ SDLK_1, 2 }, { SDLK_2, 3 }, { SDLK_3, 4 }, { SDLK_4, 5 }, { SDLK_5, 6 }, { SDLK_6, 7 },
		{ SDLK_7, 8 }, { SDLK_8, 9 }, { SDLK_9, 10 }, { SDLK_0, 11 },
		{ SDLK_EXCLAIM, 2 }, { SDLK_AT, 3 }, { SDLK_HASH, 4 }, { SDLK_DOLLAR, 5 }, { SDLK_CARET, 7 },
		{ SDLK_AMPERSAND, 8 }, { SDLK_ASTERISK, 9 }, { SDLK_LEFTPAREN, 10 }, { SDLK_RIGHTPAREN, 11 },
		{ SDLK_UNDERSCORE, 12 }, { SDLK_PLUS, 13 }, { SDLK_COLON, 39 }, { SDLK_QUOTEDBL, 40 }, { SDLK_LESS, 51 },
		{ SDLK_GREATER, 52 }, { SDLK_QUESTION, 53 },
		{ SDLK_MINUS, 12 }, { SDLK_EQUALS, 13 }, { SDLK_LEFTBRACKET, 26 }, { SDLK_RIGHTBRACKET, 27 },
		{ SDLK_BACKSLASH, 43 }, { SDLK_SEMICOLON, 39 }, { SDLK_QUOTE, 40 }, { SDLK_BACKQUOTE, 41 },
		{ SDLK_COMMA, 51 }, { SDLK_PERIOD, 52 }, { SDLK_SLASH, 53 },
		{ SDLK_BACKSPACE, 14 }, { SDLK_TAB, 15 }, { SDLK_RETURN, 28 }, { SDLK_ESCAPE, 1 }, { SDLK_SPACE, 57 },
		{ SDLK_PAUSE, 0x451DE1 },
		{ SDLK_KP0, 82 }, { SDLK_KP1, 79 }, { SDLK_KP2, 80 }, { SDLK_KP3, 81 }, { SDLK_KP4, 75 },
		{ SDLK_KP5, 76 }, { SDLK_KP6, 77 }, { SDLK_KP7, 71 }, { SDLK_KP8, 72 }, { SDLK_KP9, 73 },
		{ SDLK_KP_PERIOD, 83 }, { SDLK_KP_DIVIDE, E0(0x35) }, { SDLK_KP_MULTIPLY, 55 }, { SDLK_KP_MINUS, 74 },
		{ SDLK_KP_PLUS, 78 }, { SDLK_KP_ENTER, E0(0x1C) },
		{ SDLK_UP, E0(0x48) }, { SDLK_DOWN, E0(0x50) }, { SDLK_RIGHT, E0(0x4D) }, { SDLK_LEFT, E0(0x4B) },
		{ SDLK_INSERT, E0(0x52) }, { SDLK_HOME, E0(0x47) }, { SDLK_END, E0(0x4F) }, { SDLK_PAGEUP, E0(0x49) },
		{ SDLK_PAGEDOWN, E0(0x51) },
		{ SDLK_F1, 59 }, { SDLK_F2, 60 }, { SDLK_F3, 61 }, { SDLK_F4, 62 }, { SDLK_F5, 63 }, { SDLK_F6, 64 },
		{ SDLK_F7, 65 }, { SDLK_F8, 66 }, { SDLK_F9, 67 }, { SDLK_F10, 68 }, { SDLK_F11, 87 }, { SDLK_F12, 88 },
		{ SDLK_NUMLOCK, 69 }, { SDLK_CAPSLOCK, 58 }, { SDLK_SCROLLOCK, 70 }, { SDLK_RSHIFT, 54 },
		{ SDLK_LSHIFT, 42 }, { SDLK_RCTRL, E0(0x1D) }, { SDLK_LCTRL, 29 }, { SDLK_RALT, E0(0x38) },
		{ SDLK_LALT, 56 }, { SDLK_RMETA, E0(0x5B) }, { SDLK_LMETA, E0(0x5C) }, { SDLK_LSUPER, E0(0x5B) },
		{ SDLK_RSUPER, E0(0x5C) }, { SDLK_MENU, E0(0x5D) },
	};

	// The 323 entries indexed by symbol, built once from the list above.
	struct ScanCodeTable
	{
		// Symbols at or above this bound have no entry; tableScanCode returns 0 for them.
		static constexpr int SIZE = 323;
		// The array is zero-filled, so any symbol missing from the list reads as scan code 0.
		ux_uint32 entries[SIZE] = {};

		ScanCodeTable()
		{
			// Should a symbol appear twice in the list, the later entry overwrites the earlier
			// one.
			for (const ScanCodeEntry& entry : SCAN_CODES)
				entries[entry.symbol] = entry.scanCode;
		}
	};

	const ScanCodeTable& scanCodeTable()
	{
		// A function-local static is built on the first call, once, and C++11 makes that first
		// construction thread-safe.
		static const ScanCodeTable table;
		return table;
	}

	// X keycodes 9 to 96 are the set-1 codes 1 to 88 plus 8.
	constexpr int X11_FIRST_PLAIN_KEYCODE = 9;
	constexpr int X11_LAST_PLAIN_KEYCODE = 96;
	constexpr int X11_KEYCODE_OFFSET = 8;

	constexpr ux_uint16 SCAN_CODE_DIGIT_1 = 2;
	constexpr ux_uint16 SCAN_CODE_DIGIT_9 = 10;
	constexpr ux_uint16 SCAN_CODE_DIGIT_0 = 11;
}

ux_uint32 KeyTranslator::tableScanCode(SDLKey symbol)
{
	// Guards the index, so negative or large symbols cannot read outside the array.
	if (symbol < 0 || symbol >= ScanCodeTable::SIZE)
		return 0;
	return scanCodeTable().entries[symbol];
}

void KeyTranslator::preTranslateKey(SDL_keysym& key) const
{
	struct Turn
	{
		SDLKey from, ccw, cw;
	};
	// Each row gives the key a cursor key becomes on a screen turned counter-clockwise or
	// clockwise: on a counter-clockwise screen, up becomes right.
	static const Turn TURNS[] = {
		{ SDLK_UP, SDLK_RIGHT, SDLK_LEFT },
		{ SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT },
		{ SDLK_RIGHT, SDLK_DOWN, SDLK_UP },
		{ SDLK_LEFT, SDLK_UP, SDLK_DOWN },
	};
	// A normal screen leaves every key unchanged.
	if (orientation == UxDisplayDevice::ORIENTATION_NORMAL)
		return;
	for (const Turn& turn : TURNS)
	{
		if (key.sym != turn.from)
			continue;
		if (orientation == UxDisplayDevice::ORIENTATION_ROTATE90CCW)
			key.sym = turn.ccw;
		else if (orientation == UxDisplayDevice::ORIENTATION_ROTATE90CW)
			key.sym = turn.cw;
		// Returning after the first match keeps a turned key from being turned again by a later
		// row; without it, right turned to down would then match the down row.
		return;
	}
}

ux_uint16 KeyTranslator::toVK(const SDL_keysym& key) const
{
	// Letters become uppercase codes: SDLK_c gives 'C', with or without shift.
	if (key.sym >= SDLK_a && key.sym <= SDLK_z)
		return static_cast<ux_uint16>(key.sym - SDLK_a + 'A');
	// SDL's digit symbols equal their ASCII codes, which are also the digits' virtual keys.
	if (key.sym >= SDLK_0 && key.sym <= SDLK_9)
		return static_cast<ux_uint16>(key.sym);
	for (const VirtualKeyPair& pair : VIRTUAL_KEYS)
	{
		if (pair.symbol == key.sym)
			return pair.virtualKey;
	}
	// Symbols in neither the ranges nor the table give virtual key 0.
	return 0;
}

ux_uint16 KeyTranslator::toSC(const SDL_keysym& key) const
{
	// The hardware scan code passes unchanged outside the x11 driver.
	if (stdKb && !x11Keycodes)
		return key.scancode;
	// Under x11, main-block keycodes lose the offset: keycode 38 gives scan code 30. Keycodes
	// outside 9 to 96 fall through to the symbol table.
	if (stdKb && key.scancode >= X11_FIRST_PLAIN_KEYCODE && key.scancode <= X11_LAST_PLAIN_KEYCODE)
		return static_cast<ux_uint16>(key.scancode - X11_KEYCODE_OFFSET);
	// The mask keeps the low 16 bits, which is all the return type can hold.
	return static_cast<ux_uint16>(tableScanCode(key.sym) & 0xFFFF);
}

void KeyTranslator::translate(const SDL_keysym& key, ux_uint16& virtualKey, ux_uint16& scanCode,
                              ux_uint16& character) const
{
	// The turn is made on a copy, so the caller's key stays as delivered.
	SDL_keysym turned = key;
	preTranslateKey(turned);
	virtualKey = toVK(turned);
	scanCode = toSC(turned);
	character = turned.unicode;
	// Without stdKb the virtual key keeps whatever the symbol gave.
	if (!stdKb)
		return;
	// Scan codes 2 to 9... map to the digit keys by position: scan code 4 gives '3', whatever
	// symbol the keyboard's layout puts on that key.
	if (scanCode >= SCAN_CODE_DIGIT_1 && scanCode <= SCAN_CODE_DIGIT_9)
		virtualKey = static_cast<ux_uint16>('1' + scanCode - SCAN_CODE_DIGIT_1);
	else if (scanCode == SCAN_CODE_DIGIT_0)
		virtualKey = '0';
}
