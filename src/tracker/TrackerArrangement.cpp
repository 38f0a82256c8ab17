/*
 * Layout entry points for the Tracker's sections, order list, scopes, instrument lists and pattern
 * view. Every body here is empty and ignores its arguments, so each call returns at once with
 * nothing on screen changed.
 */
#include "tracker/Tracker.h"

void Tracker::showMainOptions(bool)
{
}

void Tracker::showSongSettings(bool)
{
}

void Tracker::showMainMenu(bool, bool)
{
}

void Tracker::flipSpeedSection()
{
}

void Tracker::expandOrderlist(bool)
{
}

void Tracker::toggleJamMenuPianoSize()
{
}

void Tracker::flipInstrumentListBoxes()
{
}

void Tracker::enableInstrument(bool)
{
}

void Tracker::setInputControl(SIPs)
{
}

void Tracker::rearrangePatternEditorControl()
{
}

void Tracker::rearrangePatternEditorControlOrInstrumentContainer()
{
}

void Tracker::showScopes(bool, ux_uint32)
{
}

void Tracker::selectScopesControl(ux_int32)
{
}

void Tracker::updateScopesControlButtons()
{
}

void Tracker::estimateSongLength(bool)
{
}
