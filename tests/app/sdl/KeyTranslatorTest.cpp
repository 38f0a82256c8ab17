// SDL keys to (virtual key, scan code, character): the virtual-key table,
// the digit row fixed by scan code, the symbol table of "-nonstdkb", X
// keycodes under the x11 driver, and the cursor keys turned with the
// screen.
#include "app/sdl/KeyTranslator.h"

#include <gtest/gtest.h>

namespace
{
	// How each row configures the translator: HARDWARE leaves x11Keycodes off with stdKb on, X11
	// turns both on, and SYMBOLS turns both off.
	enum Keyboard
	{
		HARDWARE,  // stdKb, scan codes as SDL reports them
		X11,       // stdKb under the x11 driver: X keycodes
		SYMBOLS    // "-nonstdkb": the symbol table
	};

	// Short names for the table rows. Only the CW and CCW rows expect the cursor keys exchanged.
	const auto NORMAL = UxDisplayDevice::ORIENTATION_NORMAL;
	const auto CCW = UxDisplayDevice::ORIENTATION_ROTATE90CCW;
	const auto CW = UxDisplayDevice::ORIENTATION_ROTATE90CW;

	// The fields from keyboard through unicode set up the translator and the SDL_keysym. The last
	// three fields are the outputs that translate must produce, in its argument order.
	struct KeyCase
	{
		const char* what;
		Keyboard keyboard;
		UxDisplayDevice::Orientations orientation;
		// An int, so a row can hold a plain character such as '%' as well as an SDLK value; it is
		// cast to SDLKey when the key is built.
		int symbol;
		Uint8 scanCode;
		Uint16 unicode;
		ux_uint16 virtualKey, expectedScanCode, character;
	};

	// In every row the character equals the reported unicode. HARDWARE rows pass the reported scan
	// code through unchanged, while SYMBOLS rows replace it: "table: letter" reports 200 and
	// expects 16. The turned rows map Up, Down, Right and Left onto the virtual keys 37 to 40,
	// while Home keeps 36.
	const KeyCase KEYS[] = {
		{ "letter", HARDWARE, NORMAL, SDLK_a, 30, 'a', 65, 30, 'a' },
		{ "digit row '1' on a French layout", HARDWARE, NORMAL, SDLK_AMPERSAND, 2, '&', 49, 2, '&' },
		{ "digit row '0'", HARDWARE, NORMAL, SDLK_WORLD_64, 11, 0, 48, 11, 0 },
		{ "digit symbol off the digit row", HARDWARE, NORMAL, SDLK_5, 76, '5', 53, 76, '5' },
		{ "international key 0", HARDWARE, NORMAL, SDLK_WORLD_0, 40, 0, 187, 40, 0 },
		{ "international key 4", HARDWARE, NORMAL, SDLK_WORLD_4, 41, 0, 186, 41, 0 },
		{ "caret", HARDWARE, NORMAL, SDLK_CARET, 41, '^', 192, 41, '^' },
		{ "less", HARDWARE, NORMAL, SDLK_LESS, 86, '<', 226, 86, '<' },
		{ "left Alt", HARDWARE, NORMAL, SDLK_LALT, 56, 0, 255, 56, 0 },
		{ "right Alt has no virtual key", HARDWARE, NORMAL, SDLK_RALT, 100, 0, 0, 100, 0 },
		{ "AltGr", HARDWARE, NORMAL, SDLK_MODE, 100, 0, 165, 100, 0 },
		{ "right Ctrl", HARDWARE, NORMAL, SDLK_RCTRL, 97, 0, 163, 97, 0 },
		{ "keypad period", HARDWARE, NORMAL, SDLK_KP_PERIOD, 83, '.', 110, 83, '.' },
		{ "keypad divide", HARDWARE, NORMAL, SDLK_KP_DIVIDE, 98, '/', 111, 98, '/' },
		{ "keypad multiply", HARDWARE, NORMAL, SDLK_KP_MULTIPLY, 55, '*', 106, 55, '*' },
		{ "keypad minus", HARDWARE, NORMAL, SDLK_KP_MINUS, 74, '-', 109, 74, '-' },
		{ "keypad plus", HARDWARE, NORMAL, SDLK_KP_PLUS, 78, '+', 107, 78, '+' },
		{ "keypad enter", HARDWARE, NORMAL, SDLK_KP_ENTER, 96, 13, 108, 96, 13 },
		{ "keypad 7", HARDWARE, NORMAL, SDLK_KP7, 71, '7', 103, 71, '7' },
		{ "F12", HARDWARE, NORMAL, SDLK_F12, 88, 0, 123, 88, 0 },
		{ "Page Down", HARDWARE, NORMAL, SDLK_PAGEDOWN, 109, 0, 34, 109, 0 },
		{ "unlisted key", HARDWARE, NORMAL, SDLK_PRINT, 107, 0, 0, 107, 0 },

		{ "table: Up", SYMBOLS, NORMAL, SDLK_UP, 111, 0, 38, 0x48E0, 0 },
		{ "table: Pause", SYMBOLS, NORMAL, SDLK_PAUSE, 127, 0, 0, 0x1DE1, 0 },
		{ "table: percent", SYMBOLS, NORMAL, '%', 14, '%', 0, 0, '%' },
		{ "table: shifted symbol", SYMBOLS, NORMAL, SDLK_EXCLAIM, 10, '!', 0, 2, '!' },
		{ "table: no digit-row rule", SYMBOLS, NORMAL, SDLK_AMPERSAND, 2, '&', 0, 8, '&' },
		{ "table: letter", SYMBOLS, NORMAL, SDLK_q, 200, 'q', 81, 16, 'q' },
		{ "table: keypad divide", SYMBOLS, NORMAL, SDLK_KP_DIVIDE, 0, '/', 111, 0x35E0, '/' },
		{ "table: right Super", SYMBOLS, NORMAL, SDLK_RSUPER, 0, 0, 0, 0x5CE0, 0 },
		{ "table: Delete has none", SYMBOLS, NORMAL, SDLK_DELETE, 119, 0, 46, 0, 0 },

		{ "X keycode 9: Escape", X11, NORMAL, SDLK_ESCAPE, 9, 27, 27, 1, 27 },
		{ "X keycode 10: digit 1", X11, NORMAL, SDLK_1, 10, '1', 49, 2, '1' },
		{ "X keycode 111: Up", X11, NORMAL, SDLK_UP, 111, 0, 38, 0x48E0, 0 },
		{ "X: German Z in the Y position", X11, NORMAL, SDLK_z, 29, 'z', 90, 21, 'z' },
		{ "X keycode 96: F12", X11, NORMAL, SDLK_F12, 96, 0, 123, 88, 0 },
		{ "X keycode 97 takes the table", X11, NORMAL, SDLK_LESS, 97, '<', 226, 51, '<' },

		{ "clockwise: Up is Left", HARDWARE, CW, SDLK_UP, 111, 0, 37, 111, 0 },
		{ "clockwise: Down is Right", HARDWARE, CW, SDLK_DOWN, 116, 0, 39, 116, 0 },
		{ "clockwise: Right is Up", HARDWARE, CW, SDLK_RIGHT, 114, 0, 38, 114, 0 },
		{ "clockwise: Left is Down", HARDWARE, CW, SDLK_LEFT, 113, 0, 40, 113, 0 },
		{ "counter-clockwise: Up is Right", HARDWARE, CCW, SDLK_UP, 111, 0, 39, 111, 0 },
		{ "counter-clockwise: Down is Left", HARDWARE, CCW, SDLK_DOWN, 116, 0, 37, 116, 0 },
		{ "counter-clockwise: Right is Down", HARDWARE, CCW, SDLK_RIGHT, 114, 0, 40, 114, 0 },
		{ "counter-clockwise: Left is Up", HARDWARE, CCW, SDLK_LEFT, 113, 0, 38, 113, 0 },
		{ "turned table code follows the turned key", SYMBOLS, CW, SDLK_UP, 0, 0, 37, 0x4BE0, 0 },
		{ "other keys are not turned", HARDWARE, CW, SDLK_HOME, 110, 0, 36, 110, 0 },
	};
}

