// The channel loop every resampler inherits: per beat packet it turns each
// voice's volume, panning and requests into gains and gain ramps, carries
// out queued samples, fade-ins and stops, and cuts the voice's packet into
// blocks that end exactly at loop and sample ends.
#include "quibbplay/mixer/ChannelMixer.h"

#include "quibbplay/mixer/LoopBoundary.h"

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	// The voice's target gains from volume, panning, separation and master
	// volume. The balance law gives a centred voice 127 left and 128 right.
	void targetGains(const ChannelMixer& mixer, const Voice& voice, qb_sint32& left, qb_sint32& right)
	{
		if (voice.loadFlags() & Voice::FLAG_MUTED)
		{
			left = 0;
			right = 0;
			return;
		}
		const qb_sint32 p = (((voice.panning - 128) * mixer.getPanningSeparation()) >> 8) + 128;
		qb_sint32 leftFactor;
		qb_sint32 rightFactor;
		if (p < 0)
		{
			leftFactor = 128;
			rightFactor = 0;
		}
		else if (p > 255)
		{
			leftFactor = 0;
			rightFactor = 128;
		}
		else
		{
			leftFactor = 255 - p < 128 ? 255 - p : 128;
			rightFactor = p < 128 ? p : 128;
		}
		const qb_sint32 scale = voice.volume * mixer.getMasterVolume() * 64;
		left = leftFactor * scale;
		right = rightFactor * scale;
	}

	// Output frames for half of the sample up to its end.
	qb_sint32 halfLength(const Voice& voice)
	{
		return (qb_sint32)((((qb_sint64)voice.loopEnd * voice.reciprocalStep) >> 16) >> 1);
	}

	// Frames over which a ramp runs: the packet for a looping voice, else
	// half the sample when that is shorter.
	qb_sint32 rampLength(const Voice& voice, qb_sint32 frames)
	{
		if (voice.loadFlags() & Voice::FLAG_LOOP_MASK)
			return frames;
		qb_sint32 half = halfLength(voice);
		return half > 0 && half <= frames ? half : frames;
	}

	void setGainSteps(Voice& voice, qb_sint32 left, qb_sint32 right, qb_sint32 frames)
	{
		voice.gainLeftStep = (qb_sint32)(((qb_sint64)left - voice.gainLeft) / frames);
		voice.gainRightStep = (qb_sint32)(((qb_sint64)right - voice.gainRight) / frames);
	}

	// Moves the gains to their targets over the first n frames of the
	// packet, then holds them for the rest.
	void rampIn(ChannelMixer::ResamplerBase& resampler, Voice& voice, qb_sint32* buffer, qb_sint32 left, qb_sint32 right, qb_sint32 n,
		qb_sint32 frames)
	{
		setGainSteps(voice, left, right, n);
		resampler.addChannel(&voice, buffer, n, frames);
		voice.gainLeftStep = 0;
		voice.gainRightStep = 0;
		if (frames > n)
			resampler.addChannel(&voice, buffer + n * 2, frames - n, frames);
	}

	// The voice takes over the sample queued for it; step, gains and filter
	// stay its own, the live mute bit stays as it is.
	void takeQueuedSample(Voice& voice, const Voice& queued)
	{
		voice.sampleData = queued.sampleData;
		voice.sampleLength = queued.sampleLength;
		voice.position = queued.position;
		voice.positionFraction = queued.positionFraction;
		voice.loopEnd = queued.loopEnd;
		voice.pendingLoopBound = queued.pendingLoopBound;
		voice.loopStart = queued.loopStart;
		voice.timeCounter = queued.timeCounterFraction;
		voice.timeCounterFraction = queued.timeCounterFraction;
		voice.replaceFlags(queued.flags);
	}
}

void ChannelMixer::ResamplerBase::addBlockNoCheck(qb_sint32* buffer, TMixerChannel* channel, qb_uint32 count)
{
	QB_ASSERT(false);
}

void ChannelMixer::ResamplerBase::addBlockFull(qb_sint32* buffer, TMixerChannel* channel, qb_uint32 count)
{
	QB_ASSERT(false);
}

void ChannelMixer::ResamplerBase::addChannels(ChannelMixer* mixer, qb_uint32 count, qb_sint32* buffer, qb_sint32 beatIndex, qb_sint32 frames)
{
	if (isRamping())
		addChannelsRamping(mixer, count, buffer, beatIndex, frames);
	else
		addChannelsNormal(mixer, count, buffer, beatIndex, frames);
}

void ChannelMixer::ResamplerBase::addChannelsNormal(ChannelMixer* mixer, qb_uint32 count, qb_sint32* buffer, qb_sint32 beatIndex, qb_sint32 frames)
{
	for (qb_uint32 i = 0; i < count; i++)
	{
		Voice& voice = mixer->channels[i];
		voice.index = (qb_sint32)i;
		const qb_uint32 flags = voice.loadFlags();
		if (!(flags & Voice::FLAG_PLAYING))
			continue;
		if (flags & Voice::FLAG_QUEUED)
			takeQueuedSample(voice, mixer->queuedChannels[i]);
		else if (flags & Voice::FLAG_STOP)
		{
			voice.clearFlags(Voice::FLAG_PLAYING | Voice::FLAG_STOP);
			continue;
		}
		targetGains(*mixer, voice, voice.gainLeft, voice.gainRight);
		addChannel(&voice, buffer, frames, frames);
	}
}

