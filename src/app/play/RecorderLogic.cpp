/*
 * Turns note key presses and releases into played notes and, while recording live, into pattern
 * writes. sendNoteDownToPatternEditor picks a channel, plays the note and remembers it in a
 * HeldKey slot (note, instrument, channel, order, row, controller). sendNoteUpToPatternEditor
 * checks every slot for that note and plays a key-off on the slot's channel through the stored
 * controller; when recording live it also writes the release through recordKeyRelease. Both write
 * paths first move the song position and the pattern view through followTo, then repaint the
 * pattern view.
 */
#include "app/play/RecorderLogic.h"

#include "app/views/PatternEditorControl.h"
#include "app/play/PlayerLogic.h"
#include "app/play/TrackerServices.h"

#include "editing/ModuleEditor.h"
#include "editing/PatternEditor.h"
#include "editing/PatternTools.h"
#include "editing/PlayerController.h"
#include "editing/RecPosProvider.h"

#include "base/UxEvent.h"

#include <algorithm>

namespace
{
constexpr int VOLUME_PAIR = 0;
constexpr int EFFECT_PAIR = 1;
constexpr int MAX_NOTE_DELAY = 15;
constexpr int LAST_NOTE = 96;
}

RecorderLogic::RecorderLogic(TrackerServices& tracker) : tracker(tracker), keys(new HeldKey[MAX_HELD_KEYS])
{
}

void RecorderLogic::reset()
{
	// Empties all slots (note 0, channel -1) without sending any key-off for notes still sounding.
	std::fill(keys.get(), keys.get() + MAX_HELD_KEYS, HeldKey());
}

void RecorderLogic::init()
{
	if (recordMode)
		tracker.getPlayerController()->initRecording();
}

void RecorderLogic::initToggleEdit()
{
	if (tracker.getPlayerController()->isPlaying())
		init();
}

bool RecorderLogic::isRecording(const PatternEditorControl& view) const
{
	// In the FastTracker 2 edit mode the record flag decides; in any other mode recording follows
	// the pattern view's focus.
	if (view.getEditMode() == EditModeFastTracker2)
		return recordMode;
	return view.gotFocus();
}

bool RecorderLogic::isRecordingLive(PlayerController& controller, const PatternEditorControl& view)
{
	return controller.isPlaying() && !controller.isPlayingRowOnly() && isRecording(view) && tracker.shouldFollowSong();
}

bool RecorderLogic::isHeld(int note) const
{
	return std::any_of(keys.get(), keys.get() + MAX_HELD_KEYS, [note](const HeldKey& key) { return key.note == note; });
}

RecorderLogic::HeldKey* RecorderLogic::takeEntry(int channel)
{
	HeldKey* end = keys.get() + MAX_HELD_KEYS;
	// Reuses the first slot that is either free (note 0) or already belongs to this channel.
	// Returns null only when all 120 slots hold notes of other channels.
	HeldKey* entry = std::find_if(keys.get(), end, [channel](const HeldKey& key) { return key.note == 0 || key.channel == channel; });
	return entry == end ? nullptr : entry;
}

void RecorderLogic::sendNoteDownToPatternEditor(UxEvent* event, int note, PatternEditorControl* view)
{
	// Notes at or below zero and the key-off note are neither played nor remembered.
	if (note <= 0 || note == PatternTools::getNoteOffNote())
		return;
	PlayerController* controller = tracker.getPlayerController();
	int instrument = tracker.getInstrumentToPlay(note, controller);
	// -1 means the services already previewed a sample, so the event is consumed and nothing more
	// is played.
	if (instrument < 0)
	{
		event->cancel();
		return;
	}
	PatternEditor& editor = *view->getPatternEditor();
	const PatternEditorTools::Position cursor = editor.cursor;
	const bool live = isRecordingLive(*controller, *view);
	// While recording live, a key counts as a note key only in the cursor's note column. Otherwise
	// a key counts as a note key only when not recording. The else branch can therefore only go on
	// with live false: a live key outside the note column returns at its first test.
	const bool noteKey = live ? cursor.inner == PatternEditorTools::INNER_NOTE : !isRecording(*view);
	int channel = cursor.channel;
	if (noteKey)
	{
		if (tracker.isActiveEditing())
			return;
		// A press of a note that is already held does nothing more; when live, the event is still
		// consumed.
		if (isHeld(note))
		{
			if (live)
				event->cancel();
			return;
		}
		// The controller picks the channel; -1 means none, and the note is then dropped below.
		channel = live ? controller->getNextRecordingChannel(cursor.channel) : controller->getNextPlayingChannel(cursor.channel);
	}
	else
	{
		if (cursor.inner != PatternEditorTools::INNER_NOTE)
			return;
		if (editor.getCurrentActiveInstrument() >= 0)
			instrument = editor.getCurrentActiveInstrument();
	}

	Position at;
	// Only live recording reads the heard position; otherwise it stays at order -1, row -1, tick
	// 0.
	if (live)
		RecPosProvider(*controller).getPosition(at.order, at.row, at.tick);
	if (channel == -1)
		return;
	// With the table full, the note still plays but is not remembered, so releasing it sends no
	// key-off.
	if (HeldKey* entry = takeEntry(channel))
		*entry = HeldKey{note, instrument, channel, at.order, at.row, controller};
	PlayerLogic::playNote(*controller, (unsigned char)channel, note, instrument, keyVelocity);
	if (!live)
		return;
	recordNote(at, channel, note, *view);
	event->cancel();
}

