// Sequences of toolkit events as the platform translation delivers them.
#ifndef QUIBBTEST_UI_EVENTBUILDERS_H
#define QUIBBTEST_UI_EVENTBUILDERS_H

#include "base/UxEvent.h"

#include <vector>

// Left button down and up at a point.
std::vector<UxEvent> leftClick(const UxPoint& point);
// Key press, the character event when the character is printable (32 to
// 126), key release.
std::vector<UxEvent> keyStroke(ux_uint16 virtualKey, ux_uint16 scanCode, ux_uint16 character);

#endif
