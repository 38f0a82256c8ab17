#include "compression/DecompressorPP20.h"

#include "compression/CappedOutput.h"
#include "compression/PP20.h"

#include <memory>
#include <new>

namespace
{
	// "PP20" as a little-endian word.
	constexpr qb_uint32 SIGNATURE = 0x30325050;
}

bool DecompressorPP20::identify(XMFile& file)
{
	return startsWith(file, SIGNATURE);
}

bool DecompressorPP20::doesServeHint(Hints)
{
	return true;
}

const UxSimpleVector<Descriptor>& DecompressorPP20::getDescriptors(Hints)
{
	return describe("pp", "Powerpacker Archive");
}

bool DecompressorPP20::decompress(const UxString& outFilename, Hints)
{
	XMFile in(filename);
	// The output is at most 16 MiB by its 24-bit length; reading more than the
	// cap would only waste memory on a hostile file.
	if (!in.isOpen() || in.size() > CappedOutput::MAX_OUTPUT_SIZE)
		return false;
	const qb_uint32 size = (qb_uint32)in.size();
	std::unique_ptr<qb_ubyte[]> data(new (std::nothrow) qb_ubyte[size + 1]);
	if (!data || !in.readRecord(data.get(), size))
		return false;
	PP20 pp;
	if (!pp.isCompressed(data.get(), size))
		return false;
	CappedOutput out(outFilename);
	qb_ubyte* output = nullptr;
	const qb_uint32 length = out.isOpen() ? pp.decompress(data.get(), size, &output) : 0;
	std::unique_ptr<qb_ubyte[]> unpacked(output);
	if (length > 0)
		out.write(unpacked.get(), length);
	return out.close() && length > 0;
}
