// The user interface's only handle on the playback of one document: one
// replayer that sits as a device in the program's master mixer. It plays the
// song, a pattern or a row, stops and continues, queues the next order or
// pattern, keeps tempo, mute, record and panning per channel, plays live
// notes on virtual channels and sample previews on the preview channel, and
// answers the views' questions about what is heard.
//
// Channels: 0..P-1 the song's, P..P+V-1 live notes (virtual channels), P+V
// spare, P+V+1 the sample preview.
//
// Threads: everything runs on the UI thread except applyQueuedPosition and
// the status tracker's tick, which run on the audio thread. No lock is
// shared with it: changes the replayer must not see half-done are made with
// the device paused in the master mixer, live notes cross through the
// tracker's ring, and the queued position is one atomic word.
#ifndef TRACKER_EDITING_PLAYERCONTROLLER_H
#define TRACKER_EDITING_PLAYERCONTROLLER_H

#include "quibbplay/core/BasicTypes.h"
#include "quibbplay/mixer/ChannelMixer.h"

#include <atomic>
#include <memory>

class MasterMixer;
class ModuleEditor;
class PlayerSTD;
class PlayerStatusTracker;
class XModule;
struct PlayerCriticalSection;
struct TEnvelope;
struct TXMSample;

class PlayerController
{
public:
	enum PlayModes
	{
		PlayModeProTracker2 = 1,
		PlayModeProTracker3 = 2,
		PlayModeFastTracker2 = 4
	};

	enum PlayModeOptions
	{
		PlayModeOptionPanning8xx = 1,
		PlayModeOptionPanningE8x = 2,
		PlayModeOptionForcePTPitchLimit = 4
	};

	class SampleDataFetcher
	{
	public:
		virtual ~SampleDataFetcher() = default;
		virtual void fetchSampleData(int value) = 0;
	};

	static constexpr int MAX_CHANNELS = 256;
	static constexpr int SCOPE_BUFFER_SIZE = 1024;
	static constexpr int MIN_BPM = 32;
	static constexpr int MAX_BPM = 255;
	static constexpr int MIN_TICKS = 1;
	static constexpr int MAX_TICKS = 31;

	PlayerController(MasterMixer* mixer, bool noScopeBuffer);
	~PlayerController();

	PlayerController(const PlayerController&) = delete;
	PlayerController& operator=(const PlayerController&) = delete;

	void attachModuleEditor(ModuleEditor* document);
	// False (nothing changed) for a total above 256 channels.
	bool reallocateChannels(int playerChannels, int virtualChannels);
	void setUseVirtualChannels(bool on);

	PlayerCriticalSection* getCriticalSection() const { return criticalSection.get(); }
	ModuleEditor* getModuleEditor() const { return document; }
	PlayerSTD* getPlayer() const { return player.get(); }

	// Transport.
	void playSong(int startOrder, int startRow, const qb_ubyte* mutes);
	void playPattern(int pattern, int order, int row, const qb_ubyte* mutes, bool rowOnly = false);
	void stop(bool resetMainVolume = true);
	void continuePlaying(bool assureResumed);
	void continuePlaying() { continuePlaying(true); }
	void restartPlaying();
	void suspendPlayer(bool resetMainVolume, bool stopPlayback);
	void resumePlayer(bool continuePlayback);
	void assureNotSuspended();
	// The critical section of the lent record: the song is not read by the
	// audio thread between the two. Entering pauses and stops the player
	// unless it is paused already; leaving restarts it only when entering
	// paused it. Entering twice, then leaving once, ends the section.
	void enterCriticalSection();
	void leaveCriticalSection();
	bool isSuspended() const { return suspended; }
	void pause();
	void unpause();
	bool isPlaying() const;
	bool isActive() const;
	bool isPaused() const;
	bool isPlayingRowOnly() const;
	bool isPlayingPattern(int pattern) const;
	bool isPlayingPattern() const { return patternPlay.load(std::memory_order_relaxed); }

	void setNextOrderToPlay(int order);
	int getNextOrderToPlay() const;
	void setNextPatternToPlay(int pattern);
	int getNextPatternToPlay() const;
	void setCurrentPatternIndex(int pattern);
	int getCurrentPatternIndex() const { return currentPattern.load(std::memory_order_relaxed); }
	void setPatternPos(int order, int row);
	void getContinuePosition(int& order, int& row) const { order = continueOrder; row = continueRow; }

	// Tempo.
	void getSpeed(int& bpm, int& ticksPerRow) const;
	void setSpeed(int bpm, int ticksPerRow, bool storeInSong = true);
	void readjustSpeed(bool storeInSong = true);
	int getSongMainVolume() const;
	void resetMainVolume();
	float getPlayTime() const;
	void resetPlayTimeCounter();

