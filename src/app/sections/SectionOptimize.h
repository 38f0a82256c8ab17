// The optimize panel: removes unused patterns, instruments and samples,
// minimises and converts samples and rewrites effect operands. Its
// controls come with the panel itself; the two words of check-box flags
// that the settings keep are held here as the boxes would read them.
#ifndef TRACKER_SECTIONOPTIMIZE_H
#define TRACKER_SECTIONOPTIMIZE_H

#include "app/sections/SectionUpperLeft.h"

class SectionOptimize : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 8000;
	static constexpr ux_int32 NUM_FLAG_GROUPS = 2;

	explicit SectionOptimize(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void update(bool repaint) override;

	static ux_int32 getNumFlagGroups() { return NUM_FLAG_GROUPS; }
	// Group 0: 255, group 1: 0x7FFFFF, others 0.
	static ux_uint32 getDefaultFlags(ux_int32 group);
	// Only the bits that have a box to check: group 0 bits 0-6 (bit 7 is
	// the disabled "Crunch headers" box, never checked), group 1 bits
	// 0-22. Other groups change nothing.
	void setOptimizeCheckBoxFlags(ux_int32 group, ux_uint32 flags);
	// 0 for other groups.
	ux_uint32 getOptimizeCheckBoxFlags(ux_int32 group) const;

private:
	ux_uint32 flags[NUM_FLAG_GROUPS];

	static bool isGroup(ux_int32 group) { return group >= 0 && group < NUM_FLAG_GROUPS; }
};

#endif
