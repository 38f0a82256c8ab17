// libopenmpt's reading of a file in the peers' form. Its interface shows
// orders, pattern cells and instrument names (sample names in formats
// without instruments), but no sample details.
#ifndef QUIBBPEER_OPENMPTPEER_H
#define QUIBBPEER_OPENMPTPEER_H

#include "PeerView.h"

#include <vector>

struct openmpt_module;

class OpenMPTPeer
{
public:
	// False when libopenmpt rejects the file or its format has no mapping yet.
	static bool read(const std::vector<unsigned char>& bytes, PeerView& song);
	// libopenmpt's module of the bytes, without logging or error callbacks;
	// null when it rejects them. openmpt_module_destroy frees it.
	static openmpt_module* open(const std::vector<unsigned char>& bytes);
};

#endif
