/*
 * Input-container entry points of the Tracker; every body is empty and ignores its arguments.
 */
#include "tracker/Tracker.h"

void Tracker::initInputContainerDefault(ux_int32, ux_int32)
{
}

void Tracker::initInputContainerExtended(ux_int32, ux_int32)
{
}

void Tracker::hideInputControl(bool)
{
}

void Tracker::moveInputControls(ux_uint32)
{
}