	// Channels.
	void muteChannel(int channel, bool mute);
	bool isChannelMuted(int channel) const;
	void recordChannel(int channel, bool record);
	bool isChannelRecording(int channel) const;
	void setPanning(qb_ubyte channel, qb_ubyte panning);
	qb_ubyte getPanning(qb_ubyte channel) const { return panning[channel]; }
	void resetFirstPlayingChannel();
	int getNextPlayingChannel(int cursorChannel);
	void initRecording() { firstRecord = true; }
	int getNextRecordingChannel(int channel);
	int getAllNumPlayingChannels() const;
	int getPlayerNumPlayingChannels() const;
	int getNumPlayerChannels() const { return playerChannels; }
	int getNumVirtualChannels() const { return virtualChannels; }
	int getTotalChannels() const { return totalChannels; }
	int getPreviewChannel() const { return playerChannels + virtualChannels + 1; }
	void setMultiChannelKeyJazz(bool on) { multiChannelKeyJazz = on; }
	bool getMultiChannelKeyJazz() const { return multiChannelKeyJazz; }
	void setMultiChannelRecord(bool on) { multiChannelRecord = on; }
	bool getMultiChannelRecord() const { return multiChannelRecord; }

	// Live notes and previews.
	void playNote(qb_ubyte channel, int note, int instrument, int volume = -1);
	void playSample(const TXMSample& sample, int note, int start = -1, int end = -1);
	void stopSample();
	void stopInstrument(int instrument);

	// Play modes.
	void switchPlayMode(PlayModes mode, bool setDefaultOptions = true);
	PlayModes getPlayMode() const;
	void enablePlayModeOption(PlayModeOptions option, bool on);
	bool isPlayModeOptionEnabled(PlayModeOptions option) const;

	// What is heard now, for the views.
	int getCurrentSamplePosition() const;
	int getCurrentBeatIndex() const;
	void getPosition(int& order, int& row) const;
	void getPosition(int& order, int& row, int& tick) const;
	bool hasSampleData(unsigned channel) const;
	bool isNotePlaying(int instrument, int channel, int& note, bool& muted) const;
	bool isSamplePlaying(const TXMSample& sample, int channel, int& position, int& volume, int& panning) const;
	bool isEnvelopePlaying(const TEnvelope& envelope, int type, int channel, int& position) const;
	void grabSampleData(unsigned channel, int count, int factor, SampleDataFetcher& fetcher);

	// Audio thread, at a pattern end: hands a queued order to the replayer
	// or switches to a queued pattern.
	void applyQueuedPosition(PlayerSTD& player, qb_sint32& nextPosition);

private:
	// One atomic word holds the queued order or pattern (never both).
	static constexpr int QUEUE_NONE = -1;
	static constexpr int QUEUE_PATTERN = 0x10000;

	class TransportBracket;

	MasterMixer* mixer;
	std::unique_ptr<PlayerStatusTracker> statusTracker;
	std::unique_ptr<PlayerSTD> player;
	ModuleEditor* document;
	XModule* module;
	std::unique_ptr<PlayerCriticalSection> criticalSection;
	std::atomic<bool> patternPlay;
	bool rowOnly;
	std::atomic<int> currentPattern;
	std::atomic<int> queued;
	int continueOrder;
	int continueRow;
	bool continuePatternPlay;
	bool suspended;
	qb_ubyte panning[MAX_CHANNELS];
	bool mutes[MAX_CHANNELS];
	bool records[MAX_CHANNELS];
	bool firstRecord;
	int jazzCursor;
	int playerChannels;
	int virtualChannels;
	int totalChannels;
	bool useVirtualChannels;
	bool multiChannelKeyJazz;
	bool multiChannelRecord;
	std::unique_ptr<qb_sint32[]> scopeBuffer;
	int scopeBufferSize;
	// The mixer's resampler kind, built for the scopes when first needed.
	std::unique_ptr<ChannelMixer::ResamplerBase> scopeResampler;
	int scopeResamplerType;

	bool hasSong() const { return player && module; }
	bool isStarted() const;
	void reallocChannels();
	void applyMutes();
	void takeMutes(const qb_ubyte* mutes);
	void startSong(int pattern, int order, int row, const qb_ubyte* mutes, bool rowOnly);
	int audibleBeatIndex() const;
	void stopVoice(int channel);
	bool isLiveBlock(const qb_sbyte* data, qb_sint32 length) const;
	bool setUpScopeVoice(unsigned channel, int count, int factor, ChannelMixer::TMixerChannel& voice) const;
	bool feedResampled(ChannelMixer::TMixerChannel& voice, int count, SampleDataFetcher& fetcher);
	static void feedWalked(const ChannelMixer::TMixerChannel& voice, int count, SampleDataFetcher& fetcher);
};

#endif
