// SDL keys to the toolkit's key codes: the virtual key (Windows numbering),
// the PC scan code (set 1; keys sent with the 0xE0 prefix as 0xE0 + 256 ·
// code) and the cursor keys turned with the screen's orientation.
#ifndef TRACKER_SDL_KEYTRANSLATOR_H
#define TRACKER_SDL_KEYTRANSLATOR_H

#include "base/UxTypes.h"
#include "ui/sdl/UxDisplayDevice.h"

#include <SDL.h>

class KeyTranslator
{
public:
	// Scan codes from the keyboard hardware (true) or from the symbol table.
	bool stdKb = true;
	// SDL's x11 driver reports X keycodes, which are scan codes + 8 for the
	// main block; other keys have keycodes that follow no rule.
	bool x11Keycodes = false;
	UxDisplayDevice::Orientations orientation = UxDisplayDevice::ORIENTATION_NORMAL;

	void preTranslateKey(SDL_keysym& key) const;
	ux_uint16 toVK(const SDL_keysym& key) const;
	ux_uint16 toSC(const SDL_keysym& key) const;
	// The whole of a key event: the key turned, its virtual key (the digit
	// row fixed by scan code while stdKb), scan code and character.
	void translate(const SDL_keysym& key, ux_uint16& virtualKey, ux_uint16& scanCode, ux_uint16& character) const;

	// The scan-code table's entry for a symbol; 0 outside it.
	static ux_uint32 tableScanCode(SDLKey symbol);
};

#endif
