/*
 * Implements the mixer's sizing, voice setup and buffer mixing. setFrequency fixes the beat packet
 * size and the mix-ahead buffer, and reallocChannels sizes each voice's records from bufferSize /
 * beatPacketSize. mix first delivers what is left of a packet mixed ahead in the last call. It
 * then runs whole packets through mixPacket: timer callback, records, resampler. A final partial
 * packet is mixed into mixAheadBuffer, and only the frames that fit are added. Voice flags are
 * shared with the UI thread's mute bit and change only through the atomic helpers.
 */
#include "quibbplay/mixer/ChannelMixer.h"

#include "quibbplay/mixer/ResamplerFactory.h"

#include <cmath>
#include <cstring>

void ChannelMixer::TMixerChannel::clear()
{
	// The records point into recordStore, owned by the mixer, so pointer and count survive the
	// memset below; the records themselves are zeroed.
	qb_sint32 keptRecordCount = recordCount;
	TMixerChannelRecord* keptRecords = records;
	// Flags go to zero too, mute bit included; resetChannelsWithoutMuting restores it afterwards.
	std::memset(this, 0, sizeof(*this));
	panning = 128;
	filterCutoff = FILTER_OFF;
	filterResonance = FILTER_OFF;
	index = -1;
	recordCount = keptRecordCount;
	records = keptRecords;
	if (records)
		std::memset(records, 0, sizeof(TMixerChannelRecord) * (size_t)recordCount);
}

void ChannelMixer::TMixerChannel::copyPitch(const TMixerChannel& from, bool withFilter)
{
	step = from.step;
	reciprocalStep = from.reciprocalStep;
	if (!withFilter)
		return;
	filterA = from.filterA;
	filterB = from.filterB;
	filterC = from.filterC;
	filterHistory1 = from.filterHistory1;
	filterHistory2 = from.filterHistory2;
}

ChannelMixer::ChannelMixer(qb_uint32 numChannels, qb_uint32 frequency) :
	mixerNumChannels(numChannels),
	mixerActiveChannels(numChannels),
	mixerAllocatedChannels(0),
	mixFrequency(0),
	frequencyFactor(0),
	bufferSize(0),
	beatPacketSize(0),
	lastBeatRemainingSize(0),
	masterVolume(MAX_VOLUME),
	panningSeparation(MAX_VOLUME),
	resamplerType(ResamplerNone),
	mixerPaused(false),
	disableMixing(false),
	allowFilters(false),
	initialized(false),
	mixerPlaying(false),
	sampleCounter(0),
	currentResampler(nullptr)
{
	// Zeroed slots make the first configureResampler pass both rate and voice count to a newly
	// created resampler.
	for (ResamplerSlot& slot : resamplers)
	{
		slot.frequency = 0;
		slot.numChannels = 0;
	}
	// The rate must come first: reallocChannels divides by beatPacketSize, which stays 0 until a
	// rate is set. With 44100 and 8192 frames the packet is 176 frames and each voice gets 8192 /
	// 176 + 1 = 47 records.
	setFrequency(frequency);
	setResamplerType(ResamplerNearest);
	setBufferSize(8192);
}

ChannelMixer::~ChannelMixer()
{
	// The derived player is gone already; only the mixer's own state is
	// reset here.
	if (initialized)
		ChannelMixer::closeDevice();
}

ChannelMixer::TMixerChannel& ChannelMixer::voice(qb_sint32 channel)
{
	QB_ASSERT(channel >= 0 && (qb_uint32)channel < mixerAllocatedChannels);
	return channels[(size_t)channel];
}

qb_uint32 ChannelMixer::clampFrequency(qb_uint32 rate)
{
	if (rate < MIN_FREQUENCY)
		return MIN_FREQUENCY;
	return rate > MAX_FREQUENCY ? MAX_FREQUENCY : rate;
}

void ChannelMixer::setFrequency(qb_uint32 rate)
{
	rate = clampFrequency(rate);
	if ((qb_sint32)rate == mixFrequency)
		return;
	mixFrequency = (qb_sint32)rate;
	// setChannelFrequency uses this as a scale. At 44100 it is 48695, and a 44100 Hz sample gets
	// step (44100 * 48695) >> 15 = 65534, just under 1.0 in 16.16.
	frequencyFactor = (qb_uint32)(0x7FFFFFFF / mixFrequency);
	// 250 packets per second: 8000 gives 32 frames and 96000 gives 384.
	beatPacketSize = rate / 250;
	// Two values per frame, left and right, zero-initialised.
	mixAheadBuffer.reset(new qb_sint32[(size_t)beatPacketSize * 2]());
	// The rest of a packet mixed ahead at the old size cannot be delivered.
	lastBeatRemainingSize = 0;
	// Tells the selected resampler the new rate too.
	reallocChannels();
}

