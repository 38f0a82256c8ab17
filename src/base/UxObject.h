// The common root of controls and the screen, so that a listener can be
// told who sent an event without knowing which of the two it was.
#ifndef UI_BASE_UXOBJECT_H
#define UI_BASE_UXOBJECT_H

class UxObject
{
};

#endif
