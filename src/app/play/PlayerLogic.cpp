/*
 * Carries out the play commands by driving the controller the tracker returns, reading the current
 * pattern, order-list index, cursor row and mute channels at the moment of each call. Full plays
 * go through prepare, which can reinitialise playback and, when stopOtherPlayers is set, pause
 * every other controller. A trace stores the position before playing and finishTraceAndRowPlay
 * restores it. With the live switch on, the continue calls queue the next order or pattern instead
 * of restarting playback.
 */
#include "app/play/PlayerLogic.h"

#include "app/views/PatternEditorControl.h"
#include "app/play/RecorderLogic.h"
#include "app/play/TrackerServices.h"

#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"

PlayerController& PlayerLogic::controller()
{
	return *tracker.getPlayerController();
}

int PlayerLogic::currentPattern()
{
	return tracker.getModuleEditor()->currentPatternIndex;
}

int PlayerLogic::cursorRow()
{
	return tracker.getModuleEditor()->getPatternEditor()->cursor.row;
}

// Row-only plays pass false, so playing a single row does not reinitialise playback.
void PlayerLogic::prepare(bool initPlayback)
{
	if (initPlayback)
		tracker.initPlayback();
	if (stopOtherPlayers)
		stopAll();
}

bool PlayerLogic::isPlayingPatternOnly()
{
	return controller().isPlayingPattern() && !controller().isPlayingRowOnly();
}

void PlayerLogic::setLiveSwitch(bool on)
{
	liveSwitch = on;
	// Turning the switch off drops any queued order or pattern, so an earlier pick cannot take
	// effect later.
	if (!on)
		tracker.getPlayerMaster()->resetQueuedPositions();
}

void PlayerLogic::playSong(int row)
{
	prepare(true);
	controller().playSong(tracker.getOrderListBoxIndex(), row, tracker.getMuteChannels());
}

void PlayerLogic::playPattern()
{
	prepare(true);
	controller().playPattern(currentPattern(), tracker.getOrderListBoxIndex(), 0, tracker.getMuteChannels(), false);
}

void PlayerLogic::playPosition(bool rowOnly)
{
	// A row play while one is already running does not restart. It moves the controller to the
	// current pattern, updates the song row and readjusts the speed.
	if (rowOnly && controller().isPlayingRowOnly())
	{
		controller().setCurrentPatternIndex(currentPattern());
		tracker.updateSongRow(false);
		controller().readjustSpeed(false);
		return;
	}
	prepare(!rowOnly);
	// For example, with the cursor on row 16, playPosition(false) plays the current pattern from
	// row 16 at the current order index.
	controller().playPattern(currentPattern(), tracker.getOrderListBoxIndex(), cursorRow(), tracker.getMuteChannels(), rowOnly);
}

void PlayerLogic::playRow()
{
	rowPlaying = true;
	playPosition(true);
	tracker.getPatternEditorControl()->advanceRow(true, true);
}

void PlayerLogic::playTrace()
{
	// A second call while tracing returns early, so the position stored by the first call is not
	// overwritten.
	if (tracePlaying)
		return;
	storePosition();
	tracePlaying = true;
	// If the edited pattern is the one at the current order, the song plays from the cursor row;
	// otherwise only the pattern plays from that row.
	if (tracker.isEditingCurrentOrderlistPattern())
		playSong(cursorRow());
	else
		playPosition(false);
}

void PlayerLogic::finishTraceAndRowPlay()
{
	// With no trace running, only the row-play flag is cleared and the controller is left alone.
	if (!tracePlaying)
	{
		rowPlaying = false;
		return;
	}
	stopSong();
	tracePlaying = false;
	restorePosition();
}

void PlayerLogic::storePosition()
{
	// The flag marks an order index, so order 5 is stored as 0x10005 while pattern 5 is stored as
	// 5. Both indexes must stay below 0x10000.
	if (tracker.isEditingCurrentOrderlistPattern())
		storedPosition = tracker.getOrderListBoxIndex() | ORDER_LIST_POSITION;
	else
		storedPosition = currentPattern();
	storedRow = cursorRow();
}

void PlayerLogic::restorePosition()
{
	// The order or pattern change happens with screen updates paused. The row is set and the
	// screen repainted once, after updates resume.
	tracker.pauseScreenUpdates(true);
	if (storedPosition & ORDER_LIST_POSITION)
		tracker.setOrderListIndex(storedPosition & ~ORDER_LIST_POSITION);
	else
	{
		tracker.getModuleEditor()->currentPatternIndex = storedPosition;
		tracker.updatePattern(false);
	}
	tracker.pauseScreenUpdates(false);
	tracker.getPatternEditorControl()->setRow(storedRow);
	tracker.repaintScreen();
}

void PlayerLogic::stopSong()
{
	tracker.getRecorderLogic().reset();
	stopPlayer(controller());
	tracker.getModuleEditor()->cleanUnusedPatterns();
	PatternEditorControl& view = *tracker.getPatternEditorControl();
	// A value of -1 clears the play marker before the pattern view is repainted.
	view.playMarkerOrder = -1;
	view.playMarkerRow = -1;
	tracker.paintPatternView();
	tracker.updateSpeed(true);
}

void PlayerLogic::stopPlayer(PlayerController& controller)
{
	controller.stop(true);
	controller.resetPlayTimeCounter();
}

void PlayerLogic::stopAll()
{
	PlayerMaster& master = *tracker.getPlayerMaster();
	// The loop compares pointers, so only the current controller is skipped. The others are paused
	// rather than stopped.
	for (int i = 0; i < master.getNumPlayerControllers(); i++)
		if (master.getPlayerController(i) != &controller())
			master.getPlayerController(i)->pause();
}

void PlayerLogic::ensureSongStopped(bool resetMainVolume, bool suspend)
{
	// A suspended player can be resumed by ensureSongPlaying, which resumes it if suspended and
	// otherwise continues playing.
	if (suspend)
		controller().suspendPlayer(resetMainVolume, true);
	else
	{
		controller().stopSample();
		controller().stop(resetMainVolume);
	}
}

void PlayerLogic::ensureSongPlaying(bool continuePlayback)
{
	if (controller().isSuspended())
		controller().resumePlayer(continuePlayback);
	else
		controller().continuePlaying();
}

void PlayerLogic::continuePlayingSong()
{
	const int order = tracker.getOrderListBoxIndex();
	// A pattern-only play restarts the pattern at row 0 under the new order. A song play restarts
	// at the new order only while the view follows the song. In any other state nothing changes.
	if (liveSwitch)
		controller().setNextOrderToPlay(order);
	else if (isPlayingPatternOnly())
		controller().playPattern(currentPattern(), order, 0, tracker.getMuteChannels(), false);
	else if (controller().isPlaying() && !controller().isPlayingRowOnly() && tracker.shouldFollowSong())
		controller().playSong(order, 0, tracker.getMuteChannels());
}

void PlayerLogic::continuePlayingPattern()
{
	if (liveSwitch)
		controller().setNextPatternToPlay(currentPattern());
	else if (isPlayingPatternOnly())
		controller().playPattern(currentPattern(), tracker.getOrderListBoxIndex(), -1, tracker.getMuteChannels(), false);
}

void PlayerLogic::playNote(PlayerController& controller, unsigned char channel, int note, int instrument, int volume)
{
	controller.playNote(channel, note, instrument, volume);
}
