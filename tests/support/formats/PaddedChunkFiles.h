// Files of the chunked formats followed by a run of padding: zero bytes,
// as songs padded by a download or a careless copy or a damaged disk are,
// or empty chunks of a tag the reader passes over; or followed by junk
// that other programs leave behind a song. The fixture songs of MDL, DBM,
// both DTM kinds, DSMv2, OKT and PSMv2 with the run or junk appended, and
// the bare MDL, DBM and DSMv2 heads followed by it. Every reader must load
// or refuse each as it does without the run or junk, in time linear in its
// size.
#ifndef QUIBBTESTS_PADDEDCHUNKFILES_H
#define QUIBBTESTS_PADDEDCHUNKFILES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class Padding
{
	Zeros,
	EmptyChunks
};

struct PaddedChunkFile
{
	std::string name;
	std::vector<uint8_t> bytes;
};

// About `bytes` of padding behind each file.
std::vector<PaddedChunkFile> paddedChunkFiles(Padding padding, size_t bytes);
// Junk behind a song, named: 16 bytes of 0xFF (an erased block), a 128-byte
// SAUCE record as text and art editors append it, and an empty RIFF "JUNK"
// chunk. Only the last forms a whole chunk within the file, and no reader
// knows its tag.
const std::vector<PaddedChunkFile>& junkTails();
// The files above, each followed by `tail` instead of a run.
std::vector<PaddedChunkFile> tailedChunkFiles(const PaddedChunkFile& tail);
// How many files paddedChunkFiles gives, without building them (for
// benchmarks registered before main).
size_t paddedChunkFileCount();

#endif
