// Finds the first member of a ZIP archive (or an MDZ zipped module) that is
// a module and, when asked, writes it out. zziplib reads the archive through
// a plug-in I/O table over XMFile.
//
// Member names are only looked up inside the archive, never used as paths:
// the one file written is the caller's output path.
#ifndef QUIBBCOMPRESSION_ZIPEXTRACTOR_H
#define QUIBBCOMPRESSION_ZIPEXTRACTOR_H

#include "quibbplay/core/BasicTypes.h"
#include "base/UxString.h"

class ZipExtractor
{
public:
	enum ResultCodes
	{
		ResultSuccess = 0,
		ResultCannotOpen = 1,
		ResultNotZip = 2,
		ResultNoEntries = 3,
		ResultWriteError = 4,
		ResultNoModule = 5,
		ResultMemberUnopenable = 7
	};

	static constexpr qb_uint32 BUFFER_SIZE = 16384;

	explicit ZipExtractor(const SYSCHAR* path);

	// True on success; `result` receives one of the result codes.
	// `outFilename` is only written when `extract` is true. Throws
	// std::bad_alloc when memory runs out.
	bool parseZip(qb_sint32& result, bool extract, const SYSCHAR* outFilename);

	// How many archive handles are open; 0 whenever no parse is running.
	static qb_uint32 openHandleCount();

private:
	UxString path;
};

#endif
