// The process-wide key-modifier state: the keys now held (the current set)
// and the keys the on-screen keyboard latches (the forced set).
#ifndef UI_BASE_KEYMODIFIERS_H
#define UI_BASE_KEYMODIFIERS_H

#include "base/UxTypes.h"

enum KeyModifiers
{
	KeyModifierAlt = 1,
	KeyModifierShift = 2,
	KeyModifierCtrl = 4
};

void setKeyModifier(ux_uint32 bits);
void clearKeyModifier(ux_uint32 bits);
void setForceKeyModifier(ux_uint32 bits);
void clearForceKeyModifier(ux_uint32 bits);
// Asks the platform for the modifier keys now held (QueryKeyModifiers),
// then returns the current set ORed with the forced set.
ux_uint32 getKeyModifier();

#endif
