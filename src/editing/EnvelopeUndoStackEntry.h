// One undo snapshot of an envelope: its twelve points, count, sustain and
// loop indices and type. Envelopes carry no view state.
#ifndef TRACKER_EDITING_ENVELOPEUNDOSTACKENTRY_H
#define TRACKER_EDITING_ENVELOPEUNDOSTACKENTRY_H

#include "editing/UndoStackEntry.h"

#include "quibbplay/model/XModule.h"

class EnvelopeUndoStackEntry : public UndoStackEntry
{
public:
	static constexpr qb_sint32 MAX_POINTS = 12;

	explicit EnvelopeUndoStackEntry(const TEnvelope& envelope);

	bool operator==(const EnvelopeUndoStackEntry& other) const;
	bool operator!=(const EnvelopeUndoStackEntry& other) const { return !(*this == other); }

	// Writes the snapshot back; the speed becomes 0, the sustain end stays.
	void GetEnvelope(TEnvelope& envelope) const;

private:
	TEnvelopePoint points[MAX_POINTS];
	qb_ubyte num;
	qb_ubyte sustain;
	qb_ubyte loopStart;
	qb_ubyte loopEnd;
	qb_ubyte type;
};

#endif
