// The about panel: the animated about display in the place of the bottom
// bar, 320 pixels wide whatever the screen's width. A click on the display
// closes the panel; the switcher still records it as the upper panel.
#ifndef TRACKER_SECTIONABOUT_H
#define TRACKER_SECTIONABOUT_H

#include "app/sections/SectionUpperLeft.h"

class SectionAbout : public SectionUpperLeft
{
public:
	static constexpr ux_int32 DISPLAY_ID = 9000;

	explicit SectionAbout(Tracker& tracker);

	int handleEvent(UxObject* sender, UxEvent* event) override;
	// The display, added straight to the screen, stands for the panel.
	void init(ux_int32 x, ux_int32 y) override;
	using SectionUpperLeft::init;
	// The display follows the clock by itself: nothing to refresh.
	void update(bool repaint) override;
};

#endif
