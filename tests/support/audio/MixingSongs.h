// Short generated songs that drive the channel mixer through every way a
// voice can run: forward, ping-pong (down to a loop of one sample) and
// one-shot samples of 8 and 16 bits, voices played backwards, samples that
// play once before they loop, pitches from far below to far above the mixing
// rate, and voices that start, stop, change sample and fade within a packet.
#ifndef QUIBBTESTS_MIXINGSONGS_H
#define QUIBBTESTS_MIXINGSONGS_H

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

struct MixingSong
{
	std::string name;
	std::vector<uint8_t> bytes;
};

// Test parameters print as their name.
inline void PrintTo(const MixingSong& song, std::ostream* out)
{
	*out << song.name;
}

class MixingSongs
{
public:
	static std::vector<MixingSong> all();
};

#endif
