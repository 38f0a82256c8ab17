// Loading fixture bytes through the registry, and the invariants every
// loaded song must keep whatever file it came from. Sample values are
// SampleTesting's valuesOf.
#ifndef QUIBBTESTS_READERTESTSUPPORT_H
#define QUIBBTESTS_READERTESTSUPPORT_H

#include "support/files/MemoryFile.h"
#include "SampleTesting.h"
#include "quibbplay/model/XModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

inline qb_sint32 loadBytes(XModule& module, const std::vector<uint8_t>& bytes, bool buildSubsongs = true)
{
	MemoryFile file(bytes);
	return module.loadModule(file, buildSubsongs);
}

// Calls a reader directly, without the registry's validation afterwards.
template <class Reader>
qb_sint32 readBytes(XModule& module, const std::vector<uint8_t>& bytes)
{
	MemoryFile file(bytes);
	Reader reader;
	return reader.load(file, &module);
}

inline const char* identifyBytes(const std::vector<uint8_t>& bytes)
{
	std::vector<qb_ubyte> header(XModule::IDENTIFY_HEADER_SIZE, 0);
	std::copy_n(bytes.begin(), std::min(bytes.size(), header.size()), header.begin());
	return XModule::identifyModule(header.data());
}

::testing::AssertionResult songKeepsInvariants(const XModule& module);
// Whatever the bytes, loading them gives success or a refusal of the file
// (never out of memory: memory is plenty here), and a successful load a
// song that keeps the invariants.
::testing::AssertionResult loadsCleanly(const std::vector<uint8_t>& bytes);

// A field of built bytes set to a value, and the load result that gives.
struct FieldChange
{
	const char* what;
	size_t offset;
	uint32_t value;
	int width;
	qb_sint32 result;
};
// Loads `bytes` with each field changed in turn (in that byte order): the
// result the case names, and a clean result in any case.
void expectFieldChangeResults(const std::vector<uint8_t>& bytes, const std::vector<FieldChange>& cases, bool bigEndian = false);

// A cell's bytes as a vector, for readable comparisons.
inline std::vector<int> cellOf(const XModule& module, int pattern, int row, int channel)
{
	const TXMPattern& p = module.patterns[pattern];
	const qb_ubyte* cell = p.cell((qb_uint32)row, (qb_uint32)channel);
	return std::vector<int>(cell, cell + p.cellSize());
}

#endif
