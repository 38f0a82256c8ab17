#include "UmxBuilder.h"

#include "support/formats/ByteWriter.h"

namespace
{
	constexpr uint16_t VERSION = 61;
	// Tag, version, licensee, flags and the four table counts and offsets,
	// then the heritage count and offset packages before version 68 have.
	constexpr size_t HEADER_SIZE = 44;
	constexpr uint32_t OBJECT_FLAGS = 0x00070004;
	enum Name : int32_t
	{
		NONE,
		MUSIC,
		CORE,
		CLASS,
		FORMAT,
		TITLE,
		NAME_COUNT
	};

	// Unreal's compact index: sign and 6 bits, then 7 bits a byte.
	void compactIndex(ByteWriter& out, int32_t signedValue)
	{
		uint32_t value = (uint32_t)(signedValue < 0 ? -signedValue : signedValue);
		out.u8((uint8_t)((signedValue < 0 ? 0x80 : 0) | (value & 0x3F) | (value > 0x3F ? 0x40 : 0)));
		for (value >>= 6; value > 0; value >>= 7)
			out.u8((uint8_t)((value & 0x7F) | (value > 0x7F ? 0x80 : 0)));
	}

	ByteWriter nameTable(const std::string& title, const std::string& format)
	{
		ByteWriter names;
		for (const std::string& text : {std::string("None"), std::string("Music"), std::string("Core"),
				 std::string("Class"), format, title})
		{
			names.text(text, text.size() + 1);
			names.le32(OBJECT_FLAGS);
		}
		return names;
	}

	// The class "Music" comes from package Core as an object of class Class.
	ByteWriter importTable()
	{
		ByteWriter imports;
		compactIndex(imports, CORE);
		compactIndex(imports, CLASS);
		imports.le32(0);
		compactIndex(imports, MUSIC);
		return imports;
	}

	ByteWriter serialData(const std::vector<uint8_t>& module)
	{
		ByteWriter data;
		compactIndex(data, NONE);
		compactIndex(data, FORMAT);
		compactIndex(data, (int32_t)module.size());
		data.append(module);
		return data;
	}

	// The export's own size depends on the offset it stores: repeat until
	// the offset is where the serial data lands.
	ByteWriter exportTable(size_t offset, size_t serialSize)
	{
		ByteWriter table;
		for (size_t guess = offset; table.size() == 0 || offset + table.size() != guess;)
		{
			guess = offset + table.size();
			table.bytes.clear();
			compactIndex(table, -1);
			compactIndex(table, 0);
			table.le32(0);
			compactIndex(table, TITLE);
			table.le32(OBJECT_FLAGS);
			compactIndex(table, (int32_t)serialSize);
			compactIndex(table, (int32_t)guess);
		}
		return table;
	}
}

std::vector<uint8_t> umxPackage(const std::vector<uint8_t>& module, const std::string& title, const std::string& format)
{
	const ByteWriter names = nameTable(title, format);
	const ByteWriter imports = importTable();
	const ByteWriter serial = serialData(module);
	const size_t importOffset = HEADER_SIZE + names.size();
	const size_t exportOffset = importOffset + imports.size();
	const ByteWriter exports = exportTable(exportOffset, serial.size());
	ByteWriter out;
	out.le32(0x9E2A83C1);
	out.le16(VERSION);
	out.le16(0);
	out.le32(0);
	out.le32(NAME_COUNT);
	out.le32(HEADER_SIZE);
	out.le32(1);
	out.le32((uint32_t)exportOffset);
	out.le32(1);
	out.le32((uint32_t)importOffset);
	out.le32(0);
	out.le32(HEADER_SIZE);
	out.append(names.bytes);
	out.append(imports.bytes);
	out.append(exports.bytes);
	out.append(serial.bytes);
	return out.bytes;
}
