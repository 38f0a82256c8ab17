// The peer libraries a reading of ours is compared with.
#ifndef QUIBBPEER_PEERLIBRARIES_H
#define QUIBBPEER_PEERLIBRARIES_H

#include "OpenMPTPeer.h"
#include "PeerView.h"
#include "XMPPeer.h"

#include <vector>

struct PeerLibrary
{
	const char* name;
	bool (*read)(const std::vector<unsigned char>& bytes, PeerView& song);
	bool isLibxmp;
};

inline const PeerLibrary PEER_LIBRARIES[] = {{"libopenmpt", OpenMPTPeer::read, false}, {"libxmp", XMPPeer::read, true}};

#endif
