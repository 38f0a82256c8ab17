/*
 * Pads a member shorter than 2048 bytes with zeros, so identification always reads a full header.
 */
#include "compression/ModuleIdentifyNotifier.h"

#include "quibbplay/model/XModule.h"

#include <algorithm>

bool ModuleIdentifyNotifier::identify(const qb_ubyte* data, qb_uint32 length) const
{
	qb_ubyte header[IDENTIFY_BYTES] = {};
	std::copy(data, data + std::min(length, IDENTIFY_BYTES), header);
	return XModule::identifyModule(header) != nullptr;
}
