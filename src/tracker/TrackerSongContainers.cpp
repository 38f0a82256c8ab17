#include "tracker/Tracker.h"

void Tracker::initSectionOrderlist(ux_int32, ux_int32)
{
}

void Tracker::initSectionSpeed(ux_int32, ux_int32)
{
}

void Tracker::initSectionPattern(ux_int32, ux_int32)
{
}
