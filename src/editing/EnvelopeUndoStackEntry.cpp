/*
 * Snapshots an envelope's points, point count, sustain and loop indices and type, compares two
 * snapshots, and writes a snapshot back into an envelope.
 */
#include "editing/EnvelopeUndoStackEntry.h"

EnvelopeUndoStackEntry::EnvelopeUndoStackEntry(const TEnvelope& envelope) :
	num(envelope.pointCount),
	sustain(envelope.sustainStart),
	loopStart(envelope.loopStart),
	loopEnd(envelope.loopEnd),
	type(envelope.type)
{
	QB_ASSERT(envelope.pointCount <= MAX_POINTS);
	// All twelve slots are copied, unused ones too, so GetEnvelope restores the whole point array.
	for (qb_sint32 i = 0; i < MAX_POINTS; i++)
		points[i] = envelope.points[i];
}

bool EnvelopeUndoStackEntry::operator==(const EnvelopeUndoStackEntry& other) const
{
	if (num != other.num || sustain != other.sustain || loopStart != other.loopStart || loopEnd != other.loopEnd ||
		type != other.type)
		return false;
	// Slots past num are not compared, so snapshots that differ only in unused points count as
	// equal.
	for (qb_sint32 i = 0; i < num; i++)
	{
		if (points[i].x != other.points[i].x || points[i].y != other.points[i].y)
			return false;
	}
	return true;
}

void EnvelopeUndoStackEntry::GetEnvelope(TEnvelope& envelope) const
{
	envelope.pointCount = num;
	envelope.sustainStart = sustain;
	envelope.loopStart = loopStart;
	envelope.loopEnd = loopEnd;
	envelope.type = type;
	envelope.speed = 0;
	for (qb_sint32 i = 0; i < MAX_POINTS; i++)
		envelope.points[i] = points[i];
}
