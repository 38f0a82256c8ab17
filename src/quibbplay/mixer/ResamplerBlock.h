// The inner loops of the resamplers, one instance per sample width,
// interpolation, gains and filter stage, so that no loop tests anything per
// frame that is fixed for the block.
//
// A block reads the voice at 16.16 positions: frame k of a no-check block
// uses the sample at position + (r >> 16) with r = fraction + k * step (a
// 64-bit running value), so the whole block costs one multiplication to
// advance the voice. The fully checking block steps frame by frame and
// handles every loop and sample end itself; the channel loop uses it for
// loops shorter than a few output frames.
#ifndef QUIBBPLAY_RESAMPLERBLOCK_H
#define QUIBBPLAY_RESAMPLERBLOCK_H

#include "quibbplay/mixer/ChannelMixer.h"
#include "quibbplay/mixer/LoopBoundary.h"
#include "quibbplay/mixer/SimdSwitch.h"

#include <cstring>
#include <type_traits>

// The vector forms of the two-point kinds with plain gains mix four (SSE2)
// or eight (AVX2) frames at a time in 16 x 16-bit products, which give
// exactly the 32-bit products of the portable loop.
namespace ResamplerBlock
{
	typedef ChannelMixer::TMixerChannel Voice;

	// Interpolations: the value of a frame at p with a 16-bit fraction, on
	// the 16-bit scale (8-bit values count 256 times). A new kind adds a
	// struct like these and a row in the factory's table.
	//
	// FULL_BLOCKS: the kind handles loop and sample ends inside a block
	// itself. WIDE_PRODUCTS: its values may pass the 16-bit range, so the
	// gains multiply at 64 bits.
	struct TwoPointKind
	{
		static constexpr bool FULL_BLOCKS = true;
		static constexpr bool WIDE_PRODUCTS = false;
	};

	// The sample itself.
	struct NearestInterpolation : TwoPointKind
	{
		static qb_sint32 value(const qb_sword* p, qb_sint32) { return p[0]; }
		static qb_sint32 value(const qb_sbyte* p, qb_sint32) { return p[0] * 256; }
	};

	// The line towards the next sample with a 12-bit weight,
	// s0 + ((f >> 4) * (s1 - s0) >> 12); for 8-bit values the factor 256 is
	// taken out of the shift.
	struct LinearInterpolation : TwoPointKind
	{
		static qb_sint32 value(const qb_sword* p, qb_sint32 fraction)
		{
			const qb_sint32 s0 = p[0];
			return s0 + (((fraction >> 4) * (p[1] - s0)) >> 12);
		}
		static qb_sint32 value(const qb_sbyte* p, qb_sint32 fraction)
		{
			const qb_sint32 s0 = p[0];
			return s0 * 256 + (((fraction >> 4) * (p[1] - s0)) >> 4);
		}
	};

	// The four points around a frame, p[-1] .. p[2], for the cubic kinds,
	// which run only in no-check blocks: the channel loop wraps the voice.
	// 8-bit values are multiplied into the 16-bit scale first, so both
	// widths share one formula.
	struct FourPointKind
	{
		static constexpr bool FULL_BLOCKS = false;
		static constexpr bool WIDE_PRODUCTS = true;
	};

	template <class Cubic>
	struct FourPointInterpolation : FourPointKind
	{
		static qb_sint32 value(const qb_sword* p, qb_sint32 t) { return Cubic::value(p[-1], p[0], p[1], p[2], t); }
		static qb_sint32 value(const qb_sbyte* p, qb_sint32 t)
		{
			return Cubic::value(p[-1] * 256, p[0] * 256, p[1] * 256, p[2] * 256, t);
		}
	};

	// X * t >> 16 with the unsigned 16-bit fraction t, at 64 bits.
	inline qb_sint32 scaled(qb_sint32 x, qb_sint32 t) { return (qb_sint32)(((qb_sint64)x * t) >> 16); }

	// Sixths and thirds of 65536, truncated.
	constexpr qb_sint32 ONE_SIXTH = 10922;
	constexpr qb_sint32 ONE_THIRD = 21845;
	constexpr qb_sint32 TWO_THIRDS = 43690;

