/*
 * Walks the member headers of an LHA archive and keeps in memory the last member extracted. A
 * member is extracted only if it is a regular file and at least as large as the one kept before.
 * get_header reads a header at `position` and moves past it, so the member's packed data starts
 * there. After each member, `position` jumps to the end of that data, where the next header
 * starts. The header reader and the decoder are created on first use and reused. A notifier, when
 * given, stops the walk at the first member it accepts.
 */
#include "compression/LhaArchive.h"

#include "compression/LhaDecoder.h"
#include "compression/LhaHeaderReader.h"

#include <algorithm>

namespace
{
	constexpr qb_uword UNIX_FILE_TYPE = 0xF000;
	constexpr qb_uword UNIX_REGULAR_FILE = 0x8000;
}

CLhaArchive::CLhaArchive(StreamerBase& streamer, qb_uint32 archiveSize, const IDNotifier* notifier,
	qb_uint32 memberLimit, qb_uint64 totalLimit) :
	streamer(streamer), archiveSize(archiveSize), notifier(notifier), memberLimit(memberLimit), totalLimit(totalLimit)
{
}

CLhaArchive::~CLhaArchive() = default;

qb_uint32 CLhaArchive::lharead(qb_ubyte* buffer, qb_uint32 size, qb_uint32 count, qb_uint64& at)
{
	// This check keeps archiveSize − at from wrapping below zero. Example: size 1, count 100,
	// archiveSize 1000, at 950 reads 50 bytes and leaves at at 1000.
	if (at >= archiveSize)
		return 0;
	const qb_uint32 length = (qb_uint32)std::min<qb_uint64>((qb_uint64)size * count, archiveSize - at);
	streamer.read(buffer, (qb_uint32)at, length);
	at += length;
	return length;
}

bool CLhaArchive::get_header(LzHeader& header)
{
	if (!headerReader)
		headerReader.reset(new LhaHeaderReader(*this, archiveSize, memberLimit));
	return headerReader->read(position, header);
}

// Every method is named "-xxx-"; the dashes keep other files whose first
// bytes happen to pass the lenient header test from being taken for one.
bool CLhaArchive::IsArchive()
{
	// The walk position is restored afterwards, so a check does not disturb a walk in progress.
	const qb_uint64 walkPosition = position;
	position = 0;
	LzHeader header;
	const bool valid = get_header(header) && header.method[0] == '-' && header.method[4] == '-';
	position = walkPosition;
	return valid;
}

bool CLhaArchive::ExtractFile()
{
	if (!decoder)
		decoder.reset(new LhaDecoder(streamer, archiveSize));
	// The budget is fresh for each call, not shared across calls.
	qb_uint64 budget = totalLimit;
	LzHeader header;
	while (get_header(header))
	{
		const qb_uint64 dataStart = position;
		if (!extract_one(header, dataStart, budget))
			break;
		if (notifier && output && outputSize != 0 && notifier->identify(output.get(), outputSize))
			return true;
		// The next header follows the packed size from the header, however many bytes the decoder
		// used.
		position = dataStart + header.packedSize;
	}
	return output != nullptr;
}

bool CLhaArchive::extract_one(const LzHeader& header, qb_uint64 dataStart, qb_uint64& budget)
{
	// Directories and other non-regular entries are skipped, not treated as errors.
	if ((header.unixMode & UNIX_FILE_TYPE) != UNIX_REGULAR_FILE)
		return true;
	const qb_sint32 method = LhaDecoder::methodNumber(header.method);
	// Only a member at least as large as every one before it is extracted.
	if (method < 0 || (output && header.originalSize < outputSize))
		return true;
	if (header.originalSize > budget)
		return false;
	budget -= header.originalSize;

	// The member before stays until this one is complete.
	std::unique_ptr<qb_ubyte[]> member(new qb_ubyte[std::max<qb_uint32>(header.originalSize, 1)]());
	if (LhaDecoder::isStored(method))
	{
		qb_uint64 at = dataStart;
		lharead(member.get(), 1, header.originalSize, at);
	}
	else if (!decoder->decode(method, dataStart, header.packedSize, member.get(), header.originalSize))
		return true;
	output = std::move(member);
	outputSize = header.originalSize;
	return true;
}