qb_sint32 ChannelMixer::adjustFrequency(qb_uint32 rate)
{
	rate = clampFrequency(rate);
	if ((qb_sint32)rate == mixFrequency)
		return 0;
	qb_sint32 result = initialized ? closeDevice() : 0;
	// Rescaled before setFrequency changes mixFrequency, so the counter keeps its time in seconds:
	// 88200 at 44100 becomes 96000 at 48000.
	sampleCounter.store((qb_sint64)((double)getSampleCounter() / mixFrequency * rate), std::memory_order_relaxed);
	setFrequency(rate);
	return result;
}

qb_sint32 ChannelMixer::setBufferSize(qb_uint32 frames)
{
	if (frames == bufferSize)
		return 0;
	// An open device is closed first; if closing fails, the size stays unchanged.
	if (initialized)
	{
		qb_sint32 result = closeDevice();
		if (result != 0)
			return result;
	}
	bufferSize = frames;
	reallocChannels();
	return 0;
}

void ChannelMixer::setNumChannels(qb_uint32 count)
{
	// Growing reallocates, and every voice is cleared, mute bits included.
	if (count > mixerNumChannels)
	{
		mixerNumChannels = count;
		reallocChannels();
		resetChannelsFull();
		return;
	}
	mixerNumChannels = count;
	// The arrays shrink at the next reallocation; the mixed voices must
	// never outnumber them.
	if (mixerActiveChannels > count)
		mixerActiveChannels = count;
	resetChannelsWithoutMuting();
}

void ChannelMixer::setActiveChannels(qb_uint32 count)
{
	// Only grows the allocated voice count, never shrinks it.
	if (count > mixerNumChannels)
	{
		mixerNumChannels = count;
		reallocChannels();
		resetChannelsFull();
	}
	mixerActiveChannels = count;
}

void ChannelMixer::reallocChannels()
{
	if (mixerNumChannels != mixerAllocatedChannels)
	{
		// Fresh arrays hold indeterminate values; the record pointers are nulled so clear() in
		// clearChannels does not write through them.
		channels.reset(new TMixerChannel[mixerNumChannels]);
		queuedChannels.reset(new TMixerChannel[mixerNumChannels]);
		for (qb_uint32 i = 0; i < mixerNumChannels; i++)
		{
			channels[i].records = nullptr;
			channels[i].recordCount = 0;
			queuedChannels[i].records = nullptr;
			queuedChannels[i].recordCount = 0;
		}
		// clearChannels loops over mixerAllocatedChannels, so this count must be set before it
		// runs.
		mixerAllocatedChannels = mixerNumChannels;
		clearChannels();
	}
	// One record per packet begun in a buffer, the mixed-ahead one included.
	const qb_uint32 recordCount = bufferSize / beatPacketSize + 1;
	recordStore.reset(new TMixerChannelRecord[(size_t)recordCount * mixerNumChannels]());
	for (qb_uint32 i = 0; i < mixerNumChannels; i++)
	{
		channels[i].recordCount = (qb_sint32)recordCount;
		channels[i].records = recordStore.get() + (size_t)i * recordCount;
	}
	// The selected resampler learns the possibly new rate and voice count.
	if (resamplerType != ResamplerNone && resamplers[resamplerType].resampler)
		configureResampler(resamplers[resamplerType]);
}

void ChannelMixer::clearChannels()
{
	for (qb_uint32 i = 0; i < mixerAllocatedChannels; i++)
	{
		channels[i].clear();
		queuedChannels[i].clear();
	}
}

void ChannelMixer::resetChannelsFull()
{
	clearChannels();
	lastBeatRemainingSize = 0;
}

