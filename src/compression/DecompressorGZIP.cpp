#include "compression/DecompressorGZIP.h"

#include "compression/CappedOutput.h"

#include <zlib.h>

#include <memory>
#include <new>

namespace
{
	// 1F 8B 08: the gzip signature and deflate, then flags of which the
	// three reserved ones are clear. Whether a name is stored (as gzip does
	// for a named file, not with -n or from a pipe) does not matter: it is
	// never used.
	constexpr qb_uint32 SIGNATURE = 0x00088B1F;
	constexpr qb_uint32 SIGNATURE_MASK = 0xE0FFFFFF;
	constexpr unsigned BUFFER_SIZE = 65536;
}

bool DecompressorGZIP::identify(XMFile& file)
{
	return startsWith(file, SIGNATURE, SIGNATURE_MASK);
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
	// Closed however the unpacking ends.
	std::unique_ptr<gzFile_s, int (*)(gzFile)> in(gzopen(filename, "r"), gzclose);
	if (!in)
		return false;
	std::unique_ptr<qb_ubyte[]> buffer(new (std::nothrow) qb_ubyte[BUFFER_SIZE]);
	CappedOutput out(outFilename);
	int got = 0;
	bool written = buffer != nullptr && out.isOpen();
	while (written && (got = gzread(in.get(), buffer.get(), BUFFER_SIZE)) > 0)
		written = out.write(buffer.get(), (qb_uint32)got);
	const bool closedIn = gzclose(in.release()) == Z_OK;
	return out.close() && written && got == 0 && closedIn;
}
