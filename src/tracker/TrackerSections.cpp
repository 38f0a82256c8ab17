#include "tracker/Tracker.h"

void Tracker::createSections()
{
}