	// The cubic term both polynomials share, and the next Horner step.
	inline qb_sint32 cubicTerm(qb_sint32 p, qb_sint32 a, qb_sint32 b, qb_sint32 c)
	{
		return ((a - b) >> 1) + (((c - p) * ONE_SIXTH) >> 16);
	}
	inline qb_sint32 squareStep(qb_sint32 p, qb_sint32 a, qb_sint32 b, qb_sint32 c, qb_sint32 t)
	{
		return ((p + b) >> 1) + scaled(cubicTerm(p, a, b, c), t) - a;
	}

	// The Lagrange polynomial through the four points, in Horner form.
	struct Lagrange
	{
		static qb_sint32 value(qb_sint32 p, qb_sint32 a, qb_sint32 b, qb_sint32 c, qb_sint32 t)
		{
			const qb_sint32 v = squareStep(p, a, b, c, t);
			const qb_sint32 w = b + scaled(v, t) - ((p * ONE_THIRD) >> 16) - ((c * ONE_SIXTH) >> 16) - (a >> 1);
			return a + scaled(w, t);
		}
	};

	// The uniform cubic B-spline of the four points; it does not pass
	// through them, and its truncated sixths lose a little level.
	struct BSpline
	{
		static qb_sint32 value(qb_sint32 p, qb_sint32 a, qb_sint32 b, qb_sint32 c, qb_sint32 t)
		{
			const qb_sint32 w = scaled(squareStep(p, a, b, c, t), t) + ((b - p) >> 1);
			return scaled(w, t) + (((p + b) * ONE_SIXTH + a * TWO_THIRDS) >> 16);
		}
	};

	// The spare kind: the cubic in Newton form, with its own cubic term of
	// (t - 65536) / 6, truncating.
	struct Newton
	{
		static qb_sint32 value(qb_sint32 p, qb_sint32 x0, qb_sint32 x1, qb_sint32 x2, qb_sint32 t)
		{
			const qb_sint32 l = (qb_sint32)(((qb_sint64)(3 * x0 - 3 * x1 + x2 - p) * ((t - 65536) / 6)) >> 16);
			const qb_sint32 m = x1 + p - 2 * x0 + l;
			const qb_sint32 a = scaled(m, t >> 1) + x0 - p;
			return p + (qb_sint32)(((qb_sint64)a * (t + 65536)) >> 16);
		}
	};

	typedef FourPointInterpolation<Lagrange> LagrangeInterpolation;
	typedef FourPointInterpolation<BSpline> BSplineInterpolation;
	typedef FourPointInterpolation<Newton> NewtonInterpolation;

	// Gains: held for the block, or moved by their steps after every frame.
	template <bool Ramped>
	struct Gains
	{
		qb_sint32 left;
		qb_sint32 right;
		qb_sint32 leftStep;
		qb_sint32 rightStep;

		explicit Gains(const Voice& v) :
			left(v.gainLeft), right(v.gainRight), leftStep(Ramped ? v.gainLeftStep : 0), rightStep(Ramped ? v.gainRightStep : 0)
		{
		}
		// Nothing can be heard: held gains below one step of the 15-bit
		// scale, or ramped gains at zero and staying there.
		bool silent() const
		{
			if (Ramped)
				return left == 0 && right == 0 && leftStep == 0 && rightStep == 0;
			return (left >> 15) == 0 && (right >> 15) == 0;
		}
		void step()
		{
			if (Ramped)
			{
				left += leftStep;
				right += rightStep;
			}
		}
		void store(Voice& v) const
		{
			if (Ramped)
			{
				v.gainLeft = left;
				v.gainRight = right;
			}
		}
	};

	// Filter stages: they take a frame value and add it to the buffer at
	// the gains, which they take shifted right by their GAIN_SHIFT.

	// No filter: the gains on their 15-bit scale; Wide multiplies at 64
	// bits for values beyond the 16-bit range.
	template <bool Wide>
	struct PlainGains
	{
		explicit PlainGains(const Voice&) {}
		static constexpr bool RUNS_IN_SILENCE = false;
		static constexpr int GAIN_SHIFT = 15;
		typedef typename std::conditional<Wide, qb_sint64, qb_sint32>::type Product;
		void frame(qb_sint32* out, qb_sint32 x, qb_sint32 left, qb_sint32 right)
		{
			out[0] += (qb_sint32)(((Product)x * left) >> 15);
			out[1] += (qb_sint32)(((Product)x * right) >> 15);
		}
		void store(Voice&) const {}
	};
	typedef PlainGains<false> NoFilter;

