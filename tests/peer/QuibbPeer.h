// Our own reading of a file, through the registry, in the peers' form.
#ifndef QUIBBPEER_QUIBBPEER_H
#define QUIBBPEER_QUIBBPEER_H

#include "PeerView.h"

#include <vector>

class XModule;

class QuibbPeer
{
public:
	// False when our loading fails.
	static bool read(const std::vector<unsigned char>& bytes, PeerView& song);
	// A loaded XM-style song (instrument i owns the sample slots 16 i ...).
	static PeerView fromModule(const XModule& module);
};

#endif
