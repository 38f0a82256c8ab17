// The precise sinc: an unwindowed sin(pi x) / (pi x) computed in double
// precision for every tap, up to Taps / 2 + Taps / 2 - 1 taps per frame;
// stretched by 65536 / |step| from a step of one sample per frame. Bits is
// the width of SampleT.
#ifndef QUIBBPLAY_SINCRESAMPLERDUMMY_H
#define QUIBBPLAY_SINCRESAMPLERDUMMY_H

#include "quibbplay/mixer/SimdSwitch.h"
#include "quibbplay/mixer/SincBlock.h"

#include <cmath>
#include <cstring>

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
		// q n, the distance of tap n from the first.
		double spacings[FIRST_TAPS];
		bool vectors;
		bool avx2;

		explicit Kernel(const ChannelMixer::TMixerChannel& voice) :
			q(SincBlock::isStretched(voice) ? 65536.0 / std::fabs((double)voice.step) : 1.0), vectors(SimdSwitch::enabled()), avx2(SimdSwitch::avx2())
		{
			for (int n = 0; n < FIRST_TAPS; n++)
			{
				cosines[n] = std::cos(PI * q * n);
				sines[n] = std::sin(PI * q * n);
				spacings[n] = q * n;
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
			// The terms v times weight of a frame whose taps are read
			// straight, in the order its walks take them: n = 0, 1, ... of
			// the first walk, which steps by step, then 1, 2, ... of the
			// second. Each weight divides, even at x = 0, so the loops need
			// no branch.
			void terms(const SampleT* p, int step, double* out) const
			{
#if QB_SIMD_AVX2
				if (kernel.avx2)
				{
					avx2Terms(p, step, out);
					return;
				}
#endif
#if QB_SIMD_SSE2
				if (kernel.vectors)
				{
					vectorTerms(p, step, out);
					return;
				}
#endif
				for (int n = 0; n < FIRST_TAPS; n++)
					out[n] = p[n * step] * weight(kernel.sines[n], n, n);
				for (int n = 1; n <= SECOND_TAPS; n++)
					out[FIRST_TAPS + n - 1] = p[-n * step] * weight(-kernel.sines[n], n, -n);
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

#if QB_SIMD_SSE2
			// Two taps at a time, each by the operations of weight(): for
			// n >= 1, x0 + q * (-n) is x0 - q * n and cosine * -sin is
			// subtracted. x is zero only at the first tap of a phase of
			// zero (|x0| < q), whose weight is q.
			void vectorTerms(const SampleT* p, int step, double* out) const
			{
				static_assert(FIRST_TAPS % 2 == 0, "the first walk is weighed in pairs");
				const Pairs pairs(*this);
				for (int n = 0; n < FIRST_TAPS; n += 2)
				{
					const __m128d x = _mm_add_pd(pairs.x0, _mm_loadu_pd(kernel.spacings + n));
					const __m128d angleSines = _mm_add_pd(pairs.sinesTimes(kernel.cosines + n), pairs.cosinesTimes(kernel.sines + n));
					_mm_storeu_pd(out + n, pairs.terms(p[n * step], p[(n + 1) * step], angleSines, x));
				}
				if (x0 == 0)
					out[0] = p[0] * kernel.q;
				int n = 1;
				for (; n + 1 <= SECOND_TAPS; n += 2)
				{
					const __m128d x = _mm_sub_pd(pairs.x0, _mm_loadu_pd(kernel.spacings + n));
					const __m128d angleSines = _mm_sub_pd(pairs.sinesTimes(kernel.cosines + n), pairs.cosinesTimes(kernel.sines + n));
					_mm_storeu_pd(out + FIRST_TAPS + n - 1, pairs.terms(p[-n * step], p[-(n + 1) * step], angleSines, x));
				}
				if (n <= SECOND_TAPS)
					out[FIRST_TAPS + n - 1] = p[-n * step] * weight(-kernel.sines[n], n, -n);
			}

#if QB_SIMD_AVX2
			// As vectorTerms, four taps at a time.
			QB_TARGET_AVX2 void avx2Terms(const SampleT* p, int step, double* out) const
			{
				static_assert(FIRST_TAPS % 4 == 0, "the first walk is weighed in fours");
				const __m256d x0s = _mm256_set1_pd(x0), q = _mm256_set1_pd(kernel.q), pi = _mm256_set1_pd(PI);
				const __m256d sines = _mm256_set1_pd(sine), cosines = _mm256_set1_pd(cosine);
				for (int n = 0; n < FIRST_TAPS; n += 4)
				{
					const __m256d x = _mm256_add_pd(x0s, _mm256_loadu_pd(kernel.spacings + n));
					const __m256d angleSines = _mm256_add_pd(_mm256_mul_pd(sines, _mm256_loadu_pd(kernel.cosines + n)), _mm256_mul_pd(cosines, _mm256_loadu_pd(kernel.sines + n)));
					const __m256d w = _mm256_mul_pd(_mm256_div_pd(angleSines, _mm256_mul_pd(pi, x)), q);
					_mm256_storeu_pd(out + n, _mm256_mul_pd(fourSamples(p + n * step, step), w));
				}
				if (x0 == 0)
					out[0] = p[0] * kernel.q;
				int n = 1;
				for (; n + 3 <= SECOND_TAPS; n += 4)
				{
					const __m256d x = _mm256_sub_pd(x0s, _mm256_loadu_pd(kernel.spacings + n));
					const __m256d angleSines = _mm256_sub_pd(_mm256_mul_pd(sines, _mm256_loadu_pd(kernel.cosines + n)), _mm256_mul_pd(cosines, _mm256_loadu_pd(kernel.sines + n)));
					const __m256d w = _mm256_mul_pd(_mm256_div_pd(angleSines, _mm256_mul_pd(pi, x)), q);
					_mm256_storeu_pd(out + FIRST_TAPS + n - 1, _mm256_mul_pd(fourSamples(p - n * step, -step), w));
				}
				for (; n <= SECOND_TAPS; n++)
					out[FIRST_TAPS + n - 1] = p[-n * step] * weight(-kernel.sines[n], n, -n);
			}

			// p[0], p[step], p[2 step], p[3 step] as doubles.
			static QB_TARGET_AVX2 __m256d fourSamples(const SampleT* p, int step)
			{
				const SampleT* first = step > 0 ? p : p - 3;
				__m128i v = sizeof(SampleT) == 2 ? _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)))
					: _mm_cvtepi8_epi32(_mm_cvtsi32_si128(loadFour(first)));
				if (step < 0)
					v = _mm_shuffle_epi32(v, 0x1B);
				return _mm256_cvtepi32_pd(v);
			}

			static int loadFour(const SampleT* p)
			{
				int four;
				std::memcpy(&four, p, sizeof(four));
				return four;
			}
