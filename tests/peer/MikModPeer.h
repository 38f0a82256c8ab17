// libmikmod's reading of a UNI file in the peers' form: orders, the notes
// and instruments of the tracks each pattern names, instruments with their
// note maps and samples, and the sample names.
#ifndef QUIBBPEER_MIKMODPEER_H
#define QUIBBPEER_MIKMODPEER_H

#include "PeerView.h"

#include <string>
#include <vector>

class MikModPeer
{
public:
	// False when libmikmod rejects the file. Cells carry notes and
	// instruments only.
	static bool read(const std::vector<unsigned char>& bytes, PeerView& song, std::vector<std::string>& sampleNames);
};

#endif
