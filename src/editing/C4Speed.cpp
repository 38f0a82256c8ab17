#include "editing/C4Speed.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

namespace
{
	const float FIXED_ONE = 65536.0f;
	// Beyond any octave a signed byte of relative note reaches; keeps the
	// shift defined for any argument.
	constexpr qb_sint32 MAX_SHIFT = 40;
}

float getc4spd(qb_sint32 relativeNote, qb_sint32 finetune)
{
	qb_sint32 octave = 0;
	qb_uint32 semitone = 0;
	qb_uint32 fine = 0;
	XModule::c4spdFactors(relativeNote, finetune, octave, semitone, fine);
	const qb_uint64 base = octave >= 0 ? (qb_uint64)XModule::C4SPD << std::min(octave, MAX_SHIFT)
	                                   : (qb_uint64)XModule::C4SPD >> std::min(-octave, MAX_SHIFT);
	const float semitoneFactor = (float)semitone / FIXED_ONE;
	const float finetuneFactor = (float)fine / FIXED_ONE;
	return finetuneFactor * (semitoneFactor * (float)base);
}
