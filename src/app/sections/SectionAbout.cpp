#include "app/sections/SectionAbout.h"

SectionAbout::SectionAbout(Tracker& tracker) :
	SectionUpperLeft(tracker)
{
}

int SectionAbout::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionAbout::init(ux_int32 x, ux_int32 y)
{
	initEmptyPanel(CONTAINER_ID, x, y);
}

void SectionAbout::update(bool repaint)
{
	paintPanel(repaint);
}
