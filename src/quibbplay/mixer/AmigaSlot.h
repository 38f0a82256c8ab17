// One voice's recent band-limited steps on the Amiga model: newest first,
// at most LIVE_STEPS alive, each with its amplitude and its age in clock
// ticks, and the last value the voice presented, in the scale of the
// sample width it came from.
#ifndef QUIBBPLAY_AMIGASLOT_H
#define QUIBBPLAY_AMIGASLOT_H

#include "quibbplay/mixer/AmigaStepTables.h"

#include <cstdio>
#include <cstring>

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
		for (qb_sint32 j = 0; j < entries; j++)
			amplitudes[j] = rescale(amplitudes[j]);
	}

	// Starts a step of age ticks when the held value changes to v. A full
	// list loses its oldest step, and says so once.
	void change(qb_sint32 v, qb_sint32 age)
	{
		if (v == last)
			return;
		std::memmove(amplitudes + 1, amplitudes, sizeof(amplitudes) - sizeof(amplitudes[0]));
		std::memmove(ages + 1, ages, sizeof(ages) - sizeof(ages[0]));
		if (++entries == LIST_LENGTH)
		{
			if (!warned)
				std::fputs("AMIGA: Blep list truncated!\n", stderr);
			warned = true;
			entries--;
		}
		amplitudes[0] = v - last;
		ages[0] = (qb_uword)age;
		last = v;
	}

	// The frame's value from held value v and the steps not yet heard,
	// which age by clocksPerFrame; a step past the table's end ends the
	// list there (it still counts in this frame, those behind it do not).
	template <bool SixteenBit>
	qb_sint32 value(qb_sint32 v, const qb_sint32* table, qb_sint32 clocksPerFrame)
	{
		qb_sint64 sum = 0;
		for (qb_sint32 j = 0; j < entries; j++)
		{
			const qb_sint32 t = table[ages[j]];
			ages[j] = (qb_uword)(ages[j] + clocksPerFrame);
			if (ages[j] >= AmigaStepTables::TABLE_LENGTH)
				entries = j;
			sum -= (qb_sint64)amplitudes[j] * (SixteenBit ? t >> 3 : t);
		}
		return SixteenBit ? (qb_sint32)(v + (sum >> 14)) : (qb_sint32)(v * 256 + (sum >> 9));
	}

private:
	qb_sint32 amplitudes[LIST_LENGTH];
	qb_uword ages[LIST_LENGTH];
	qb_sint32 entries;
	qb_sint32 last;
	bool sixteenBit;
	bool warned;

	qb_sint32 rescale(qb_sint32 x) const { return sixteenBit ? x * 256 : x >> 8; }
};

#endif
