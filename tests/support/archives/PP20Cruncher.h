// Crunches data into PowerPacker "PP20" files by the decoder's bit rules:
// the output is built from its end, so the cruncher works on the reversed
// data with a plain LZ77 search and writes the bits in reading order.
#ifndef QUIBBPLAY_TESTS_PP20CRUNCHER_H
#define QUIBBPLAY_TESTS_PP20CRUNCHER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using PP20Efficiency = std::array<uint8_t, 4>;

extern const PP20Efficiency PP20_PRESETS[5];

// A complete PP20 file of `data` (which must not be empty).
std::vector<uint8_t> pp20Crunch(const std::vector<uint8_t>& data, const PP20Efficiency& efficiency = PP20_PRESETS[4]);

// Seeded bytes from a small alphabet: they crunch into matches of every code,
// both offset widths and long lengths.
std::vector<uint8_t> pp20SeededData(size_t size, unsigned seed);

#endif
