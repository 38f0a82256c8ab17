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
				const int n = tap < 0 ? -tap : tap;
				sum += v * weight(tap < 0 ? -kernel.sines[n] : kernel.sines[n], n, tap);
			}
			// The weights of the taps a frame reads straight, n = 0, 1, ...
			// of the first walk and 1, 2, ... of the second; the division
			// is done for every tap, so the loops need no branch.
			void weights(double* first, double* second) const
			{
				for (int n = 0; n < FIRST_TAPS; n++)
					first[n] = weight(kernel.sines[n], n, n);
				for (int n = 1; n <= SECOND_TAPS; n++)
					second[n - 1] = weight(-kernel.sines[n], n, -n);
			}

		private:
			// The tap's sine of pi x from the sine of the tap spacing
			// (negative for the second walk).
			double weight(double spacingSine, int n, int tap) const
			{
				const double x = x0 + kernel.q * tap;
				const double w = (sine * kernel.cosines[n] + cosine * spacingSine) / (PI * x) * kernel.q;
				return x == 0 ? kernel.q : w;
			}
		};

		// A frame whose taps are all read straight, summed in the order the
		// walks take them.
		Sum straight(const SampleT* p, qb_sint32 u, bool backward) const
		{
			double first[FIRST_TAPS];
			double second[SECOND_TAPS];
			Phase(*this, u, backward).weights(first, second);
			const int step = backward ? 1 : -1;
			Sum sum = 0;
			for (int tap = 0; tap < FIRST_TAPS; tap++)
				sum += p[tap * step] * first[tap];
			for (int tap = 1; tap <= SECOND_TAPS; tap++)
				sum += p[-tap * step] * second[tap - 1];
			return sum;
		}

		// 8-bit sums are brought to the 16-bit scale before truncating.
		static qb_sint32 value(Sum sum) { return (qb_sint32)(sum * (1 << (16 - Bits))); }
	};
};

#endif
