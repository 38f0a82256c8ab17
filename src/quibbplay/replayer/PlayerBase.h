// The song player without its replay rules: the song, the position, the
// play flags, the tempo state and its 32-bit tick clock, the per-packet time
// records the UI reads to show what is heard, and the start, stop, pause and
// position operations. A player is one device of the master mixer; the
// replay rules live in the derived replayer.
//
// Threads: timerHandler and everything below it run on the audio thread.
// The control operations run on the UI thread without a lock; callers
// bracket changes of the song or the position by pausing the device in the
// master mixer, and simple settings (repeat, idle, options, play mode) are
// plain stores read at the next tick.
#ifndef QUIBBPLAY_PLAYERBASE_H
#define QUIBBPLAY_PLAYERBASE_H

#include "quibbplay/mixer/ChannelMixer.h"
#include "quibbplay/replayer/PlayModeSettings.h"

#include <atomic>
#include <memory>

class XModule;

// The state of a player at the start of one beat packet. Every field is 8
// bits wide; the tick occupies the second word from bit 8 upward. After a
// tick the replayer already points at the next one while the packets still
// sound the last: the third word tells the tick the packet is heard playing.
struct TTimeRecord
{
	// Order position bits 0-7, row 8-15, tempo 16-23, speed 24-31.
	qb_uint32 positionRowTempoSpeed;
	// Main volume bits 0-7, tick counter from bit 8.
	qb_uint32 mainVolumeTick;
	// Heard: order position bits 0-7, row 8-15, tick from bit 16.
	qb_uint32 heardPositionRowTick;
};

// A read-out of one replayer channel for the UI.
struct TPlayerChannelInfo
{
	qb_ubyte note;
	qb_ubyte instrument;
	qb_ubyte volume;
	qb_ubyte panning;
	qb_ubyte numEffects;
	qb_ubyte effects[4];
	qb_ubyte operands[4];
};

class PlayerBase : public ChannelMixer, public PlayModeSettings
{
public:
	// Tempo multiplier in 1/125 units that leaves the tempo as it is.
	static constexpr qb_uint32 NEUTRAL_BPM_SCALE = 125;
	// The mixer voices a player starts with.
	static constexpr qb_uint32 MIXER_CHANNELS = 32;
	// The most song channels a player reads: a pattern holds at most 255.
	static constexpr qb_uint32 MAX_PLAYER_CHANNELS = 256;

	explicit PlayerBase(qb_uint32 frequency);
	~PlayerBase() override;

	qb_sint32 adjustFrequency(qb_uint32 rate) override;
	qb_sint32 setBufferSize(qb_uint32 frames) override;
	// Writes the time record of the packet about to be mixed.
	void timerHandler(qb_sint32 beatIndex) override;

	virtual qb_sint32 allocateStructures() { return 0; }
	virtual void clearEffectMemory() {}
	virtual qb_sint32 getType() const = 0;
	// customPanning: null or one initial panning per song channel.
	virtual void restart(qb_uint32 startPosition = 0, qb_uint32 startRow = 0, bool resetMixer = true,
		const qb_ubyte* customPanning = nullptr, bool playOneRowOnly = false);
	virtual void reset() {}
	virtual void resetAllSpeed() {}
	// The next packet plays a tick, rather than the one where the running
	// tick clock comes round, and the tick after lasts a whole tick: a song
	// started by the user sounds at once. Only while the device is paused.
	void tickOnNextPacket() { bpmCounter = 0u - bpmAdder; }
	// numChannels -1 plays the song header's channel count; patternIndex -1
	// plays the order list, anything else that pattern alone. -1 without a
	// song.
	virtual qb_sint32 startPlaying(XModule* module, bool repeat = false, qb_uint32 startPosition = 0, qb_uint32 startRow = 0,
		qb_sint32 numChannels = -1, const qb_ubyte* customPanning = nullptr, bool idle = false, qb_sint32 patternIndex = -1,
		bool playOneRowOnly = false);
	virtual void setRepeat(bool repeat) { this->repeat.store(repeat, std::memory_order_relaxed); }

