// The precise sinc: an unwindowed sin(pi x) / (pi x) computed in double
// precision for every tap, up to Taps / 2 + Taps / 2 - 1 taps per frame;
// stretched by 65536 / |step| from a step of one sample per frame. Bits is
// the width of SampleT.
#ifndef QUIBBPLAY_SINCRESAMPLERDUMMY_H
#define QUIBBPLAY_SINCRESAMPLERDUMMY_H

#include "quibbplay/mixer/SincBlock.h"

#include <cmath>

template <bool Ramping, int Taps, typename SampleT, int Bits>
class SincResamplerDummy
{
public:
	static void addBlock(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count)
	{
		SincBlock::mix<Kernel, Ramping, SampleT>(buffer, channel, count, Kernel(*channel));
	}

private:
	// Distances in samples.
	struct Kernel
	{
		typedef double Distance;
		typedef double Sum;
		static constexpr int FIRST_TAPS = Taps / 2;
		static constexpr int SECOND_TAPS = Taps / 2 - 1;

		bool stretched;
		double q;

		explicit Kernel(const ChannelMixer::TMixerChannel& voice) :
			stretched(SincBlock::isStretched(voice)), q(stretched ? 65536.0 / std::fabs((double)voice.step) : 1.0)
		{
		}
		static Distance phase(qb_sint32 u) { return u / 65536.0; }
		static Distance spacing() { return 1.0; }
		void add(Sum& sum, SampleT v, Distance d) const
		{
			const double pi = 3.14159265358979323846;
			const double x = stretched ? q * d : d;
			const double w = x == 0 ? 1.0 : std::sin(pi * x) / (pi * x);
			sum += v * (stretched ? w * q : w);
		}
		// 8-bit sums are brought to the 16-bit scale before truncating.
		static qb_sint32 value(Sum sum) { return (qb_sint32)(sum * (1 << (16 - Bits))); }
	};
};

#endif
