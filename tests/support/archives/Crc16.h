// The CRC-16 that LHA archives store per member (the ARC variant:
// reflected polynomial 0xA001, starting at 0).
#ifndef QUIBBTESTS_CRC16_H
#define QUIBBTESTS_CRC16_H

#include <cstddef>
#include <cstdint>
#include <vector>

uint16_t crc16(const uint8_t* data, size_t size);
inline uint16_t crc16(const std::vector<uint8_t>& data)
{
	return crc16(data.data(), data.size());
}

#endif
