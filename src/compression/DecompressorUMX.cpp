#include "compression/DecompressorUMX.h"

#include "compression/CappedOutput.h"
#include "quibbplay/core/BigEndian.h"

#include <cstring>
#include <memory>
#include <new>

namespace
{
	// C1 83 2A 9E as a little-endian word.
	constexpr qb_uint32 SIGNATURE = 0x9E2A83C1;
	constexpr qb_uint32 IMPM = 0x494D504D;
	constexpr qb_uint32 SCRM = 0x5343524D;
	constexpr qb_uint32 MK = 0x4D2E4B2E;
	constexpr qb_uint32 SCRM_OFFSET = 44;
	constexpr qb_uint32 MK_OFFSET = 1080;
	const char XM_SIGNATURE[] = "Extended Module:";

	// Where the module starts, judged at one offset of the scanned bytes.
	bool moduleStartAt(const qb_ubyte* data, qb_uint32 offset, qb_uint32& start)
	{
		const qb_uint32 word = BigEndian::GET_DWORD(data + offset);
		start = offset;
		if (memcmp(data + offset, XM_SIGNATURE, sizeof(XM_SIGNATURE) - 1) == 0 || word == IMPM)
			return true;
		start = offset - SCRM_OFFSET;
		if (offset > SCRM_OFFSET && word == SCRM)
			return true;
		start = offset - MK_OFFSET;
		return offset > MK_OFFSET && word == MK;
	}
}

bool DecompressorUMX::identify(XMFile& file)
{
	return startsWith(file, SIGNATURE);
}

bool DecompressorUMX::doesServeHint(Hints hint)
{
	return servesModulesOnly(hint);
}

const UxSimpleVector<Descriptor>& DecompressorUMX::getDescriptors(Hints)
{
	return describe("umx", "Unreal Data File");
}

bool DecompressorUMX::decompress(const UxString& outFilename, Hints hint)
{
	if (!servesModulesOnly(hint))
		return false;
	XMFile in(filename);
	std::unique_ptr<qb_ubyte[]> buffer(new (std::nothrow) qb_ubyte[BUFFER_SIZE]());
	if (!in.isOpen() || !buffer)
		return false;
	in.read(buffer.get(), 1, SCAN_SIZE);
	qb_uint32 start = 0;
	qb_uint32 offset = 0;
	while (offset < SCAN_SIZE && !moduleStartAt(buffer.get(), offset, start))
		offset++;
	// Everything after the start is copied; a rest beyond the cap is a bomb,
	// refused before anything is written.
	if (offset == SCAN_SIZE || in.size() - start > CappedOutput::MAX_OUTPUT_SIZE || in.seek(start) != 0)
		return false;
	CappedOutput out(outFilename);
	const bool copied = out.isOpen() && out.copyRest(in);
	return out.close() && copied;
}