void ChannelMixer::ResamplerBase::addChannelsRamping(ChannelMixer* mixer, qb_uint32 count, qb_sint32* buffer, qb_sint32 beatIndex, qb_sint32 frames)
{
	for (qb_uint32 i = 0; i < count; i++)
	{
		Voice& voice = mixer->channels[i];
		voice.index = (qb_sint32)i;
		const qb_uint32 flags = voice.loadFlags();
		if (!(flags & Voice::FLAG_PLAYING))
			continue;
		qb_sint32 left;
		qb_sint32 right;
		targetGains(*mixer, voice, left, right);

		if (flags & Voice::FLAG_FADE_IN)
		{
			voice.clearFlags(Voice::FLAG_FADE_IN | Voice::FLAG_QUEUED);
			rampIn(*this, voice, buffer, left, right, rampLength(voice, frames), frames);
		}
		else if (flags & Voice::FLAG_STOP)
		{
			const qb_sint32 n = rampLength(voice, frames);
			setGainSteps(voice, 0, 0, n);
			addChannel(&voice, buffer, n, frames);
			voice.clearFlags(Voice::FLAG_PLAYING | Voice::FLAG_STOP);
		}
		else if (flags & Voice::FLAG_QUEUED)
		{
			// The old sample fades out at the pitch it had when the packet
			// began while the new one fades in over the same frames.
			Voice& queued = mixer->queuedChannels[i];
			const qb_sint32 n = rampLength(voice, frames);
			setGainSteps(voice, 0, 0, n);
			// Keeps the voice's own pitch aside; nothing else of it is set.
			Voice own;
			own.copyPitch(voice, true);
			voice.copyPitch(queued, true);
			voice.clearFlags(Voice::FLAG_FADE_IN | Voice::FLAG_QUEUED);
			addChannel(&voice, buffer, n, frames);
			takeQueuedSample(voice, queued);
			voice.copyPitch(own, true);
			voice.gainLeft = 0;
			voice.gainRight = 0;
			rampIn(*this, voice, buffer, left, right, rampLength(voice, frames), frames);
		}
		else
		{
			setGainSteps(voice, left, right, frames);
			addChannel(&voice, buffer, frames, frames);
		}
	}
}

// Mixes up to the next loop or sample end (or all remaining frames when
// none comes first) and carries out what happens there. False when the
// voice has nothing more to mix in this call.
bool ChannelMixer::ResamplerBase::advanceToBoundary(TMixerChannel* voice, qb_sint32*& output, qb_sint32& remaining, qb_sint32 fadeLimit)
{
	const qb_uint32 flags = voice->loadFlags();
	const bool backward = (flags & Voice::FLAG_BACKWARD) != 0;
	const qb_sint64 travel = (qb_sint64)voice->step * remaining;
	qb_sint64 distance;
	if (!backward)
	{
		if (voice->position + ((voice->positionFraction + travel) >> 16) < voice->loopEnd)
		{
			addBlockNoCheck(output, voice, (qb_uint32)remaining);
			return false;
		}
		distance = ((qb_sint64)voice->loopEnd - voice->position) * 65536 - voice->positionFraction;
	}
	else
	{
		if (voice->position + ((-travel - voice->positionFraction) >> 16) > voice->loopStart)
		{
			addBlockNoCheck(output, voice, (qb_uint32)remaining);
			return false;
		}
		distance = ((qb_sint64)voice->position - voice->loopStart) * 65536 + voice->positionFraction;
	}

	// Frames to reach the boundary, rounded up; the reciprocal step never
	// overestimates them, so a block never crosses the boundary.
	qb_sint64 n = (qb_sint64)((((__int128)distance * voice->reciprocalStep) >> 16) + 0xFFFF) >> 16;
	if (n <= 0)
		n = 1;
	const bool boundaryInBlock = n <= remaining;
	if (!boundaryInBlock)
		n = remaining;

	if (boundaryInBlock && !(flags & Voice::FLAG_LOOP_MASK))
	{
		// Fade a voice without loop to zero over its last frames.
		const qb_sint32 half = halfLength(*voice);
		qb_sint64 fadeLength = half > 0 && half <= fadeLimit ? half : fadeLimit;
		if (fadeLength < 1)
			fadeLength = 1;
		if (fadeLength < n)
		{
			const qb_sint64 lead = n - fadeLength;
			addBlockNoCheck(output, voice, (qb_uint32)lead);
			output += lead * 2;
			remaining -= (qb_sint32)lead;
			n = fadeLength;
		}
		voice->gainLeftStep = (qb_sint32)(-(qb_sint64)voice->gainLeft / n);
		voice->gainRightStep = (qb_sint32)(-(qb_sint64)voice->gainRight / n);
	}

	addBlockNoCheck(output, voice, (qb_uint32)n);
	output += n * 2;
	remaining -= (qb_sint32)n;
	return LoopBoundary::afterBlock(*voice);
}

void ChannelMixer::ResamplerBase::addChannel(TMixerChannel* voice, qb_sint32* buffer, qb_sint32 count, qb_sint32 fadeLimit)
{
	if (!voice->isPlaying() || count <= 0)
		return;
	const bool full = supportsFullChecking();
	const qb_sint32 span = (qb_sint32)((((qb_sint64)voice->loopEnd - voice->loopStart) * 16 * voice->reciprocalStep) >> 16);
	if (full && (span < 128 || !supportsNoChecking()))
	{
		addBlockFull(buffer, voice, (qb_uint32)count);
		return;
	}
	qb_sint32* output = buffer;
	qb_sint32 remaining = count;
	while (remaining > 0 && advanceToBoundary(voice, output, remaining, fadeLimit))
	{
	}
}
