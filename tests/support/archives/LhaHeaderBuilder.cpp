/*
 * Serialises LhaMemberSpec values into LHA headers and archives, and parses such archives back
 * into offsets. A level-2 header starts with a 16-bit total length, and its extended chain lies
 * inside that length. Levels 0 and 1 start with a length byte and an 8-bit checksum. At level 1
 * the chain follows the checksummed part and is counted as packed data. extendedChain writes the
 * chain with zero next-sizes, and linkChain patches them afterwards, so the two must run together
 * on the same header list.
 */
#include "LhaHeaderBuilder.h"

#include "support/formats/ByteWriter.h"
#include "Crc16.h"

namespace
{
	constexpr uint8_t EXT_UNIX_MODE = 0x50;

	// The caller's headers come first. A non-negative mode adds a 0x50 header holding the mode's
	// low 16 bits, little-endian.
	std::vector<LhaExtendedHeader> extendedHeaders(const LhaMemberSpec& member)
	{
		std::vector<LhaExtendedHeader> headers = member.extended;
		if (member.mode >= 0)
			headers.push_back({EXT_UNIX_MODE, {(uint8_t)member.mode, (uint8_t)(member.mode >> 8)}});
		return headers;
	}

	// Each extended header with the size of the next one, the last size 0.
	std::vector<uint8_t> extendedChain(const std::vector<LhaExtendedHeader>& headers)
	{
		ByteWriter out;
		for (const LhaExtendedHeader& header : headers)
		{
			out.u8(header.type);
			out.append(header.data);
			// Every slot is written as 0 here; linkChain later fills in all of them except the
			// last.
			out.le16(0);
		}
		return out.bytes;
	}

	uint16_t firstExtendedSize(const std::vector<LhaExtendedHeader>& headers)
	{
		// A header's size counts its type byte and its two-byte next-size field, so 4 data bytes
		// give 7.
		return headers.empty() ? 0 : (uint16_t)(headers[0].data.size() + 3);
	}

	// Patches every "next size" of a chain written by extendedChain.
	void linkChain(std::vector<uint8_t>& bytes, size_t chainStart, const std::vector<LhaExtendedHeader>& headers)
	{
		size_t at = chainStart;
		for (size_t i = 0; i < headers.size(); i++)
		{
			// Moves `at` past header i, so at − 2 is that header's next-size slot. Example:
			// headers with 4 and 2 data bytes, starting at 30, get slots at 35 (set to 5) and 40
			// (set to 0).
			at += headers[i].data.size() + 3;
			const uint16_t next = i + 1 < headers.size() ? (uint16_t)(headers[i + 1].data.size() + 3) : 0;
			putField(bytes, at - 2, next, 2);
		}
	}

	void commonFields(ByteWriter& out, const LhaMemberSpec& member, uint32_t packedSize)
	{
		// After the two leading bytes, these fields land at the offsets LhaHeaderBuilder names:
		// method at 2, packed size at 7, original size at 11 and level at 20.
		out.text(member.method, 5);
		out.le32(packedSize);
		out.le32(member.originalSize);
		out.le32(0x5A8C6B21);
		out.u8(member.level == 2 ? 0 : 0x20);
		out.u8((uint8_t)member.level);
	}

	std::vector<uint8_t> levelTwoHeader(const LhaMemberSpec& member)
	{
		const std::vector<LhaExtendedHeader> headers = extendedHeaders(member);
		ByteWriter out;
		// This slot holds the total header length. It is patched once the chain has been appended.
		out.le16(0);
		commonFields(out, member, (uint32_t)member.packed.size());
		out.le16(member.crc);
		out.u8(member.os);
		// Written at offset 24, which is where parseLhaMembers reads the first extended size. With
		// no extended headers and no mode, this is 0 and the header ends here.
		out.le16(firstExtendedSize(headers));
		const size_t chainStart = out.size();
		out.append(extendedChain(headers));
		linkChain(out.bytes, chainStart, headers);
		out.putLe16(0, (uint16_t)out.size());
		return out.bytes;
	}

