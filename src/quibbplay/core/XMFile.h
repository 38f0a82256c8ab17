// The stdio file of the player library: opened for reading or for writing,
// with a 16 KB write buffer that turns the writers' many small writes into
// large ones. Write failures are sticky: a short write, a failed flush or a
// failed close sets the error state, so writers can report a failed save.
// A reading file is measured once, when it is opened: readers ask for the
// size at every step of a walk, and measuring means seeks that throw away
// stdio's read buffer.
#ifndef QUIBBPLAY_XMFILE_H
#define QUIBBPLAY_XMFILE_H

#include "quibbplay/core/XMFileBase.h"

#include <cstdio>

class XMFile : public XMFileBase
{
public:
	static constexpr qb_sint32 WRITE_BUFFER_SIZE = 16384;

	// The object keeps the caller's pointer: the path must outlive the file.
	XMFile(const SYSCHAR* path, bool writing = false);
	~XMFile() override;

	XMFile(const XMFile&) = delete;
	XMFile& operator=(const XMFile&) = delete;

	qb_sint32 read(void* buffer, qb_sint32 size, qb_sint32 count) override;
	qb_sint32 write(const void* data, qb_sint32 size, qb_sint32 count) override;
	qb_sint32 seek(qb_sint64 offset, SeekOffsetTypes type = SeekOffsetTypeStart) override;
	qb_uint64 pos() override;
	qb_uint64 size() override;
	const SYSCHAR* getFileName() override { return fileName; }
	const char* getFileNameASCII() override;
	bool isOpen() override { return stream != nullptr; }
	bool isOpenForWriting() override { return isOpen() && writing; }

	qb_sint32 flush();

	// True once any write, flush or close of this file has failed.
	bool hasError() const { return error; }

	// Flushes and closes the stream; true when every write since opening
	// reached the file and the close succeeded. Later calls return the same.
	bool close();

	static bool exists(const SYSCHAR* path);
	static bool remove(const SYSCHAR* path);

private:
	const SYSCHAR* fileName;
	char* fileNameASCII;
	FILE* stream;
	bool writing;
	qb_ubyte* writeBuffer;
	qb_ubyte* writeFill;
	bool error;

	// The size of a reading file, measured when it was opened.
	qb_uint64 readSize = 0;

	qb_sint32 bufferedBytes() const { return (qb_sint32)(writeFill - writeBuffer); }
	// Moves to the end and back: the stream's size now.
	qb_uint64 measure();
	qb_sint32 writeToStream(const void* data, qb_sint32 size, qb_sint32 count);
};

#endif
