// What moves while music plays, refreshed on every timer tick: the record
// button's look, the pressed keys of the shown pianos, the play time, the
// pattern view and order list following the player, the peak meter and the
// scopes. Each display is repainted only when its value changed, without
// pushing, and the screen is pushed once at the end: all of it when a
// piano or a view moved, else only the title area and the scopes.
#include "app/screen/Tracker.h"

#include "app/screen/MainScreenIDs.h"
#include "app/sections/SectionInstruments.h"
#include "app/sections/SectionSamples.h"
#include "app/views/EnvelopeEditorControl.h"
#include "app/views/SampleEditorControl.h"
#include "app/views/PeakLevelControl.h"
#include "app/views/PianoControl.h"
#include "app/views/ScopesControl.h"
#include "app/screen/TitlePageManager.h"
#include "app/settings/TrackerConfig.h"
#include "editing/ModuleEditor.h"
#include "editing/ModuleServices.h"
#include "editing/PlayerController.h"
#include "editing/PlayerMaster.h"
#include "editing/SampleEditor.h"
#include "ui/UxButton.h"
#include "ui/UxContainer.h"
#include "ui/UxListBox.h"
#include "ui/UxScreen.h"
#include "ui/UxStaticText.h"
#include "base/UxUIConfig.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

using namespace MainScreenIDs;

namespace
{
	constexpr ux_int32 PIANO_KEYS = 96;
	// A doubled peak above this is shown as clipping.
	constexpr ux_int32 PEAK_CLIP_LEVEL = 65399;
	// How far the shown level falls in one tick (full scale in 32 ticks).
	constexpr ux_int32 PEAK_FALL_PER_TICK = 2048;
	// A playing envelope's mark is drawn at full volume.
	constexpr ux_int32 ENVELOPE_MARK_VOLUME = 256;

	// "hh:mm:ss" of a count of seconds, hours modulo 100.
	void formatTime(char* out, size_t size, ux_int32 seconds, const char* pattern)
	{
		snprintf(out, size, pattern, (seconds / 3600) % 100, (seconds / 60) % 60, seconds % 60);
	}
}

void Tracker::doFollowSong()
{
	if (!patternEditorControl)
		return;
	showRecordLook();
	const bool pianos = updateShownPianos();
	const bool time = updatePlayTime();
	const bool samples = updateSampleMarks();
	const bool envelopes = updateEnvelopeMarks();
	bool views = samples || envelopes;
	if (playerController->isPlaying() && !playerController->isPlayingRowOnly())
		views = updateSongPosition(-1, -1, false) || views;
	const bool peaks = updatePeakLevelControl();

	bool pushScopes = false;
	if (scopesControl && scopesControl->isVisible() && scopesControl->needsUpdate())
	{
		if (!(pianos || views || time || peaks))
		{
			trackerScreen->paintControl(scopesControl, true);
			return;
		}
		trackerScreen->paintControl(scopesControl, false);
		pushScopes = true;
	}
	if (pianos || views)
	{
		trackerScreen->update();
		return;
	}
	if (peaks || time)
		trackerScreen->updateControl(getContainer(CONTAINER_TITLEAREA));
	if (pushScopes)
		trackerScreen->updateControl(scopesControl);
}

// In the system's own layout editing is on exactly while the pattern view
// has the focus, and the record buttons say so.
void Tracker::showRecordLook()
{
	if (editMode != EditModeDefault)
		return;
	UxColor& colour = trackerScreen->hasFocus(patternEditorControl)
	                      ? TrackerConfig::colorRecordModeButtonText
	                      : UxUIConfig::getInstance()->getColor(UxUIConfig::ColorDefaultButtonText);
	for (ux_int32 id : { CONTAINER_MAINOPTIONS, CONTAINER_LISTBUTTONS, CONTAINER_JAM })
		updateRecordButton(getContainer(id), colour);
}

// The instrument panel's piano, then the keyboard's or the jam page's.
bool Tracker::updateShownPianos()
{
	const bool panel = updatePianoControl(sectionInstruments->getPianoControl());
	const bool keyboard = updatePianoControl(shownKeyboardPiano());
	return panel || keyboard;
}

