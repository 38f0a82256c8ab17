// libopenmpt's reading of a file in the peers' form. Its interface shows
// orders, pattern cells and instrument names (sample names in formats
// without instruments), but no sample details.
#ifndef QUIBBPEER_OPENMPTPEER_H
#define QUIBBPEER_OPENMPTPEER_H

#include "PeerView.h"

#include <vector>

class OpenMPTPeer
{
public:
	// False when libopenmpt rejects the file or its format has no mapping yet.
	static bool read(const std::vector<unsigned char>& bytes, PeerView& song);
};

#endif
