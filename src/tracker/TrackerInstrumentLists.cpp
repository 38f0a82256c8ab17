/*
 * Instrument and sample list fillers; both bodies are empty, leaving the list boxes as they were.
 */
#include "tracker/Tracker.h"

void Tracker::fillInstrumentListBox(UxListBox*, ModuleEditor*)
{
}

void Tracker::fillSampleListBox(UxListBox*, ux_int32, ModuleEditor*)
{
}
