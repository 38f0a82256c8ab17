#include "app/sections/SectionOptimize.h"

namespace
{
	constexpr ux_uint32 DEFAULT_FLAGS[SectionOptimize::NUM_FLAG_GROUPS] = {255, 0x7FFFFF};
	// The bits of each group that stand for a box the user can check.
	constexpr ux_uint32 CHECKABLE_FLAGS[SectionOptimize::NUM_FLAG_GROUPS] = {0x7F, 0x7FFFFF};
}

SectionOptimize::SectionOptimize(Tracker& tracker) :
	SectionUpperLeft(tracker)
{
	// The boxes start checked.
	for (ux_int32 group = 0; group < NUM_FLAG_GROUPS; group++)
		flags[group] = CHECKABLE_FLAGS[group];
}

int SectionOptimize::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionOptimize::init(ux_int32 x, ux_int32 y)
{
	initEmptyPanel(CONTAINER_ID, x, y);
}

void SectionOptimize::update(bool repaint)
{
	paintPanel(repaint);
}

ux_uint32 SectionOptimize::getDefaultFlags(ux_int32 group)
{
	return isGroup(group) ? DEFAULT_FLAGS[group] : 0;
}

void SectionOptimize::setOptimizeCheckBoxFlags(ux_int32 group, ux_uint32 newFlags)
{
	if (!isGroup(group))
		return;
	flags[group] = newFlags & CHECKABLE_FLAGS[group];
	update(false);
}

ux_uint32 SectionOptimize::getOptimizeCheckBoxFlags(ux_int32 group) const
{
	return isGroup(group) ? flags[group] : 0;
}