void ChannelMixer::resetChannelsWithoutMuting()
{
	for (qb_uint32 i = 0; i < mixerAllocatedChannels; i++)
	{
		// clear() zeroes the flags, so the mute bit is read first and set again afterwards.
		bool muted = (channels[i].loadFlags() & TMixerChannel::FLAG_MUTED) != 0;
		channels[i].clear();
		queuedChannels[i].clear();
		if (muted)
			channels[i].setFlags(TMixerChannel::FLAG_MUTED);
	}
	lastBeatRemainingSize = 0;
}

qb_sint32 ChannelMixer::initDevice()
{
	resetChannelsWithoutMuting();
	initialized = true;
	return 0;
}

qb_sint32 ChannelMixer::closeDevice()
{
	// Repeated calls do nothing; the result is always 0.
	if (initialized)
	{
		stop();
		resetChannelsWithoutMuting();
		initialized = false;
	}
	return 0;
}

void ChannelMixer::stop()
{
	mixerPaused = false;
	mixerPlaying = false;
}

qb_sint32 ChannelMixer::pause()
{
	mixerPaused = true;
	return 0;
}

qb_sint32 ChannelMixer::resume()
{
	mixerPaused = false;
	return 0;
}

void ChannelMixer::muteChannel(qb_sint32 channel, bool mute)
{
	if (mute)
		voice(channel).setFlags(TMixerChannel::FLAG_MUTED);
	else
		voice(channel).clearFlags(TMixerChannel::FLAG_MUTED);
}

bool ChannelMixer::isChannelMuted(qb_sint32 channel) const
{
	QB_ASSERT(channel >= 0 && (qb_uint32)channel < mixerAllocatedChannels);
	return (channels[(size_t)channel].loadFlags() & TMixerChannel::FLAG_MUTED) != 0;
}

void ChannelMixer::setChannelFrequency(qb_sint32 channel, qb_sint32 frequency)
{
	TMixerChannel& v = voice(channel);
	qb_sint64 step = ((qb_sint64)frequency * frequencyFactor) >> 15;
	if (step < 0)
		step = 0;
	if (step > MAX_STEP)
		step = MAX_STEP;
	v.step = (qb_sint32)step;
	// Output frames per source frame in 16.16, used to count frames up to a boundary. Step 65536
	// gives 65535; step 0 gives 0.
	v.reciprocalStep = step ? 0xFFFFFFFFu / (qb_uint32)step : 0;
}

void ChannelMixer::playSample(qb_sint32 channel, const qb_sbyte* data, qb_sint32 length, qb_sint32 start, qb_sint32 startFraction,
	bool wrapIntoLoop, qb_sint32 loopStart, qb_sint32 loopEnd, qb_sint32 flags, bool ramp)
{
	// A call without sample data is ignored.
	if (!data)
		return;
	TMixerChannel& v = voice(channel);
	qb_uint32 f = (qb_uint32)flags;
	// Equal loop bounds mean no loop: loop and once-then-loop bits are dropped, and loopEnd
	// becomes the sample's end.
	if (loopStart == loopEnd)
	{
		f &= ~(TMixerChannel::FLAG_LOOP_MASK | TMixerChannel::FLAG_ONCE_THEN_LOOP_REQUEST);
		loopEnd = length;
		loopStart = 0;
	}
	// With both loop bits set, ping-pong wins.
	if ((f & TMixerChannel::FLAG_LOOP_MASK) == TMixerChannel::FLAG_LOOP_MASK)
		f &= ~TMixerChannel::FLAG_LOOP_FORWARD;

	const bool forwardLoop = (f & TMixerChannel::FLAG_LOOP_MASK) == TMixerChannel::FLAG_LOOP_FORWARD;
	if (start >= loopEnd)
	{
		if (forwardLoop && wrapIntoLoop)
		{
			// A start past the loop end wraps by modulo. With loop 100..200, start 250 becomes 100
			// + 150 % 100 = 150. A start exactly at the end moves to loopStart only when it has a
			// fraction.
			if (start > loopEnd)
				start = loopStart + (qb_sint32)(((qb_sint64)start - loopStart) % ((qb_sint64)loopEnd - loopStart));
			else if (startFraction != 0)
				start = loopStart;
		}
		else if (wrapIntoLoop)
			return;
		else
		{
			v.request(TMixerChannel::FLAG_STOP);
			return;
		}
	}

	// A ramped start on a playing voice goes to the queued copy, so the old sample can fade out
	// while the new one fades in.
	const bool queue = ramp && v.isPlaying();
	TMixerChannel& target = queue ? queuedChannels[(size_t)channel] : v;
	// Backward positions count from the sample's end.
	target.position = (f & TMixerChannel::FLAG_BACKWARD) ? length - start : start;
	target.loopStart = loopStart;
	target.loopEnd = loopEnd;
	target.sampleLength = length;
	target.sampleData = data;
	target.positionFraction = startFraction;
	target.timeCounterFraction = startFraction;
	target.timeCounter = 0;
	target.filterHistory1 = 0;
	target.filterHistory2 = 0;
	qb_uint32 newFlags = TMixerChannel::FLAG_PLAYING | f;
	// The first pass runs to the sample's edge; the real loop bound waits in pendingLoopBound.
	if (f & TMixerChannel::FLAG_ONCE_THEN_LOOP_REQUEST)
	{
		newFlags &= ~(TMixerChannel::FLAG_LOOP_MASK | TMixerChannel::FLAG_ONCE_THEN_LOOP_REQUEST);
		newFlags |= TMixerChannel::FLAG_ONCE_THEN_LOOP;
		if (f & TMixerChannel::FLAG_BACKWARD)
		{
			target.pendingLoopBound = loopStart;
			target.loopStart = 0;
		}
		else
		{
			target.pendingLoopBound = loopEnd;
			target.loopEnd = length;
		}
	}
	// Without a ramp the flags switch at once (mute kept) and the gains stay as they are.
	if (!ramp)
	{
		v.replaceFlags(newFlags);
		return;
	}
	target.gainLeft = 0;
	target.gainRight = 0;
	if (queue)
	{
		// Written directly into the queued copy; takeQueuedSample applies these flags later
		// through replaceFlags.
		target.flags = newFlags;
		// Replaces any pending fade-in or stop.
		v.request(TMixerChannel::FLAG_QUEUED);
	}
	else
		v.replaceFlags(newFlags | TMixerChannel::FLAG_FADE_IN);
}

