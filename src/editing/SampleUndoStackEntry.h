// One undo snapshot of a sample: its loop, pitch and width, the editor's
// selection, and a copy of its whole memory block as the pool lays it out
// (header, values, spare bytes), so that a restore gives back the block the
// mixer expects.
#ifndef TRACKER_EDITING_SAMPLEUNDOSTACKENTRY_H
#define TRACKER_EDITING_SAMPLEUNDOSTACKENTRY_H

#include "editing/UndoStackEntry.h"

#include "quibbplay/model/TXMSample.h"

class SampleUndoStackEntry : public UndoStackEntry
{
public:
	// The snapshot; null when memory runs out, so that a sample holding
	// data is never recorded without it (restoring such a step would free
	// the user's sample).
	static std::unique_ptr<SampleUndoStackEntry> take(const TXMSample& sample, qb_sint32 selectionStart,
		qb_sint32 selectionEnd, const UserData& userData);

	bool operator==(const SampleUndoStackEntry& other) const;
	bool operator!=(const SampleUndoStackEntry& other) const { return !(*this == other); }

	bool hasData() const { return block != nullptr; }
	// A fresh pool block holding the copied one byte for byte (header and
	// spare bytes too); null without data or when memory runs out.
	qb_ubyte* copyBlock() const;
	// Length, loop, relative note, finetune and type.
	void restoreFields(TXMSample& sample) const;

	qb_uint32 getLength() const { return length; }
	qb_sint32 getSelectionStart() const { return selectionStart; }
	qb_sint32 getSelectionEnd() const { return selectionEnd; }
	qb_sint32 getCheckSum() const { return checkSum; }

private:
	SampleUndoStackEntry() = default;

	qb_uint32 length = 0;
	qb_uint32 loopStart = 0;
	qb_uint32 loopLength = 0;
	qb_sbyte relativeNote = 0;
	qb_sbyte finetune = 0;
	// The whole block from its header on; its value byte count is the
	// header's, which may differ from length × width (a minimised sample
	// keeps its larger block, a short file gives a smaller one).
	std::unique_ptr<qb_ubyte[]> block;
	qb_uint32 valueBytes = 0;
	qb_ubyte type = 0;
	qb_sint32 selectionStart = -1;
	qb_sint32 selectionEnd = -1;
	qb_sint32 checkSum = 0;

	size_t blockSize() const;
	qb_sint32 calcCheckSum() const;
};

#endif
