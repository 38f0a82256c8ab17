// The Amiga periods of notes as the MOD reader and writer know them:
// ProTracker's table for notes 25 to 84 (its octaves 0 to 4) and, for the
// others, the loader toolkit's periods that the readers convert by.
#ifndef QUIBBPLAY_MODPERIODS_H
#define QUIBBPLAY_MODPERIODS_H

#include "quibbplay/core/BasicTypes.h"

class ModPeriods
{
public:
	// The period of note 1..120; 0 for note 0.
	static qb_uint32 notePeriod(qb_uint32 note);
	// Whether some note has this period by the table or by the toolkit.
	static bool isNotePeriod(qb_uint32 period);
};

#endif
