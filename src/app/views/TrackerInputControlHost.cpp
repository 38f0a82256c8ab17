/*
 * Hands each query and command from the on-screen keyboards to the Tracker it holds.
 * setInputControl turns the flag into the Tracker's own choice: SIPExtended for true, SIPDefault
 * for false.
 */
#include "app/views/TrackerInputControlHost.h"

#include "app/screen/Tracker.h"

UxScreen* TrackerInputControlHost::getScreen() const
{
	return tracker.getScreen();
}

UxContainer* TrackerInputControlHost::getExtendedInputContainer() const
{
	return tracker.getInputControlExtended();
}

PatternEditor* TrackerInputControlHost::getPatternEditor() const
{
	return tracker.getPatternEditor();
}

ux_int32 TrackerInputControlHost::getEditMode() const
{
	return tracker.getEditMode();
}

void TrackerInputControlHost::setInputControl(bool extended)
{
	tracker.setInputControl(extended ? Tracker::SIPExtended : Tracker::SIPDefault);
}
