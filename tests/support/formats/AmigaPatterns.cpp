/*
 * Keeps each pattern as a flat, zero-filled byte vector of 64 rows × channels × 4 bytes. add
 * starts a new pattern, and cell and raw write only into the last one, so add must be called
 * before either. bytes joins the patterns in the order they were added.
 */
#include "AmigaPatterns.h"

#include <algorithm>

void putAmigaCell(uint8_t* at, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand)
{
	// Example: period 428 (0x1AC), instrument 0x12, effect 0xC and operand 0x40 give 0x11, 0xAC,
	// 0x2C, 0x40.
	at[0] = (uint8_t)((instrument & 0xF0) | ((period >> 8) & 0x0F));
	at[1] = (uint8_t)period;
	at[2] = (uint8_t)(((instrument & 0x0F) << 4) | (effect & 0x0F));
	at[3] = operand;
}

AmigaPatterns& AmigaPatterns::add()
{
	patterns.emplace_back((size_t)channels * 64 * 4, 0);
	return *this;
}

AmigaPatterns& AmigaPatterns::cell(int row, int channel, uint16_t period, uint8_t instrument, uint8_t effect, uint8_t operand)
{
	putAmigaCell(&patterns.back()[(size_t)(row * channels + channel) * 4], period, instrument, effect, operand);
	return *this;
}

AmigaPatterns& AmigaPatterns::raw(int row, int channel, const std::vector<uint8_t>& bytes)
{
	// Copies all of `bytes` starting at byte (row × channels + channel) × 4 of the last pattern.
	std::copy(bytes.begin(), bytes.end(), patterns.back().begin() + (long)(row * channels + channel) * 4);
	return *this;
}

std::vector<uint8_t> AmigaPatterns::bytes() const
{
	std::vector<uint8_t> all;
	for (const std::vector<uint8_t>& pattern : patterns)
		all.insert(all.end(), pattern.begin(), pattern.end());
	return all;
}
