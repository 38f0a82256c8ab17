/*
 * Wraps ByteWriter with chainable calls whose multi-byte values follow the byte order fixed at
 * construction. chunk and chunkWithSize write a tag, a size and data, with an optional pad byte.
 * container copies everything written so far behind a container header into a new byte vector.
 */
#include "ChunkFileBuilder.h"

ChunkFileBuilder& ChunkFileBuilder::u8(qb_ubyte value)
{
	out.u8(value);
	return *this;
}

ChunkFileBuilder& ChunkFileBuilder::u16(qb_uword value)
{
	// Picks the byte order chosen at construction for this builder.
	bigEndian ? out.be16(value) : out.le16(value);
	return *this;
}

ChunkFileBuilder& ChunkFileBuilder::u32(qb_uint32 value)
{
	bigEndian ? out.be32(value) : out.le32(value);
	return *this;
}

ChunkFileBuilder& ChunkFileBuilder::tag(const std::string& text)
{
	// Tags are cut to 4 bytes, and shorter tags are padded with spaces.
	for (size_t i = 0; i < 4; i++)
		out.u8(i < text.size() ? (qb_ubyte)text[i] : ' ');
	return *this;
}

ChunkFileBuilder& ChunkFileBuilder::append(const Bytes& more)
{
	out.append(more);
	return *this;
}

ChunkFileBuilder& ChunkFileBuilder::chunk(const std::string& chunkTag, const Bytes& chunkData, bool padded)
{
	return chunkWithSize(chunkTag, (qb_uint32)chunkData.size(), chunkData, padded);
}

ChunkFileBuilder& ChunkFileBuilder::chunkWithSize(const std::string& chunkTag, qb_uint32 sizeField, const Bytes& chunkData, bool padded)
{
	tag(chunkTag).u32(sizeField).append(chunkData);
	// The pad byte follows odd-sized data but is not counted in the size field.
	if (padded && (chunkData.size() & 1))
		u8(0);
	return *this;
}

ChunkFileBuilder::Bytes ChunkFileBuilder::container(const std::string& containerTag, const std::string& formType) const
{
	ChunkFileBuilder file(bigEndian);
	// The size counts the form type (4) and the chunks, not the container tag or the size field. A
	// new builder is used, so this one's bytes are unchanged and container can be called again.
	file.tag(containerTag).u32((qb_uint32)(out.size() + 4)).tag(formType).append(out.bytes);
	return file.bytes();
}
