// Files of the chunked formats followed by a long run of padding: zero
// bytes, as songs padded by a careless copy or a damaged disk are, or
// empty chunks of a tag no reader knows. The fixture songs of MDL, DBM and
// both DTM kinds with the run appended, and the bare MDL and DBM heads
// followed by it. Every reader must load or refuse each as it does without
// the run, in time linear in its size.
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

#endif
