/*
 * Copies the value bytewise, so the buffer needs no word alignment.
 */
#include "quibbplay/samples/SampleLoader.h"

#include <cstring>

void XModule::SampleLoader::storeWord(void* buffer, size_t index, qb_uword value)
{
	std::memcpy(static_cast<qb_ubyte*>(buffer) + index * 2, &value, sizeof(value));
}
