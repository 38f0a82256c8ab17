// Runs the LHA extractor over archive bytes in memory, and the members the
// extractor tests put into archives: a module and text.
#ifndef QUIBBTESTS_LHATESTING_H
#define QUIBBTESTS_LHATESTING_H

#include "compression/LhaArchive.h"

#include <vector>

struct LhaExtraction
{
	bool isArchive = false;
	bool extracted = false;
	std::vector<uint8_t> output;
};

LhaExtraction extractLha(const std::vector<uint8_t>& archive, const CLhaArchive::IDNotifier* notifier = nullptr,
	uint32_t memberLimit = CLhaArchive::MAX_MEMBER_SIZE, uint64_t totalLimit = CLhaArchive::MAX_TOTAL_OUTPUT);

// A four-channel MOD of about `size` bytes (at least 1.2 KB) that the
// loaders identify.
std::vector<uint8_t> lhaTestModule(size_t size);
// `size` bytes of readable text.
std::vector<uint8_t> lhaTestText(size_t size);

#endif
