// The settings list a sample or envelope tool is called with: 4-byte words
// that each tool reads as a signed integer or as a float (kept by its bit
// pattern). A word the caller did not give reads as 0, so a shorter list
// from an older dialog still runs the tool.
#ifndef TRACKER_EDITING_FILTERPARAMETERS_H
#define TRACKER_EDITING_FILTERPARAMETERS_H

#include "quibbplay/core/BasicTypes.h"

#include <vector>

class FilterParameters
{
public:
	// `count` words, all 0; a negative count gives an empty list.
	explicit FilterParameters(qb_sint32 count);

	qb_sint32 getNumParameters() const { return (qb_sint32)words.size(); }

	// Stored only when 0 <= index < count.
	void setParameter(qb_sint32 index, qb_sint32 value);
	void setParameter(qb_sint32 index, float value);

	// 0 (or 0.0) outside the list.
	qb_sint32 getParameterInt(qb_sint32 index) const;
	float getParameterFloat(qb_sint32 index) const;

private:
	std::vector<qb_uint32> words;

	bool holds(qb_sint32 index) const { return index >= 0 && index < getNumParameters(); }
};

#endif
