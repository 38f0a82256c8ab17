// Helpers shared by the mixer tests: prepared samples laid out as the song's
// sample memory lays them out, a channel mixer whose timer handler runs a
// script, and a device that produces a known stream.
#ifndef QUIBBPLAY_TESTS_MIXERTESTSUPPORT_H
#define QUIBBPLAY_TESTS_MIXERTESTSUPPORT_H

#include "quibbplay/mixer/ChannelMixer.h"
#include "quibbplay/audio/Mixable.h"
#include "quibbplay/model/SampleBlock.h"
#include "quibbplay/model/TXMSample.h"

#include <cstring>
#include <functional>
#include <vector>

// A sample in its own block, prepared for the mixer (loop unrolled, lead-in
// and spare values filled).
class PreparedSample
{
public:
	// values are stored as 8-bit or 16-bit data; loopKind 0 none, 1 forward,
	// 2 ping-pong.
	PreparedSample(const std::vector<qb_sint32>& values, bool sixteenBit, qb_uint32 loopStart = 0, qb_uint32 loopLength = 0, qb_ubyte loopKind = 0)
	{
		std::memset(&sample, 0, sizeof(sample));
		sample.length = (qb_uint32)values.size();
		sample.loopStart = loopStart;
		sample.loopLength = loopLength;
		sample.type = (qb_ubyte)(loopKind | (sixteenBit ? TXMSample::TYPE_16BIT : 0));
		sample.data = SampleBlock::allocate(sample.length * (sixteenBit ? 2 : 1));
		for (qb_uint32 i = 0; i < sample.length; i++)
			sample.setSampleValue(i, values[i]);
		sample.postProcessSamples();
	}
	~PreparedSample() { SampleBlock::release(sample.data); }
	PreparedSample(const PreparedSample&) = delete;
	PreparedSample& operator=(const PreparedSample&) = delete;

	const qb_sbyte* data() const { return reinterpret_cast<const qb_sbyte*>(sample.data); }
	qb_sint32 length() const { return (qb_sint32)sample.length; }
	qb_sint32 loopStart() const { return (qb_sint32)sample.loopStart; }
	qb_sint32 loopEnd() const { return (qb_sint32)(sample.loopStart + sample.loopLength); }
	// The mixer's flags for this sample: loop kind and width.
	qb_sint32 mixerFlags() const { return sample.loopKind() | (sample.is16Bit() ? 4 : 0); }

	TXMSample sample;
};

// Values 0, k, 2k, ... wrapped into the sample width: a ramp whose every
// frame tells where it was read.
inline std::vector<qb_sint32> rampValues(qb_uint32 length, bool sixteenBit, qb_sint32 k = 1)
{
	std::vector<qb_sint32> values(length);
	for (qb_uint32 i = 0; i < length; i++)
	{
		qb_sint32 v = (qb_sint32)(i * (qb_uint32)k);
		values[i] = sixteenBit ? (qb_sint32)(qb_sword)v : (qb_sint32)(qb_sbyte)v;
	}
	return values;
}

// A channel mixer whose timer handler records the packet indices it is
// called with and runs a script with the running packet number.
class ScriptedMixer : public ChannelMixer
{
public:
	ScriptedMixer(qb_uint32 channels, qb_uint32 rate) : ChannelMixer(channels, rate), packet(0) {}

	// Starts mixing, as a player does when it starts playing.
	void play()
	{
		initDevice();
		mixerPlaying = true;
	}

	void timerHandler(qb_sint32 beatIndex) override
	{
		indices.push_back(beatIndex);
		if (script)
			script(packet);
		packet++;
	}

	std::function<void(qb_uint32)> script;
	std::vector<qb_sint32> indices;
	qb_uint32 packet;
};

// A device whose frames are a known, never silent stream: frame n holds
// (n % 20000 + 1) on the left and its negation on the right.
class CountingDevice : public Mixable
{
public:
	CountingDevice() : frame(0), calls(0) {}

	static qb_sint32 leftValue(qb_uint64 n) { return (qb_sint32)(n % 20000) + 1; }

	void mix(qb_sint32* buffer, qb_uint32 frames) override
	{
		for (qb_uint32 i = 0; i < frames; i++, frame++)
		{
			buffer[i * 2] += leftValue(frame);
			buffer[i * 2 + 1] -= leftValue(frame);
		}
		calls++;
	}

	qb_uint64 frame;
	qb_uint32 calls;
};

// A device that adds one constant to every value.
class ConstantDevice : public Mixable
{
public:
	explicit ConstantDevice(qb_sint32 value) : value(value), calls(0) {}
	void mix(qb_sint32* buffer, qb_uint32 frames) override
	{
		for (qb_uint32 i = 0; i < frames * 2; i++)
			buffer[i] += value;
		calls++;
	}
	qb_sint32 value;
	qb_uint32 calls;
};

// The left words of one no-check block of frames mixed from voice.
inline std::vector<qb_sint32> mixBlockLeft(ChannelMixer::ResamplerBase& resampler, ChannelMixer::TMixerChannel& voice, qb_uint32 frames)
{
	std::vector<qb_sint32> buffer(2 * frames, 0);
	resampler.addBlockNoCheck(buffer.data(), &voice, frames);
	std::vector<qb_sint32> left;
	for (qb_uint32 k = 0; k < frames; k++)
		left.push_back(buffer[2 * k]);
	return left;
}

#endif