	// Readers of time record `index`, the beat packet being heard.
	virtual qb_sint32 getOrder(qb_uint32 index) const;
	virtual qb_sint32 getRow(qb_uint32 index) const;
	virtual void getPosition(qb_sint32& order, qb_sint32& row, qb_uint32 index) const;
	virtual qb_sint32 getLastUnvisitedPosition() const { return lastUnvisitedPosition; }
	virtual void getPosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick, qb_uint32 index) const;
	// The order, row and tick whose sound the packet holds.
	void getHeardPosition(qb_sint32& order, qb_sint32& row, qb_sint32& tick, qb_uint32 index) const;
	virtual qb_sint64 getSyncCount() const { return syncCount; }
	virtual void nextPattern();
	virtual void lastPattern();
	virtual void setPatternPos(qb_uint32 position, qb_uint32 row, bool resetChannels, bool resetFX);
	// Does not recompute the tick clock; a caller that changes the tempo of
	// a running song calls updateTickAdder right afterwards.
	virtual void setTempo(qb_sint32 bpm);
	virtual void setSpeed(qb_sint32 ticks);
	// The live value while stopped or idle, else that of time record index.
	virtual qb_sint32 getTempo(qb_uint32 index) const;
	virtual qb_sint32 getSpeed(qb_uint32 index) const;
	virtual bool grabChannelInfo(qb_sint32 channel, TPlayerChannelInfo& channelInfo) const;
	// volume -1: the sample's own.
	virtual void playNote(qb_ubyte channel, qb_sint32 note, qb_sint32 instrument, qb_sint32 volume = -1) {}
	virtual void setPanning(qb_ubyte channel, qb_ubyte panning) {}

	qb_sint32 kick();
	qb_sint32 stopPlaying();
	qb_sint32 pausePlaying();
	qb_sint32 resumePlaying(bool unpause);
	bool isEnabled(PlayModeOptions option) const;
	void enable(PlayModeOptions option, bool on);
	void setPlayMode(PlayModes mode) { playMode.store(mode, std::memory_order_relaxed); }
	PlayModes getPlayMode() const { return playMode.load(std::memory_order_relaxed); }

	// The tick clock's adder for a tempo and a tempo scale: a tick every
	// 625 / c packets, c = tempo * scale * 256 / 32000; c = 0 ticks as c = 1.
	static qb_uint32 tickAdder(qb_uint32 tempo, qb_uint32 scale);
	// bpmAdder from the current tempo and tempo scale.
	void updateTickAdder();

	XModule* getModule() const { return module; }
	bool hasSongHalted() const { return halted.load(std::memory_order_relaxed); }
	bool isRepeating() const { return repeat.load(std::memory_order_relaxed); }
	void setIdle(bool idle) { this->idle.store(idle, std::memory_order_relaxed); }
	bool isIdle() const { return idle.load(std::memory_order_relaxed); }
	bool isPlayerPaused() const { return paused; }
	void setPatternToPlay(qb_sint32 pattern) { patternToPlay.store(pattern, std::memory_order_relaxed); }
	qb_sint32 getPatternToPlay() const { return patternToPlay.load(std::memory_order_relaxed); }
	void setResetOnStop(bool on) { resetOnStop.store(on, std::memory_order_relaxed); }
	void setResetMainVolumeOnStartPlay(bool on) { resetMainVolumeOnStartPlay = on; }
	// The main volume of time record index.
	qb_sint32 getMainVolume(qb_uint32 index) const;
	// The live main volume (0..255); set it only while the device is paused.
	qb_sint32 getCurrentMainVolume() const { return mainVolume; }
	void setCurrentMainVolume(qb_sint32 volume) { mainVolume = volume; }
	qb_sint32 getBpmScale() const { return bpmScale; }
	qb_uint32 getNumTimeRecords() const { return timeRecordCount; }
	qb_uint32 getPlayerNumChannels() const { return numChannels; }

protected:
	XModule* module;
	std::unique_ptr<TTimeRecord[]> timeRecords;
	qb_uint32 timeRecordCount;
	std::atomic<bool> paused;
	std::atomic<bool> halted;
	std::atomic<bool> repeat;
	std::atomic<bool> idle;
	bool playOneRowOnly;
	std::atomic<bool> resetOnStop;
	bool resetMainVolumeOnStartPlay;
	qb_uint32 numChannels;
	// The UI thread reads it while the song plays.
	std::atomic<qb_sint32> mainVolume;
	qb_sint32 speed;
	qb_sint32 tempo;
	qb_sint32 bpmScale;
	qb_sint32 tickCounter;
	qb_sint32 row;
	qb_sint32 position;
	// The tick last played, packed as the records hold it.
	qb_uint32 heard;
	qb_sint64 syncCount;
	qb_sint32 lastUnvisitedPosition;
	qb_uint32 bpmAdder;
	qb_uint32 bpmCounter;
	std::atomic<qb_sint32> patternToPlay;

	// Packets per mix buffer plus one: the count of per-packet records.
	qb_uint32 packetRecordCount() const { return bufferSize / beatPacketSize + 1; }
	// Called as a tick plays: it is heard until the next one plays.
	void markHeard();
	void writeTimeRecord(qb_uint32 index);
	// After the packet's step: the tick last played.
	void writeHeardRecord(qb_uint32 index);
	// After a move from outside: the new position counts as heard.
	void writeAllTimeRecords();
	const TTimeRecord& timeRecord(qb_uint32 index) const;

private:
	// Reallocates the time records when the packets per buffer changed.
	void resizeTimeRecords();
	bool canSetPosition() const;
};

#endif
