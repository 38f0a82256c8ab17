/*
 * Builds the event lists that tests feed a screen: a click is button down then up at one point,
 * and a keystroke is press, an optional character event, then release.
 */
#include "EventBuilders.h"

std::vector<UxEvent> leftClick(const UxPoint& point)
{
	return { UxEvent(EventLeftButtonDown, point), UxEvent(EventLeftButtonUp, point) };
}

std::vector<UxEvent> keyStroke(ux_uint16 virtualKey, ux_uint16 scanCode, ux_uint16 character)
{
	std::vector<UxEvent> events = { UxEvent::key(EventKeyPress, virtualKey, scanCode, character) };
	if (character >= 32 && character <= 126)
		events.push_back(UxEvent::character(character));
	events.push_back(UxEvent::key(EventKeyRelease, virtualKey, scanCode, character));
	return events;
}
