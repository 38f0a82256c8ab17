/*
 * Wraps a stdio stream. Writes collect in a heap buffer that flush() hands to writeToStream, which
 * sets the sticky error on any short fwrite or missing stream. seek() and close() flush first, so
 * bytes reach the stream in the order they were written, and close() then reports the error state.
 * A reading file is measured once in the constructor and size() answers that figure, while a
 * writing file is measured afresh at each call.
 */
#include "quibbplay/core/XMFile.h"

#include <cstring>
#include <unistd.h>

XMFile::XMFile(const SYSCHAR* path, bool writing) :
	fileName(path),
	fileNameASCII(nullptr),
	stream(nullptr),
	writing(writing),
	// Made before the file is opened: an open file is closed by the
	// destructor, which a constructor that throws never reaches.
	writeBuffer(writing ? new qb_ubyte[WRITE_BUFFER_SIZE] : nullptr),
	writeFill(writeBuffer),
	error(false)
{
	// A failed open leaves the stream null: only a writing file counts that as an error, and a
	// reading file then measures as 0.
	stream = std::fopen(path, writing ? "wb" : "rb");
	if (writing)
		error = !stream;
	else
		readSize = measure();
}

XMFile::~XMFile()
{
	close();
	delete[] fileNameASCII;
	delete[] writeBuffer;
}

bool XMFile::close()
{
	if (stream)
	{
		if (writing)
		{
			flush();
			if (std::fflush(stream) != 0)
				error = true;
		}
		// A failed fclose counts as an error only for a writing file.
		if (std::fclose(stream) != 0 && writing)
			error = true;
		stream = nullptr;
	}
	return !error;
}

qb_sint32 XMFile::read(void* buffer, qb_sint32 size, qb_sint32 count)
{
	if (!stream || size <= 0 || count <= 0)
		return 0;
	// fread counts whole items, so the byte count is items times size, and a partial last item is
	// not counted.
	return size * (qb_sint32)std::fread(buffer, (size_t)size, (size_t)count, stream);
}

qb_sint32 XMFile::writeToStream(const void* data, qb_sint32 size, qb_sint32 count)
{
	if (!stream)
	{
		error = true;
		return 0;
	}
	size_t written = std::fwrite(data, (size_t)size, (size_t)count, stream);
	if (written != (size_t)count)
		error = true;
	return size * (qb_sint32)written;
}

qb_sint32 XMFile::write(const void* data, qb_sint32 size, qb_sint32 count)
{
	if (!writeBuffer || size <= 0 || count <= 0)
		return 0;
	qb_sint32 n = size * count;
	if (n > WRITE_BUFFER_SIZE)
	{
		flush();
		return writeToStream(data, size, count);
	}
	// Example: with 16000 bytes queued, a 1000-byte write flushes the 16000 first and then buffers
	// the 1000.
	if (bufferedBytes() + n > WRITE_BUFFER_SIZE)
		flush();
	std::memcpy(writeFill, data, (size_t)n);
	writeFill += n;
	// A buffer filled exactly is flushed at once.
	if (bufferedBytes() == WRITE_BUFFER_SIZE)
		flush();
	return n;
}

qb_sint32 XMFile::flush()
{
	if (!writeBuffer)
		return 0;
	qb_sint32 n = bufferedBytes();
	// The buffer is reset before the write, so it is empty whatever writeToStream answers; a
	// failure is kept in the error flag.
	writeFill = writeBuffer;
	if (n == 0)
		return 0;
	return writeToStream(writeBuffer, 1, n);
}

qb_sint32 XMFile::seek(qb_sint64 offset, SeekOffsetTypes type)
{
	if (!stream)
		return -1;
	if (writing)
	{
		flush();
		if (std::fflush(stream) != 0)
			error = true;
	}
	int whence = SEEK_SET;
	if (type == SeekOffsetTypeCurrent)
		whence = SEEK_CUR;
	else if (type == SeekOffsetTypeEnd)
		whence = SEEK_END;
	// fseeko takes an off_t, so offsets beyond 2 GiB reach the stream.
	return ::fseeko(stream, (off_t)offset, whence);
}

qb_uint64 XMFile::pos()
{
	if (!stream)
		return 0;
	const off_t position = ::ftello(stream);
	// A failed ftello reads as position 0.
	return position < 0 ? 0 : (qb_uint64)position;
}

qb_uint64 XMFile::measure()
{
	if (!stream)
		return 0;
	const qb_uint64 remembered = pos();
	::fseeko(stream, 0, SEEK_END);
	const qb_uint64 total = pos();
	seek((qb_sint64)remembered, SeekOffsetTypeStart);
	return total;
}

qb_uint64 XMFile::size()
{
	return writing ? measure() : readSize;
}

const char* XMFile::getFileNameASCII()
{
	const char* slash = std::strrchr(fileName, '/');
	const char* name = slash ? slash + 1 : fileName;
	// Each call frees the previous copy, so a returned pointer stays valid only until the next
	// call or the file's destruction.
	delete[] fileNameASCII;
	size_t length = std::strlen(name);
	fileNameASCII = new char[length + 1];
	std::memcpy(fileNameASCII, name, length + 1);
	return fileNameASCII;
}

bool XMFile::exists(const SYSCHAR* path)
{
	FILE* f = std::fopen(path, "rb");
	if (!f)
		return false;
	std::fclose(f);
	return true;
}

bool XMFile::remove(const SYSCHAR* path)
{
	return ::unlink(path) == 0;
}
