// Playback as the application drives it: the play and record logic made at
// construction reach the Tracker through its services; following, the
// queue of the live switch and the text fields that keep keys for
// themselves are decided here.
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
#include "app/views/PianoControl.h"
#include "app/play/PlayerLogic.h"
#include "app/sections/SectionDiskMenu.h"
#include "app/sections/SectionInstruments.h"
#include "app/play/TrackerPlayServices.h"
#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <initializer_list>

using namespace MainScreenIDs;

TrackerServices& Tracker::getServices() const
{
	// Dereferenced without a check, so playServices must exist before anyone asks for the
	// services.
	return *playServices;
}

void Tracker::ensureSongStopped(bool resetMainVolume, bool suspend)
{
	// Both shown pianos are refreshed from the playing channels before playback is stopped;
	// whether they changed is ignored here.
	updatePianoControl(sectionInstruments->getPianoControl());
	updatePianoControl(shownKeyboardPiano());
	playerLogic->ensureSongStopped(resetMainVolume, suspend);
}

void Tracker::ensureSongPlaying(bool continuePlayback)
{
	playerLogic->ensureSongPlaying(continuePlayback);
}

bool Tracker::shouldFollowSong() const
{
	// A queued order or pattern (anything but -1) suspends following even while followSong is on.
	return followSong && playerController->getNextOrderToPlay() == -1 &&
	       playerController->getNextPatternToPlay() == -1;
}

void Tracker::setOrderListIndex(ux_int32 index)
{
	if (!listBoxOrderList)
		return;
	const ux_int32 length = moduleEditor->getModule()->header.orderCount;
	// Clamped into the order list: index 7 in a 5-order song becomes 4, and -3 becomes 0. With
	// zero orders, the min gives -1 and the max turns it into 0.
	index = std::max(0, std::min(index, length - 1));
	listBoxOrderList->setSelectedIndex(index, true, true);
	trackerScreen->paintControl(listBoxOrderList, false);
	// The selection is sent through handleEvent so the order list's own selection handling runs as
	// if the user had picked the entry.
	UxEvent selection = UxEvent::withInt(EventSelectionMade, index);
	handleEvent(listBoxOrderList, &selection);
}

void Tracker::updateSongRow(bool checkFollowSong)
{
	if (checkFollowSong && !shouldFollowSong())
		return;
	// Sets the player to the selected order and the cursor's row. With the check on, this happens
	// only while the song is followed.
	playerController->setPatternPos(getOrderListBoxIndex(), getPatternEditor()->cursor.row);
}

bool Tracker::isActiveEditing() const
{
	// True only when the container has the focus and one of the given list boxes is in edit mode.
	// A missing container or field counts as not editing.
	const auto editingIn = [this](ux_int32 containerId, std::initializer_list<ux_int32> fields) {
		UxContainer* container = getContainer(containerId);
		if (!container || !trackerScreen->hasFocus(container))
			return false;
		for (ux_int32 id : fields)
		{
			const UxListBox* field = static_cast<const UxListBox*>(container->getControlByID(id));
			if (field && field->isEditing())
				return true;
		}
		return false;
	};
	if (editingIn(CONTAINER_TITLEAREA, { LISTBOX_SONGTITLE }) ||
	    editingIn(CONTAINER_LISTS, { LISTBOX_INSTRUMENTS, LISTBOX_SAMPLES }))
		return true;
	// With neither the song title nor the instrument and sample lists editing, the disk menu
	// decides.
	return sectionDiskMenu->isActiveEditing();
}

void Tracker::commitListBoxChanges()
{
	// Ends any edit in progress in the instrument and sample lists, skipping lists that are absent
	// or not editing.
	for (UxListBox* list : { listBoxInstruments, listBoxSamples })
	{
		if (list && list->isEditing())
			list->commitChanges();
	}
}