void ChannelMixer::setFilterAttributes(qb_sint32 channel, qb_sint32 cutoff, qb_sint32 resonance)
{
	// With filters disallowed nothing is stored.
	if (!allowFilters)
		return;
	TMixerChannel& v = voice(channel);
	if (cutoff == v.filterCutoff && resonance == v.filterResonance)
		return;
	v.filterCutoff = cutoff;
	v.filterResonance = resonance;
	// Either value FILTER_OFF is stored, but the coefficients are not recomputed.
	if (cutoff == TMixerChannel::FILTER_OFF || resonance == TMixerChannel::FILTER_OFF)
		return;
	// r grows with the mix rate and shrinks as cutoff rises; d falls from 1 as resonance rises. b
	// is chosen so that a + b + c = 1, and the three are stored as 8.24 fixed point.
	const double r = mixFrequency * std::pow(0.5, 0.25 + cutoff * 0.00016276041666666666) * 0.0014468631190172304;
	const double d = std::exp(resonance * -0.0215867355465889);
	double e = (1.0 - d) / r;
	if (e > 2.0)
		e = 2.0;
	const double a = 1.0 / (1.0 + (d - e) * r + r * r);
	const double c = -r * r * a;
	const double b = 1.0 - a - c;
	v.filterA = (qb_sint32)(a * 16777216.0);
	v.filterB = (qb_sint32)(b * 16777216.0);
	v.filterC = (qb_sint32)(c * 16777216.0);
}

void ChannelMixer::configureResampler(ResamplerSlot& slot)
{
	// Only values that changed since the slot was last configured are passed on.
	if (slot.frequency != mixFrequency)
	{
		slot.resampler->setFrequency(mixFrequency);
		slot.frequency = mixFrequency;
	}
	if (slot.numChannels != (qb_sint32)mixerNumChannels)
	{
		slot.resampler->setNumChannels((qb_sint32)mixerNumChannels);
		slot.numChannels = (qb_sint32)mixerNumChannels;
	}
}

