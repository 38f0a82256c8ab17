/*
 * Checks how a live key travels from the recorder to the pattern: whether it sounds, whether it is
 * written, and whether the key event is consumed, across edit mode, focus, record mode and
 * playback state. SetUp gives sample 0 a looping square wave, starts playback and arms channel 3,
 * so every test begins with a voice that can be heard. The helpers press and release through the
 * recorder, mix buffers until a chosen row and tick is heard, and switch mode and focus.
 */
#include "PlayLogicFixture.h"

#include "tracker/editing/PatternEditor.h"

#include "quibbplay/model/XModule.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <algorithm>

namespace
{
constexpr int NOTE = 60;
constexpr int CHANNEL = 3;

class RecorderLogicTest : public PlayLogicFixture
{
protected:
	void SetUp() override
	{
		XModule& song = *document.getModule();
		TXMSample& sample = song.samples[0];
		sample.data = song.allocSampleMem(4096);
		for (int i = 0; i < 4096; i++)
			sample.data[i] = (qb_ubyte)(i % 64 < 32 ? 90 : -90);
		sample.length = 4096;
		sample.loopLength = 4096;
		sample.type = TXMSample::TYPE_LOOP_FORWARD;
		sample.volume = 64;
		document.finishSamples();
		startPlayback();
		// A tick lasts longer than a buffer: every tick is heard.
		controller->setSpeed(32, 6);
		view->setChannel(CHANNEL, 0);
		// The armed channel: live notes are recorded there.
		controller->recordChannel(CHANNEL, true);
		controller->setMultiChannelKeyJazz(false);
	}

