/*
 * Snapshots a sample for undo: a byte copy of its whole value block with the header, its length,
 * loop, relative note, finetune, type and the selection, and a checksum over the block. Equality
 * compares the fields and the checksum before it compares the bytes. copyBlock makes a fresh block
 * that can be handed back to a sample, and restoreFields writes the saved fields back.
 */
#include "tracker/editing/SampleUndoStackEntry.h"

#include "quibbplay/core/AllocationFaults.h"
#include "quibbplay/model/SampleBlock.h"

#include <cstring>

std::unique_ptr<SampleUndoStackEntry> SampleUndoStackEntry::take(const TXMSample& sample, qb_sint32 selectionStart,
	qb_sint32 selectionEnd, const UserData& userData)
{
	std::unique_ptr<SampleUndoStackEntry> entry(new SampleUndoStackEntry());
	if (sample.data)
	{
		// The value length comes from the block's header, and the copy starts HEADER_SIZE bytes
		// before sample.data, where that header lies. A sample without data keeps no block.
		entry->valueBytes = SampleBlock::length(sample.data);
		entry->block.reset(AllocationFaults::allocateBytes(entry->blockSize()));
		if (!entry->block)
			return nullptr;
		std::memcpy(entry->block.get(), sample.data - SampleBlock::HEADER_SIZE, entry->blockSize());
	}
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
	entry->checkSum = entry->calcCheckSum();
	return entry;
}

size_t SampleUndoStackEntry::blockSize() const
{
	return (size_t)valueBytes + SampleBlock::OVERHEAD;
}

qb_sint32 SampleUndoStackEntry::calcCheckSum() const
{
	// Without a block, or with zero value bytes, the sum is 0. Otherwise it adds every byte as
	// unsigned and wraps: bytes 200 and 100 give 300.
	if (!block || valueBytes == 0)
		return 0;
	qb_uint32 sum = 0;
	const size_t size = blockSize();
	for (size_t i = 0; i < size; i++)
		sum += block[i];
	return (qb_sint32)sum;
}

bool SampleUndoStackEntry::operator==(const SampleUndoStackEntry& other) const
{
	// The fields and the checksum are checked first, so most differing snapshots are told apart
	// without the memcmp over the whole block.
	if (length != other.length || checkSum != other.checkSum || loopStart != other.loopStart ||
		loopLength != other.loopLength || relativeNote != other.relativeNote || finetune != other.finetune ||
		type != other.type || hasData() != other.hasData())
		return false;
	if (!hasData())
		return true;
	return valueBytes == other.valueBytes && std::memcmp(block.get(), other.block.get(), blockSize()) == 0;
}

qb_ubyte* SampleUndoStackEntry::copyBlock() const
{
	if (!block)
		return nullptr;
	// Null when allocation fails. The header is copied along, so the fresh block carries the saved
	// header bytes too.
	qb_ubyte* fresh = SampleBlock::allocate(valueBytes);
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
