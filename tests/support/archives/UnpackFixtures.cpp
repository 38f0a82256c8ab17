/*
 * Wraps the same module in one valid container per format: PowerPacker, gzip, an Unreal package,
 * and a stored ZIP that also holds the text file. For each container it lists header fields that
 * tests can damage, each as a name, offset, byte width and flag. The ZIP offsets are computed from
 * the fixed header sizes and the members' names and lengths, so they depend on storedZip's layout.
 */
#include "UnpackFixtures.h"

#include "ArchiveFixtures.h"
#include "PP20Cruncher.h"
#include "UmxBuilder.h"

#include <zlib.h>

namespace
{
	// The fixed sizes of a ZIP local header and a central header, not counting the name.
	constexpr size_t ZIP_LOCAL_HEADER = 30;
	constexpr size_t ZIP_CENTRAL_HEADER = 46;

	uint32_t crcOf(const std::vector<uint8_t>& data)
	{
		return (uint32_t)crc32(0, data.data(), (uInt)data.size());
	}

	std::vector<uint8_t> rawDeflate(const std::vector<uint8_t>& data)
	{
		z_stream stream = {};
		// windowBits of −15 gives raw deflate data with no zlib header or trailer, which is what
		// gzip's body needs.
		deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
		// deflateBound sizes the buffer for the whole input, so a single Z_FINISH call completes
		// the stream.
		std::vector<uint8_t> out(deflateBound(&stream, (uLong)data.size()));
		stream.next_in = const_cast<Bytef*>(data.data());
		stream.avail_in = (uInt)data.size();
		stream.next_out = out.data();
		stream.avail_out = (uInt)out.size();
		deflate(&stream, Z_FINISH);
		out.resize(stream.total_out);
		deflateEnd(&stream);
		return out;
	}

	void zipEntryHeader(ByteWriter& out, uint32_t signature, bool central, const std::string& name,
		const std::vector<uint8_t>& data)
	{
		out.le32(signature);
		// Only the central header has a version-made-by field in front of version-needed.
		if (central)
			out.le16(20);
		out.le16(20);
		// Flags 0 and method 0 (stored), then a zero time and date. The packed and unpacked sizes
		// are equal because nothing is compressed.
		out.le16(0);
		out.le16(0);
		out.le32(0);
		out.le32(crcOf(data));
		out.le32((uint32_t)data.size());
		out.le32((uint32_t)data.size());
		out.le16((uint16_t)name.size());
		out.le16(0);
	}
}

std::vector<uint8_t> gzipNamed(const std::vector<uint8_t>& data, const std::string& storedName)
{
	ByteWriter out;
	// FLG at byte 3 is 8, the bit that announces the zero-terminated name written next.
	out.append({0x1F, 0x8B, 0x08, 0x08, 0, 0, 0, 0, 2, 3});
	out.text(storedName, storedName.size() + 1);
	out.append(rawDeflate(data));
	// The trailer is the CRC-32 and then the uncompressed length, both little-endian.
	out.le32(crcOf(data));
	out.le32((uint32_t)data.size());
	return out.bytes;
}

std::vector<uint8_t> storedZip(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members)
{
	ByteWriter out;
	ByteWriter central;
	for (const auto& member : members)
	{
		// Each member is written uncompressed as local header, name and data. Its central record
		// is gathered separately and placed after all the members.
		const uint32_t localOffset = (uint32_t)out.size();
		zipEntryHeader(out, 0x04034B50, false, member.first, member.second);
		out.text(member.first, member.first.size());
		out.append(member.second);
		zipEntryHeader(central, 0x02014B50, true, member.first, member.second);
		// Comment length, starting disk and internal attributes, then the external attributes and
		// the local header's offset.
		central.le16(0);
		central.le16(0);
		central.le16(0);
		central.le32(0);
		central.le32(localOffset);
		central.text(member.first, member.first.size());
	}
	const uint32_t centralOffset = (uint32_t)out.size();
	out.append(central.bytes);
	// The end-of-central-directory record: zero disk numbers, the entry count twice, the
	// directory's size and offset, and no comment. It is 22 bytes, which unpackFixtures counts
	// back from the end.
	out.le32(0x06054B50);
	out.le16(0);
	out.le16(0);
	out.le16((uint16_t)members.size());
	out.le16((uint16_t)members.size());
	out.le32((uint32_t)central.size());
	out.le32(centralOffset);
	out.le16(0);
	return out.bytes;
}

std::vector<UnpackFixture> unpackFixtures()
{
	const std::vector<uint8_t> module = tuneModule();
	const std::vector<uint8_t> readme = readmeText();
	std::vector<UnpackFixture> fixtures;

	// pp20Crunch ends the file with the 3-byte unpacked length and then the skip count, so they
	// sit 4 bytes and 1 byte from the end. The efficiency table follows the 4-byte tag.
	const std::vector<uint8_t> pp = pp20Crunch(module);
	fixtures.push_back({"tune.pp", pp,
		{{"unpacked length", pp.size() - 4, 3, true}, {"skip", pp.size() - 1, 1, false},
			{"efficiency", 4, 4, true}}});

	const std::vector<uint8_t> gz = gzipNamed(module, "tune.mod");
	fixtures.push_back({"tune.gz", gz, {{"FLG", 3, 1, false}, {"ISIZE", gz.size() - 4, 4, false}}});

	const std::vector<uint8_t> umx = umxPackage(module);
	// Offsets in the fixed package header: name count at 12, name offset at 16, export offset at
	// 24.
	fixtures.push_back({"tune.umx", umx,
		{{"name offset", 16, 4, false}, {"export offset", 24, 4, false}, {"name count", 12, 4, false}}});

	const std::vector<uint8_t> zip = storedZip({{"readme.txt", readme}, {"tune.mod", module}});
	// `end` is where the 22-byte end record starts.
	const size_t end = zip.size() - 22;
	// The second local header follows the first member: 30 header bytes, the 10-byte name
	// readme.txt, and the text.
	const size_t secondLocal = ZIP_LOCAL_HEADER + 10 + readme.size();
	// The second central record sits just before the end record: 46 bytes plus the 8-byte name
	// tune.mod.
	const size_t secondCentral = end - ZIP_CENTRAL_HEADER - 8;
	// Total entries are at +10 in the end record. The compressed size is at +18 in the local
	// header. In the central record, the compressed size, uncompressed size, name length and local
	// offset are at +20, +24, +28 and +42. Every member field listed here belongs to the second
	// member.
	fixtures.push_back({"tune.zip", zip,
		{{"entries", end + 10, 2, false}, {"directory size", end + 12, 4, false},
			{"directory offset", end + 16, 4, false}, {"local packed size", secondLocal + 18, 4, false},
			{"central packed size", secondCentral + 20, 4, false},
			{"central unpacked size", secondCentral + 24, 4, false},
			{"local header offset", secondCentral + 42, 4, false}, {"name length", secondCentral + 28, 2, false}}});
	return fixtures;
}
