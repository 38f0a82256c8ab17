// A read-only XMFileBase over bytes in memory, so tests, the mutation test and
// the fuzzer can load modules without touching the disk.
#ifndef QUIBBTEST_MEMORYFILE_H
#define QUIBBTEST_MEMORYFILE_H

#include "XMFileBase.h"

class XModule;

#include <cstddef>
#include <vector>

class MemoryFile : public XMFileBase
{
public:
	// The bytes are copied; the file owns its copy.
	explicit MemoryFile(std::vector<qb_ubyte> bytes);
	MemoryFile(const qb_ubyte* bytes, size_t size);

	// Loads a module through the registry from bytes that start at `offset`.
	static qb_sint32 loadModule(XModule& module, const std::vector<qb_ubyte>& bytes, qb_uint32 offset = 0);

	qb_sint32 read(void* buffer, qb_sint32 size, qb_sint32 count) override;
	qb_sint32 write(const void* data, qb_sint32 size, qb_sint32 count) override;
	qb_sint32 seek(qb_uint32 offset, SeekOffsetTypes type = SeekOffsetTypeStart) override;
	qb_uint32 pos() override { return (qb_uint32)position; }
	qb_uint32 size() override { return (qb_uint32)bytes.size(); }
	const SYSCHAR* getFileName() override { return "memory"; }
	const char* getFileNameASCII() override { return "memory"; }
	bool isOpen() override { return true; }
	bool isOpenForWriting() override { return false; }

private:
	std::vector<qb_ubyte> bytes;
	size_t position;
};

#endif
