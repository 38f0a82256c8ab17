/*
 * Turns each answer to the channel question into a call to Tracker::loadSampleChannel, or marks
 * the pending load as cancelled. Every path then ends in Tracker::finishLoading.
 */
#include "app/dialogs/SampleLoadChannelSelectionHandler.h"

#include "app/dialogs/DialogChannelSelector.h"
#include "app/screen/Tracker.h"
#include "ui/UxListBox.h"

ux_int32 SampleLoadChannelSelectionHandler::ActionOkay(UxObject*)
{
	const DialogChannelSelector* dialog = tracker.getDialogChannelSelector();
	// With no dialog, channel 0 is loaded.
	return loadChannel(dialog ? dialog->getListBox()->getSelectedIndex() : 0);
}

ux_int32 SampleLoadChannelSelectionHandler::ActionUser1(UxObject*)
{
	return loadChannel(Tracker::ALL_CHANNELS_MIXED);
}

ux_int32 SampleLoadChannelSelectionHandler::ActionCancel(UxObject*)
{
	// The flag goes on the pending load before finishLoading runs, so the load it finishes carries
	// the cancellation.
	tracker.getPendingLoad().cancelled = true;
	tracker.finishLoading();
	return 0;
}

ux_int32 SampleLoadChannelSelectionHandler::loadChannel(ux_int32 channel)
{
	tracker.signalWaitState(true);
	// The result is stored on the pending load before finishLoading, whose return value then picks
	// 0 or 1.
	tracker.getPendingLoad().succeeded = tracker.loadSampleChannel(currentFileName, channel, preferredFileName);
	return tracker.finishLoading() ? 0 : 1;
}
