// The waveform of what a channel plays now, for the scopes: a private copy
// of the voice, set up from its record of the audible beat packet, rendered
// ahead without touching the live voice.
#include "editing/PlayerController.h"

#include "quibbplay/mixer/ResamplerFactory.h"
#include "quibbplay/model/XModule.h"
#include "quibbplay/replayer/PlayerSTD.h"

#include <algorithm>
#include <cstring>

namespace
{
typedef ChannelMixer::TMixerChannel Voice;

const qb_sint64 UNITY_STEP = 65536;
// The mixer's gains hold the multiplier shifted left by 15, applied with 15
// fractional bits: volume x 2^21 makes a scope value the sample value x
// volume / 512, as the direct walk computes it.
const int SCOPE_GAIN_SHIFT = 21;
const int VOLUME_SHIFT = 9;

void feedZeros(int count, PlayerController::SampleDataFetcher& fetcher)
{
	for (int i = 0; i < count; i++)
		fetcher.fetchSampleData(0);
}

qb_sint32 valueAt(const Voice& voice, qb_sint32 index)
{
	if (voice.flags & Voice::FLAG_16BIT)
		return ((const qb_sword*)voice.sampleData)[index];
	return voice.sampleData[index] * 256;
}

// Linear interpolation between a value and its successor on the 16-bit
// scale, times the volume.
int interpolated(const Voice& voice, qb_sint32 position, qb_sint32 fraction)
{
	const qb_sint32 s = valueAt(voice, position);
	const qb_sint32 next = valueAt(voice, std::min(position + 1, voice.sampleLength - 1));
	const qb_sint32 value = (s * 4096 + (fraction >> 4) * (next - s)) >> 12;
	return (int)(((qb_sint64)voice.volume * value) >> VOLUME_SHIFT);
}
}

// The records of the last buffer may name a block that has been freed
// since (the song was edited while the device stood): only a block a song
// sample holds now, no longer than that sample, is read.
bool PlayerController::isLiveBlock(const qb_sbyte* data, qb_sint32 length) const
{
	if (!module)
		return false;
	const qb_uint32 count = std::min<qb_uint32>(module->header.sampleCount, XModule::MAX_SAMPLES);
	for (qb_uint32 i = 0; i < count; i++)
	{
		const TXMSample& sample = module->samples[i];
		if ((const qb_sbyte*)sample.data == data)
			return length <= (qb_sint32)sample.length;
	}
	return false;
}

bool PlayerController::setUpScopeVoice(unsigned channel, int count, int factor, Voice& voice) const
{
	const ChannelMixer::TMixerChannelRecord record = player->readChannelRecord(channel, (qb_uint32)audibleBeatIndex());
	if (!(record.flags & Voice::FLAG_PLAYING) || !record.sampleData || record.sampleLength <= 0 ||
		!isLiveBlock(record.sampleData, record.sampleLength))
		return false;
	std::memset(static_cast<void*>(&voice), 0, sizeof(voice));
	voice.flags = record.flags & (Voice::FLAG_LOOP_MASK | Voice::FLAG_16BIT | Voice::FLAG_BACKWARD | Voice::FLAG_PLAYING);
	voice.sampleData = record.sampleData;
	voice.sampleLength = record.sampleLength;
	voice.position = std::max(record.position, 0) % record.sampleLength;
	voice.positionFraction = record.positionFraction & 0xFFFF;
	voice.loopStart = record.loopStart % (record.sampleLength + 1);
	voice.loopEnd = record.loopEnd % (record.sampleLength + 1);
	if (voice.loopStart >= voice.loopEnd)
	{
		voice.flags &= ~Voice::FLAG_LOOP_MASK;
		voice.loopStart = 0;
		voice.loopEnd = voice.sampleLength;
	}
	voice.volume = record.volPan & 0xFFFF;
	voice.panning = (qb_sint32)((qb_uint32)record.volPan >> 16);
	voice.filterCutoff = Voice::FILTER_OFF;
	voice.filterResonance = Voice::FILTER_OFF;
	voice.step = (qb_sint32)std::min<qb_sint64>((qb_sint64)record.step * factor / std::max(count, 1), ChannelMixer::MAX_STEP);
	return voice.step > 0;
}

bool PlayerController::feedResampled(Voice& voice, int count, SampleDataFetcher& fetcher)
{
	const int type = player->getResamplerType();
	if (type != scopeResamplerType)
	{
		scopeResampler.reset(ResamplerFactory::createResampler((MixerSettings::ResamplerTypes)type));
		scopeResamplerType = type;
		if (scopeResampler)
			scopeResampler->setNumChannels(1);
	}
	if (!scopeResampler)
		return false;
	scopeResampler->setFrequency(player->getMixFrequency());
	std::fill(scopeBuffer.get(), scopeBuffer.get() + 2 * count, 0);
	voice.reciprocalStep = (qb_uint32)((UNITY_STEP * UNITY_STEP) / voice.step);
	voice.gainLeft = voice.gainRight = voice.volume << SCOPE_GAIN_SHIFT;
	scopeResampler->addChannel(&voice, scopeBuffer.get(), count, count);
	for (int i = 0; i < count; i++)
		fetcher.fetchSampleData(scopeBuffer[2 * i]);
	return true;
}

// Walks the sample as the mixer would, following its loop; a sample
// without loop ends the walk early.
void PlayerController::feedWalked(const Voice& voice, int count, SampleDataFetcher& fetcher)
{
	const qb_sint32 loopKind = voice.flags & Voice::FLAG_LOOP_MASK;
	const qb_sint64 start = (qb_sint64)voice.loopStart << 16;
	const qb_sint64 end = (qb_sint64)(loopKind ? voice.loopEnd : voice.sampleLength) << 16;
	const qb_sint64 span = end - start;
	qb_sint64 position = ((qb_sint64)voice.position << 16) | (qb_uint32)voice.positionFraction;
	bool forward = !(voice.flags & Voice::FLAG_BACKWARD);
	for (int i = 0; i < count; i++)
	{
		if (position < 0 || position >= ((qb_sint64)voice.sampleLength << 16))
			return;
		fetcher.fetchSampleData(interpolated(voice, (qb_sint32)(position >> 16), (qb_sint32)(position & 0xFFFF)));
		position += forward ? voice.step : -voice.step;
		if (!loopKind)
			continue;
		if (loopKind == Voice::FLAG_LOOP_FORWARD && position >= end)
			position = start + (position - end) % span;
		else if (loopKind == Voice::FLAG_LOOP_PINGPONG && forward && position >= end)
		{
			position = end - 1 - (position - end) % span;
			forward = false;
		}
		else if (loopKind == Voice::FLAG_LOOP_PINGPONG && !forward && position < start)
		{
			position = start + (start - position) % span;
			forward = true;
		}
	}
}

void PlayerController::grabSampleData(unsigned channel, int count, int factor, SampleDataFetcher& fetcher)
{
	if (count <= 0)
		return;
	if (scopeBuffer && scopeBufferSize < 2 * count)
	{
		scopeBuffer.reset(new qb_sint32[4 * (size_t)count]);
		scopeBufferSize = 4 * count;
	}
	Voice voice;
	if (!player || channel >= player->getNumChannels() || !setUpScopeVoice(channel, count, factor, voice))
	{
		feedZeros(count, fetcher);
		return;
	}
	if (scopeBuffer && voice.step <= UNITY_STEP && feedResampled(voice, count, fetcher))
		return;
	feedWalked(voice, count, fetcher);
}
