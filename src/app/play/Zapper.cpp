#include "app/play/Zapper.h"

#include "app/play/TrackerServices.h"

#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"

namespace
{
constexpr int FT2_CHANNELS = 8;
constexpr int OTHER_CHANNELS = 4;
}

// Playback stops before the song goes: stopping afterwards would restart
// the old position in the empty song on leaving the document's section and
// store the old tempo as the new song's. The play time is reset after the
// stop, which mixes while it waits for the device.
void Zapper::begin(bool stopPlayback)
{
	tracker.signalWaitState(true);
	if (stopPlayback)
		tracker.ensureSongStopped(true, false);
	tracker.getPlayerController()->resetPlayTimeCounter();
}

void Zapper::end()
{
	tracker.updateSongInfo(false);
	tracker.signalWaitState(false);
}

int Zapper::newSongChannels()
{
	return tracker.getPlayerController()->getPlayMode() == PlayerController::PlayModeFastTracker2 ? FT2_CHANNELS : OTHER_CHANNELS;
}

void Zapper::replaceSong(bool clearInstruments)
{
	begin(true);
	ModuleEditor& document = *tracker.getModuleEditor();
	document.createEmptySong(true, clearInstruments, newSongChannels());
	document.getModuleServices()->resetEstimatedSongLength();
	document.reloadCurrentPattern();
	tracker.resetRecorderRange();
}

void Zapper::zapAll()
{
	if (!tracker.checkForChanges(tracker.getModuleEditor()))
		return;
	replaceSong(true);
	tracker.getPlayerController()->setSpeed(NEW_SONG_BPM, NEW_SONG_SPEED, true);
	end();
}

void Zapper::zapSong()
{
	replaceSong(false);
	end();
}

void Zapper::zapInstruments()
{
	begin(false);
	tracker.getModuleEditor()->createEmptySong(false, true, FT2_CHANNELS);
	end();
}

// Clearing the cells tells the document nothing, so the zap marks the song
// changed itself: otherwise quitting would drop it without asking.
void Zapper::zapPattern()
{
	begin(false);
	tracker.getModuleEditor()->getPatternEditor()->clearPattern();
	tracker.setChanged();
	end();
}
