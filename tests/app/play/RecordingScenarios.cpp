/*
 * Drives RecorderLogic through a host's abstract parts. Keys go to the pattern view as press and
 * release events, and audio is mixed until a chosen row and tick are heard. Results are read back
 * from the player's channel state and from the cells of CHANNEL. prepareRecording must run first,
 * with the audio started.
 */
#include "RecordingScenarios.h"

#include "editing/LoopedSquare.h"

#include "app/play/PlayerLogic.h"
#include "app/play/RecorderLogic.h"
#include "editing/ModuleEditor.h"
#include "editing/PlayerController.h"

#include "quibbplay/model/XModule.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr int NOTE = 60;
// The armed channel, where the cursor stands and where every cell is read.
constexpr int CHANNEL = 3;
constexpr int ORDERS = 3;

enum State
{
	Stopped,
	Song,
	PatternPlay,
	RowOnly
};

// inner is the cursor's position within the channel. played, written and consumed say whether the
// note sounds, whether it lands on row 4 of pattern 1, and whether the key event is consumed.
struct RuleCase
{
	const char* name;
	EditModes mode;
	bool focus;
	bool recordMode;
	State state;
	bool follow;
	int inner;
	bool played;
	bool written;
	bool consumed;
};

const RuleCase ruleCases[] = {
	{"own mode, focus, stopped: the view writes", EditModeDefault, true, false, Stopped, true, 0, true, false, false},
	{"own mode, focus, stopped, volume column", EditModeDefault, true, false, Stopped, true, 3, false, false, false},
	{"own mode without focus: jazz", EditModeDefault, false, false, Stopped, true, 3, true, false, false},
	{"own mode without focus, song", EditModeDefault, false, false, Song, true, 0, true, false, false},
	{"FT2 without record mode: jazz", EditModeFastTracker2, true, false, Song, true, 3, true, false, false},
	{"FT2 recording, song", EditModeFastTracker2, false, true, Song, true, 0, true, true, true},
	{"FT2 recording, song, volume column", EditModeFastTracker2, false, true, Song, true, 3, false, false, false},
	{"FT2 recording, song, not following", EditModeFastTracker2, false, true, Song, false, 0, true, false, false},
	{"own mode recording, pattern", EditModeDefault, true, false, PatternPlay, true, 0, true, true, true},
	{"own mode recording, row only", EditModeDefault, true, false, RowOnly, true, 0, true, false, false},
	{"FT2 recording, stopped", EditModeFastTracker2, true, true, Stopped, true, 0, true, false, false},
};
}

void RecordingScenarios::prepareRecording()
{
	putLoopedSquare(song(), 4096, 64, 90);
	// Ticks longer than a buffer let reach() stop on every tick.
	player().setSpeed(32, 6);
	patternView().setChannel(CHANNEL, 0);
	// The armed channel: live notes are recorded there.
	player().recordChannel(CHANNEL, true);
	player().setMultiChannelKeyJazz(false);
}

bool RecordingScenarios::press(int note)
{
	UxEvent event(EventKeyPress);
	recordLogic().sendNoteDownToPatternEditor(&event, note, &patternView());
	// A consumed event has its ID set to EventInvalid; that is the only consumption signal used
	// here.
	return event.getID() == EventInvalid;
}

bool RecordingScenarios::release(int note)
{
	UxEvent event(EventKeyRelease);
	recordLogic().sendNoteUpToPatternEditor(&event, note, &patternView());
	return event.getID() == EventInvalid;
}

bool RecordingScenarios::sounds(int channel)
{
	// Two buffers give the next tick the chance to take the queued notes.
	mixBuffers(2);
	const PlayerSTD::TModuleChannel* state = player().getPlayer()->getModuleChannel(channel);
	// A voice counts only with instrument 1 keyed on and its mixer channel playing.
	return state && state->instrument == 1 && state->keyOn && player().getPlayer()->getChannels()[channel].isPlaying();
}

RecordingScenarios::Position RecordingScenarios::heard()
{
	Position at{};
	player().getPosition(at.order, at.row, at.tick);
	return at;
}

RecordingScenarios::Position RecordingScenarios::reach(int row, int tick, int order)
{
	// After 4000 buffers the failure is recorded without aborting, and the current position is
	// returned.
	for (int i = 0; i < 4000; i++)
	{
		const Position at = heard();
		if (at.row == row && at.tick == tick && (order < 0 || at.order == order))
			return at;
		mixBuffers(1);
	}
	ADD_FAILURE() << "row " << row << " tick " << tick << " never heard";
	return heard();
}

void RecordingScenarios::setMode(EditModes mode, bool focused)
{
	patternView().switchEditMode(mode);
	focusView(focused);
}

const qb_ubyte* RecordingScenarios::cell(int pattern, int row)
{
	return song().getModule()->patterns[pattern].cell((qb_uint32)row, CHANNEL);
}

