#include "app/sections/SectionQuickOptions.h"

SectionQuickOptions::SectionQuickOptions(Tracker& tracker) :
	SectionUpperLeft(tracker),
	keep(false)
{
}

int SectionQuickOptions::handleEvent(UxObject*, UxEvent*)
{
	return 0;
}

void SectionQuickOptions::init(ux_int32 x, ux_int32 y)
{
	initEmptyPanel(CONTAINER_ID, x, y);
}

void SectionQuickOptions::update(bool repaint)
{
	paintPanel(repaint);
}

bool SectionQuickOptions::keepSettings() const
{
	return initialised && keep;
}

bool SectionQuickOptions::setKeepSettings(bool newKeep)
{
	if (!initialised)
		return false;
	keep = newKeep;
	return true;
}
