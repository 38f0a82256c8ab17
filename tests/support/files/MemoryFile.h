// A read-only XMFileBase over bytes in memory, for tests that feed readers
// hand-built data without touching the disk. It behaves like XMFile opened
// for reading: positions and size are those of the whole buffer (the base
// offset is the caller's business, as with any stream), a read past the end
// delivers what is there, and a seek before the start fails.
#ifndef QUIBBPLAY_TESTS_MEMORYFILE_H
#define QUIBBPLAY_TESTS_MEMORYFILE_H

#include "quibbplay/core/XMFileBase.h"

#include <string>
#include <vector>

class MemoryFile : public XMFileBase
{
public:
	// Starts at `position`; with `baseOffset` set as well, the logical file
	// begins there (as for a module embedded in a larger file).
	explicit MemoryFile(std::vector<qb_ubyte> bytes, qb_uint64 position = 0, qb_uint64 baseOffset = 0, std::string name = "memory");

	qb_sint32 read(void* buffer, qb_sint32 size, qb_sint32 count) override;
	qb_sint32 write(const void* data, qb_sint32 size, qb_sint32 count) override { return 0; }
	qb_sint32 seek(qb_sint64 offset, SeekOffsetTypes type = SeekOffsetTypeStart) override;
	qb_uint64 pos() override { return position; }
	qb_uint64 size() override { return bytes.size(); }
	const SYSCHAR* getFileName() override { return name.c_str(); }
	const char* getFileNameASCII() override { return name.c_str(); }
	bool isOpen() override { return true; }
	bool isOpenForWriting() override { return false; }

private:
	std::vector<qb_ubyte> bytes;
	qb_uint64 position;
	std::string name;
};

#endif
