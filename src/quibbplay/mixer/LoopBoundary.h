// What happens to a voice at the end of its loop or sample: forward loops
// wrap, ping-pong loops reflect and turn, a voice playing once before
// looping enters its loop, a voice without loop stops. Shared by the
// channel loop (between blocks) and the fully checking resamplers (per
// frame).
#ifndef QUIBBPLAY_LOOPBOUNDARY_H
#define QUIBBPLAY_LOOPBOUNDARY_H

#include "quibbplay/mixer/ChannelMixer.h"

class LoopBoundary
{
public:
	typedef ChannelMixer::TMixerChannel Voice;

	// After a block: carries out the boundary the voice has reached, if
	// any. False when the voice mixes nothing more in this call (it stopped,
	// or it entered its loop, whose sound starts with the next call).
	static bool afterBlock(Voice& voice);

	// Brings a position that ran out of a forward loop back into it.
	static void wrap(qb_sint32& position, qb_sint32 loopStart, qb_sint32 loopEnd, bool backward)
	{
		const qb_sint64 length = (qb_sint64)loopEnd - loopStart;
		if (!backward)
		{
			qb_sint64 r = ((qb_sint64)position - loopStart) % length;
			position = (qb_sint32)(loopStart + (r < 0 ? 0 : r));
		}
		else
		{
			qb_sint64 r = ((qb_sint64)loopEnd - position) % length;
			position = (qb_sint32)(loopEnd - (r < 0 ? r + length : r));
		}
	}

	// Mirrors a position that left a ping-pong loop about the bound it
	// passed until it lies within loopStart..loopEnd; each mirror turns the
	// fraction around.
	static void reflect(qb_sint32& position, qb_sint32& fraction, qb_sint32 loopStart, qb_sint32 loopEnd)
	{
		qb_sint64 p = position;
		do
		{
			if (p >= loopEnd)
				p = 2 * (qb_sint64)loopEnd - 1 - p;
			else if (p < loopStart)
				p = 2 * (qb_sint64)loopStart - 1 - p;
			fraction = (65536 - fraction) & 0xFFFF;
		}
		while (p < loopStart || p > loopEnd);
		position = (qb_sint32)p;
	}

	// A loop needs at least one sample; anything else cannot be played.
	static bool isValidLoop(qb_sint32 loopStart, qb_sint32 loopEnd) { return loopEnd > loopStart; }

private:
	static void pingPong(Voice& voice, qb_uint32 flags);
	static void enterLoop(Voice& voice, qb_uint32 flags);
};

#endif
