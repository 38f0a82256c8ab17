// An LHA byte source over bytes in memory; past their end it reads zeros.
#ifndef QUIBBTESTS_MEMORYSTREAMER_H
#define QUIBBTESTS_MEMORYSTREAMER_H

#include "compression/LhaArchive.h"

#include <vector>

class MemoryStreamer : public CLhaArchive::StreamerBase
{
public:
	explicit MemoryStreamer(const std::vector<uint8_t>& bytes) : bytes(bytes) {}

	qb_ubyte get(qb_uint32 position) override;
	void read(qb_ubyte* buffer, qb_uint32 position, qb_uint32 count) override;

private:
	const std::vector<uint8_t>& bytes;
};

#endif
