// One voice's recent band-limited steps on the Amiga model: newest first,
// at most LIVE_STEPS alive, each with its amplitude and its age in clock
// ticks, and the last value the voice presented, in the scale of the
// sample width it came from.
//
// The steps sit in a ring, newest at head, written twice (at i and
// i + LIST_LENGTH) so the live ones always lie in one run. A step keeps its
// birth on the slot's clock, which runs on by clocksPerFrame each frame, so
// its age is the clock less its birth and no age is written per frame.
#ifndef QUIBBPLAY_AMIGASLOT_H
#define QUIBBPLAY_AMIGASLOT_H

#include "quibbplay/mixer/AmigaStepTables.h"

#include <cstdio>

class AmigaSlot
{
public:
	static constexpr int LIST_LENGTH = 32;
	static constexpr int LIVE_STEPS = LIST_LENGTH - 1;

	// A change of sample width rescales the history, so a 16-bit last
	// value never meets the 8-bit formula.
	void setWidth(bool sixteen)
	{
		if (sixteen == sixteenBit)
			return;
		sixteenBit = sixteen;
		last = rescale(last);
		for (qb_sint32& amplitude : amplitudes)
			amplitude = rescale(amplitude);
	}

	// The held value changes to v (it differs from lastValue()): starts a
	// step of age ticks. A full list loses its oldest step, and says so
	// once.
	void change(qb_sint32 v, qb_sint32 age)
	{
		head = (head + LIST_LENGTH - 1) % LIST_LENGTH;
		if (++entries == LIST_LENGTH)
		{
			if (!warned)
				std::fputs("AMIGA: Blep list truncated!\n", stderr);
			warned = true;
			entries--;
		}
		amplitudes[head] = amplitudes[head + LIST_LENGTH] = v - last;
		births[head] = births[head + LIST_LENGTH] = clock - (qb_uint32)age;
		last = v;
	}

	// The last value presented.
	qb_sint32 lastValue() const { return last; }

	// The frame's value from held value v and the steps not yet heard,
	// which age by clocksPerFrame; a step past the table's end ends the
	// list there (it still counts in this frame, those behind it do not).
	template <bool SixteenBit>
	qb_sint32 value(qb_sint32 v, const qb_sint32* table, qb_sint32 clocksPerFrame)
	{
		const qb_sint32* amplitude = amplitudes + head;
		const qb_uint32* birth = births + head;
		// An age from here on passes the table's end after this frame.
		const qb_uint32 lastAge = (qb_uint32)(AmigaStepTables::TABLE_LENGTH - clocksPerFrame);
		qb_sint64 sum = 0;
		for (qb_sint32 j = 0; j < entries; j++)
		{
			const qb_uint32 age = clock - birth[j];
			const qb_sint32 t = table[age];
			sum -= (qb_sint64)amplitude[j] * (SixteenBit ? t >> 3 : t);
			if (age >= lastAge)
				entries = j;
		}
		clock += (qb_uint32)clocksPerFrame;
		return SixteenBit ? (qb_sint32)(v + (sum >> 14)) : (qb_sint32)(v * 256 + (sum >> 9));
	}

private:
	qb_sint32 amplitudes[2 * LIST_LENGTH];
	qb_uint32 births[2 * LIST_LENGTH];
	qb_uint32 clock;
	qb_sint32 head;
	qb_sint32 entries;
	qb_sint32 last;
	bool sixteenBit;
	bool warned;

	qb_sint32 rescale(qb_sint32 x) const { return sixteenBit ? x * 256 : x >> 8; }
};

#endif
