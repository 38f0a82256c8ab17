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
			const qb_sint32 i = (qb_sint32)(a >> 6);
			const qb_sint32 t = table[i] + (((table[i + 1] - table[i]) * (qb_sint32)(a & 63)) >> 6);
			return stretched ? (qb_sint32)(((qb_sint64)t * reciprocalStep) >> 16) : t;
		}
		// 8-bit values as stored, weighted onto the 16-bit scale.
		void add(Sum& sum, qb_sword v, Distance d) const
		{
			if (farOut(d))
				return;
			sum += (weight(d) * v) >> 16;
		}
		void add(Sum& sum, qb_sbyte v, Distance d) const
		{
			if (farOut(d))
				return;
			sum += (weight(d) * v) >> 8;
		}
		static bool farOut(Distance d) { return ((d < 0 ? -d : d) >> 16) > LAST_CROSSING; }
		static qb_sint32 value(Sum sum) { return sum; }
	};
};

#endif