	// The two-pole resonant low-pass of a voice, coefficients scaled by
	// 2^24. Its output is mixed with one more bit of gain precision.
	struct ResonantFilter
	{
		qb_sint32 a, b, c;
		qb_sint32 history1, history2;

		explicit ResonantFilter(const Voice& v) :
			a(v.filterA), b(v.filterB), c(v.filterC), history1(v.filterHistory1), history2(v.filterHistory2)
		{
		}
		// The filter state must run on through silence.
		static constexpr bool RUNS_IN_SILENCE = true;
		static constexpr int GAIN_SHIFT = 14;
		static qb_sint64 product(qb_sint32 value, qb_sint32 coefficient) { return (qb_sint32)(((qb_sint64)value * coefficient) >> 16); }
		void frame(qb_sint32* out, qb_sint32 x, qb_sint32 left, qb_sint32 right)
		{
			const qb_sint32 y = (qb_sint32)((product(x, a) + product(history1, b) + product(history2, c)) >> 8);
			history2 = history1;
			history1 = y;
			out[0] += (qb_sint32)(((qb_sint64)y * left) >> 16);
			out[1] += (qb_sint32)(((qb_sint64)y * right) >> 16);
		}
		void store(Voice& v) const
		{
			v.filterHistory1 = history1;
			v.filterHistory2 = history2;
		}
	};

	// The output stage of a block: the filter stage at the gains. Held
	// gains are scaled for the filter stage once per block.
	template <class Filter, bool Ramped>
	struct Output
	{
		// Plain gains, held or ramped: the vector path may take the block.
		static constexpr bool PLAIN = !Filter::RUNS_IN_SILENCE;
		static constexpr bool RAMPED = Ramped;
		Gains<Ramped> gains;
		Filter filter;
		qb_sint32 heldLeft;
		qb_sint32 heldRight;

		explicit Output(const Voice& v) :
			gains(v), filter(v), heldLeft(gains.left >> Filter::GAIN_SHIFT), heldRight(gains.right >> Filter::GAIN_SHIFT)
		{
		}
		bool silent() const { return !Filter::RUNS_IN_SILENCE && gains.silent(); }
		void frame(qb_sint32* out, qb_sint32 x)
		{
			if (Ramped)
			{
				filter.frame(out, x, gains.left >> Filter::GAIN_SHIFT, gains.right >> Filter::GAIN_SHIFT);
				gains.step();
			}
			else
				filter.frame(out, x, heldLeft, heldRight);
		}
		void store(Voice& v) const
		{
			gains.store(v);
			filter.store(v);
		}
	};

	// r is the 16.16 position of the first frame relative to data; frame k
	// reads at (r + k * step) >> 16.
	template <class Interpolation, typename SampleT, class Out>
	inline void mixFrames(qb_sint32* buffer, const SampleT* data, qb_sint64 r, qb_sint64 step, qb_uint32 count, Out& output)
	{
#pragma GCC unroll 4
		for (qb_uint32 k = 0; k < count; k++)
		{
			output.frame(buffer, Interpolation::value(data + (r >> 16), (qb_sint32)(r & 0xFFFF)));
			buffer += 2;
			r += step;
		}
	}

	// Both factors of a gain product within 16 bits: the values of the
	// two-point kinds always are (they lie between two samples on the
	// 16-bit scale), the gains up to a product of 2^30.
	inline bool fitsWord(qb_sint64 x) { return x >= -32768 && x <= 32767; }

	// The gains of a block of count frames stay within 16 bits: held, or
	// ramped from the first frame's to the last frame's, both within.
	template <class Out>
	inline bool gainsFitWords(const Out& output, qb_uint32 count)
	{
		if (!Out::RAMPED)
			return fitsWord(output.heldLeft) && fitsWord(output.heldRight);
		const qb_sint64 last = count - 1;
		return fitsWord(output.gains.left >> 15) && fitsWord(output.gains.right >> 15) &&
			fitsWord((output.gains.left + last * output.gains.leftStep) >> 15) && fitsWord((output.gains.right + last * output.gains.rightStep) >> 15);
	}

