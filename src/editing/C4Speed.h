// The C-4 rate of a relative note and finetune as a float, for the tools
// that compute with rates (equaliser, resampling) and the resample
// dialog: the song's own table in single precision. The dialog's rate for
// a sample's own note and the rate the tool resamples from are this one
// function, so resampling without a change keeps the sample's length.
#ifndef TRACKER_EDITING_C4SPEED_H
#define TRACKER_EDITING_C4SPEED_H

#include "quibbplay/core/BasicTypes.h"

// 8363 shifted by the octave (an integer shift: an octave down is 4181),
// times the semitone factor, then times the finetune factor, each factor
// a 16.16 table entry over 65536. 8363.0 at relative note 0 and finetune
// 0.
float getc4spd(qb_sint32 relativeNote, qb_sint32 finetune);

#endif
