// A file of any kind that counts the bytes read from it, for tests that
// show a reader takes what it needs and no more.
#ifndef QUIBBPLAY_TESTS_COUNTINGFILE_H
#define QUIBBPLAY_TESTS_COUNTINGFILE_H

#include "quibbplay/core/BasicTypes.h"

template <class File>
class CountingFile : public File
{
public:
	using File::File;

	qb_sint32 read(void* buffer, qb_sint32 size, qb_sint32 count) override
	{
		const qb_sint32 got = File::read(buffer, size, count);
		bytesRead += (qb_uint64)got;
		return got;
	}

	qb_uint64 bytesRead = 0;
};

#endif
