#include "compression/DecompressorGZIP.h"

#include "compression/CappedOutput.h"

#include <zlib.h>

#include <memory>
#include <new>

namespace
{
	// 1F 8B 08 08: the gzip signature, deflate, and of the flags exactly the
	// one for a stored file name.
	constexpr qb_uint32 SIGNATURE = 0x08088B1F;
	constexpr unsigned BUFFER_SIZE = 65536;
}

bool DecompressorGZIP::identify(XMFile& file)
{
	return startsWith(file, SIGNATURE);
}

bool DecompressorGZIP::doesServeHint(Hints)
{
	return true;
}

const UxSimpleVector<Descriptor>& DecompressorGZIP::getDescriptors(Hints)
{
	return describe("gz", "GZIP Archive");
}

bool DecompressorGZIP::decompress(const UxString& outFilename, Hints)
{
	gzFile in = gzopen(filename, "r");
	if (in == nullptr)
		return false;
	std::unique_ptr<qb_ubyte[]> buffer(new (std::nothrow) qb_ubyte[BUFFER_SIZE]);
	CappedOutput out(outFilename);
	int got = 0;
	bool written = buffer != nullptr && out.isOpen();
	while (written && (got = gzread(in, buffer.get(), BUFFER_SIZE)) > 0)
		written = out.write(buffer.get(), (qb_uint32)got);
	const bool closedIn = gzclose(in) == Z_OK;
	return out.close() && written && got == 0 && closedIn;
}
