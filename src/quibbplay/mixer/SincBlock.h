// The frame loop shared by the sinc resamplers. Each frame sums taps found
// by two walks from the voice's position: the first against the play
// direction, the second with it. The tap phase is the voice's
// timeCounterFraction, which only these resamplers advance, so it keeps its
// offset from positionFraction after a reflection or a change of kind.
//
// A Kernel supplies the tap counts, the sum type (Sum) and, per frame, a
// Phase that adds a sample at tap n: n = 0, 1, ... for the first walk,
// -1, -2, ... for the second, at distances d0 + n * spacing.
#ifndef QUIBBPLAY_SINCBLOCK_H
#define QUIBBPLAY_SINCBLOCK_H

#include "quibbplay/mixer/ResamplerBlock.h"
#include "quibbplay/mixer/SincTapWalker.h"

namespace SincBlock
{
	typedef ChannelMixer::TMixerChannel Voice;

	// How far a frame's walks reach from its position.
	template <class Kernel>
	constexpr int REACH = Kernel::FIRST_TAPS - 1 > Kernel::SECOND_TAPS ? Kernel::FIRST_TAPS - 1 : Kernel::SECOND_TAPS;

	// Away from the bounds no walk turns or stops: the taps are read
	// straight. A voice standing still walks both ways down, so it takes
	// the walkers.
	template <class Kernel>
	bool readsStraight(const SincTapWalker::Bounds& bounds, qb_sint32 position, qb_sint32 s)
	{
		return s != 0 && position - REACH<Kernel> >= bounds.lower && position + REACH<Kernel> < bounds.upper;
	}

	// The value of one frame at position with phase u. A backward voice's
	// taps are mirrored (the phase negated), so they centre on where the
	// voice is and backward play equals forward play of reversed data.
	template <class Kernel, typename SampleT>
	qb_sint32 frameValue(const Kernel& kernel, const SampleT* data, const SincTapWalker::Bounds& bounds, qb_sint32 position, qb_sint32 u, qb_sint32 s)
	{
		if (readsStraight<Kernel>(bounds, position, s))
		{
			const SampleT* p = data + position;
			typename Kernel::Sum sum;
			kernel.template straight<1>(&p, &u, s < 0, &sum);
			return kernel.value(sum);
		}
		const typename Kernel::Phase phase(kernel, u, s < 0);
		typename Kernel::Sum sum = 0;
		SincTapWalker first(bounds, position, s >= 0);
		for (int tap = 0;; tap++)
		{
			phase.add(sum, data[first.index()], tap);
			if (tap + 1 == Kernel::FIRST_TAPS || !first.move())
				break;
		}
		SincTapWalker second(bounds, position, s <= 0);
		for (int tap = 1; tap <= Kernel::SECOND_TAPS && second.move(); tap++)
			phase.add(sum, data[second.index()], -tap);
		return kernel.value(sum);
	}

	// Where a frame reads: position, fraction and the tap phase, which
	// advance by the signed step s each frame.
	struct Cursor
	{
		qb_sint32 position;
		qb_sint32 fraction;
		qb_uint32 phase;

		void advance(qb_sint32 s)
		{
			fraction += s & 0xFFFF;
			position += (s >> 16) + (fraction >> 16);
			fraction &= 0xFFFF;
			phase = (phase + (qb_uint32)s) & 0xFFFF;
		}
	};

	// Kernel::GROUP frames at once when they all read straight (a kernel
	// whose sums are long chains of dependent additions overlaps them);
	// false when they do not, with nothing mixed or moved.
	template <class Kernel, typename SampleT, class Out>
	bool mixGroup(qb_sint32* buffer, const SincTapWalker::Regions& regions, const SampleT* data, Cursor& cursor, qb_sint32 s, const Kernel& kernel, Out& output)
	{
		constexpr int N = Kernel::GROUP;
		const SampleT* p[N];
		qb_sint32 u[N];
		Cursor next = cursor;
		for (int j = 0; j < N; j++, next.advance(s))
		{
			if (!readsStraight<Kernel>(regions.at(next.position), next.position, s))
				return false;
			p[j] = data + next.position;
			u[j] = (qb_sint32)next.phase;
		}
		typename Kernel::Sum sums[N];
		kernel.template straight<N>(p, u, s < 0, sums);
		for (int j = 0; j < N; j++)
			output.frame(buffer + 2 * j, kernel.value(sums[j]));
		cursor = next;
		return true;
	}

	// Mixes count frames of a voice inside one no-check piece, advancing
	// position, fraction and phase frame by frame. The values may pass the
	// 16-bit range, so the gains multiply at 64 bits.
	template <class Kernel, bool Ramped, typename SampleT>
	void mix(qb_sint32* buffer, Voice* voice, qb_uint32 count, const Kernel& kernel)
	{
		const SampleT* data = reinterpret_cast<const SampleT*>(voice->sampleData);
		const qb_uint32 flags = voice->loadFlags();
		const qb_sint32 s = (flags & Voice::FLAG_BACKWARD) ? -voice->step : voice->step;
		ResamplerBlock::Output<ResamplerBlock::PlainGains<true>, Ramped> output(*voice);
		const SincTapWalker::Regions regions(*voice, flags);
		Cursor cursor{voice->position, voice->positionFraction, (qb_uint32)voice->timeCounterFraction};
		for (qb_uint32 k = 0; k < count;)
		{
			if (Kernel::GROUP > 1 && count - k >= (qb_uint32)Kernel::GROUP && mixGroup(buffer, regions, data, cursor, s, kernel, output))
			{
				k += Kernel::GROUP;
				buffer += 2 * Kernel::GROUP;
				continue;
			}
			output.frame(buffer, frameValue(kernel, data, regions.at(cursor.position), cursor.position, (qb_sint32)cursor.phase, s));
			cursor.advance(s);
			k++;
			buffer += 2;
		}
		voice->position = cursor.position;
		voice->positionFraction = cursor.fraction;
		voice->timeCounterFraction = (qb_sint32)cursor.phase;
		output.store(*voice);
	}

	// Stretched when the voice advances a whole sample or more per frame.
	inline bool isStretched(const Voice& voice) { return voice.step >= 65536 || voice.step <= -65536; }
}

#endif
