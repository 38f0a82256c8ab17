#include "base/KeyModifiers.h"

#include "base/UxPlatformHooks.h"

namespace
{
	ux_uint32 currentModifiers = 0;
	ux_uint32 forcedModifiers = 0;
}

void setKeyModifier(ux_uint32 bits)
{
	currentModifiers |= bits;
}

void clearKeyModifier(ux_uint32 bits)
{
	currentModifiers &= ~bits;
}

void setForceKeyModifier(ux_uint32 bits)
{
	forcedModifiers |= bits;
}

void clearForceKeyModifier(ux_uint32 bits)
{
	forcedModifiers &= ~bits;
}

ux_uint32 getKeyModifier()
{
	QueryKeyModifiers();
	return currentModifiers | forcedModifiers;
}