	// Returns whether the event was consumed.
	bool press(int note)
	{
		UxEvent event(EventKeyPress);
		recorder.sendNoteDownToPatternEditor(&event, note, view);
		// The recorder marks a consumed key by setting the event's id to EventInvalid.
		return event.getID() == EventInvalid;
	}
	bool release(int note)
	{
		UxEvent event(EventKeyRelease);
		recorder.sendNoteUpToPatternEditor(&event, note, view);
		return event.getID() == EventInvalid;
	}
	// A keyed voice of instrument 1, after the next tick has taken the
	// ring's notes.
	bool sounds(int channel)
	{
		mix(2);
		const PlayerSTD::TModuleChannel* state = controller->getPlayer()->getModuleChannel(channel);
		// A voice counts only if the player's channel state (instrument 1, key on) and the mixer
		// channel agree. A null state counts as silent.
		return state && state->instrument == 1 && state->keyOn && controller->getPlayer()->getChannels()[channel].isPlaying();
	}
	// Mixes until row and tick (of order, unless -1) are heard.
	Heard reach(int row, int tick, int order = -1)
	{
		// The search gives up after 4000 buffers. ADD_FAILURE is non-fatal, so the test goes on
		// from wherever playback is.
		for (int i = 0; i < 4000; i++)
		{
			const Heard at = heard();
			if (at.row == row && at.tick == tick && (order < 0 || at.order == order))
				return at;
			mix(1);
		}
		ADD_FAILURE() << "row " << row << " tick " << tick << " never heard";
		return heard();
	}
	void setMode(EditModes mode, bool focused)
	{
		view->switchEditMode(mode);
		UxEvent focus(focused ? EventFocusInQuiet : EventFocusOutQuiet);
		view->dispatchEvent(&focus);
	}
};

enum State
{
	Stopped,
	Song,
	PatternPlay,
	RowOnly
};

// One row of the rule table. inner is the cursor's column within the channel (0 the note, 3 the
// volume column). played, written and consumed are the expected outcomes of one press at row 4.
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

TEST_F(RecorderLogicTest, KeysFollowTheRecordingRules)
{
	for (const RuleCase& c : ruleCases)
	{
		SCOPED_TRACE(c.name);
		// Every case starts stopped, with the six bytes of row 4 on the armed channel cleared in
		// every pattern, so a note written by an earlier case cannot pass for this one's.
		logic.stopSong();
		for (int p = 0; p < ORDERS; p++)
			std::fill_n(document.getModule()->patterns[p].cell(4, CHANNEL), 6, 0);
		setMode(c.mode, c.focus);
		recorder.recordMode = c.recordMode;
		follow = c.follow;
		selectOrder(1);
		view->setRow(1);
		view->setChannel(CHANNEL, c.inner);
		if (c.state == Song)
			logic.playSong();
		else if (c.state == PatternPlay)
			logic.playPattern();
		else if (c.state == RowOnly)
			logic.playPosition(true);
		// The cursor sits on row 1, but in song and pattern play the press comes at row 4, tick 1.
		// A written note therefore has to land on the heard row.
		if (c.state == Song || c.state == PatternPlay)
			reach(4, 1);
		EXPECT_EQ(c.consumed, press(NOTE));
		EXPECT_EQ(c.played, sounds(CHANNEL));
		EXPECT_EQ(c.written ? NOTE : 0, document.getModule()->patterns[1].cell(4, CHANNEL)[0]);
		// Releasing matters because a held key is not played again, which would upset the next
		// case's press.
		release(NOTE);
	}
}

TEST_F(RecorderLogicTest, HeldKeysAndChordsOnVirtualChannels)
{
	controller->setUseVirtualChannels(true);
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
	EXPECT_FALSE(sounds(33));
	EXPECT_TRUE(sounds(32));
	EXPECT_TRUE(sounds(34));
	press(64);
	EXPECT_TRUE(sounds(35));
	// Only notes 1..96 are released; the key-off note is never pressed.
	EXPECT_FALSE(release(0));
	EXPECT_FALSE(press(121));
	EXPECT_FALSE(sounds(36));
	// Even when stopped, key jazz goes on taking the next virtual channel, here 36.
	logic.stopSong();
	press(60);
	EXPECT_TRUE(sounds(36));
}

TEST_F(RecorderLogicTest, LiveNotesAndKeyOffsLandOnTheHeardRow)
{
	setMode(EditModeFastTracker2, false);
	recorder.recordMode = true;
	recorder.recordNoteDelay = true;
	selectOrder(0);
	logic.playSong();
	const qb_ubyte* cell = document.getModule()->patterns[1].cell(2, CHANNEL);

	// Pressed at tick 3 of row 2 of order 1 and released at tick 4.
	recorder.keyVelocity = 0x40;
	reach(2, 3, 1);
	EXPECT_TRUE(press(NOTE));
	recorder.keyVelocity = -1;
	EXPECT_EQ(NOTE, cell[0]);
	EXPECT_EQ(1, cell[1]);
	EXPECT_EQ(0x0C, cell[2]);
	EXPECT_EQ(0x40, cell[3]);
	EXPECT_EQ(RecorderLogic::EFFECT_NOTE_DELAY, cell[4]);
	EXPECT_EQ(3, cell[5]);
	// The cursor follows to the heard row 2.
	EXPECT_EQ(2, document.getPatternEditor()->cursor.row);
	EXPECT_TRUE(document.hasChanged());
	reach(2, 4);
	// A release on the row the note was written on is not consumed. Its key-off effect at tick 4
	// replaces the note-delay effect.
	EXPECT_FALSE(release(NOTE));
	EXPECT_EQ(RecorderLogic::EFFECT_KEY_OFF, cell[4]);
	EXPECT_EQ(4, cell[5]);

	// Released on later rows: Kxx with the tick, or a key-off note on a
	// row's first tick.
	reach(5, 0);
	press(NOTE);
	reach(6, 2);
	release(NOTE);
	const qb_ubyte* later = document.getModule()->patterns[1].cell(6, CHANNEL);
	EXPECT_EQ(RecorderLogic::EFFECT_KEY_OFF, later[4]);
	EXPECT_EQ(2, later[5]);
	// A press on tick 0 of row 5 writes no delay effect.
	EXPECT_EQ(0, document.getModule()->patterns[1].cell(5, CHANNEL)[4]);
	press(NOTE);
	reach(7, 0);
	release(NOTE);
	// A release on a row's first tick writes the key-off note 121 instead of an effect.
	EXPECT_EQ(121, document.getModule()->patterns[1].cell(7, CHANNEL)[0]);
	EXPECT_TRUE(called("position 1 7"));
}
}
