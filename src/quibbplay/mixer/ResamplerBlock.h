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

#include <type_traits>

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
		// Each frame depends on nothing but its value and gains, so a block
		// can be mixed in chunks.
		static constexpr bool STATELESS = true;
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
		static constexpr bool STATELESS = false;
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
		static constexpr bool STATELESS = Filter::STATELESS;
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
		// Adds the values of n frames at the gains, one pass over the
		// buffer for a stateless filter stage; the same sums as frame.
		template <typename Value>
		void chunk(qb_sint32* out, const Value* values, qb_uint32 n)
		{
			static_assert(Filter::STATELESS && Filter::GAIN_SHIFT == 15, "chunks need the plain gains");
			if (Ramped)
				rampedChunk(out, values, n);
			else if (std::is_same<Value, qb_sword>::value && fitsWord(heldLeft) && fitsWord(heldRight))
				heldChunk<qb_sword>(out, values, n);
			else
				heldChunk<typename Filter::Product>(out, values, n);
		}
		void store(Voice& v) const
		{
			gains.store(v);
			filter.store(v);
		}

	private:
		static bool fitsWord(qb_sint32 x) { return x >= -32768 && x <= 32767; }

		// Factor is the type both factors are taken as: 16-bit values at
		// 16-bit gains make 32-bit products the vector units widen to
		// directly.
		template <typename Factor, typename Value>
		void heldChunk(qb_sint32* out, const Value* values, qb_uint32 n) const
		{
			typedef typename Filter::Product Product;
			const Factor left = (Factor)heldLeft;
			const Factor right = (Factor)heldRight;
			for (qb_uint32 k = 0; k < n; k++)
			{
				const Factor x = (Factor)values[k];
				out[2 * k] += (qb_sint32)(((Product)x * left) >> 15);
				out[2 * k + 1] += (qb_sint32)(((Product)x * right) >> 15);
			}
		}

		template <typename Value>
		void rampedChunk(qb_sint32* out, const Value* values, qb_uint32 n)
		{
			typedef typename Filter::Product Product;
			qb_sint32 left = gains.left;
			qb_sint32 right = gains.right;
			const qb_sint32 leftStep = gains.leftStep;
			const qb_sint32 rightStep = gains.rightStep;
			for (qb_uint32 k = 0; k < n; k++)
			{
				out[2 * k] += (qb_sint32)(((Product)values[k] * (left >> 15)) >> 15);
				out[2 * k + 1] += (qb_sint32)(((Product)values[k] * (right >> 15)) >> 15);
				left += leftStep;
				right += rightStep;
			}
			gains.left = left;
			gains.right = right;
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

	// Frames interpolated ahead of one pass of the gains. Within a chunk a
	// position relative to the lowest sample it reads fits 32 bits: at most
	// 255 steps of at most 2^23 plus a fraction.
	constexpr qb_uint32 CHUNK_FRAMES = 256;
	static_assert((qb_sint64)(CHUNK_FRAMES - 1) * ChannelMixer::MAX_STEP + 65535 <= 0xFFFFFFFF, "chunk positions must fit 32 bits");

	// The values of n frames from base at the 16.16 offsets p + k * step,
	// none of them negative: the loop holds nothing but the reads and the
	// interpolation.
	template <class Interpolation, typename SampleT, typename Value>
	inline void interpolate(Value* values, const SampleT* base, qb_uint32 p, qb_sint32 step, qb_uint32 n)
	{
		for (qb_uint32 k = 0; k < n; k++)
		{
			const qb_uint32 at = p + k * (qb_uint32)step;
			values[k] = (Value)Interpolation::value(base + (at >> 16), (qb_sint32)(at & 0xFFFF));
		}
	}

	// As mixFrames, for a stateless output stage: chunk by chunk the values
	// first, then the gains in one pass over the buffer. The two-point
	// kinds stay within the 16-bit range and are kept at 16 bits.
	template <class Interpolation, typename SampleT, class Out>
	inline void mixChunks(qb_sint32* buffer, const SampleT* data, qb_sint64 r, qb_sint64 step, qb_uint32 count, Out& output)
	{
		typedef typename std::conditional<Interpolation::WIDE_PRODUCTS, qb_sint32, qb_sword>::type Value;
		Value values[CHUNK_FRAMES];
		while (count > 0)
		{
			const qb_uint32 n = count < CHUNK_FRAMES ? count : CHUNK_FRAMES;
			// Offsets from the lowest whole position the chunk reads.
			const qb_sint64 low = step < 0 ? r + step * (n - 1) : r;
			interpolate<Interpolation>(values, data + (low >> 16), (qb_uint32)(r - (low & ~(qb_sint64)0xFFFF)), (qb_sint32)step, n);
			output.chunk(buffer, values, n);
			buffer += 2 * n;
			r += step * n;
			count -= n;
		}
	}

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
		if constexpr (Out::STATELESS)
			mixChunks<Interpolation>(buffer, data, r, step, count, output);
		else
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
