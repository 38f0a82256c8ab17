// The fast sinc resampler: up to 8 + 7 taps weighted from the shared
// windowed table, integer arithmetic only. From a step of one sample per
// frame the sinc is stretched by reciprocalStep so its cutoff follows the
// step.
#ifndef QUIBBPLAY_RESAMPLERSINCTABLE_H
#define QUIBBPLAY_RESAMPLERSINCTABLE_H

#include "quibbplay/mixer/ResamplerSincTableBase.h"
#include "quibbplay/mixer/SimdSwitch.h"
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
			mix<qb_sword>(buffer, channel, count, kernel);
		else
			mix<qb_sbyte>(buffer, channel, count, kernel);
	}

private:
	typedef ResamplerSincTableBase<Taps> Base;
	struct Kernel;

	template <typename SampleT>
	static void mix(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count, const Kernel& kernel)
	{
#if QB_SIMD_AVX2
		if (kernel.vectors)
		{
			mixVectors<SampleT>(buffer, channel, count, kernel);
			return;
		}
#endif
		SincBlock::mix<Kernel, Ramping, SampleT>(buffer, channel, count, kernel);
	}

#if QB_SIMD_AVX2
	// The whole block compiled for AVX2, so the frame's vector loop joins
	// the frame loop.
	template <typename SampleT>
	static QB_TARGET_AVX2 void mixVectors(qb_sint32* buffer, ChannelMixer::TMixerChannel* channel, qb_uint32 count, const Kernel& kernel)
	{
		SincBlock::mix<Kernel, Ramping, SampleT>(buffer, channel, count, kernel);
	}
#endif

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
		const typename Base::Lanes* behindLanes;
		const typename Base::Lanes* aheadLanes;
		bool stretched;
		qb_uint32 reciprocalStep;
		// The vector loop takes a stretched spacing of 16 bits.
		bool vectors;

		explicit Kernel(const ChannelMixer::TMixerChannel& voice) :
			table(Base::table()), behindLanes(Base::behindLanes()), aheadLanes(Base::aheadLanes()), stretched(SincBlock::isStretched(voice)), reciprocalStep(voice.reciprocalStep),
			vectors(SimdSwitch::avx2() && (!stretched || reciprocalStep <= 0xFFFF))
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

		// Frames whose taps are all read straight, a group at a time (the
		// vector loop's frames overlap their latencies): tap k
		// behind the position lies at u + k crossings, tap k ahead at k
		// crossings less u, whichever way the voice plays (a backward
		// voice's phase is mirrored).
		static constexpr int GROUP = 4;
		template <int N, typename SampleT>
		void straight(const SampleT* const* p, const qb_sint32* u, bool, Sum* sums) const
		{
#if QB_SIMD_AVX2
			if (vectors)
			{
				vectorStraight<N>(p, u, sums);
				return;
			}
#endif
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

#if QB_SIMD_AVX2
		// All taps of a frame in two vectors of eight: lane l holds tap
		// 7 - l behind (at p[l - 7]) and tap l ahead (at p[l]; lane 0 is
		// no tap). Stretched, T rs >> 16 is (T >> 16) rs plus the high
		// half of (T & 0xFFFF) rs, both exact for a spacing of 16 bits.
		template <int N, typename SampleT>
		QB_TARGET_AVX2 void vectorStraight(const SampleT* const* p, const qb_sint32* u, Sum* sums) const
		{
			for (int j = 0; j < N; j++)
				sums[j] = vectorFrame(p[j], u[j]);
		}

		template <typename SampleT>
		QB_TARGET_AVX2 Sum vectorFrame(const SampleT* p, qb_sint32 u) const
		{
			static_assert(FIRST_TAPS == 8 && SECOND_TAPS == 7 && LAST_CROSSING == Base::LAST_CROSSING, "one vector a walk");
			const __m256i sum = stretched ? stretchedVector(p, u) : plainVector(p, u);
			__m128i half = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
			half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
			half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0xB1));
			return _mm_cvtsi128_si32(half);
		}

		// Unstretched, each walk reads one row of the regrouped table
		// with its one fraction.
		template <typename SampleT>
		QB_TARGET_AVX2 __m256i plainVector(const SampleT* p, qb_sint32 u) const
		{
			const qb_sint32 rest = 65536 - u;
			return _mm256_add_epi32(laneTerms<SampleT>(behindLanes[u >> 6], u & 63, samples(p - 7)),
				laneTerms<SampleT>(aheadLanes[rest >> 6], rest & 63, samples(p)));
		}

		template <typename SampleT>
		static QB_TARGET_AVX2 __m256i laneTerms(const typename Base::Lanes& lanes, qb_sint32 fraction, __m256i v)
		{
			const __m256i entries = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.entries));
			const __m256i differences = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.differences));
			const __m256i t = _mm256_add_epi32(entries, _mm256_srai_epi32(_mm256_mullo_epi32(differences, _mm256_set1_epi32(fraction)), 6));
			return products<SampleT>(t, v);
		}

		template <typename SampleT>
		static QB_TARGET_AVX2 __m256i products(__m256i weights, __m256i v)
		{
			const __m256i p = _mm256_mullo_epi32(weights, v);
			return sizeof(SampleT) == 2 ? _mm256_srai_epi32(p, 16) : _mm256_srai_epi32(p, 8);
		}

		template <typename SampleT>
		QB_TARGET_AVX2 __m256i stretchedVector(const SampleT* p, qb_sint32 u) const
		{
			const __m256i d0 = _mm256_set1_epi32((qb_sint32)firstDistance(u));
			const __m256i spacings = _mm256_set1_epi32((qb_sint32)reciprocalStep);
			const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
			const __m256i behind = _mm256_add_epi32(d0, _mm256_mullo_epi32(_mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0), spacings));
			const __m256i ahead = _mm256_sub_epi32(_mm256_mullo_epi32(lanes, spacings), d0);
			const __m256i allLanes = _mm256_set1_epi32(-1);
			return _mm256_add_epi32(vectorTaps<SampleT>(behind, samples(p - 7), allLanes),
				vectorTaps<SampleT>(ahead, samples(p), _mm256_cmpgt_epi32(lanes, _mm256_setzero_si256())));
		}

		// The terms of eight taps at distances a, those of lanes not valid
		// or too far out zero.
		template <typename SampleT>
		QB_TARGET_AVX2 __m256i vectorTaps(__m256i a, __m256i v, __m256i valid) const
		{
			valid = _mm256_and_si256(valid, _mm256_cmpgt_epi32(_mm256_set1_epi32((qb_sint32)FAR_OUT), a));
			a = _mm256_and_si256(a, valid);
			const __m256i i = _mm256_srli_epi32(a, 6);
			const __m256i t0 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table), i, 4);
			const __m256i t1 = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table + 1), i, 4);
			const __m256i fraction = _mm256_and_si256(a, _mm256_set1_epi32(63));
			__m256i t = _mm256_add_epi32(t0, _mm256_srai_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(t1, t0), fraction), 6));
			const __m256i rs = _mm256_set1_epi32((qb_sint32)reciprocalStep);
			t = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srai_epi32(t, 16), rs), _mm256_mulhi_epu16(t, rs));
			return products<SampleT>(_mm256_and_si256(t, valid), v);
		}

		static QB_TARGET_AVX2 __m256i samples(const qb_sword* p) { return _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))); }
		static QB_TARGET_AVX2 __m256i samples(const qb_sbyte* p) { return _mm256_cvtepi8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
#endif

	public:
		static qb_sint32 value(Sum sum) { return sum; }
	};
};

#endif
