/*
 * Counts the bytes written so far and keeps a sticky failure flag: after any failed step, later
 * writes and copies do nothing and close reports the failure.
 */
#include "compression/CappedOutput.h"

#include <algorithm>
#include <memory>
#include <new>

bool CappedOutput::write(const void* data, qb_uint32 count)
{
	// Adding before the check makes the write that crosses MAX_OUTPUT_SIZE fail whole.
	total += count;
	failed = failed || !file.isOpen() || total > MAX_OUTPUT_SIZE ||
		file.write(data, 1, (qb_sint32)count) != (qb_sint32)count;
	return !failed;
}

bool CappedOutput::copyRest(XMFileBase& in)
{
	std::unique_ptr<qb_ubyte[]> piece(new (std::nothrow) qb_ubyte[COPY_PIECE]);
	failed = failed || !piece;
	for (qb_uint64 left = in.bytesLeft(); left > 0 && !failed; )
	{
		const qb_uint32 count = (qb_uint32)std::min<qb_uint64>(left, COPY_PIECE);
		failed = in.read(piece.get(), 1, (qb_sint32)count) != (qb_sint32)count || !write(piece.get(), count);
		left -= count;
	}
	return !failed;
}

bool CappedOutput::close()
{
	const bool open = file.isOpen();
	// The file is closed first, whatever has failed.
	return file.close() && open && !failed;
}
