/*
 * Carries notes and sample previews from the UI thread into the replayer on the audio thread,
 * through a fixed ring indexed by two free-running counters. The queue methods reserve the slot at
 * the write counter, fill it, then publish it. playerTickStarted plays each published event at the
 * start of a tick and advances the read counter after each one. At a pattern end, the controller
 * applies its queued position.
 */
#include "editing/PlayerStatusTracker.h"

#include "editing/PlayerController.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

namespace
{
const int PREVIEW_PANNING = 128;
const int PREVIEW_VOLUME_SCALE = 512;
const int SAMPLE_VOLUME_MAX = 255;
}

PlayerStatusTracker::PlayerStatusTracker(PlayerController& controller) :
	controller(controller),
	ring(),
	readCounter(0),
	writeCounter(0)
{
}

PlayerStatusTracker::Event* PlayerStatusTracker::reserve()
{
	const unsigned written = writeCounter.load(std::memory_order_relaxed);
	// The counters are unsigned and wrap, so their difference stays the pending count: a write
	// count of 2 and a read count of 4294967294 give 4. Because 2^32 is a multiple of 128, the
	// slot index stays continuous across the wrap.
	if (written - readCounter.load(std::memory_order_acquire) >= (unsigned)RING_SIZE)
		return nullptr;
	return &ring[written % RING_SIZE];
}

void PlayerStatusTracker::publish()
{
	// Only the writer changes this counter, so a relaxed load is enough; the release store makes
	// the slot's contents visible first.
	writeCounter.store(writeCounter.load(std::memory_order_relaxed) + 1, std::memory_order_release);
}

bool PlayerStatusTracker::queueNote(int channel, int note, int instrument, int volume)
{
	Event* event = reserve();
	if (!event)
		return false;
	*event = Event{EventNote, note, channel, instrument, volume, -1, -1, nullptr, nullptr};
	publish();
	return true;
}

bool PlayerStatusTracker::queueSample(int channel, const TXMSample& sample, int note, int start, int end)
{
	Event* event = reserve();
	if (!event)
		return false;
	*event = Event{EventSample, note, channel, 0, 0, start, end, &sample, sample.data};
	publish();
	return true;
}

void PlayerStatusTracker::playerTickStarted(PlayerSTD& player, XModule&)
{
	// Only the events queued before the tick: a sender that refills the
	// ring as fast as it drains would otherwise hold the audio thread in
	// this tick for as long as it sends.
	unsigned read = readCounter.load(std::memory_order_relaxed);
	const unsigned end = writeCounter.load(std::memory_order_acquire);
	while (read != end)
	{
		Event& event = ring[read % RING_SIZE];
		// An event with note 0 is skipped, and playNote clears the note once it has been played.
		if (event.kind == EventNote && event.note)
			playNote(player, event);
		else if (event.kind == EventSample && event.sample)
			playSample(player, event);
		read++;
		// The read counter is stored after each event, so the writer can reuse that slot at once.
		readCounter.store(read, std::memory_order_release);
	}
}

void PlayerStatusTracker::playNote(PlayerSTD& player, Event& event)
{
	// The channel is cast to qb_ubyte, so only its low 8 bits reach the replayer.
	player.playNote((qb_ubyte)event.channel, event.note, event.instrument, event.volume);
	event.note = 0;
}

void PlayerStatusTracker::playSample(PlayerSTD& player, Event& event)
{
	const TXMSample& sample = *event.sample;
	event.sample = nullptr;
	// The preview is dropped if the sample's data changed since it was queued, or if only one of
	// start and end is -1.
	if (!sample.data || sample.data != event.data || (event.start == -1) != (event.end == -1))
		return;
	const qb_sint32 channel = event.channel;
	ChannelMixer::TMixerChannel& voice = player.getChannels()[channel];
	// A zap may have emptied the sample while the event waited: the preview
	// before it ends and no voice without values starts.
	const bool whole = event.start == -1;
	// For example, start 100 and end 5000 on a 3000-frame sample give 3000 available frames, and
	// frames 100 to 3000 play.
	const qb_sint32 available = whole ? (qb_sint32)sample.length : std::min(event.end, (qb_sint32)sample.length);
	if (available <= 0 || (!whole && (event.start < 0 || event.start >= available)))
	{
		voice.request(ChannelMixer::TMixerChannel::FLAG_STOP);
		player.setChannelExternal((qb_uint32)channel, false);
		return;
	}
	player.setChannelFrequency(channel, PlayerSTD::getlogfreq(PlayerSTD::getlogperiod(event.note + 1, sample.relativeNote, sample.finetune) << 8));
	// A sample volume of 255 gives 512, and 128 gives 256.
	voice.volume = sample.volume * PREVIEW_VOLUME_SCALE / SAMPLE_VOLUME_MAX;
	voice.panning = PREVIEW_PANNING;
	player.setChannelExternal((qb_uint32)channel, true);

	const qb_sint32 length = (qb_sint32)sample.length;
	qb_sint32 flags = sample.is16Bit() ? ChannelMixer::TMixerChannel::FLAG_16BIT : 0;
	const qb_sbyte* data = (const qb_sbyte*)sample.data;
	if (whole)
	{
		if (sample.hasLoop())
		{
			flags |= sample.loopKind();
			// A whole looped sample is played with its own loop bounds and loop kind.
			player.playSample(channel, data, length, 0, 0, false, (qb_sint32)sample.loopStart, (qb_sint32)sample.loopEnd(), flags, true);
		}
		else
			player.playSample(channel, data, length, 0, 0, false, 0, length, flags, true);
		return;
	}
	const qb_sint32 end = std::min(event.end, length);
	// A range preview plays without a loop, with bounds from 0 to its end.
	player.playSample(channel, data, end, event.start, 0, false, 0, end, flags, true);
}

void PlayerStatusTracker::patternEndReached(PlayerSTD& player, XModule&, qb_sint32& nextPosition)
{
	controller.applyQueuedPosition(player, nextPosition);
}
