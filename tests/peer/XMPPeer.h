// libxmp's reading of a file in the peers' form: orders, pattern cells,
// instruments with their note maps and samples.
#ifndef QUIBBPEER_XMPPEER_H
#define QUIBBPEER_XMPPEER_H

#include "PeerView.h"

#include <vector>

class XMPPeer
{
public:
	// False when libxmp rejects the file or its format has no mapping yet.
	static bool read(const std::vector<unsigned char>& bytes, PeerView& song);
};

#endif