	template <class Interpolation, class Out>
	inline bool vectorApplies(const Out& output, qb_uint32 count)
	{
		return Out::PLAIN && !Interpolation::WIDE_PRODUCTS && gainsFitWords(output, count) && SimdSwitch::enabled();
	}

#if QB_SIMD_SSE2
	// The values of four frames, at r, r + step, r + 2 step and r + 3 step,
	// as 32-bit lanes; positions holds the low 32 bits of the four.
	template <class Interpolation, typename SampleT>
	struct FourValues
	{
		static __m128i at(const SampleT* data, qb_sint64 r, qb_sint64 step, __m128i)
		{
			qb_sint32 v[4];
			for (qb_sint32& value : v)
			{
				value = Interpolation::value(data + (r >> 16), (qb_sint32)(r & 0xFFFF));
				r += step;
			}
			return _mm_setr_epi32(v[0], v[1], v[2], v[3]);
		}
	};

	// Linear interpolation in the vector unit: each frame's two samples
	// against 4096 - w and its 12-bit weight w give 4096 s0 + w (s1 - s0)
	// in one multiply-add; shifted down, that is exactly the portable
	// s0 + (w (s1 - s0) >> 12), the whole part s0 passing through the shift.
	template <typename SampleT>
	struct FourValues<LinearInterpolation, SampleT>
	{
		// The two samples at each of the four frames on the 16-bit lanes
		// (8-bit values sign-extended).
		static __m128i samples(const qb_sword* const p[4])
		{
			qb_sint32 two[4];
			for (int i = 0; i < 4; i++)
				std::memcpy(&two[i], p[i], sizeof(two[i]));
			return _mm_setr_epi32(two[0], two[1], two[2], two[3]);
		}
		static __m128i samples(const qb_sbyte* const p[4])
		{
			qb_uword two[4];
			for (int i = 0; i < 4; i++)
				std::memcpy(&two[i], p[i], sizeof(two[i]));
			const __m128i bytes = _mm_unpacklo_epi32(_mm_cvtsi32_si128((qb_sint32)(two[0] | ((qb_uint32)two[1] << 16))),
				_mm_cvtsi32_si128((qb_sint32)(two[2] | ((qb_uint32)two[3] << 16))));
			return _mm_srai_epi16(_mm_unpacklo_epi8(bytes, bytes), 8);
		}
		// The 16-bit scale: 8-bit values count 256 times, so their sum is
		// shifted 8 bits less.
		static constexpr int SCALE_SHIFT = sizeof(SampleT) == 1 ? 8 : 0;

		static __m128i at(const SampleT* data, qb_sint64 r, qb_sint64 step, __m128i positions)
		{
			const SampleT* const p[4] = {data + (r >> 16), data + ((r + step) >> 16), data + ((r + 2 * step) >> 16), data + ((r + 3 * step) >> 16)};
			const __m128i w = _mm_srli_epi32(_mm_and_si128(positions, _mm_set1_epi32(0xFFFF)), 4);
			// 4096 - w on the low lane, w on the high one.
			const __m128i weights = _mm_add_epi32(_mm_sub_epi32(_mm_slli_epi32(w, 16), w), _mm_set1_epi32(4096));
			return _mm_srai_epi32(_mm_madd_epi16(samples(p), weights), 12 - SCALE_SHIFT);
		}
	};

	// Two frames' values, each four times, against the gains left, 0,
	// right, 0 of each: the four 32-bit products of the portable loop in
	// one multiply-add, added to the two frames.
	inline void addTwoFrames(qb_sint32* buffer, __m128i values, __m128i gains)
	{
		const __m128i products = _mm_srai_epi32(_mm_madd_epi16(values, gains), 15);
		__m128i* out = reinterpret_cast<__m128i*>(buffer);
		_mm_storeu_si128(out, _mm_add_epi32(_mm_loadu_si128(out), products));
	}

	// The gains of four frames as two vectors of 16-bit lanes left, 0,
	// right, 0 per frame. Held gains stay; ramped ones run as 32-bit lanes
	// of left and right per frame, taken on the 15-bit scale.
	template <bool Ramped>
	struct FourGains
	{
		__m128i first;
		__m128i second;
		__m128i step;

