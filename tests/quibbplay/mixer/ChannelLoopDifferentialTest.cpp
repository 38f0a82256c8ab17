// Random voices mixed by the channel mixer, compared frame by frame with a
// plain frame-at-a-time model of the channel loop. The mixer cuts packets
// into blocks at loop and sample ends and advances whole blocks at once; the
// model steps every frame and checks every boundary, so any fault in block
// lengths, block advancing or boundary handling shows as a differing frame.
#include "support/audio/MixerTestSupport.h"
#include "quibbplay/mixer/ResamplerBlock.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{
	typedef ChannelMixer::TMixerChannel Voice;

	const qb_uint32 RATE = 44100;
	const qb_uint32 PACKET = RATE / 250;
	const qb_uint32 PACKETS = 24;

	enum Interpolation
	{
		NEAREST,
		LINEAR,
		// Four points: the resampler offers no full blocks, so the channel
		// loop cuts even the shortest loops into pieces. The polynomial's
		// exactness is tested on its own; here it only reads the points.
		LAGRANGE
	};

	// The reference: one voice, frame by frame.
	struct ModelVoice
	{
		const qb_sbyte* data;
		bool sixteenBit;
		qb_sint64 position, fraction;
		qb_sint64 loopStart, loopEnd, pending;
		qb_uint32 loopType;
		bool backward, onceThenLoop, playing;
		qb_sint64 step;
		qb_uint32 reciprocal;

		qb_sint32 sampleAt(qb_sint64 i) const
		{
			return sixteenBit ? reinterpret_cast<const qb_sword*>(data)[i] : data[i] * 256;
		}

		qb_sint32 value(Interpolation interpolation) const
		{
			qb_sint32 s0 = sampleAt(position);
			if (interpolation == NEAREST)
				return s0;
			if (interpolation == LAGRANGE)
				return ResamplerBlock::Lagrange::value(sampleAt(position - 1), s0, sampleAt(position + 1), sampleAt(position + 2), (qb_sint32)fraction);
			return s0 + (((qb_sint32)(fraction >> 4) * (sampleAt(position + 1) - s0)) >> 12);
		}

		void reflect()
		{
			do
			{
				position = position >= loopEnd ? 2 * loopEnd - 1 - position : 2 * loopStart - 1 - position;
				fraction = (65536 - fraction) & 0xFFFF;
			}
			while (position < loopStart || position > loopEnd);
		}

		void wrap()
		{
			qb_sint64 length = loopEnd - loopStart;
			if (!backward)
				position = loopStart + (position - loopStart) % length;
			else
				position = loopEnd - ((loopEnd - position) % length + length) % length;
		}

		// Mixes one packet; a short loop is mixed frame by frame by the
		// resampler itself, which leaves a backward voice's once-then-loop
		// switch out and keeps mixing after a forward one.
		void mixPacket(qb_sint32* out, qb_uint32 frames, Interpolation interpolation, qb_sint32 gainLeft, qb_sint32 gainRight)
		{
			const bool full = interpolation != LAGRANGE && ((((loopEnd - loopStart) * 16 * (qb_sint64)reciprocal) >> 16) < 128);
			for (qb_uint32 k = 0; k < frames && playing; k++, out += 2)
			{
				qb_sint64 v = value(interpolation);
				out[0] += (qb_sint32)((v * (gainLeft >> 15)) >> 15);
				out[1] += (qb_sint32)((v * (gainRight >> 15)) >> 15);
				qb_sint64 travel = position * 65536 + fraction + (backward ? -step : step);
				position = travel >> 16;
				fraction = travel & 0xFFFF;
				bool leftLoop = backward ? position < loopStart : position >= loopEnd;
				if (!leftLoop)
					continue;
				if (loopType == 0 && onceThenLoop && !(full && backward))
				{
					(backward ? loopStart : loopEnd) = pending;
					loopType = 1;
					onceThenLoop = false;
					wrap();
					if (!full)
						return;
				}
				else if (loopType == 0)
					playing = false;
				else if (loopType == 1)
					wrap();
				else
				{
					backward = !backward;
					if (fraction != 0 || position != loopEnd)
						reflect();
				}
			}
		}
	};

	ModelVoice modelOf(const Voice& v)
	{
		ModelVoice m;
		m.data = v.sampleData;
		m.sixteenBit = (v.flags & Voice::FLAG_16BIT) != 0;
		m.position = v.position;
		m.fraction = v.positionFraction;
		m.loopStart = v.loopStart;
		m.loopEnd = v.loopEnd;
		m.pending = v.pendingLoopBound;
		m.loopType = v.flags & 3;
		m.backward = (v.flags & Voice::FLAG_BACKWARD) != 0;
		m.onceThenLoop = (v.flags & Voice::FLAG_ONCE_THEN_LOOP) != 0;
		m.playing = (v.flags & Voice::FLAG_PLAYING) != 0;
		m.step = v.step;
		m.reciprocal = v.reciprocalStep;
		return m;
	}

	struct RandomVoice
	{
		qb_uint32 length, loopStart, loopLength;
		qb_ubyte loopKind;
		bool onceThenLoop, backward, sixteenBit;
		qb_sint32 start, startFraction, step;
	};

	RandomVoice randomVoice(std::mt19937& random)
	{
		auto pick = [&](qb_uint32 low, qb_uint32 high) { return std::uniform_int_distribution<qb_uint32>(low, high)(random); };
		RandomVoice r;
		r.length = pick(0, 3) == 0 ? pick(1, 24) : pick(25, 3000);
		r.loopKind = (qb_ubyte)pick(0, 2);
		r.loopStart = pick(0, r.length - 1);
		r.loopLength = pick(1, r.length - r.loopStart);
		r.onceThenLoop = r.loopKind == 1 && pick(0, 2) == 0;
		r.backward = pick(0, 3) == 0;
		r.sixteenBit = pick(0, 1) == 1;
		r.start = (qb_sint32)pick(0, r.length - 1);
		r.startFraction = (qb_sint32)pick(0, 65535);
		// 0.01 to 20 source frames per output frame, more often slow.
		double step = pick(0, 1) ? 0.01 + pick(0, 1000) / 1000.0 * 2.0 : 0.01 + pick(0, 1000) / 1000.0 * 20.0;
		r.step = (qb_sint32)(step * 65536.0);
		return r;
	}

	// A ramp, but the value before a loop's start repeats the loop's last
	// one: a backward voice on the loop start reads the frame with the
	// value before it from there, or, where the channel loop cut a block
	// and wrapped the voice onto the loop end, from the loop's end.
	std::vector<qb_sint32> valuesOf(const RandomVoice& r)
	{
		std::vector<qb_sint32> values = rampValues(r.length, r.sixteenBit, r.sixteenBit ? 37 : 3);
		if (r.loopKind == 1 && r.loopStart > 0)
			values[r.loopStart - 1] = values[r.loopStart + r.loopLength - 1];
		return values;
	}

	void runWalker(MixerSettings::ResamplerTypes kind, Interpolation interpolation, qb_uint32 seed)
	{
		std::mt19937 random(seed);
		for (int n = 0; n < 300; n++)
		{
			const RandomVoice r = randomVoice(random);
			PreparedSample sample(valuesOf(r), r.sixteenBit, r.loopStart, r.loopLength, r.loopKind);
			ScriptedMixer mixer(1, RATE);
			mixer.setResamplerType(kind);
			mixer.setBufferSize(PACKET * 4);
			mixer.play();
			qb_sint32 flags = sample.mixerFlags() | (r.onceThenLoop ? 0x20 : 0) | (r.backward ? 0x80 : 0);
			mixer.playSample(0, sample.data(), sample.length(), r.start, r.startFraction, true, sample.loopStart(), sample.loopEnd(), flags, false);
			Voice& v = mixer.getChannels()[0];
			v.step = r.step;
			v.reciprocalStep = 0xFFFFFFFFu / (qb_uint32)r.step;
			v.volume = 255;
			v.panning = 100;
			ModelVoice model = modelOf(v);
			const qb_sint32 gainLeft = 128 * 255 * 256 * 64;
			const qb_sint32 gainRight = 100 * 255 * 256 * 64;

			std::vector<qb_sint32> actual(PACKET * PACKETS * 2, 0);
			std::vector<qb_sint32> expected(PACKET * PACKETS * 2, 0);
			for (qb_uint32 b = 0; b < PACKETS / 4; b++)
				mixer.mix(actual.data() + b * PACKET * 4 * 2, PACKET * 4);
			for (qb_uint32 p = 0; p < PACKETS; p++)
				model.mixPacket(expected.data() + p * PACKET * 2, PACKET, interpolation, gainLeft, gainRight);

			for (size_t i = 0; i < actual.size(); i++)
			{
				if (actual[i] != expected[i])
				{
					ADD_FAILURE() << "voice " << n << " frame " << i / 2 << (i % 2 ? " right" : " left") << ": " << actual[i] << " != " << expected[i]
						<< " (length " << r.length << ", loop " << (int)r.loopKind << " " << r.loopStart << "+" << r.loopLength << ", once "
						<< r.onceThenLoop << ", backward " << r.backward << ", 16-bit " << r.sixteenBit << ", start " << r.start << ", step " << r.step << ")";
					return;
				}
			}
			EXPECT_EQ(v.isPlaying(), model.playing) << "voice " << n;
		}
	}
}

TEST(ChannelLoopDifferential, NearestMatchesFrameModel)
{
	runWalker(MixerSettings::ResamplerNearest, NEAREST, 1234);
}

TEST(ChannelLoopDifferential, LinearMatchesFrameModel)
{
	runWalker(MixerSettings::ResamplerLinear, LINEAR, 5678);
}

TEST(ChannelLoopDifferential, LagrangeMatchesFrameModel)
{
	runWalker(MixerSettings::ResamplerLagrange, LAGRANGE, 9012);
}
