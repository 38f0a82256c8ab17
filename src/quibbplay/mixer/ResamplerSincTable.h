// The fast sinc resampler: up to 8 + 7 taps weighted from the shared
// windowed table, integer arithmetic only. From a step of one sample per
// frame the sinc is stretched by reciprocalStep so its cutoff follows the
// step.
#ifndef QUIBBPLAY_RESAMPLERSINCTABLE_H
#define QUIBBPLAY_RESAMPLERSINCTABLE_H

#include "quibbplay/mixer/ResamplerSincTableBase.h"
#include "quibbplay/mixer/SincBlock.h"

template <bool Ramping, int Taps>
class ResamplerSincTable : public ResamplerSincTableBase<Taps>
{
public:
	bool isRamping() override { return Ramping; }
	bool supportsNoChecking() override { return true; }
	bool supportsFullChecking() override { return false; }
	void addBlockNoCheck(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count) override
	{
		const Kernel kernel(*channel);
		if (channel->loadFlags() & ChannelMixer::TMixerChannel::FLAG_16BIT)
			SincBlock::mix<Kernel, Ramping, qb_sword>(buffer, channel, count, kernel);
		else
			SincBlock::mix<Kernel, Ramping, qb_sbyte>(buffer, channel, count, kernel);
	}

private:
	typedef ResamplerSincTableBase<Taps> Base;

	// Distances in 1/65536 of a sample (plain) or of a stretched zero
	// crossing; the table has 64 steps of a distance between entries.
	struct Kernel
	{
		typedef qb_sint64 Distance;
		typedef qb_sint32 Sum;
		static constexpr int FIRST_TAPS = Taps / 2;
		static constexpr int SECOND_TAPS = Taps / 2 - 1;
		// Taps further out than this many zero crossings add nothing.
		static constexpr qb_sint64 LAST_CROSSING = 6;

		const qb_sint32* table;
		bool stretched;
		qb_uint32 reciprocalStep;

		explicit Kernel(const ChannelMixer::TMixerChannel& voice) :
			table(Base::table()), stretched(SincBlock::isStretched(voice)), reciprocalStep(voice.reciprocalStep)
		{
		}
		// The distances of one frame's taps.
		struct Phase
		{
			const Kernel& kernel;
			Distance d0;
			Distance spacing;

			Phase(const Kernel& kernel, qb_sint32 u, bool mirrored) :
				kernel(kernel), d0(kernel.firstDistance(u)), spacing(kernel.stretched ? kernel.reciprocalStep : 65536)
			{
				if (mirrored)
					d0 = -d0;
			}
			template <typename SampleT>
			void add(Sum& sum, SampleT v, int tap) const
			{
				kernel.add(sum, v, d0 + tap * spacing);
			}
		};

		Distance firstDistance(qb_sint32 u) const { return stretched ? ((qb_sint64)reciprocalStep * u) >> 16 : u; }
		qb_sint32 weight(Distance d) const
		{
			const qb_sint64 a = d < 0 ? -d : d;
			return stretched ? stretchedWeight(a) : interpolate(table + (a >> 6), (qb_sint32)(a & 63));
		}
		// 8-bit values as stored, weighted onto the 16-bit scale.
		template <typename SampleT>
		void add(Sum& sum, SampleT v, Distance d) const
		{
			if (!farOut(d))
				sum += product(weight(d), v);
		}
		static Sum product(qb_sint32 w, qb_sword v) { return (w * v) >> 16; }
		static Sum product(qb_sint32 w, qb_sbyte v) { return (w * v) >> 8; }
		static bool farOut(Distance d) { return ((d < 0 ? -d : d) >> 16) > LAST_CROSSING; }

		// Frames whose taps are all read straight, one at a time: tap k
		// behind the position lies at u + k crossings, tap k ahead at k
		// crossings less u, whichever way the voice plays (a backward
		// voice's phase is mirrored).
		static constexpr int GROUP = 1;
		template <int N, typename SampleT>
		void straight(const SampleT* const* p, const qb_sint32* u, bool, Sum* sums) const
		{
			for (int j = 0; j < N; j++)
				sums[j] = stretched ? straightStretched(p[j], u[j]) : straightPlain(p[j], u[j]);
		}

	private:
		static constexpr qb_sint64 FAR_OUT = (LAST_CROSSING + 1) * 65536;
		// Unstretched, the taps that reach no further than LAST_CROSSING.
		static constexpr int BEHIND_TAPS = FIRST_TAPS < LAST_CROSSING + 1 ? FIRST_TAPS : LAST_CROSSING + 1;
		static constexpr int AHEAD_TAPS = SECOND_TAPS < LAST_CROSSING + 1 ? SECOND_TAPS : LAST_CROSSING + 1;
		static constexpr int AHEAD_TAPS_AT_ZERO = SECOND_TAPS < LAST_CROSSING ? SECOND_TAPS : LAST_CROSSING;

		static qb_sint32 interpolate(const qb_sint32* entry, qb_sint32 fraction)
		{
			return entry[0] + (((entry[1] - entry[0]) * fraction) >> 6);
		}

		// Whole samples apart the taps of a walk share one fraction of a
		// table step; only the tap ahead at u = 0 reaches too far.
		template <typename SampleT>
		Sum straightPlain(const SampleT* p, qb_sint32 u) const
		{
			constexpr qb_sint32 CROSSING = Base::ENTRIES_PER_CROSSING;
			Sum sum = 0;
			const qb_sint32* behind = table + (u >> 6);
			const qb_sint32 behindFraction = u & 63;
			for (int k = 0; k < BEHIND_TAPS; k++)
				sum += product(interpolate(behind + k * CROSSING, behindFraction), p[-k]);
			const qb_sint32 rest = 65536 - u;
			const qb_sint32* ahead = table + (rest >> 6);
			const qb_sint32 aheadFraction = rest & 63;
			const int aheadTaps = u ? AHEAD_TAPS : AHEAD_TAPS_AT_ZERO;
			for (int k = 1; k <= aheadTaps; k++)
				sum += product(interpolate(ahead + (k - 1) * CROSSING, aheadFraction), p[k]);
			return sum;
		}

		template <typename SampleT>
		Sum straightStretched(const SampleT* p, qb_sint32 u) const
		{
			const Distance d0 = firstDistance(u);
			Sum sum = 0;
			Distance a = d0;
			for (int k = 0; k < FIRST_TAPS && a < FAR_OUT; k++, a += reciprocalStep)
				sum += product(stretchedWeight(a), p[-k]);
			a = reciprocalStep - d0;
			for (int k = 1; k <= SECOND_TAPS && a < FAR_OUT; k++, a += reciprocalStep)
				sum += product(stretchedWeight(a), p[k]);
			return sum;
		}

		qb_sint32 stretchedWeight(Distance a) const
		{
			const qb_sint32 t = interpolate(table + (a >> 6), (qb_sint32)(a & 63));
			return (qb_sint32)(((qb_sint64)t * reciprocalStep) >> 16);
		}

	public:
		static qb_sint32 value(Sum sum) { return sum; }
	};
};

#endif
