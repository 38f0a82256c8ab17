// What controls report to: the sender (a control, or the screen for raw
// events) and the event, whose id the listener may set to 0 to consume it.
#ifndef UI_BASE_EVENTLISTENERINTERFACE_H
#define UI_BASE_EVENTLISTENERINTERFACE_H

#include "base/UxEvent.h"
#include "base/UxObject.h"

class EventListenerInterface
{
public:
	virtual ~EventListenerInterface() {}
	virtual int handleEvent(UxObject* sender, UxEvent* event) = 0;
};

#endif