TEST(KeyTranslatorTest, TranslatesKeysByTheTables)
{
	for (const KeyCase& c : KEYS)
	{
		// Every row runs inside one test, so the trace names the failing row.
		SCOPED_TRACE(c.what);
		// A fresh translator for each row, so no setting from the previous row carries over.
		KeyTranslator translator;
		translator.stdKb = c.keyboard != SYMBOLS;
		translator.x11Keycodes = c.keyboard == X11;
		translator.orientation = c.orientation;
		// Value-initialised, so the fields the row does not set start at zero.
		SDL_keysym key {};
		key.sym = static_cast<SDLKey>(c.symbol);
		key.scancode = c.scanCode;
		key.unicode = c.unicode;
		ux_uint16 virtualKey, scanCode, character;
		translator.translate(key, virtualKey, scanCode, character);
		EXPECT_EQ(c.virtualKey, virtualKey);
		EXPECT_EQ(c.expectedScanCode, scanCode);
		EXPECT_EQ(c.character, character);
	}
}

// The symbol table holds 323 entries, 0 for symbols it does not list and
// past its end.
TEST(KeyTranslatorTest, SymbolTableCoversItsRangeOnly)
{
	// The table holds values wider than 16 bits. translate returns only the low 16 bits:
	// SDLK_PAUSE gives 0x451DE1 here, but 0x1DE1 as the scan code in the row table.
	EXPECT_EQ(0x451DE1u, KeyTranslator::tableScanCode(SDLK_PAUSE));
	EXPECT_EQ(0x5DE0u, KeyTranslator::tableScanCode(SDLK_MENU));
	EXPECT_EQ(0u, KeyTranslator::tableScanCode(SDLK_F13));
	EXPECT_EQ(0u, KeyTranslator::tableScanCode(SDLK_KP_EQUALS));
	// 322 is the last index of a 323-entry table and 323 the first index past it; both must give
	// 0.
	EXPECT_EQ(0u, KeyTranslator::tableScanCode(static_cast<SDLKey>(322)));
	EXPECT_EQ(0u, KeyTranslator::tableScanCode(static_cast<SDLKey>(323)));
}