#endif

			// The phase's values in both halves of a vector.
			struct Pairs
			{
				__m128d x0, q, pi, sine, cosine;

				explicit Pairs(const Phase& phase) :
					x0(_mm_set1_pd(phase.x0)), q(_mm_set1_pd(phase.kernel.q)), pi(_mm_set1_pd(PI)), sine(_mm_set1_pd(phase.sine)), cosine(_mm_set1_pd(phase.cosine))
				{
				}
				__m128d sinesTimes(const double* values) const { return _mm_mul_pd(sine, _mm_loadu_pd(values)); }
				__m128d cosinesTimes(const double* values) const { return _mm_mul_pd(cosine, _mm_loadu_pd(values)); }
				__m128d terms(SampleT v0, SampleT v1, __m128d angleSines, __m128d x) const
				{
					const __m128d w = _mm_mul_pd(_mm_div_pd(angleSines, _mm_mul_pd(pi, x)), q);
					return _mm_mul_pd(_mm_set_pd(v1, v0), w);
				}
			};
#endif
		};

		// Frames whose taps are all read straight, each summed in the
		// order its walks take them; a group at a time, so that the
		// frames' chains of additions overlap.
		static constexpr int GROUP = 4;
		static constexpr int TAPS = FIRST_TAPS + SECOND_TAPS;
		template <int N>
		void straight(const SampleT* const* p, const qb_sint32* u, bool backward, Sum* sums) const
		{
			double terms[N][TAPS];
			for (int j = 0; j < N; j++)
			{
				Phase(*this, u[j], backward).terms(p[j], backward ? 1 : -1, terms[j]);
				sums[j] = 0;
			}
			for (int tap = 0; tap < TAPS; tap++)
				for (int j = 0; j < N; j++)
					sums[j] += terms[j][tap];
		}

		// 8-bit sums are brought to the 16-bit scale before truncating.
		static qb_sint32 value(Sum sum) { return (qb_sint32)(sum * (1 << (16 - Bits))); }
	};
};

#endif