void RecorderLogic::followTo(const Position& at, PatternEditorControl& view)
{
	tracker.setChanged();
	tracker.updateSongPosition(at.order, at.row, true);
	view.setRow(at.row);
}

void RecorderLogic::recordNote(const Position& at, int channel, int note, PatternEditorControl& view)
{
	PatternEditor& editor = *view.getPatternEditor();
	followTo(at, view);
	view.setChannel(channel, editor.cursor.inner);
	// A press after tick 0 of a row gets a note-delay effect capped at 15: tick 20 writes delay
	// 15.
	if (at.tick != 0 && recordNoteDelay)
		editor.writeDirectEffect(EFFECT_PAIR, EFFECT_NOTE_DELAY, std::min(at.tick, MAX_NOTE_DELAY), channel, at.row, at.order);
	// Velocity -1 (none) writes no volume; 0 to 255 is written as a set-volume effect.
	if (keyVelocity >= 0 && keyVelocity <= 255)
		editor.writeDirectEffect(VOLUME_PAIR, EFFECT_SET_VOLUME, keyVelocity, channel, at.row, at.order);
	editor.writeDirectNote(note, channel, at.row, at.order);
	tracker.paintPatternView();
}

void RecorderLogic::sendNoteUpToPatternEditor(UxEvent*, int note, PatternEditorControl* view)
{
	if (note < 1 || note > LAST_NOTE)
		return;
	for (int i = 0; i < MAX_HELD_KEYS; i++)
	{
		HeldKey& key = keys[i];
		if (key.note != note)
			continue;
		// Uses the controller stored at the press, so the key-off reaches the controller that
		// played the note even if getInstrumentToPlay has since switched to another one.
		PlayerController& controller = key.controller ? *key.controller : *tracker.getPlayerController();
		PlayerLogic::playNote(controller, (unsigned char)key.channel, PatternTools::getNoteOffNote(), key.instrument, -1);
		if (recordKeyOff && isRecordingLive(controller, *view))
			recordKeyRelease(controller, key, *view);
		key = HeldKey();
	}
}

void RecorderLogic::recordKeyRelease(PlayerController& controller, const HeldKey& key, PatternEditorControl& view)
{
	Position at;
	RecPosProvider(controller).getPosition(at.order, at.row, at.tick);
	followTo(at, view);
	PatternEditor& editor = *view.getPatternEditor();
	// A release on the row of the press puts a key-off effect on that row at tick at least 1 (tick
	// 0 becomes 1). On a later row, a mid-row release with note delay on gets a key-off effect at
	// its tick; any other release writes a key-off note.
	if (at.row == key.row && at.order == key.order)
		editor.writeDirectEffect(EFFECT_PAIR, EFFECT_KEY_OFF, std::max(at.tick, 1), key.channel, key.row, key.order);
	else if (at.tick != 0 && recordNoteDelay)
		editor.writeDirectEffect(EFFECT_PAIR, EFFECT_KEY_OFF, at.tick, key.channel, at.row, at.order);
	else
		editor.writeDirectNote(PatternTools::getNoteOffNote(), key.channel, at.row, at.order);
	tracker.paintPatternView();
}
