/*
 * Takes and restores undo snapshots of a sample. take copies the pool block from its header on,
 * the scalar fields and the selection, then stores a byte checksum. Equality compares the fields
 * and checksum first and the raw bytes last. copyBlock and restoreFields hand the saved state back
 * to a sample.
 */
#include "editing/SampleUndoStackEntry.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/SampleBlock.h"

#include <cstring>
#include <new>

std::unique_ptr<SampleUndoStackEntry> SampleUndoStackEntry::take(const TXMSample& sample, qb_sint32 selectionStart,
	qb_sint32 selectionEnd, const UserData& userData)
{
	// With nothrow new, running out of memory gives null instead of throwing.
	std::unique_ptr<SampleUndoStackEntry> entry(new (std::nothrow) SampleUndoStackEntry());
	if (!entry)
		return nullptr;
	if (sample.data)
	{
		// The value byte count comes from the block's own header, not from length and width.
		entry->valueBytes = SampleBlock::length(sample.data);
		entry->block.reset(AllocationFaults::allocateBytes(entry->blockSize()));
		if (!entry->block)
			return nullptr;
		// The copy starts HEADER_SIZE before the values, so the header comes along.
		std::memcpy(entry->block.get(), sample.data - SampleBlock::HEADER_SIZE, entry->blockSize());
	}
	// A failed view-state copy also gives null; the unique_ptr frees the partial entry.
	if (!entry->userData.assign(userData))
		return nullptr;
	entry->length = sample.length;
	entry->loopStart = sample.loopStart;
	entry->loopLength = sample.loopLength;
	entry->relativeNote = sample.relativeNote;
	entry->finetune = sample.finetune;
	entry->type = sample.type;
	entry->selectionStart = selectionStart;
	entry->selectionEnd = selectionEnd;
	// The checksum needs the copied block, so it is computed last.
	entry->checkSum = entry->calcCheckSum();
	return entry;
}

size_t SampleUndoStackEntry::blockSize() const
{
	return (size_t)valueBytes + SampleBlock::OVERHEAD;
}

// Every edit sums two whole blocks, so the bytes are added eight at a
// time: the even and odd bytes of each word go into four 16-bit lanes,
// emptied before they can overflow. The result is the plain byte sum.
qb_sint32 SampleUndoStackEntry::calcCheckSum() const
{
	// Without a block, or with no value bytes, the checksum is 0 even if a header was copied.
	if (!block || valueBytes == 0)
		return 0;
	const qb_uint64 EVERY_OTHER_BYTE = 0x00FF00FF00FF00FFull;
	const qb_uint64 LANE_MASK = 0xFFFF;
	// Each word adds at most 2 × 255 to a lane.
	const size_t WORDS_PER_FLUSH = 128;
	const qb_ubyte* bytes = block.get();
	const size_t size = blockSize();
	qb_uint64 sum = 0;
	size_t i = 0;
	while (size - i >= sizeof(qb_uint64))
	{
		qb_uint64 lanes = 0;
		for (size_t words = 0; words < WORDS_PER_FLUSH && size - i >= sizeof(qb_uint64); words++)
		{
			qb_uint64 word;
			std::memcpy(&word, bytes + i, sizeof(word));
			// The mask keeps the even bytes and the shifted word gives the odd ones, so each
			// 16-bit lane gains two bytes per word. After 128 words a lane holds at most 128 × 510
			// = 65280, which is below 65536, so nothing carries into the next lane.
			lanes += (word & EVERY_OTHER_BYTE) + ((word >> 8) & EVERY_OTHER_BYTE);
			i += sizeof(word);
		}
		// The four lanes are folded into the 64-bit total before the next batch starts.
		sum += (lanes & LANE_MASK) + ((lanes >> 16) & LANE_MASK) + ((lanes >> 32) & LANE_MASK) + (lanes >> 48);
	}
	// The last bytes, at most seven, that do not fill a word are added one at a time.
	for (; i < size; i++)
		sum += bytes[i];
	// Only the low 32 bits are kept, read as a signed value.
	return (qb_sint32)(qb_uint32)sum;
}

bool SampleUndoStackEntry::operator==(const SampleUndoStackEntry& other) const
{
	// The scalar fields and the checksum are compared first, so blocks that differ are usually
	// rejected before any memcmp.
	if (length != other.length || checkSum != other.checkSum || loopStart != other.loopStart ||
		loopLength != other.loopLength || relativeNote != other.relativeNote || finetune != other.finetune ||
		type != other.type || hasData() != other.hasData())
		return false;
	if (!hasData())
		return true;
	// Equal valueBytes means both blocks have the same blockSize, so memcmp stays within both.
	return valueBytes == other.valueBytes && std::memcmp(block.get(), other.block.get(), blockSize()) == 0;
}

qb_ubyte* SampleUndoStackEntry::copyBlock() const
{
	if (!block)
		return nullptr;
	qb_ubyte* fresh = SampleBlock::allocate(valueBytes);
	// allocate returns a pointer to the values, and the saved header replaces the one the
	// allocator wrote.
	if (fresh)
		std::memcpy(fresh - SampleBlock::HEADER_SIZE, block.get(), blockSize());
	return fresh;
}

void SampleUndoStackEntry::restoreFields(TXMSample& sample) const
{
	sample.length = length;
	sample.loopStart = loopStart;
	sample.loopLength = loopLength;
	sample.relativeNote = relativeNote;
	sample.finetune = finetune;
	sample.type = type;
}