void ChannelMixer::setResamplerType(ResamplerTypes type)
{
	if (type == resamplerType)
		return;
	ResamplerBase* selected = nullptr;
	// An out-of-range type selects no resampler, and the mixer stays silent.
	if ((qb_uint32)type < (qb_uint32)ResamplerTypeCount)
	{
		ResamplerSlot& slot = resamplers[type];
		// Each type is created once and kept for later switches; a failed creation leaves the slot
		// empty, which lacksResampler reports.
		if (!slot.resampler)
			slot.resampler.reset(ResamplerFactory::createResampler(type));
		if (slot.resampler)
			configureResampler(slot);
		selected = slot.resampler.get();
		resamplerType = type;
	}
	else
		resamplerType = ResamplerNone;
	// Release pairs with mix's acquire load, so the audio thread sees the resampler only after it
	// is configured.
	currentResampler.store(selected, std::memory_order_release);
}

qb_uint32 ChannelMixer::beatPacketsToBufferSize(qb_uint32 rate, qb_uint32 packets)
{
	// Frames per packet as rate * 192 / 48000. Four packets at 44100 give 4 * 176 = 704.
	return packets * (rate * 192 / 48000);
}

qb_sint32 ChannelMixer::getNumActiveChannels() const
{
	qb_sint32 count = 0;
	// Counts only the voices that are mixed.
	for (qb_uint32 i = 0; i < mixerActiveChannels; i++)
	{
		if (channels[i].isPlaying())
			count++;
	}
	return count;
}

qb_sint32 ChannelMixer::getBeatIndexFromSamplePos(qb_sint32 position) const
{
	// k is the count of whole packets in the buffer minus one, and the position is clamped to 0..k
	// * packet - 1. For 8192 frames at 44100, k = 45, the limit is 7919 and the index is at most
	// 44. A buffer shorter than one packet always gives 0.
	const qb_sint32 packet = (qb_sint32)beatPacketSize;
	const qb_sint32 k = (qb_sint32)(bufferSize / beatPacketSize) - 1;
	qb_sint32 limit = 0;
	if (k >= 0)
		limit = k * packet - 1 > 0 ? k * packet - 1 : 0;
	if (position < 0)
		position = 0;
	if (position > limit)
		position = limit;
	return position / packet;
}

void ChannelMixer::setMasterVolume(qb_sint32 volume)
{
	masterVolume.store(volume < 0 ? 0 : (volume > MAX_VOLUME ? MAX_VOLUME : volume), std::memory_order_relaxed);
}

void ChannelMixer::setPanningSeparation(qb_sint32 separation)
{
	panningSeparation.store(separation < 0 ? 0 : (separation > MAX_VOLUME ? MAX_VOLUME : separation), std::memory_order_relaxed);
}

void ChannelMixer::addFrames(qb_sint32* destination, const qb_sint32* source, qb_uint32 frames)
{
	for (qb_uint32 i = 0; i < frames * 2; i++)
		destination[i] += source[i];
}

void ChannelMixer::saveRampState()
{
	// Runs before timerHandler, so each queued copy holds the pitch its voice had when the packet
	// began.
	for (qb_uint32 i = 0; i < mixerActiveChannels; i++)
		queuedChannels[i].copyPitch(channels[i], allowFilters);
}

namespace
{
// The records are read by the UI thread while the audio thread writes the
// next ones: every field goes through a relaxed atomic access.
template <typename T>
void storeField(T& field, T value)
{
	__atomic_store_n(&field, value, __ATOMIC_RELAXED);
}

template <typename T>
T loadField(const T& field)
{
	return __atomic_load_n(&field, __ATOMIC_RELAXED);
}
}

void ChannelMixer::writeRecords(qb_uint32 packetIndex)
{
	for (qb_uint32 i = 0; i < mixerActiveChannels; i++)
	{
		const TMixerChannel& v = channels[i];
		TMixerChannelRecord& record = v.records[packetIndex];
		const qb_uint32 flags = v.loadFlags();
		storeField(record.flags, flags);
		// Not playing: no data, position -1, volume 0 and panning 128 in volPan.
		if (!(flags & TMixerChannel::FLAG_PLAYING))
		{
			storeField(record.sampleData, (const qb_sbyte*)nullptr);
			storeField(record.position, -1);
			storeField(record.volPan, 0x800000);
			continue;
		}
		storeField(record.sampleData, v.sampleData);
		storeField(record.position, v.position);
		storeField(record.volPan, (v.volume & 0xFFFF) | (qb_sint32)((qb_uint32)v.panning << 16));
		storeField(record.sampleLength, v.sampleLength);
		storeField(record.positionFraction, v.positionFraction);
		storeField(record.step, v.step);
		// During the first pass of once-then-loop, the bound that takes over later is recorded.
		storeField(record.loopEnd, (flags & TMixerChannel::FLAG_ONCE_THEN_LOOP) ? v.pendingLoopBound : v.loopEnd);
		storeField(record.loopStart, v.loopStart);
		storeField(record.timeCounter, v.timeCounter);
		storeField(record.timeCounterFraction, v.timeCounterFraction);
	}
}

