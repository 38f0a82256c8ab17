// The C-4 rate of a relative note and finetune as a float, for the tools
// that compute with rates (equaliser, resampling): the song's own table,
// without the integer rounding of its steps.
#ifndef TRACKER_EDITING_C4SPEED_H
#define TRACKER_EDITING_C4SPEED_H

#include "quibbplay/core/BasicTypes.h"

// 8363.0 at relative note 0 and finetune 0.
float getc4spd(qb_sint32 relativeNote, qb_sint32 finetune);

#endif
