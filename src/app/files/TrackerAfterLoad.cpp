// After a module was loaded (or optimised): the screen starts over at the
// song's beginning, and a loaded song brings its speed, its title and the
// play mode of its format.
#include "app/screen/Tracker.h"

#include "app/sections/SectionAbstract.h"
#include "app/sections/SectionHDRecorder.h"
#include "app/sections/SectionQuickOptions.h"
#include "app/settings/SettingsKeys.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "ui/UxListBox.h"
#include "base/UxDictionaryKey.h"

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/model/XModule.h"

namespace
{
	constexpr int PROTRACKER2_CHANNELS = 4;

	void selectFirst(UxListBox* list)
	{
		if (list)
			list->setSelectedIndex(0, false, true);
	}
}

// The view follows the song unless a jump to another order or pattern is
// queued.
bool Tracker::followsSongNow() const
{
	return followSong && playerController->getNextOrderToPlay() == -1
	       && playerController->getNextPatternToPlay() == -1;
}

void Tracker::startAtTheSongsBeginning()
{
	selectFirst(listBoxOrderList);
	moduleEditor->currentOrderIndex = 0;
	moduleEditor->setCurrentPatternIndex(moduleEditor->getOrderPosition(0));
	selectFirst(listBoxInstruments);
	selectFirst(listBoxSamples);
	moduleEditor->currentInstrumentIndex = 0;
	moduleEditor->currentSampleIndex = 0;
	// The panels follow the selection back to the first instrument and
	// sample, as after a choice in the lists (the disk panel's proposed
	// name among them).
	for (const std::unique_ptr<SectionAbstract>& section : sections)
	{
		section->notifyInstrumentSelect(1);
		section->notifySampleSelect(0);
	}
}

void Tracker::placeCursorAfterLoad(bool wasPlaying, bool wasPlayingPattern)
{
	patternEditorControl->setChannel(0, PatternEditorTools::INNER_NOTE);
	getPatternEditor()->currentInstrument = 1;
	const bool following = followsSongNow();
	if (!wasPlaying || following)
	{
		patternEditorControl->playMarkerOrder = -1;
		patternEditorControl->playMarkerRow = -1;
		patternEditorControl->setRow(0, !wasPlaying);
	}
	else if (wasPlayingPattern)
	{
		patternEditorControl->playMarkerOrder = -1;
		patternEditorControl->playMarkerRow = 0;
	}
}

// The format's own playback, with that mode's default options: Fasttracker
// for XM, ProTracker 2 for a four-channel MOD and ProTracker 3 for others.
void Tracker::choosePlayModeOfSaveType()
{
	const ModuleEditor::ModSaveTypes type = moduleEditor->getSaveType();
	QB_ASSERT(type == ModuleEditor::ModSaveTypeXM || type == ModuleEditor::ModSaveTypeMOD);
	if (type == ModuleEditor::ModSaveTypeXM)
		playerController->switchPlayMode(PlayerController::PlayModeFastTracker2, true);
	else if (moduleEditor->getModule()->header.channelCount == PROTRACKER2_CHANNELS)
		playerController->switchPlayMode(PlayerController::PlayModeProTracker2, true);
	else
		playerController->switchPlayMode(PlayerController::PlayModeProTracker3, true);
}

void Tracker::updateAfterLoad(bool succeeded, bool wasPlaying, bool wasPlayingPattern)
{
	const UxDictionaryKey* estimate = settingsDatabase->restore(SettingsKeys::AUTOESTPLAYTIME);
	QB_ASSERT(estimate != nullptr);
	if (succeeded && estimate->getIntValue())
		estimateSongLength(false);
	else
		moduleEditor->getModuleServices()->resetEstimatedSongLength();
	startAtTheSongsBeginning();
	updateSongInfo(false);
	playerController->resetMainVolume();
	placeCursorAfterLoad(wasPlaying, wasPlayingPattern);
	if (succeeded)
	{
		playerController->resetPlayTimeCounter();
		sectionHDRecorder->resetCurrentFileName();
		sectionHDRecorder->adjustOrders();
		updateWindowTitle(moduleEditor->getModuleFileName());
		const TModuleHeader& header = moduleEditor->getModule()->header;
		playerController->setSpeed(header.tempo, header.speed, true);
		if (!sectionQuickOptions->keepSettings())
			choosePlayModeOfSaveType();
		// A playing pattern plays again from its start, as the keys would.
		if (wasPlaying && wasPlayingPattern)
		{
			eventKeyDownBinding_Stop();
			eventKeyDownBinding_PlayPattern();
		}
		else if (wasPlaying)
			playerController->restartPlaying();
	}
	updateSongInfo(false);
}
