// Song files for the document tests, written into a temporary directory:
// XM files from the XM builder, a MOD with a one-shot sample, and the
// private directory where the document puts its temporary XM copies.
#ifndef QUIBBTEST_EDITING_DOCUMENTFILES_H
#define QUIBBTEST_EDITING_DOCUMENTFILES_H

#include "support/files/TempDirectory.h"
#include "support/formats/XMBuilder.h"

#include <string>
#include <vector>

// A small XM song: `channels` channels, two patterns, one instrument with a
// looped sample and a note in every pattern.
XMBuilder::Song smallXMSong(qb_uword channels = 4);
// A 4-channel MOD whose first sample loops from its start over less than
// its length (played once, then looped), with a note on it.
std::vector<qb_ubyte> oneShotMOD();
// The entries of the directory the document's temporary copies go to.
std::vector<std::string> temporaryFiles();

#endif
