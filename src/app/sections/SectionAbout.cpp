/*
 * Builds the about panel as one animated display added straight to the screen, and closes the
 * panel when that display sends an action.
 */
#include "app/sections/SectionAbout.h"

#include "app/screen/Tracker.h"
#include "app/settings/TrackerConfig.h"
#include "app/views/AnimatedFXControl.h"
#include "ui/UxScreen.h"

SectionAbout::SectionAbout(Tracker& tracker) :
	SectionUpperLeft(tracker)
{
}

int SectionAbout::handleEvent(UxObject* sender, UxEvent* event)
{
	// Only the display's own action closes the panel; sender is checked for null before the cast.
	if (event->getID() == EventAction && sender && static_cast<UxControl*>(sender)->getID() == DISPLAY_ID)
		show(false);
	return 0;
}

void SectionAbout::init(ux_int32 x, ux_int32 y)
{
	UxScreen* screen = tracker.getScreen();
	AnimatedFXControl* display =
		new AnimatedFXControl(DISPLAY_ID, screen, this, UxPoint(x, y), UxSize(PANEL_WIDTH, PANEL_HEIGHT));
	display->setBorderColor(TrackerConfig::colorThemeMain);
	screen->addControl(display);
	sectionContainer = display;
	initialised = true;
	showSection(false);
}

void SectionAbout::update(bool)
{
}
