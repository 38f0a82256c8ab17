// The virtual key codes key events carry in word 0: the Windows codes,
// except left Alt, which this toolkit reports as 255. Letters and digits
// are their upper-case ASCII codes and need no name.
#ifndef UI_BASE_VIRTUALKEYS_H
#define UI_BASE_VIRTUALKEYS_H

#include "base/UxTypes.h"

constexpr ux_uint16 VK_BACK = 8;  // Backspace
constexpr ux_uint16 VK_TAB = 9;
constexpr ux_uint16 VK_RETURN = 13;
constexpr ux_uint16 VK_SHIFT = 16;    // either Shift key
constexpr ux_uint16 VK_CONTROL = 17;  // Ctrl of either side; the SDL front end sends the sided codes below
constexpr ux_uint16 VK_ESCAPE = 27;
constexpr ux_uint16 VK_SPACE = 32;
constexpr ux_uint16 VK_PRIOR = 33;  // Page Up
constexpr ux_uint16 VK_NEXT = 34;   // Page Down
constexpr ux_uint16 VK_END = 35;
constexpr ux_uint16 VK_HOME = 36;
constexpr ux_uint16 VK_LEFT = 37;
constexpr ux_uint16 VK_UP = 38;
constexpr ux_uint16 VK_RIGHT = 39;
constexpr ux_uint16 VK_DOWN = 40;
constexpr ux_uint16 VK_INSERT = 45;
constexpr ux_uint16 VK_DELETE = 46;

// The keypad: digits 0 to 9 are VK_NUMPAD0 + digit.
constexpr ux_uint16 VK_NUMPAD0 = 96;
constexpr ux_uint16 VK_NUMPAD1 = 97;
constexpr ux_uint16 VK_NUMPAD2 = 98;
constexpr ux_uint16 VK_NUMPAD3 = 99;
constexpr ux_uint16 VK_NUMPAD4 = 100;
constexpr ux_uint16 VK_NUMPAD5 = 101;
constexpr ux_uint16 VK_NUMPAD6 = 102;
constexpr ux_uint16 VK_NUMPAD7 = 103;
constexpr ux_uint16 VK_NUMPAD8 = 104;
constexpr ux_uint16 VK_NUMPAD9 = 105;
constexpr ux_uint16 VK_MULTIPLY = 106;   // keypad *
constexpr ux_uint16 VK_ADD = 107;        // keypad +
constexpr ux_uint16 VK_SEPARATOR = 108;  // keypad Enter
constexpr ux_uint16 VK_SUBTRACT = 109;   // keypad -
constexpr ux_uint16 VK_DECIMAL = 110;    // keypad .
constexpr ux_uint16 VK_DIVIDE = 111;     // keypad /

// F1 to F12 are VK_F1 + n - 1.
constexpr ux_uint16 VK_F1 = 112;
constexpr ux_uint16 VK_F2 = 113;
constexpr ux_uint16 VK_F3 = 114;
constexpr ux_uint16 VK_F4 = 115;
constexpr ux_uint16 VK_F5 = 116;
constexpr ux_uint16 VK_F6 = 117;
constexpr ux_uint16 VK_F7 = 118;
constexpr ux_uint16 VK_F8 = 119;
constexpr ux_uint16 VK_F9 = 120;
constexpr ux_uint16 VK_F10 = 121;
constexpr ux_uint16 VK_F11 = 122;
constexpr ux_uint16 VK_F12 = 123;

constexpr ux_uint16 VK_LCONTROL = 162;    // left Ctrl
constexpr ux_uint16 VK_RCONTROL = 163;    // right Ctrl
constexpr ux_uint16 VK_RMENU = 165;       // right Alt (AltGr)
constexpr ux_uint16 VK_OEM_PERIOD = 190;  // the main keyboard's period key
constexpr ux_uint16 VK_OEM_3 = 192;       // the grave key left of 1
constexpr ux_uint16 VK_LMENU = 255;       // left Alt: the toolkit's own code, not the Windows 164

#endif
