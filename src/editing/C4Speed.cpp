#include "editing/C4Speed.h"

#include "quibbplay/model/XModule.h"

#include <cmath>

namespace
{
	const double FIXED_ONE = 65536.0;
}

float getc4spd(qb_sint32 relativeNote, qb_sint32 finetune)
{
	qb_sint32 octave = 0;
	qb_uint32 semitone = 0;
	qb_uint32 fine = 0;
	XModule::c4spdFactors(relativeNote, finetune, octave, semitone, fine);
	return (float)(std::ldexp((double)XModule::C4SPD, octave) * (semitone / FIXED_ONE) * (fine / FIXED_ONE));
}