		template <class Out>
		explicit FourGains(const Out& output)
		{
			if (Ramped)
			{
				// Lanes wrap like the 32-bit gains of the portable loop.
				const __m128i start = _mm_setr_epi32(output.gains.left, output.gains.right, output.gains.left, output.gains.right);
				const __m128i one = _mm_setr_epi32(output.gains.leftStep, output.gains.rightStep, output.gains.leftStep, output.gains.rightStep);
				const __m128i two = _mm_add_epi32(one, one);
				first = _mm_add_epi32(start, _mm_unpackhi_epi64(_mm_setzero_si128(), one));
				second = _mm_add_epi32(first, two);
				step = _mm_add_epi32(two, two);
			}
			else
				first = second = _mm_setr_epi32(output.heldLeft & 0xFFFF, output.heldRight & 0xFFFF, output.heldLeft & 0xFFFF, output.heldRight & 0xFFFF);
		}
		static __m128i words(__m128i gains) { return Ramped ? _mm_and_si128(_mm_srai_epi32(gains, 15), _mm_set1_epi32(0xFFFF)) : gains; }
		void add(qb_sint32* buffer, __m128i firstValues, __m128i secondValues)
		{
			addTwoFrames(buffer, firstValues, words(first));
			addTwoFrames(buffer + 4, secondValues, words(second));
			if (Ramped)
			{
				first = _mm_add_epi32(first, step);
				second = _mm_add_epi32(second, step);
			}
		}
	};

	// Moves ramped gains on by frames steps.
	template <class Out>
	inline void advanceGains(Out& output, qb_uint32 frames)
	{
		if (Out::RAMPED)
		{
			output.gains.left = (qb_sint32)(output.gains.left + (qb_sint64)frames * output.gains.leftStep);
			output.gains.right = (qb_sint32)(output.gains.right + (qb_sint64)frames * output.gains.rightStep);
		}
	}

