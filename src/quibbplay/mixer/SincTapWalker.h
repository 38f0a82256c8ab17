// One walk of sinc taps over a voice's sample, one sample at a time, that
// follows the voice's loop: taps beyond a loop end are read from where the
// voice will play. A ping-pong walk reads the sample at its bound twice; a
// walk of a voice without loop stops at the sample's ends, so no tap is
// read outside the data.
#ifndef QUIBBPLAY_SINCTAPWALKER_H
#define QUIBBPLAY_SINCTAPWALKER_H

#include "quibbplay/mixer/ChannelMixer.h"
#include "quibbplay/mixer/LoopBoundary.h"

class SincTapWalker
{
public:
	typedef ChannelMixer::TMixerChannel Voice;

	// The range a frame's walks stay in, decided per frame from where the
	// voice is.
	struct Bounds
	{
		qb_sint32 lower, upper;
		qb_uint32 loopType;
		// A forward voice playing once before looping: a walk past the
		// sample's end continues in [loopStart, pendingLoopBound).
		bool onceThenLoop;
		qb_sint32 loopStart, pendingLoopBound;
	};

	// The bounds of a voice's frames, taken once per block: within its
	// loop a looping voice walks the loop; otherwise the walk covers the
	// whole sample as without loop.
	class Regions
	{
	public:
		Regions(const Voice& voice, qb_uint32 flags) :
			inLoop{voice.loopStart, voice.loopEnd, flags & Voice::FLAG_LOOP_MASK, false, 0, 0},
			outside{0, voice.sampleLength, 0, onceThenLoop(voice, flags), voice.loopStart, voice.pendingLoopBound}
		{
		}

		const Bounds& at(qb_sint32 position) const
		{
			return inLoop.loopType && inLoop.lower <= position && position < inLoop.upper ? inLoop : outside;
		}

	private:
		Bounds inLoop;
		Bounds outside;

		// A backward voice's pending bound is a loop start: its walks
		// stop at both ends.
		static bool onceThenLoop(const Voice& voice, qb_uint32 flags)
		{
			return (flags & (Voice::FLAG_ONCE_THEN_LOOP | Voice::FLAG_BACKWARD)) == Voice::FLAG_ONCE_THEN_LOOP &&
				LoopBoundary::isValidLoop(voice.loopStart, voice.pendingLoopBound);
		}
	};

	SincTapWalker(const Bounds& bounds, qb_sint32 start, bool downwards) : bounds(bounds), position(start), downwards(downwards) {}

	qb_sint32 index() const { return position; }

	// Moves one sample; false when the walk has stopped.
	bool move() { return downwards ? moveDown() : moveUp(); }

private:
	Bounds bounds;
	qb_sint32 position;
	bool downwards;

	bool moveDown()
	{
		if (--position >= bounds.lower)
			return true;
		if (bounds.loopType == Voice::FLAG_LOOP_FORWARD)
			position = bounds.upper - 1;
		else if (bounds.loopType == Voice::FLAG_LOOP_PINGPONG)
		{
			position = bounds.lower;
			downwards = false;
		}
		else
			return false;
		return true;
	}

	bool moveUp()
	{
		if (++position < bounds.upper)
			return true;
		if (bounds.loopType == Voice::FLAG_LOOP_FORWARD)
			position = bounds.lower;
		else if (bounds.loopType == Voice::FLAG_LOOP_PINGPONG)
		{
			position = bounds.upper - 1;
			downwards = true;
		}
		else if (bounds.onceThenLoop)
		{
			bounds = Bounds{bounds.loopStart, bounds.pendingLoopBound, Voice::FLAG_LOOP_FORWARD, false, 0, 0};
			position = bounds.lower;
		}
		else
			return false;
		return true;
	}
};

#endif
