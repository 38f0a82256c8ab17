/*
 * Section initialisers for main options and list boxes; both bodies are empty.
 */
#include "tracker/Tracker.h"

void Tracker::initSectionMainOptions(ux_int32, ux_int32)
{
}

void Tracker::initListboxesSection(ux_int32, ux_int32)
{
}
