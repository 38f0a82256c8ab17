#include "support/UmxBuilder.h"

#include "support/ByteWriter.h"

namespace
{
	constexpr uint16_t VERSION = 61;
	constexpr size_t HEADER_SIZE = 36;
	constexpr uint32_t OBJECT_FLAGS = 0x00070004;

	// Unreal's compact index: sign and 6 bits, then 7 bits a byte.
	void compactIndex(ByteWriter& out, uint32_t value)
	{
		out.u8((uint8_t)((value & 0x3F) | (value > 0x3F ? 0x40 : 0)));
		for (value >>= 6; value > 0; value >>= 7)
			out.u8((uint8_t)((value & 0x7F) | (value > 0x7F ? 0x80 : 0)));
	}

	void name(ByteWriter& out, const std::string& text)
	{
		out.text(text, text.size() + 1);
		out.le32(OBJECT_FLAGS);
	}
}

std::vector<uint8_t> umxPackage(const std::vector<uint8_t>& module, const std::string& title)
{
	ByteWriter names;
	name(names, "Music");
	name(names, "MOD");
	name(names, title);
	// The export table follows the names; the module follows the table,
	// whose own size depends on the offset it stores: two passes settle it.
	const size_t exportOffset = HEADER_SIZE + names.size();
	ByteWriter table;
	for (size_t guess = exportOffset; table.size() == 0 || exportOffset + table.size() != guess;)
	{
		guess = exportOffset + table.size();
		table.bytes.clear();
		compactIndex(table, 0);
		compactIndex(table, 0);
		table.le32(0);
		compactIndex(table, 2);
		table.le32(OBJECT_FLAGS);
		compactIndex(table, (uint32_t)module.size());
		compactIndex(table, (uint32_t)guess);
	}
	ByteWriter out;
	out.le32(0x9E2A83C1);
	out.le16(VERSION);
	out.le16(0);
	out.le32(0);
	out.le32(3);
	out.le32(HEADER_SIZE);
	out.le32(1);
	out.le32((uint32_t)exportOffset);
	out.le32(0);
	out.le32(0);
	out.append(names.bytes);
	out.append(table.bytes);
	out.append(module);
	return out.bytes;
}