	std::vector<uint8_t> levelZeroOneHeader(const LhaMemberSpec& member)
	{
		const std::vector<LhaExtendedHeader> headers =
			member.level == 0 ? std::vector<LhaExtendedHeader>() : extendedHeaders(member);
		const std::vector<uint8_t> chain = extendedChain(headers);
		ByteWriter out;
		out.u8(0);
		out.u8(0);
		// At level 1 the packed size includes the chain, because the chain follows the checksummed
		// header. parseLhaMembers subtracts it again.
		commonFields(out, member, (uint32_t)(member.packed.size() + chain.size()));
		out.u8((uint8_t)member.name.size());
		out.text(member.name, member.name.size());
		out.le16(member.crc);
		// With os set to 0 the header ends after the CRC. At level 0 a zero byte follows the OS
		// byte.
		if (member.os)
		{
			out.u8(member.os);
			if (member.level == 0)
				out.u8(0);
		}
		if (member.level == 0 && member.os && member.mode >= 0)
		{
			out.le32(0x5A8C6B21);
			out.le16((uint16_t)member.mode);
			out.le16(1000);
			out.le16(1000);
		}
		if (member.level != 0)
			out.le16(firstExtendedSize(headers));
		// Byte 0 counts the header without its two leading bytes, and byte 1 is the byte sum of
		// everything after them; both exclude the level-1 chain appended below. Example: level 0,
		// name "member.bin", os 'U' and no mode gives 36 bytes, so byte 0 is 34.
		out.bytes[0] = (uint8_t)(out.size() - 2);
		uint8_t sum = 0;
		for (size_t i = 2; i < out.size(); i++)
			sum = (uint8_t)(sum + out.bytes[i]);
		out.bytes[1] = (uint8_t)(sum + (member.wrongChecksum ? 1 : 0));
		const size_t chainStart = out.size();
		out.append(chain);
		linkChain(out.bytes, chainStart, headers);
		return out.bytes;
	}
}

LhaMemberSpec storedMember(const std::vector<uint8_t>& data, int level)
{
	LhaMemberSpec member;
	member.packed = data;
	member.originalSize = (uint32_t)data.size();
	member.level = level;
	member.crc = crc16(data);
	return member;
}

std::vector<uint8_t> LhaHeaderBuilder::header(const LhaMemberSpec& member)
{
	return member.level == 2 ? levelTwoHeader(member) : levelZeroOneHeader(member);
}

std::vector<uint8_t> LhaHeaderBuilder::member(const LhaMemberSpec& member)
{
	std::vector<uint8_t> bytes = header(member);
	bytes.insert(bytes.end(), member.packed.begin(), member.packed.end());
	return bytes;
}

std::vector<uint8_t> LhaHeaderBuilder::archive(const std::vector<LhaMemberSpec>& members)
{
	ByteWriter out;
	for (const LhaMemberSpec& spec : members)
		out.append(member(spec));
	// A zero byte in place of the next header's length ends the archive, and parseLhaMembers stops
	// on it.
	out.u8(0);
	return out.bytes;
}

std::vector<LhaMemberInfo> parseLhaMembers(const std::vector<uint8_t>& archive)
{
	std::vector<LhaMemberInfo> members;
	size_t at = 0;
	// Stops at a zero first byte or when fewer than 22 bytes remain.
	while (at + 22 <= archive.size() && archive[at] != 0)
	{
		LhaMemberInfo info;
		info.headerOffset = at;
		info.method.assign(archive.begin() + at + 2, archive.begin() + at + 7);
		info.packedSize = le32At(archive, at + 7);
		info.originalSize = le32At(archive, at + 11);
		info.level = archive[at + 20];
		size_t sizeAt;
		if (info.level == 2)
		{
			info.crc = (uint16_t)le16At(archive, at + 21);
			sizeAt = at + 24;
			// At level 2 the first two bytes are the full header length, chain included, so the
			// data follows the header directly.
			info.dataOffset = at + le16At(archive, at);
		}
		else
		{
			// At levels 0 and 1, byte 0 counts the header after its two leading bytes. The first
			// extended size is therefore at at + length, and data starts two bytes later.
			const size_t headerLength = archive[at];
			// The CRC follows the name, whose length byte is at offset 21.
			info.crc = (uint16_t)le16At(archive, at + 22 + archive[at + 21]);
			sizeAt = at + headerLength;
			info.dataOffset = at + headerLength + 2;
		}
		// Level 0 has no chain. Each nonzero size moves sizeAt to the next header's size slot. At
		// level 1 the data start also moves past the chain, and the chain's size comes back out of
		// the packed size.
		for (uint32_t size = info.level == 0 ? 0 : le16At(archive, sizeAt); size != 0; size = le16At(archive, sizeAt))
		{
			info.extendedSizeOffsets.push_back(sizeAt);
			sizeAt += size;
			if (info.level == 1)
			{
				info.dataOffset += size;
				info.packedSize -= size;
			}
		}
		members.push_back(info);
		// packedSize no longer counts a level-1 chain, so this sum lands on the next member.
		at = info.dataOffset + info.packedSize;
	}
	return members;
}
