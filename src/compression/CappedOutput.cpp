#include "compression/CappedOutput.h"

bool CappedOutput::write(const void* data, qb_uint32 count)
{
	total += count;
	failed = failed || !file.isOpen() || total > MAX_OUTPUT_SIZE ||
		file.write(data, 1, (qb_sint32)count) != (qb_sint32)count;
	return !failed;
}

bool CappedOutput::close()
{
	const bool open = file.isOpen();
	return file.close() && open && !failed;
}
