// Extracts from an LHA archive file on disk as the LHA front end does: the
// file read through an XMFileStreamer, members judged by an optional
// notifier.
#ifndef QUIBBTESTS_LHAFILEEXTRACTION_H
#define QUIBBTESTS_LHAFILEEXTRACTION_H

#include "LhaTesting.h"

#include <string>

LhaExtraction extractLhaFile(const std::string& path, const CLhaArchive::IDNotifier* notifier);

#endif
