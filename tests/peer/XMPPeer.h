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
	// libxmp merges a volume-column tone portamento (XM volume byte Fx) with
	// one in the effect column into a single command: neither column of
	// such an XM cell compares.
	static bool mergesPortamentos(int xmVolume, int xmEffect) { return xmVolume >= 0xF0 && xmEffect == 0x03; }
};

#endif
