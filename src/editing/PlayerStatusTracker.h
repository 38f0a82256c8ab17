// The replayer's listener on the audio thread. It drains the ring through
// which the UI thread hands live notes and sample previews to the replayer,
// and applies a queued order or pattern at a pattern end.
//
// The ring has one writer (the UI thread) and one reader (the audio
// thread) and no lock: a slot is written completely before the write
// counter is published (release) and read only after the reader has seen
// that counter (acquire). With 128 events pending the writer drops the new
// one, so it never rewrites a slot the reader may be reading.
#ifndef TRACKER_EDITING_PLAYERSTATUSTRACKER_H
#define TRACKER_EDITING_PLAYERSTATUSTRACKER_H

#include "quibbplay/replayer/PlayerSTD.h"

#include <atomic>

class PlayerController;
struct TXMSample;

class PlayerStatusTracker : public PlayerSTD::StatusEventListener
{
public:
	static constexpr int RING_SIZE = 128;

	enum EventKinds
	{
		EventNote = 1,
		EventSample = 2
	};

	explicit PlayerStatusTracker(PlayerController& controller);

	// UI thread. False when the ring is full and the event was dropped.
	bool queueNote(int channel, int note, int instrument, int volume);
	bool queueSample(int channel, const TXMSample& sample, int note, int start, int end);

	// Audio thread.
	void playerTickStarted(PlayerSTD& player, XModule& module) override;
	void patternEndReached(PlayerSTD& player, XModule& module, qb_sint32& nextPosition) override;

private:
	struct Event
	{
		qb_ubyte kind;
		int note;
		int channel;
		int instrument;
		int volume;
		int start;
		int end;
		const TXMSample* sample;
		// The sample's data when queued: a preview whose sample lost or
		// changed its data meanwhile is dropped.
		const qb_ubyte* data;
	};

	PlayerController& controller;
	Event ring[RING_SIZE];
	std::atomic<unsigned> readCounter;
	std::atomic<unsigned> writeCounter;

	// The free slot, or null when the ring is full.
	Event* reserve();
	void publish();
	static void playNote(PlayerSTD& player, Event& event);
	static void playSample(PlayerSTD& player, Event& event);
};

#endif
