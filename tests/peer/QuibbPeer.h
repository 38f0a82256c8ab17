// Our own reading of a file, through the registry, in the peers' form.
#ifndef QUIBBPEER_QUIBBPEER_H
#define QUIBBPEER_QUIBBPEER_H

#include "PeerView.h"

#include <vector>

class XModule;

class QuibbPeer
{
public:
	// False when our loading fails or the song's format has no mapping yet.
	static bool read(const std::vector<unsigned char>& bytes, PeerView& song);
	// A loaded song: XM instrument i owns the sample slots 16 i ..., the
	// instruments of other formats name their samples in the sample table.
	static bool fromModule(const XModule& module, PeerView& song);
};

#endif
