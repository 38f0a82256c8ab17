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
	// Distances in samples. The sines of a frame's taps follow from one
	// sine and cosine of the phase by angle addition with the tap spacing
	// (pi q, or pi unstretched), whose sines and cosines a block takes once.
	struct Kernel
	{
		typedef double Sum;
		static constexpr int FIRST_TAPS = Taps / 2;
		static constexpr int SECOND_TAPS = Taps / 2 - 1;
		static constexpr double PI = 3.14159265358979323846;

		double q;
		double cosines[FIRST_TAPS];
		double sines[FIRST_TAPS];

		explicit Kernel(const ChannelMixer::TMixerChannel& voice) :
			q(SincBlock::isStretched(voice) ? 65536.0 / std::fabs((double)voice.step) : 1.0)
		{
			for (int n = 0; n < FIRST_TAPS; n++)
			{
				cosines[n] = std::cos(PI * q * n);
				sines[n] = std::sin(PI * q * n);
			}
		}

		struct Phase
		{
			const Kernel& kernel;
			double x0;
			double sine, cosine;

			Phase(const Kernel& kernel, qb_sint32 u, bool mirrored) :
				kernel(kernel), x0(kernel.q * (mirrored ? -u : u) / 65536.0), sine(std::sin(PI * x0)), cosine(std::cos(PI * x0))
			{
			}
			// sin(pi x) / (pi x) at x = q (d0 + tap), times q.
			void add(Sum& sum, SampleT v, int tap) const
			{
				const double x = x0 + kernel.q * tap;
				if (x == 0)
				{
					sum += v * kernel.q;
					return;
				}
				const int n = tap < 0 ? -tap : tap;
				const double s = tap < 0 ? -kernel.sines[n] : kernel.sines[n];
				sum += v * ((sine * kernel.cosines[n] + cosine * s) / (PI * x) * kernel.q);
			}
		};

		// 8-bit sums are brought to the 16-bit scale before truncating.
		static qb_sint32 value(Sum sum) { return (qb_sint32)(sum * (1 << (16 - Bits))); }
	};
};

#endif
