// The advanced edit panel; its controls come with the panel itself.
#ifndef TRACKER_SECTIONADVANCEDEDIT_H
#define TRACKER_SECTIONADVANCEDEDIT_H

#include "app/sections/SectionUpperLeft.h"

class SectionAdvancedEdit : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 3041;

	explicit SectionAdvancedEdit(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void update(bool repaint) override;
};

#endif