// Where each channel plays the sample in the sample panel's view (the
// preview channels too); the view is redrawn when a mark moved while it
// shows marks or did before.
bool Tracker::updateSampleMarks()
{
	SampleEditorControl* view = sectionSamples->getSampleEditorControl(false);
	if (!view)
		return false;
	const bool visible = view->isVisible();
	const bool markedBefore = view->showMarksVisible();
	const TXMSample* sample = view->getSampleEditor()->getSample();
	const int channels = std::min(playerController->getAllNumPlayingChannels(), view->getNumShowMarks());
	bool changed = false;
	for (int channel = 0; channel < channels; channel++)
	{
		ShowMark& mark = view->getShowMarks()[channel];
		int position = 0, volume = 0, panning = 0;
		if (sample && playerController->isSamplePlaying(*sample, channel, position, volume, panning))
		{
			mark = ShowMark{position, volume, panning};
			changed = true;
		}
		else if (mark.position != ShowMark::NO_POSITION)
		{
			mark = ShowMark::cleared();
			changed = true;
		}
	}
	if (!changed || !visible || !(view->showMarksVisible() || markedBefore))
		return false;
	sectionSamples->updateSampleWindow(false);
	return true;
}

// Where each playing channel is in the envelope the instrument panel
// shows; the marks are drawn anew on every tick that has any.
bool Tracker::updateEnvelopeMarks()
{
	if (!sectionInstruments->isEnvelopeVisible())
		return false;
	EnvelopeEditorControl& view = *sectionInstruments->getEnvelopeEditorControl();
	bool changed = view.hasShowMarks();
	if (changed)
		view.clearShowMarks();
	const TEnvelope* envelope = view.getEnvelope();
	const int channels = std::min(playerController->getPlayerNumPlayingChannels(), view.getNumShowMarks());
	for (int channel = 0; envelope && channel < channels; channel++)
	{
		int position = ShowMark::NO_POSITION;
		if (!playerController->isEnvelopePlaying(*envelope, view.getEnvelopeType(), channel, position))
			continue;
		view.getShowMarks()[channel] = ShowMark{position, ENVELOPE_MARK_VOLUME, ShowMark::PANNING_CENTRE};
		changed = changed || position != ShowMark::NO_POSITION;
	}
	if (changed)
		sectionInstruments->updateEnvelopeWindow(false);
	return changed;
}

// The piano of the on-screen keyboard in use, else the jam page's.
PianoControl* Tracker::shownKeyboardPiano() const
{
	UxContainer* keyboard = inputControl && inputControl->isVisible() ? inputControl : getContainer(CONTAINER_JAM);
	if (!keyboard || !keyboard->isVisible())
		return nullptr;
	return static_cast<PianoControl*>(keyboard->getControlByID(PIANO_JAM));
}

bool Tracker::updateSongPosition(ux_int32 order, ux_int32 row, bool fast)
{
	if (!patternEditorControl)
		return false;
	int playerOrder = 0, playerRow = 0;
	playerController->getPosition(playerOrder, playerRow);
	if (order == -1)
		order = playerOrder;
	if (row == -1)
		row = playerRow;

	bool changed = false;
	if (row != lastRow || order != lastOrderPosition)
	{
		if (!playerController->isPlayingPattern())
		{
			// A song shortened while it plays reports an order past its end.
			if (order >= moduleEditor->getModule()->header.orderCount)
				changed = false;
			else if (!shouldFollowSong())
				changed = showPlayMark(order, row, fast);
			else if (followSongOrder(order, fast))
				changed = followRow(order, row, fast);
			else
				changed = showPosition(order, row, fast);
		}
		else if (shouldFollowSong())
			changed = followRow(order, row, fast);
		else
		{
			const bool playsShownPattern = playerController->isPlayingPattern(moduleEditor->getCurrentPatternIndex());
			changed = showPlayMark(-1, playsShownPattern ? row : -1, fast);
		}
	}
	if (fast)
		return changed;
	const bool speedChanged = updateSpeed(false);
	return changed || speedChanged;
}

// Selects the playing order and shows its pattern; false when the view
// still shows another pattern (the row is then left alone).
bool Tracker::followSongOrder(ux_int32 order, bool fast)
{
	const XModule& module = *moduleEditor->getModule();
	if (order != getOrderListBoxIndex())
	{
		if (listBoxOrderList)
			listBoxOrderList->setSelectedIndex(order, false, true);
		moduleEditor->currentOrderIndex = order;
		if (!fast)
			updateJamMenuOrder(false);
		moduleEditor->setCurrentPatternIndex(module.header.orders[order]);
		updatePatternEditorControl(false, true);
	}
	if (!fast)
	{
		updateSongLength(false);
		updatePatternIndex(false);
		updatePatternLength(false);
	}
	return moduleEditor->getCurrentPatternIndex() == module.header.orders[order];
}

// The cursor goes to the playing row; while the user drags one of the
// view's vertical scrollbars, the view does not scroll under the pointer.
bool Tracker::followRow(ux_int32 order, ux_int32 row, bool fast)
{
	patternEditorControl->playMarkerOrder = -1;
	patternEditorControl->playMarkerRow = -1;
	patternEditorControl->setRow(row, !fast && !isDraggingPatternScrollbar());
	if (!fast)
		trackerScreen->paintControl(patternEditorControl, false);
	lastRow = row;
	lastOrderPosition = order;
	return true;
}

