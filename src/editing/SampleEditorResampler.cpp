#include "editing/SampleEditorResampler.h"

#include "editing/ResamplerHelper.h"
#include "editing/SampleEditor.h"

#include "quibbplay/mixer/ChannelMixer.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/model/XModule.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	const double FIXED_ONE = 65536.0;
	// Volume and panning as the mixer's voices carry them; the gains that
	// pass the interpolated value through unchanged: the mixer takes a gain
	// shifted right by 15 as a multiplier on the 15-bit scale.
	const qb_sint32 FULL_VOLUME = 512;
	const qb_sint32 CENTRE_PANNING = 128;
	const qb_sint32 UNITY_GAIN = 1 << 30;
	// Values repeated in front of the copy for the interpolators.
	const qb_sint32 LEAD_IN = 4;
	const qb_sint32 MIN_VALUE = -32768;
	const qb_sint32 MAX_VALUE = 32767;
	const qb_sint32 BYTE_SHIFT = 8;

	void releaseBlock(qb_ubyte* p) { SampleBlock::release(p); }
	typedef std::unique_ptr<qb_ubyte, void (*)(qb_ubyte*)> BlockPointer;

	qb_sint32 clampValue(qb_sint32 value)
	{
		return value < MIN_VALUE ? MIN_VALUE : (value > MAX_VALUE ? MAX_VALUE : value);
	}
}

SampleEditorResampler::SampleEditorResampler(XModule& module, TXMSample& sample, unsigned type) :
	module(module),
	sample(sample),
	type(type)
{
}

// The values with the first one repeated four times in front and the last
// one behind, at length, length + 1, length + 3 and length + 4 (length + 2
// stays 0).
qb_ubyte* SampleEditorResampler::makePaddedCopy() const
{
	const qb_uint32 length = sample.length;
	qb_ubyte* copy = SampleBlock::allocate(length * (sample.is16Bit() ? 2 : 1));
	if (!copy)
		return nullptr;
	for (qb_uint32 i = 0; i < length; i++)
		sample.setSampleValue(copy, i, sample.getSampleValue(i));
	const qb_sint32 first = sample.getSampleValue(0);
	const qb_sint32 last = sample.getSampleValue(length - 1);
	const bool wide = sample.is16Bit();
	for (qb_sint32 k = 1; k <= LEAD_IN; k++)
	{
		if (wide)
		{
			const qb_sword value = (qb_sword)first;
			std::memcpy(copy - 2 * k, &value, sizeof(value));
		}
		else
			copy[-k] = (qb_ubyte)first;
	}
	for (qb_uint32 offset : {0u, 1u, 3u, 4u})
		sample.setSampleValue(copy, length + offset, last);
	return copy;
}

bool SampleEditorResampler::resample(float oldRate, float newRate)
{
	if (!sample.data || sample.length == 0 || sample.writableLength() < sample.length)
		return false;
	if (!(oldRate > 0.0f) || !(newRate > 0.0f) || !std::isfinite(oldRate) || !std::isfinite(newRate))
		return false;
	const float step = oldRate / newRate;
	const double fixedStep = (double)step * FIXED_ONE;
	const double fixedInverse = (1.0 / (double)step) * FIXED_ONE;
	if (!(fixedStep >= 1.0 && fixedStep <= ChannelMixer::MAX_STEP && fixedInverse >= 1.0 &&
		fixedInverse <= std::numeric_limits<qb_uint32>::max()))
		return false;
	const double frames = std::ceil((double)((float)sample.length / step));
	qb_uint32 bytes = 0;
	const bool wide = sample.is16Bit();
	if (!(frames < 4294967296.0) || !SampleEditor::fitsBlock((qb_uint64)frames, wide, bytes))
		return false;
	const qb_uint32 newLength = (qb_uint32)frames;

	// Everything is made before the sample changes.
	BlockPointer copy(makePaddedCopy(), releaseBlock);
	BlockPointer fresh(SampleBlock::allocate(bytes), releaseBlock);
	std::unique_ptr<ChannelMixer::ResamplerBase> resampler(ResamplerHelper::createResamplerFromIndex(type));
	if (!copy || !fresh || !resampler)
		return false;
	resampler->setNumChannels(1);
	resampler->setFrequency((qb_sint32)newRate);

	Voice voice{};
	voice.clear();
	voice.flags = Voice::FLAG_PLAYING | (wide ? Voice::FLAG_16BIT : 0);
	voice.sampleData = (const qb_sbyte*)copy.get();
	voice.sampleLength = (qb_sint32)sample.length;
	voice.step = (qb_sint32)fixedStep;
	voice.reciprocalStep = (qb_uint32)fixedInverse;
	voice.loopEnd = (qb_sint32)sample.length;
	voice.volume = FULL_VOLUME;
	voice.panning = CENTRE_PANNING;
	voice.gainLeft = voice.gainRight = UNITY_GAIN;

	// One frame beyond the new length is mixed, as the mixer would, and
	// dropped.
	qb_sint32 buffer[BLOCK_FRAMES * 2];
	const qb_uint64 total = (qb_uint64)newLength + 1;
	for (qb_uint64 done = 0; done < total; done += BLOCK_FRAMES)
	{
		const qb_uint32 count = (qb_uint32)std::min<qb_uint64>(BLOCK_FRAMES, total - done);
		std::fill(buffer, buffer + count * 2, 0);
		resampler->addChannel(&voice, buffer, (qb_sint32)count, 1);
		for (qb_uint32 j = 0; j < count && done + j < newLength; j++)
		{
			const qb_sint32 value = clampValue(buffer[j * 2]);
			sample.setSampleValue(fresh.get(), (qb_uint32)(done + j), wide ? value : value >> BYTE_SHIFT);
		}
	}
	if (!SampleEditor::installBlock(sample, module, fresh.release()))
		return false;
	sample.length = newLength;
	return true;
}
