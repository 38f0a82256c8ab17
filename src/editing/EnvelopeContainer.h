// A fixed number of envelope presets, and the hexadecimal text form in
// which the settings keep them.
#ifndef TRACKER_EDITING_ENVELOPECONTAINER_H
#define TRACKER_EDITING_ENVELOPECONTAINER_H

#include "quibbplay/model/XModule.h"
#include "base/UxString.h"

#include <vector>

class EnvelopeContainer
{
public:
	explicit EnvelopeContainer(qb_sint32 count);

	// Indices outside 0..count - 1 are ignored.
	void store(qb_sint32 index, const TEnvelope& envelope);
	// Null outside 0..count - 1.
	const TEnvelope* restore(qb_sint32 index) const;

	// Upper-case digits, 12 + 8 per point.
	static UxString encodeEnvelope(const TEnvelope& envelope);
	// Either case; missing or non-hex characters read 0. The text comes
	// from the settings file, so the result is put in the envelope
	// editor's limits (12 points, indices naming points).
	static TEnvelope decodeEnvelope(const UxString& text);

private:
	std::vector<TEnvelope> slots;

	bool holds(qb_sint32 index) const { return index >= 0 && index < (qb_sint32)slots.size(); }
};

#endif