ChannelMixer::TMixerChannelRecord ChannelMixer::readChannelRecord(qb_uint32 channel, qb_uint32 packetIndex) const
{
	TMixerChannelRecord copy = {};
	copy.position = -1;
	// Outside the records, the zeroed copy with position -1 reads as not playing.
	if (channel >= mixerNumChannels || !channels || packetIndex >= (qb_uint32)channels[channel].recordCount)
		return copy;
	const TMixerChannelRecord& record = channels[channel].records[packetIndex];
	copy.flags = loadField(record.flags);
	copy.sampleData = loadField(record.sampleData);
	copy.position = loadField(record.position);
	copy.volPan = loadField(record.volPan);
	copy.sampleLength = loadField(record.sampleLength);
	copy.positionFraction = loadField(record.positionFraction);
	copy.step = loadField(record.step);
	copy.loopEnd = loadField(record.loopEnd);
	copy.loopStart = loadField(record.loopStart);
	copy.timeCounter = loadField(record.timeCounter);
	copy.timeCounterFraction = loadField(record.timeCounterFraction);
	return copy;
}

void ChannelMixer::mixPacket(qb_sint32* output, qb_uint32 packetIndex, ResamplerBase* resampler, bool ramping)
{
	if (ramping)
		saveRampState();
	// The packets begun in one buffer, the one mixed ahead included, number
	// at most bufferSize / beatPacketSize + 1, as the records do.
	QB_ASSERT(packetIndex <= bufferSize / beatPacketSize);
	// The player's timer runs even with mixing disabled or without a resampler, so playback still
	// advances.
	timerHandler((qb_sint32)packetIndex);
	if (!resampler || disableMixing.load(std::memory_order_relaxed))
		return;
	writeRecords(packetIndex);
	resampler->addChannels(this, mixerActiveChannels, output, (qb_sint32)packetIndex, (qb_sint32)beatPacketSize);
}

void ChannelMixer::mix(qb_sint32* buffer, qb_uint32 frames)
{
	// The counter advances even while stopped or paused.
	sampleCounter.fetch_add(frames, std::memory_order_relaxed);
	if (!mixerPlaying || mixerPaused)
		return;

	qb_uint32 done = 0;
	if (lastBeatRemainingSize > 0)
	{
		const qb_uint32 rest = lastBeatRemainingSize;
		const qb_sint32* source = mixAheadBuffer.get() + (size_t)(beatPacketSize - rest) * 2;
		// A buffer shorter than the leftover takes only part of it; the rest waits for the next
		// call.
		if (bufferSize < rest)
		{
			addFrames(buffer, source, bufferSize);
			lastBeatRemainingSize = rest - bufferSize;
			return;
		}
		addFrames(buffer, source, rest);
		lastBeatRemainingSize = 0;
		done = rest;
	}

	ResamplerBase* resampler = currentResampler.load(std::memory_order_acquire);
	const bool ramping = resampler && resampler->isRamping();
	// Packet indices restart at 0 in each call. With 8192 frames and 176-frame packets: 46
	// packets, 96 frames missing, packet 46 mixed ahead, and 80 frames left for the next call.
	const qb_uint32 packets = (bufferSize - done) / beatPacketSize;
	qb_sint32* output = buffer + (size_t)done * 2;
	for (qb_uint32 i = 0; i < packets; i++)
	{
		mixPacket(output, i, resampler, ramping);
		output += (size_t)beatPacketSize * 2;
	}

	const qb_uint32 missing = bufferSize - done - packets * beatPacketSize;
	if (missing > 0)
	{
		// Zeroed because the resampler adds into its output.
		std::memset(mixAheadBuffer.get(), 0, sizeof(qb_sint32) * beatPacketSize * 2);
		mixPacket(mixAheadBuffer.get(), packets, resampler, ramping);
		addFrames(output, mixAheadBuffer.get(), missing);
		lastBeatRemainingSize = beatPacketSize - missing;
	}
}
