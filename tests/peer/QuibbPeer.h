// Our own reading of a file, through the registry, in the peers' form.
#ifndef QUIBBPEER_QUIBBPEER_H
#define QUIBBPEER_QUIBBPEER_H

#include "PeerSong.h"

#include <vector>

class XModule;

class QuibbPeer
{
public:
	// False when our loading fails.
	static bool read(const std::vector<unsigned char>& bytes, PeerSong& song);
	// A loaded XM-style song (instrument i owns the sample slots 16 i ...).
	static PeerSong fromModule(const XModule& module);
};

#endif