bool Tracker::isDraggingPatternScrollbar() const
{
	const UxScrollbar* dragged = patternEditorControl->getCapturedScrollbar();
	return dragged && (dragged == patternEditorControl->getScrollbar(PatternEditorControl::ScrollbarLeft) ||
	                   dragged == patternEditorControl->getScrollbar(PatternEditorControl::ScrollbarRight));
}

bool Tracker::showPlayMark(ux_int32 order, ux_int32 row, bool fast)
{
	patternEditorControl->playMarkerOrder = order;
	patternEditorControl->playMarkerRow = row;
	return showPosition(order, row, fast);
}

// Always reports a change: the player's position moved.
bool Tracker::showPosition(ux_int32 order, ux_int32 row, bool fast)
{
	if (!fast)
		trackerScreen->paintControl(patternEditorControl, false);
	lastRow = row;
	lastOrderPosition = order;
	return true;
}

bool Tracker::updatePlayTime()
{
	if (!songLengthText || !songLengthText->isVisible())
		return false;
	const ux_int32 played = playerController->isPlaying() ? (ux_int32)playerController->getPlayTime() : 0;
	const ux_int32 estimate = moduleEditor->getModuleServices()->getEstimatedSongLength();
	char time[16] = {};
	char length[16] = "(--:--:--)";
	formatTime(time, sizeof(time), played, "%02i:%02i:%02i");
	if (estimate >= 0)
		formatTime(length, sizeof(length), estimate, "(%02i:%02i:%02i)");
	UxString text(time);
	text += UxString(length);
	if (songLengthText->getText() == text)
		return false;
	songLengthText->setText(text);
	trackerScreen->paintControl(getContainer(CONTAINER_TITLEAREA), false);
	return true;
}

bool Tracker::updatePeakLevelControl()
{
	if (!peakLevelControl || !peakLevelControl->isVisible())
		return false;
	int peaks[2] = {};
	playerMaster->getCurrentSamplePeak(peaks[0], peaks[1]);
	const ux_int32 shown[2] = { peakLevelControl->getLeftPeak(), peakLevelControl->getRightPeak() };
	bool clipped = false;
	bool moved = false;
	ux_int32 next[2] = {};
	for (int side = 0; side < 2; side++)
	{
		const ux_int32 peak = peaks[side] * 2;
		clipped = clipped || peak > PEAK_CLIP_LEVEL;
		next[side] = peak < shown[side] ? std::max(0, shown[side] - PEAK_FALL_PER_TICK)
		                                : std::min(peak, PeakLevelControl::FULL_LEVEL);
		moved = moved || next[side] != shown[side];
	}
	peakLevelControl->setLeftPeak(next[0]);
	peakLevelControl->setRightPeak(next[1]);
	if (clipped)
	{
		TitlePageManager(*trackerScreen).setPeakControlHeadingColor(TrackerConfig::colorRecordModeButtonText, false);
		trackerScreen->paintControl(getContainer(CONTAINER_TITLEAREA), false);
		return true;
	}
	if (moved)
		trackerScreen->paintControl(peakLevelControl, false);
	return moved;
}

bool Tracker::updatePianoControl(PianoControl* piano)
{
	if (!piano || !piano->isVisible())
		return false;
	bool before[PIANO_KEYS];
	for (ux_int32 key = 0; key < PIANO_KEYS; key++)
	{
		before[key] = piano->getNoteState(key);
		piano->pressNote(key, false);
	}
	const ux_int32 instrument = listBoxInstruments ? listBoxInstruments->getSelectedIndex() : 0;
	const int channels = playerController->getPlayerNumPlayingChannels();
	for (int channel = 0; channel < channels; channel++)
	{
		int note = 0;
		bool muted = false;
		if (playerController->isNotePlaying(instrument + 1, channel, note, muted))
			piano->pressNote(note - 1, true, muted);
	}
	bool changed = false;
	for (ux_int32 key = 0; key < PIANO_KEYS && !changed; key++)
		changed = before[key] != piano->getNoteState(key);
	if (changed)
		trackerScreen->paintControl(piano, false);
	return changed;
}

void Tracker::updateRecordButton(UxContainer* container, UxColor& colour)
{
	assert(container && "TrackerFollowSong.cpp: a container with a record button is missing");
	if (!container->isVisible())
		return;
	UxButton* button = static_cast<UxButton*>(container->getControlByID(BUTTON_RECORD));
	assert(button && "TrackerFollowSong.cpp: the record button is missing");
	if (!button->isVisible() || button->getTextColor() == &colour)
		return;
	button->setTextColor(&colour);
	trackerScreen->paintControl(button, true);
}