void RecordingScenarios::keysFollowTheRecordingRules()
{
	for (const RuleCase& c : ruleCases)
	{
		SCOPED_TRACE(c.name);
		playLogic().stopSong();
		// The six bytes of row 4 on CHANNEL are cleared in patterns 0 to 2, so a note written by
		// an earlier case is not counted.
		for (int p = 0; p < ORDERS; p++)
			std::fill_n(song().getModule()->patterns[p].cell(4, CHANNEL), 6, 0);
		setMode(c.mode, c.focus);
		recordLogic().recordMode = c.recordMode;
		followSong(c.follow);
		// Order 1, so a written note lands in pattern 1.
		moveToOrder(1);
		patternView().setRow(1);
		patternView().setChannel(CHANNEL, c.inner);
		if (c.state == Song)
			playLogic().playSong();
		else if (c.state == PatternPlay)
			playLogic().playPattern();
		else if (c.state == RowOnly)
			playLogic().playPosition(true);
		// Playing cases wait for tick 1 of row 4, where a recorded note must land.
		if (c.state == Song || c.state == PatternPlay)
			reach(4, 1);
		EXPECT_EQ(c.consumed, press(NOTE));
		EXPECT_EQ(c.played, sounds(CHANNEL));
		EXPECT_EQ(c.written ? NOTE : 0, cell(1, 4)[0]);
		// Releasing keeps the key from staying held into the next case.
		release(NOTE);
	}
}

void RecordingScenarios::heldKeysAndChordsOnVirtualChannels()
{
	playOnVirtualChannels();
	setMode(EditModeDefault, false);
	const int notes[] = {60, 64, 67};
	for (int note : notes)
		EXPECT_FALSE(press(note));
	for (int channel : {32, 33, 34})
		EXPECT_TRUE(sounds(channel)) << channel;
	// A held key is not replayed: the next chord note takes channel 35.
	press(64);
	EXPECT_FALSE(sounds(35));
	release(64);
	// The release frees only note 64's channel, 33.
	EXPECT_FALSE(sounds(33));
	EXPECT_TRUE(sounds(32));
	EXPECT_TRUE(sounds(34));
	press(64);
	// The re-pressed note takes the next channel, 35, not the freed 33.
	EXPECT_TRUE(sounds(35));
	// Only notes 1..96 are released; the key-off note is never pressed.
	EXPECT_FALSE(release(0));
	EXPECT_FALSE(press(121));
	EXPECT_FALSE(sounds(36));
	// After the stop a new note still moves on, to channel 36.
	playLogic().stopSong();
	press(60);
	EXPECT_TRUE(sounds(36));
}

void RecordingScenarios::liveNotesAndKeyOffsLandOnTheHeardRow()
{
	setMode(EditModeFastTracker2, false);
	RecorderLogic& recorder = recordLogic();
	recorder.recordMode = true;
	recorder.recordNoteDelay = true;
	moveToOrder(0);
	playLogic().playSong();
	const qb_ubyte* pressed = cell(1, 2);

	// Pressed at tick 3 of row 2 of order 1 and released at tick 4.
	recorder.keyVelocity = 0x40;
	reach(2, 3, 1);
	EXPECT_TRUE(press(NOTE));
	recorder.keyVelocity = -1;
	// Pressed on tick 3, the note is written on row 2 with instrument 1 and the velocity, and a
	// note-delay effect holds tick 3.
	EXPECT_EQ(NOTE, pressed[0]);
	EXPECT_EQ(1, pressed[1]);
	EXPECT_EQ(0x0C, pressed[2]);
	EXPECT_EQ(0x40, pressed[3]);
	EXPECT_EQ(RecorderLogic::EFFECT_NOTE_DELAY, pressed[4]);
	EXPECT_EQ(3, pressed[5]);
	EXPECT_EQ(2, song().getPatternEditor()->cursor.row);
	EXPECT_TRUE(song().hasChanged());
	reach(2, 4);
	// Released on the same row, the note-delay effect is replaced by a key-off effect at tick 4;
	// the release is not consumed.
	EXPECT_FALSE(release(NOTE));
	EXPECT_EQ(RecorderLogic::EFFECT_KEY_OFF, pressed[4]);
	EXPECT_EQ(4, pressed[5]);

	// Released on later rows: Kxx with the tick, or a key-off note on a
	// row's first tick.
	reach(5, 0);
	press(NOTE);
	reach(6, 2);
	release(NOTE);
	// Released at tick 2 of row 6, the key-off effect goes on row 6, not on row 5 where the note
	// started.
	EXPECT_EQ(RecorderLogic::EFFECT_KEY_OFF, cell(1, 6)[4]);
	EXPECT_EQ(2, cell(1, 6)[5]);
	EXPECT_EQ(0, cell(1, 5)[4]);
	press(NOTE);
	reach(7, 0);
	release(NOTE);
	// A release on tick 0 of row 7 writes key-off note 121 into the note byte instead.
	EXPECT_EQ(121, cell(1, 7)[0]);
}
