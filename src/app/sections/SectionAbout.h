// The about panel; its animated display comes with the panel itself.
#ifndef TRACKER_SECTIONABOUT_H
#define TRACKER_SECTIONABOUT_H

#include "app/sections/SectionUpperLeft.h"

class SectionAbout : public SectionUpperLeft
{
public:
	static constexpr ux_int32 CONTAINER_ID = 9000;

	explicit SectionAbout(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	void update(bool repaint) override;
};

#endif
