/*
 * Implements each TrackerServices call by passing it straight on to the Tracker, its screen or its
 * hard-disk recorder section. Getters hand back the Tracker's own objects. Where the Tracker's
 * version reports whether a display changed, as updateSpeed and updateSongPosition do, that result
 * is dropped.
 */
#include "app/play/TrackerPlayServices.h"

#include "app/screen/Tracker.h"
#include "app/sections/SectionHDRecorder.h"
#include "ui/UxScreen.h"

PlayerController* TrackerPlayServices::getPlayerController()
{
	return tracker.getPlayerController();
}

ModuleEditor* TrackerPlayServices::getModuleEditor()
{
	return tracker.getModuleEditor();
}

PlayerMaster* TrackerPlayServices::getPlayerMaster()
{
	return tracker.getPlayerMaster();
}

PatternEditorControl* TrackerPlayServices::getPatternEditorControl()
{
	return tracker.getPatternEditorControl();
}

RecorderLogic& TrackerPlayServices::getRecorderLogic()
{
	return tracker.getRecorderLogic();
}

const qb_ubyte* TrackerPlayServices::getMuteChannels()
{
	return tracker.getMuteChannels();
}

void TrackerPlayServices::initPlayback()
{
	tracker.initPlayback();
}

bool TrackerPlayServices::checkForChanges(ModuleEditor* document)
{
	// Returns the Tracker's answer unchanged; on false the caller stops, as Zapper::zapAll does.
	return tracker.checkForChanges(document);
}

void TrackerPlayServices::ensureSongStopped(bool resetMainVolume, bool suspend)
{
	tracker.ensureSongStopped(resetMainVolume, suspend);
}

int TrackerPlayServices::getInstrumentToPlay(int note, PlayerController*& controller)
{
	// The controller pointer is passed by reference so the Tracker may replace it. The caller then
	// plays through the controller it now names.
	return tracker.getInstrumentToPlay(note, controller);
}

bool TrackerPlayServices::isActiveEditing()
{
	return tracker.isActiveEditing();
}

bool TrackerPlayServices::shouldFollowSong()
{
	return tracker.shouldFollowSong();
}

bool TrackerPlayServices::isEditingCurrentOrderlistPattern()
{
	return tracker.isEditingCurrentOrderlistPattern();
}

int TrackerPlayServices::getOrderListBoxIndex()
{
	return tracker.getOrderListBoxIndex();
}

void TrackerPlayServices::setOrderListIndex(int index)
{
	tracker.setOrderListIndex(index);
}

void TrackerPlayServices::setChanged()
{
	tracker.setChanged();
}

void TrackerPlayServices::signalWaitState(bool wait)
{
	tracker.signalWaitState(wait);
}

void TrackerPlayServices::updatePattern(bool repaint)
{
	tracker.updatePattern(repaint);
}

void TrackerPlayServices::updateSongRow(bool repaint)
{
	tracker.updateSongRow(repaint);
}

void TrackerPlayServices::updateSpeed(bool repaint)
{
	tracker.updateSpeed(repaint);
}

void TrackerPlayServices::updateSongInfo(bool repaint)
{
	tracker.updateSongInfo(repaint);
}

void TrackerPlayServices::updateSongPosition(int order, int row, bool fast)
{
	tracker.updateSongPosition(order, row, fast);
}

void TrackerPlayServices::pauseScreenUpdates(bool pause)
{
	// Screen requests go to the Tracker's screen rather than to the Tracker itself.
	tracker.getScreen()->pauseUpdate(pause);
}

void TrackerPlayServices::repaintScreen()
{
	tracker.getScreen()->paint();
}

void TrackerPlayServices::paintPatternView()
{
	// Repaints just the pattern view control, not the whole screen.
	tracker.getScreen()->paintControl(tracker.getPatternEditorControl());
}

void TrackerPlayServices::resetRecorderRange()
{
	// The hard-disk recorder section re-adjusts its orders to the current song.
	tracker.getSectionHDRecorder()->adjustOrders();
}
