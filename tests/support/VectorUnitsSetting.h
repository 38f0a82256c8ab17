// Sets whether the mixer uses its vector units while it lives; the portable
// loops are the reference the vector loops must match.
#ifndef QUIBBTEST_VECTORUNITSSETTING_H
#define QUIBBTEST_VECTORUNITSSETTING_H

#include "quibbplay/mixer/ResamplerBlock.h"

class VectorUnitsSetting
{
public:
	explicit VectorUnitsSetting(bool on) { ResamplerBlock::vectorUnits = on; }
	~VectorUnitsSetting() { ResamplerBlock::vectorUnits = true; }
	VectorUnitsSetting(const VectorUnitsSetting&) = delete;
	VectorUnitsSetting& operator=(const VectorUnitsSetting&) = delete;
};

#endif