	// mixFrames with plain gains, four frames at a time; the frames short
	// of four run the portable loop from the gains reached.
	template <class Interpolation, typename SampleT, class Out>
	inline void mixInFours(qb_sint32* buffer, const SampleT* data, qb_sint64 r, qb_sint64 step, qb_uint32 count, Out& output)
	{
		FourGains<Out::RAMPED> gains(output);
		const qb_sint32 s = (qb_sint32)step;
		__m128i positions = _mm_add_epi32(_mm_set1_epi32((qb_sint32)r), _mm_setr_epi32(0, s, 2 * s, 3 * s));
		const __m128i fourSteps = _mm_set1_epi32(4 * s);
		qb_uint32 k = 0;
		for (; k + 4 <= count; k += 4, buffer += 8)
		{
			const __m128i values = FourValues<Interpolation, SampleT>::at(data, r, step, positions);
			r += 4 * step;
			positions = _mm_add_epi32(positions, fourSteps);
			const __m128i words = _mm_packs_epi32(values, values);
			const __m128i doubled = _mm_unpacklo_epi16(words, words);
			gains.add(buffer, _mm_unpacklo_epi32(doubled, doubled), _mm_unpackhi_epi32(doubled, doubled));
		}
		advanceGains(output, k);
		for (; k < count; k++, buffer += 2, r += step)
			output.frame(buffer, Interpolation::value(data + (r >> 16), (qb_sint32)(r & 0xFFFF)));
	}

#if QB_SIMD_AVX2
	// The values of eight frames, as linear interpolation computes them in
	// mixInFours; the nearest sample is the line at weight 0. The frames
	// read their pairs from a window of 16 samples from base, or, where
	// that window would leave the sample, one by one; steps below 2 keep
	// the eight frames' pairs within the window.
	template <class Interpolation, typename SampleT>
	struct EightValues
	{
		// Each frame's two samples on its two 16-bit words from offsets
		// 0..14 into the window; 8-bit samples on the 16-bit scale.
		QB_TARGET_AVX2 static __m256i pairs(const qb_sword* base, __m256i offsets)
		{
			// Lane j of even holds samples 2j and 2j + 1, of odd 2j + 1 and 2j + 2.
			const __m256i even = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base));
			const __m256i odd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(base + 1));
			const __m256i half = _mm256_srli_epi32(offsets, 1);
			const __m256 oddLanes = _mm256_castsi256_ps(_mm256_slli_epi32(offsets, 31));
			return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(even, half)),
				_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(odd, half)), oddLanes));
		}
		QB_TARGET_AVX2 static __m256i pairs(const qb_sbyte* base, __m256i offsets)
		{
			const __m256i window = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base)));
			// Bytes o and o + 1 to the high bytes of the two words, zero below.
			const __m256i control = _mm256_add_epi32(_mm256_add_epi32(_mm256_slli_epi32(offsets, 8), _mm256_slli_epi32(offsets, 24)),
				_mm256_set1_epi32(0x01800080));
			return _mm256_shuffle_epi8(window, control);
		}
		// The same, loaded at each frame: 32 bits, for 8-bit samples two
		// bytes beyond the pair, which the spare bytes behind every sample
		// block hold.
		QB_TARGET_AVX2 static __m256i loadedPairs(const SampleT* base, __m256i offsets)
		{
			alignas(32) qb_sint32 at[8];
			_mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
			qb_sint32 two[8];
			for (int i = 0; i < 8; i++)
				std::memcpy(&two[i], base + at[i], sizeof(two[i]));
			const __m256i loaded = _mm256_setr_epi32(two[0], two[1], two[2], two[3], two[4], two[5], two[6], two[7]);
			if (sizeof(SampleT) == 2)
				return loaded;
			const __m256i highBytes = _mm256_setr_epi8(-128, 0, -128, 1, -128, 4, -128, 5, -128, 8, -128, 9, -128, 12, -128, 13,
				-128, 0, -128, 1, -128, 4, -128, 5, -128, 8, -128, 9, -128, 12, -128, 13);
			return _mm256_shuffle_epi8(loaded, highBytes);
		}
		// 4096 - w on the low word, the 12-bit weight w on the high one.
		QB_TARGET_AVX2 static __m256i weights(__m256i positions)
		{
			if (!std::is_same<Interpolation, LinearInterpolation>::value)
				return _mm256_set1_epi32(4096);
			const __m256i w = _mm256_srli_epi32(_mm256_and_si256(positions, _mm256_set1_epi32(0xFFFF)), 4);
			return _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(w, 16), w), _mm256_set1_epi32(4096));
		}
		// positions: each frame's 16.16 position relative to base, from 0;
		// inWindow: the window lies within the sample.
		QB_TARGET_AVX2 static __m256i at(const SampleT* base, __m256i positions, bool inWindow)
		{
			const __m256i offsets = _mm256_srli_epi32(positions, 16);
			const __m256i frames = inWindow ? pairs(base, offsets) : loadedPairs(base, offsets);
			return _mm256_srai_epi32(_mm256_madd_epi16(frames, weights(positions)), 12);
		}
	};

	// Four frames' values, each twice, against the gains left, 0, right, 0
	// of each, added to the four frames.
	QB_TARGET_AVX2 inline void addFourFrames(qb_sint32* buffer, __m256i values, __m256i gains)
	{
		const __m256i products = _mm256_srai_epi32(_mm256_madd_epi16(values, gains), 15);
		__m256i* out = reinterpret_cast<__m256i*>(buffer);
		_mm256_storeu_si256(out, _mm256_add_epi32(_mm256_loadu_si256(out), products));
	}

	// The gains of eight frames as in FourGains, four frames a vector.
	template <bool Ramped>
	struct EightGains
	{
		__m256i first;
		__m256i second;
		__m256i step;

		template <class Out>
		QB_TARGET_AVX2 explicit EightGains(const Out& output)
		{
			if (Ramped)
			{
				const __m256i start = _mm256_setr_epi32(output.gains.left, output.gains.right, output.gains.left, output.gains.right,
					output.gains.left, output.gains.right, output.gains.left, output.gains.right);
				const __m256i one = _mm256_setr_epi32(output.gains.leftStep, output.gains.rightStep, output.gains.leftStep, output.gains.rightStep,
					output.gains.leftStep, output.gains.rightStep, output.gains.leftStep, output.gains.rightStep);
				// Lanes wrap like the 32-bit gains of the portable loop.
				first = _mm256_add_epi32(start, _mm256_mullo_epi32(one, _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)));
				second = _mm256_add_epi32(first, _mm256_slli_epi32(one, 2));
				step = _mm256_slli_epi32(one, 3);
			}
			else
				first = second = _mm256_set1_epi64x((qb_sint64)(qb_uint32)(output.heldLeft & 0xFFFF) | ((qb_sint64)(output.heldRight & 0xFFFF) << 32));
		}
		QB_TARGET_AVX2 static __m256i words(__m256i gains)
		{
			return Ramped ? _mm256_and_si256(_mm256_srai_epi32(gains, 15), _mm256_set1_epi32(0xFFFF)) : gains;
		}
		QB_TARGET_AVX2 void add(qb_sint32* buffer, __m256i firstValues, __m256i secondValues)
		{
			addFourFrames(buffer, firstValues, words(first));
			addFourFrames(buffer + 8, secondValues, words(second));
			if (Ramped)
			{
				first = _mm256_add_epi32(first, step);
				second = _mm256_add_epi32(second, step);
			}
		}
	};

	// The frames that fit whole eights of count frames at steps below 2;
	// returns how many frames it mixed. length: the samples of data that
	// may be read. The lanes hold the frames in the order 0, 1, 4, 5, 2,
	// 3, 6, 7, so that doubling each value within its half gives frames
	// 0-3 and 4-7.
	template <class Interpolation, typename SampleT, class Out>
	QB_TARGET_AVX2 qb_uint32 mixInEights(qb_sint32* buffer, const SampleT* data, qb_sint64 r, qb_sint64 step, qb_uint32 count, qb_sint64 length, Out& output)
	{
		if (step <= -2 * 65536 || step >= 2 * 65536)
			return 0;
		// The 16-bit window reads one sample more.
		const qb_sint64 windowEnd = length - 16 - (sizeof(SampleT) == 2 ? 1 : 0);
		// The frame at the lowest position: the first forward, the last backward.
		const qb_sint64 lowestFrame = step > 0 ? 0 : 7 * step;
		EightGains<Out::RAMPED> gains(output);
		const __m256i laneSteps = _mm256_mullo_epi32(_mm256_set1_epi32((qb_sint32)step), _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
		qb_uint32 k = 0;
		for (; k + 8 <= count; k += 8, buffer += 16, r += 8 * step)
		{
			const qb_sint64 lowest = (r + lowestFrame) >> 16;
			const __m256i positions = _mm256_add_epi32(_mm256_set1_epi32((qb_sint32)(r - lowest * 65536)), laneSteps);
			const __m256i values = EightValues<Interpolation, SampleT>::at(data + lowest, positions, lowest >= 0 && lowest <= windowEnd);
			gains.add(buffer, _mm256_unpacklo_epi32(values, values), _mm256_unpackhi_epi32(values, values));
		}
		advanceGains(output, k);
		return k;
	}
#endif

	// mixFrames with plain gains, eight frames at a time where the
	// processor has AVX2 and the frames allow, then four at a time. length:
	// the samples of data that may be read.
	template <class Interpolation, typename SampleT, class Out>
	inline void mixInVectors(qb_sint32* buffer, const SampleT* data, qb_sint64 r, qb_sint64 step, qb_uint32 count, qb_sint64 length, Out& output)
	{
		qb_uint32 done = 0;
#if QB_SIMD_AVX2
		if (SimdSwitch::avx2())
			done = mixInEights<Interpolation>(buffer, data, r, step, count, length, output);
#endif
		mixInFours<Interpolation>(buffer + 2 * done, data, r + (qb_sint64)done * step, step, count - done, output);
	}
#endif

	// The voice's signed step: negated while it plays backwards.
	inline qb_sint64 signedStep(const Voice& voice)
	{
		return (voice.loadFlags() & Voice::FLAG_BACKWARD) ? -(qb_sint64)voice.step : voice.step;
	}

	// Advances the voice over a whole block of count frames at step.
	inline void advanceBlock(Voice* voice, qb_sint64 step, qb_uint32 count)
	{
		const qb_sint64 travel = step * count;
		qb_sint64 newFraction = voice->positionFraction + (travel & 0xFFFF);
		voice->position = (qb_sint32)(voice->position + (travel >> 16) + (newFraction >> 16));
		voice->positionFraction = (qb_sint32)(newFraction & 0xFFFF);
	}

	// Mixes count frames that cross no boundary. The voice is advanced over
	// the whole block first; the frames are read from where it was.
	template <class Interpolation, typename SampleT, class Out>
	void noCheck(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		const qb_sint64 step = signedStep(*voice);
		const qb_sint32 position = voice->position;
		const qb_sint32 fraction = voice->positionFraction;
		advanceBlock(voice, step, count);

		Out output(*voice);
		if (output.silent())
			return;
		const SampleT* data = reinterpret_cast<const SampleT*>(voice->sampleData);
		const qb_sint64 r = (qb_sint64)position * 65536 + fraction;
#if QB_SIMD_SSE2
		if (vectorApplies<Interpolation>(output, count))
			mixInVectors<Interpolation>(buffer, data, r, step, count, voice->sampleLength, output);
		else
#endif
			mixFrames<Interpolation>(buffer, data, r, step, count, output);
		output.store(*voice);
	}

	// Mixes up to count frames, handling every loop and sample end frame by
	// frame; stops early when a voice without loop ends.
	template <class Interpolation, typename SampleT, class Out>
	void full(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		const SampleT* data = reinterpret_cast<const SampleT*>(voice->sampleData);
		Out output(*voice);
		qb_uint32 flags = voice->loadFlags();
		qb_sint32 position = voice->position;
		qb_sint32 fraction = voice->positionFraction;
		qb_sint32 loopStart = voice->loopStart;
		qb_sint32 loopEnd = voice->loopEnd;
		const qb_sint32 step = voice->step;
		qb_uint32 loopType = flags & Voice::FLAG_LOOP_MASK;
		bool playing = true;

		for (qb_uint32 k = 0; k < count && playing; k++)
		{
			output.frame(buffer, Interpolation::value(data + position, fraction));
			buffer += 2;
			const bool backward = (flags & Voice::FLAG_BACKWARD) != 0;
			const qb_sint32 d = backward ? -step : step;
			fraction += d & 0xFFFF;
			if (fraction > 0xFFFF)
			{
				fraction -= 65536;
				position++;
			}
			position += d >> 16;

			if (!backward && position >= loopEnd)
			{
				if (loopType == 0 && (flags & Voice::FLAG_ONCE_THEN_LOOP))
				{
					loopEnd = voice->pendingLoopBound;
					flags = (flags & ~Voice::FLAG_ONCE_THEN_LOOP) | Voice::FLAG_LOOP_FORWARD;
					loopType = Voice::FLAG_LOOP_FORWARD;
				}
				if (loopType == 0 || !LoopBoundary::isValidLoop(loopStart, loopEnd))
				{
					flags &= ~Voice::FLAG_PLAYING;
					playing = false;
				}
				else if (loopType == Voice::FLAG_LOOP_FORWARD)
					LoopBoundary::wrap(position, loopStart, loopEnd, false);
				else
				{
					flags |= Voice::FLAG_BACKWARD;
					if (fraction != 0 || position != loopEnd)
						LoopBoundary::reflect(position, fraction, loopStart, loopEnd);
				}
			}
			else if (backward && position < loopStart)
			{
				if (loopType == 0 || !LoopBoundary::isValidLoop(loopStart, loopEnd))
				{
					flags &= ~Voice::FLAG_PLAYING;
					playing = false;
				}
				else if (loopType == Voice::FLAG_LOOP_FORWARD)
					LoopBoundary::wrap(position, loopStart, loopEnd, true);
				else
				{
					flags &= ~Voice::FLAG_BACKWARD;
					LoopBoundary::reflect(position, fraction, loopStart, loopEnd);
				}
			}
		}
		voice->position = position;
		voice->positionFraction = fraction;
		voice->loopEnd = loopEnd;
		voice->replaceFlags(flags);
		output.store(*voice);
	}

	// The fully checking block when Full is set, else the no-check block.
	template <bool Full, class Interpolation, typename SampleT, class Out>
	void block(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		if constexpr (Full)
			full<Interpolation, SampleT, Out>(buffer, voice, count);
		else
			noCheck<Interpolation, SampleT, Out>(buffer, voice, count);
	}

	// Picks the sample width once per call.
	template <bool Full, class Interpolation, class Out>
	void anyWidth(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		if (voice->loadFlags() & Voice::FLAG_16BIT)
			block<Full, Interpolation, qb_sword, Out>(buffer, voice, count);
		else
			block<Full, Interpolation, qb_sbyte, Out>(buffer, voice, count);
	}

	// Gains ramp only while a step is set.
	template <bool Full, class Interpolation, class Filter>
	void withGains(qb_sint32* buffer, Voice* voice, qb_uint32 count)
	{
		if (voice->gainLeftStep || voice->gainRightStep)
			anyWidth<Full, Interpolation, Output<Filter, true>>(buffer, voice, count);
		else
			anyWidth<Full, Interpolation, Output<Filter, false>>(buffer, voice, count);
	}
}

#endif
