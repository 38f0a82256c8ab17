/*
 * Carries out a voice's loop rules after a block has moved it. afterBlock reads the flags once,
 * then stops the voice, hands a voice without a loop type to enterLoop, or checks the loop and
 * passes it to wrap or pingPong. Each step edits position, flags and bounds in place.
 */
#include "quibbplay/mixer/LoopBoundary.h"

void LoopBoundary::pingPong(Voice& voice, qb_uint32 flags)
{
	if (!(flags & Voice::FLAG_BACKWARD))
	{
		if (voice.position < voice.loopEnd)
			return;
		voice.setFlags(Voice::FLAG_BACKWARD);
		// Landing exactly on loopEnd with no fraction needs only the turn; reflect would move it,
		// for example from 100 to 99.
		if (voice.position == voice.loopEnd && voice.positionFraction == 0)
			return;
	}
	else
	{
		if (voice.position >= voice.loopStart)
			return;
		voice.clearFlags(Voice::FLAG_BACKWARD);
	}
	reflect(voice.position, voice.positionFraction, voice.loopStart, voice.loopEnd);
}

void LoopBoundary::enterLoop(Voice& voice, qb_uint32 flags)
{
	const bool backward = (flags & Voice::FLAG_BACKWARD) != 0;
	if (backward)
		voice.loopStart = voice.pendingLoopBound;
	else
		voice.loopEnd = voice.pendingLoopBound;
	if (!isValidLoop(voice.loopStart, voice.loopEnd))
	{
		voice.clearFlags(Voice::FLAG_PLAYING);
		return;
	}
	// Drops the once-then-loop bit and any loop type, so later blocks treat the voice as a forward
	// loop.
	voice.replaceFlags((flags & ~(Voice::FLAG_ONCE_THEN_LOOP | Voice::FLAG_LOOP_MASK)) | Voice::FLAG_LOOP_FORWARD);
	wrap(voice.position, voice.loopStart, voice.loopEnd, backward);
}

bool LoopBoundary::afterBlock(Voice& voice)
{
	const qb_uint32 flags = voice.loadFlags();
	const bool backward = (flags & Voice::FLAG_BACKWARD) != 0;
	const qb_uint32 loopType = flags & Voice::FLAG_LOOP_MASK;
	if (loopType == 0)
	{
		// A forward voice with loopEnd 100 has reached it at 100; a backward one with loopStart 0
		// only at -1.
		const bool reached = backward ? voice.position < voice.loopStart : voice.position >= voice.loopEnd;
		if (!reached)
			return true;
		if (flags & Voice::FLAG_ONCE_THEN_LOOP)
			enterLoop(voice, flags);
		else
			voice.clearFlags(Voice::FLAG_PLAYING);
		return false;
	}
	// wrap divides by loopEnd - loopStart, so an empty or inverted loop must stop the voice first.
	if (!isValidLoop(voice.loopStart, voice.loopEnd))
	{
		voice.clearFlags(Voice::FLAG_PLAYING);
		return false;
	}
	if (loopType == Voice::FLAG_LOOP_FORWARD)
		wrap(voice.position, voice.loopStart, voice.loopEnd, backward);
	else
		pingPong(voice, flags);
	return true;
}
