/*
 * Computes the CRC bit by bit for each byte, with no lookup table and no final inversion.
 */
#include "Crc16.h"

uint16_t crc16(const uint8_t* data, size_t size)
{
	uint16_t crc = 0;
	for (size_t i = 0; i < size; i++)
	{
		crc = (uint16_t)(crc ^ data[i]);
		for (int bit = 0; bit < 8; bit++)
			crc = (uint16_t)((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
	}
	return crc;
}
