// While alive, the resamplers run their portable loops, the reference their
// vector loops must match.
#ifndef QUIBBTEST_PORTABLELOOPS_H
#define QUIBBTEST_PORTABLELOOPS_H

#include "quibbplay/mixer/SimdSwitch.h"

class PortableLoops
{
public:
	PortableLoops() { SimdSwitch::setEnabled(false); }
	~PortableLoops() { SimdSwitch::setEnabled(true); }
	PortableLoops(const PortableLoops&) = delete;
	PortableLoops& operator=(const PortableLoops&) = delete;
};

#endif
