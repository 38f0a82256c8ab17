// Note keys: each pressed note plays on a channel chosen by the controller's
// jazz or recording rules, and the channel is remembered so that releasing
// the key sends the key-off there. While the song plays with recording on,
// the note (with velocity and note delay) and its key-off are written into
// the pattern at the position heard when the key moved.
#ifndef TRACKER_RECORDERLOGIC_H
#define TRACKER_RECORDERLOGIC_H

#include <memory>

class PatternEditorControl;
class PlayerController;
class TrackerServices;
class UxEvent;

class RecorderLogic
{
public:
	static constexpr int MAX_HELD_KEYS = 120;
	// Effect numbers written while recording.
	static constexpr int EFFECT_SET_VOLUME = 0x0C;
	static constexpr int EFFECT_NOTE_DELAY = 0x3D;
	static constexpr int EFFECT_KEY_OFF = 0x14;

	explicit RecorderLogic(TrackerServices& tracker);

	void reset();
	// The next recorded note may take the cursor channel.
	void init();
	void initToggleEdit();

	// A consumed event gets id 0, so that the pattern view leaves it.
	void sendNoteDownToPatternEditor(UxEvent* event, int note, PatternEditorControl* view);
	void sendNoteUpToPatternEditor(UxEvent* event, int note, PatternEditorControl* view);

	// Volume of the next played or recorded note, -1 none.
	int keyVelocity = -1;
	bool recordMode = false;
	bool recordKeyOff = true;
	bool recordNoteDelay = false;

private:
	struct HeldKey
	{
		int note = 0;
		int instrument = 0;
		int channel = -1;
		int order = -1;
		int row = -1;
		PlayerController* controller = nullptr;
	};

	struct Position
	{
		int order = -1;
		int row = -1;
		int tick = 0;
	};

	TrackerServices& tracker;
	std::unique_ptr<HeldKey[]> keys;

	bool isRecording(const PatternEditorControl& view) const;
	bool isRecordingLive(PlayerController& controller, const PatternEditorControl& view);
	bool isHeld(int note) const;
	HeldKey* takeEntry(int channel);
	void recordNote(const Position& at, int channel, int note, PatternEditorControl& view);
	void recordKeyRelease(PlayerController& controller, const HeldKey& key, PatternEditorControl& view);
	void followTo(const Position& at, PatternEditorControl& view);
};

#endif
