// Sets the widest vector units the mixer uses while it lives; the portable
// loops are the reference every vector loop must match.
#ifndef QUIBBTEST_VECTORUNITSSETTING_H
#define QUIBBTEST_VECTORUNITSSETTING_H

#include "quibbplay/mixer/SimdSwitch.h"

class VectorUnitsSetting
{
public:
	explicit VectorUnitsSetting(SimdSwitch::Level level) { SimdSwitch::units = level; }
	~VectorUnitsSetting() { SimdSwitch::units = SimdSwitch::AVX2; }
	VectorUnitsSetting(const VectorUnitsSetting&) = delete;
	VectorUnitsSetting& operator=(const VectorUnitsSetting&) = delete;
};

#endif
