/*
 * Screen set-up and edit-mode switching; both bodies are empty.
 */
#include "tracker/Tracker.h"

void Tracker::initUI()
{
}

void Tracker::switchEditMode(EditModes)
{
}
