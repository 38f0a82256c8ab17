// The recording scenarios of the play and record logic, written once for
// any host of it: the scripted host of the play-logic fixture and the real
// Tracker. The host holds a song of three orders playing patterns 0, 1 and
// 2 of 8 rows, with instrument 1 on channel 0 of each row 0, its audio
// mixed buffer by buffer on request.
#ifndef QUIBBTEST_TRACKER_RECORDINGSCENARIOS_H
#define QUIBBTEST_TRACKER_RECORDINGSCENARIOS_H

#include "app/views/PatternEditorControl.h"

class ModuleEditor;
class PlayerController;
class PlayerLogic;
class RecorderLogic;

class RecordingScenarios
{
public:
	virtual ~RecordingScenarios() = default;

	// Notes pressed in each edit mode, with and without the view's focus,
	// record mode and following, stopped or playing the song, the pattern
	// or a row: whether they sound, are written and are consumed.
	void keysFollowTheRecordingRules();
	// Three notes held on virtual channels; a held key is not replayed.
	void heldKeysAndChordsOnVirtualChannels();
	// A live note with its velocity and note delay, and its key-off as
	// Kxx or a key-off note, on the row and tick heard. Ends with the last
	// key-off on row 7 of order 1.
	void liveNotesAndKeyOffsLandOnTheHeardRow();

protected:
	// The host's parts.
	virtual ModuleEditor& song() = 0;
	virtual PlayerController& player() = 0;
	virtual PatternEditorControl& patternView() = 0;
	virtual PlayerLogic& playLogic() = 0;
	virtual RecorderLogic& recordLogic() = 0;
	virtual void mixBuffers(int buffers) = 0;
	// Gives the pattern view the focus, or takes it away.
	virtual void focusView(bool focused) = 0;
	virtual void followSong(bool follow) = 0;
	// The order-list entry and the pattern it names become current.
	virtual void moveToOrder(int order) = 0;
	// Live notes from here on take the virtual channels, from channel 32.
	virtual void playOnVirtualChannels() = 0;

	// With the audio started: a looped square as sample 0 of instrument 1,
	// ticks longer than a buffer (every tick is heard), the cursor on the
	// armed channel, live notes on one channel.
	void prepareRecording();

private:
	struct Position
	{
		int order, row, tick;
	};

	// Whether the event was consumed.
	bool press(int note);
	bool release(int note);
	// A keyed voice of instrument 1, after the next tick has taken the
	// ring's notes.
	bool sounds(int channel);
	// Mixes until row and tick (of order, unless -1) are heard.
	Position reach(int row, int tick, int order = -1);
	Position heard();
	void setMode(EditModes mode, bool focused);
	const qb_ubyte* cell(int pattern, int row);
};

#endif
