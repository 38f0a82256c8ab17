/*
 * Gives each note 1 to 120 an Amiga period: notes 25 to 84 come from the fixed table, all others
 * from the loader toolkit's periods. isNotePeriod scans every note and accepts a period that
 * either source gives.
 */
#include "quibbplay/formats/mod/ModPeriods.h"

#include "quibbplay/formats/LoaderToolkit.h"
#include "quibbplay/model/XModule.h"

namespace
{
	const qb_uint32 FIRST_TABLE_NOTE = 25;
	const qb_uint32 LAST_TABLE_NOTE = 84;
	const qb_uword periodTable[60] = {
		1712, 1616, 1524, 1440, 1356, 1280, 1208, 1140, 1076, 1016, 960, 906,
		856, 808, 762, 720, 678, 640, 604, 570, 538, 508, 480, 453,
		428, 404, 381, 360, 339, 320, 302, 285, 269, 254, 240, 226,
		214, 202, 190, 180, 170, 160, 151, 143, 135, 127, 120, 113,
		107, 101, 95, 90, 85, 80, 75, 71, 67, 63, 60, 56};

	// Index i splits into a semitone (i % 12) and an octave (i / 12); each octave halves the
	// period by the right shift. For note 13, i is 12, so periods[0] * 16 is halved once and then
	// divided by 4.
	qb_uint32 toolkitPeriod(qb_uint32 note)
	{
		const qb_uint32 i = note - 1u;
		return (qb_uint32)(((LoaderToolkit::periods[i % 12] * 16) >> (i / 12)) / 4);
	}
}

qb_uint32 ModPeriods::notePeriod(qb_uint32 note)
{
	if (note == 0)
		return 0;
	if (note >= FIRST_TABLE_NOTE && note <= LAST_TABLE_NOTE)
		return periodTable[note - FIRST_TABLE_NOTE];
	return toolkitPeriod(note);
}

bool ModPeriods::isNotePeriod(qb_uint32 period)
{
	// Starts at note 1, so toolkitPeriod never sees note 0.
	for (qb_uint32 note = 1; note <= XModule::NOTE_LAST; note++)
	{
		if (period == notePeriod(note) || period == toolkitPeriod(note))
			return true;
	}
	return false;
}
